/*
 * Gives a function table without a context argument its own state per instance: the template
 * yields one set of static functions for each instance number, and these forward to the object
 * that Get returns for it. A test scripts names, buttons, axes and future events; Update then
 * moves the due events into the current lists and applies the button events to the held state. The
 * event getters return pointers into those current lists, so a caller has to read them before the
 * next Update or Reset. The slots with a body in RecordingController log their call before
 * answering.
 */
#include "testing/gui/RecordingController.h"

#include <algorithm>
#include <cstring>

#include "shared/TextCompare.h"

namespace nvx::kvwindows::test {
namespace {

// The functions of instance N: each forwards to RecordingController::Get(N).
template <int N>
struct Slots {
  static RecordingController& Self() { return RecordingController::Get(N); }
  static NvxFlag IsButtonDown(int32_t button) { return Self().IsButtonDown(button); }
  static void Update(uint32_t time) { Self().Update(time); }
  static AxisInfo GetAxes() { return Self().GetAxes(); }
  static ButtonInfo GetButtons() { return Self().GetButtons(); }
  static ButtonEventList GetButtonEvents() { return Self().GetButtonEvents(); }
  static AxisEventList GetAxisEvents() { return Self().GetAxisEvents(); }
  static int32_t FindButton(const char* name) { return Self().FindButton(name); }
  static int32_t FindAxis(const char* name) { return Self().FindAxis(name); }
  // The device table is handed out under the general component type, so the leading slots of both
  // structs have to agree for a caller to use them through IComponent.
  static IComponent* GetDevice() { return reinterpret_cast<IComponent*>(&device); }
  static const char* Name() { return Self().Name(); }
  static const char* Text() { return "1.0"; }
  static int Level() { return 0; }
  static int Kind() { return Self().Kind(); }
  static void* Special() { return &table; }

  // A static member of a template exists once per instantiation, so the four instances have tables
  // at different addresses and can be told apart by pointer.
  static inline IController table = {
      .IsButtonDown = IsButtonDown,
      .Update = Update,
      .GetAxes = GetAxes,
      .GetButtons = GetButtons,
      .GetButtonEvents = GetButtonEvents,
      .GetAxisEvents = GetAxisEvents,
      .FindButton = FindButton,
      .FindAxis = FindAxis,
      .GetDevice = GetDevice,
  };
  static inline IDeviceComponent device = {
      .GetName = Name,
      .GetVersion = Text,
      .GetAuthor = Text,
      .Reserved = nullptr,
      .GetLevel = Level,
      .GetKind = Kind,
      .GetSpecialInterface = Special,
      .GetSetupInterface = nullptr,
  };
};

// Replaces the current batch with the queued events that are due; what is left of the previous
// batch is dropped even if nobody read it. With 30, 10 and 50 queued, time 30 gives the batch 10,
// 30 and leaves 50 queued.
template <typename Event>
void MoveDue(std::vector<Event>& queued, std::vector<Event>& current, uint32_t time) {
  current.clear();
  auto notLater = [time](const Event& event) { return event.time <= time; };
  std::copy_if(queued.begin(), queued.end(), std::back_inserter(current), notLater);
  // Uses the same predicate as the copy above, so an event is either moved or kept, not both; the
  // rest keep their queue order.
  queued.erase(std::remove_if(queued.begin(), queued.end(), notLater), queued.end());
  // A stable sort keeps the queue order for equal times: a press and then a release queued for the
  // same time leave the button up.
  std::stable_sort(current.begin(), current.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
}

}  // namespace

// The array is built on the first call and stays in place until exit, so references to instances
// can be kept. The index is not checked: n has to be 0 to 3.
RecordingController& RecordingController::Get(int n) {
  static RecordingController instances[kRecordingControllers] = {
      {&Slots<0>::table, &Slots<0>::device},
      {&Slots<1>::table, &Slots<1>::device},
      {&Slots<2>::table, &Slots<2>::device},
      {&Slots<3>::table, &Slots<3>::device},
  };
  // Ties the rows above to the constant; raising the count needs a new row with its own Slots
  // number.
  static_assert(kRecordingControllers == 4);
  return instances[n];
}

void RecordingController::ResetAll() {
  for (int n = 0; n < kRecordingControllers; ++n) Get(n).Reset();
}

void RecordingController::Reset() {
  // The two table pointers are the only state carried over; the rest returns to its member
  // initialisers. The object is assigned in place, so references from Get stay valid, while
  // pointers into the former name and lists do not.
  IController* table = table_;
  IDeviceComponent* device = device_;
  *this = RecordingController(table, device);
}

void RecordingController::SetName(const std::string& name) { name_ = name; }
void RecordingController::SetKind(int kind) { kind_ = kind; }

void RecordingController::SetAxes(const std::vector<std::string>& names, int32_t mode) {
  axisNames_.assign(names.size(), {});
  for (size_t i = 0; i < names.size(); ++i) {
    // The rows start zeroed and the last byte is left alone, so a longer name is cut but still
    // terminated.
    std::strncpy(axisNames_[i].data(), names[i].c_str(), kAxisNameSize - 1);
  }
  axisMode_ = mode;
}

void RecordingController::SetButtons(const std::vector<std::string>& names, const std::string& characters) {
  buttons_.assign(names.size(), ButtonRecord{});
  for (size_t i = 0; i < names.size(); ++i) {
    std::strncpy(buttons_[i].name, names[i].c_str(), kButtonNameSize - 1);
    // Buttons beyond the end of the string keep the zero character of a fresh record.
    if (i < characters.size()) buttons_[i].character = static_cast<uint8_t>(characters[i]);
  }
  // Held state has one entry per button and starts released, so setting the buttons again forgets
  // what was down.
  down_.assign(names.size(), false);
}

void RecordingController::QueueButton(int32_t button, bool up, uint32_t time) {
  queuedButtons_.push_back(ButtonEvent{button, static_cast<int16_t>(up ? 1 : 0), time});
}

void RecordingController::QueueAxis(int32_t axis, float value, uint32_t time) {
  queuedAxes_.push_back(AxisEvent{axis, value, 0, time});
}

void RecordingController::SetNullEvents(bool nullEvents) { nullEvents_ = nullEvents; }

NvxFlag RecordingController::IsButtonDown(int32_t button) {
  Log("IsButtonDown(" + std::to_string(button) + ")");
  // The whole && chain is the condition of the ?:, so an index outside the set buttons answers 0.
  return button >= 0 && button < static_cast<int32_t>(down_.size()) && down_[button] ? 1 : 0;
}

void RecordingController::Update(uint32_t time) {
  Log("Update(" + std::to_string(time) + ")");
  MoveDue(queuedButtons_, currentButtons_, time);
  MoveDue(queuedAxes_, currentAxes_, time);
  for (const ButtonEvent& event : currentButtons_) {
    int32_t button = event.button;
    // An event for a button that was not set is still handed out but changes no held state. Events
    // arrive here in time order, so the last one for a button decides.
    if (button >= 0 && button < static_cast<int32_t>(down_.size())) down_[button] = event.up == 0;
  }
  lastUpdate_ = time;
  ++updates_;
}

AxisInfo RecordingController::GetAxes() {
  Log("GetAxes()");
  using Names = const char(*)[kAxisNameSize];
  // The arrays lie one after another in the vector, so its storage can be read as rows of
  // kAxisNameSize characters. The pointer holds until the next SetAxes or Reset.
  Names names = axisNames_.empty() ? nullptr : reinterpret_cast<Names>(axisNames_.data());
  return AxisInfo{static_cast<int32_t>(axisNames_.size()), names, axisMode_};
}

ButtonInfo RecordingController::GetButtons() {
  Log("GetButtons()");
  return ButtonInfo{static_cast<int32_t>(buttons_.size()), buttons_.empty() ? nullptr : buttons_.data()};
}

ButtonEventList RecordingController::GetButtonEvents() {
  Log("GetButtonEvents()");
  if (nullEvents_ || currentButtons_.empty()) return ButtonEventList{0, nullptr};
  return ButtonEventList{static_cast<int32_t>(currentButtons_.size()), currentButtons_.data()};
}

AxisEventList RecordingController::GetAxisEvents() {
  Log("GetAxisEvents()");
  if (nullEvents_ || currentAxes_.empty()) return AxisEventList{0, nullptr};
  return AxisEventList{static_cast<int32_t>(currentAxes_.size()), currentAxes_.data()};
}

int32_t RecordingController::FindButton(const char* name) {
  Log(std::string("FindButton(\"") + (name ? name : "") + "\")");
  // A null name skips the loop and answers -1, though it is logged as an empty string. With
  // duplicate names the lowest index wins.
  for (size_t i = 0; name && i < buttons_.size(); ++i) {
    if (SameIgnoringCase(buttons_[i].name, name)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t RecordingController::FindAxis(const char* name) {
  Log(std::string("FindAxis(\"") + (name ? name : "") + "\")");
  for (size_t i = 0; name && i < axisNames_.size(); ++i) {
    if (SameIgnoringCase(axisNames_[i].data(), name)) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace nvx::kvwindows::test
