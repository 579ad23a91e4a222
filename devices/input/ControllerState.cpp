#include "devices/input/ControllerState.h"

#include <cstdio>

#include "shared/TextCompare.h"

namespace nvx::input {

ControllerState::ControllerState(std::vector<ButtonRecord> buttons, const std::vector<std::string>& axes,
                                 int32_t axisMode)
    : buttons_(std::move(buttons)), axisMode_(axisMode), down_(buttons_.size(), 0) {
  for (const std::string& axis : axes) {
    AxisName name{};
    std::snprintf(name.text, sizeof name.text, "%s", axis.c_str());
    axes_.push_back(name);
  }
}

// The GUI takes every motion up to a button's time before the button, so
// within one clock tick the two lists alone would lose the order in which
// motion and buttons came (a press and the drag right after it). Motion
// after a button is stamped a tick later, and a button never earlier than
// the motion before it.
void ControllerState::PushButton(int32_t button, bool up, uint32_t time) {
  std::lock_guard guard(lock_);
  if (lastAxisTime_ && NotAfter(time, *lastAxisTime_)) time = *lastAxisTime_;
  lastButtonTime_ = time;
  pendingButtons_.push_back(ButtonEvent{button, int16_t(up ? 1 : 0), time});
}

void ControllerState::PushAxis(int32_t axis, float value, uint32_t time) {
  std::lock_guard guard(lock_);
  if (lastButtonTime_ && NotAfter(time, *lastButtonTime_)) time = *lastButtonTime_ + 1;
  lastAxisTime_ = time;
  pendingAxes_.push_back(AxisEvent{axis, value, 0, time});
}

void ControllerState::ClearPending() {
  std::lock_guard guard(lock_);
  pendingButtons_.clear();
  pendingAxes_.clear();
}

void ControllerState::Update(uint32_t time) {
  buttonEvents_.clear();
  axisEvents_.clear();
  std::lock_guard guard(lock_);
  while (!pendingButtons_.empty() && NotAfter(pendingButtons_.front().time, time)) {
    const ButtonEvent& e = pendingButtons_.front();
    if (e.button >= 0 && size_t(e.button) < down_.size()) down_[size_t(e.button)] = e.up ? 0 : 1;
    buttonEvents_.push_back(e);
    pendingButtons_.pop_front();
  }
  while (!pendingAxes_.empty() && NotAfter(pendingAxes_.front().time, time)) {
    axisEvents_.push_back(pendingAxes_.front());
    pendingAxes_.pop_front();
  }
}

ButtonEventList ControllerState::ButtonEvents() const {
  return {int32_t(buttonEvents_.size()), buttonEvents_.empty() ? nullptr : buttonEvents_.data()};
}

AxisEventList ControllerState::AxisEvents() const {
  return {int32_t(axisEvents_.size()), axisEvents_.empty() ? nullptr : axisEvents_.data()};
}

bool ControllerState::IsDown(int32_t button) const {
  return button >= 0 && size_t(button) < down_.size() && down_[size_t(button)] != 0;
}

AxisInfo ControllerState::Axes() const {
  return {int32_t(axes_.size()), reinterpret_cast<const char(*)[kAxisNameSize]>(axes_.data()), axisMode_};
}

int32_t ControllerState::FindButton(const char* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (SameIgnoringCase(buttons_[i].name, name)) return int32_t(i);
  return -1;
}

int32_t ControllerState::FindAxis(const char* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < axes_.size(); ++i)
    if (SameIgnoringCase(axes_[i].text, name)) return int32_t(i);
  return -1;
}

}  // namespace nvx::input
