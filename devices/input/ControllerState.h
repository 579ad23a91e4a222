#pragma once
// What a controller device hands the GUI: its button and axis tables, the
// events stamped in kernel time as they arrive (from whatever thread, in
// an order the stamps keep when buttons and motion are merged), and
// the lists of the last Update, which hold exactly the events up to its
// time, oldest first. Events after that time wait for a later Update.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shared/IController.h"

namespace nvx::input {

class ControllerState {
 public:
  ControllerState(std::vector<ButtonRecord> buttons, const std::vector<std::string>& axes, int32_t axisMode);

  // Arrival side, any thread.
  void PushButton(int32_t button, bool up, uint32_t time);
  void PushAxis(int32_t axis, float value, uint32_t time);
  void ClearPending();

  // Client side, one thread at a time.
  void Update(uint32_t time);
  ButtonEventList ButtonEvents() const;
  AxisEventList AxisEvents() const;
  bool IsDown(int32_t button) const;
  AxisInfo Axes() const;
  ButtonInfo Buttons() const { return {int32_t(buttons_.size()), buttons_.data()}; }
  int32_t FindButton(const char* name) const;
  int32_t FindAxis(const char* name) const;

 private:
  struct AxisName {
    char text[kAxisNameSize];
  };
  std::vector<ButtonRecord> buttons_;
  std::vector<AxisName> axes_;
  int32_t axisMode_;

  mutable std::mutex lock_;  // guards the pending queues
  std::deque<ButtonEvent> pendingButtons_;
  std::deque<AxisEvent> pendingAxes_;
  std::optional<uint32_t> lastButtonTime_;  // stamps of the latest arrivals
  std::optional<uint32_t> lastAxisTime_;

  std::vector<ButtonEvent> buttonEvents_;
  std::vector<AxisEvent> axisEvents_;
  std::vector<uint8_t> down_;
};

// Kernel times wrap: a is not after b.
inline bool NotAfter(uint32_t a, uint32_t b) { return int32_t(a - b) <= 0; }

}  // namespace nvx::input
