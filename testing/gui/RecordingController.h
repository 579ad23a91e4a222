#pragma once
// IController tables for GUI tests, scriptable and recording. Up to
// kRecordingControllers independent instances (the table's slots take no
// context, so each instance has its own functions); Reset() them all before
// each test.
//
// Events are queued with their kernel times; Update(t) moves every queued
// event whose time is not after t into the lists that GetButtonEvents and
// GetAxisEvents answer (oldest first, null when empty), as a real device
// does. Each instance logs its calls ("Update(120)", "GetButtons()",
// "FindButton(\"Shift\")").
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/IComponent.h"
#include "shared/IController.h"

namespace nvx::kvwindows::test {

constexpr int kRecordingControllers = 4;

class RecordingController {
 public:
  // Instance n, 0 .. kRecordingControllers - 1.
  static RecordingController& Get(int n);
  static void ResetAll();

  IController* Table() { return table_; }
  // Its device's IDeviceComponent: GetName answers the name, GetKind 1
  // (or the kind set), GetSpecialInterface the IController.
  IDeviceComponent* Device() { return device_; }

  void Reset();
  void SetName(const std::string& name);
  void SetKind(int kind);
  void SetAxes(const std::vector<std::string>& names, int32_t mode);
  // Button records with these names; characters[i] (when given) is the
  // character byte of button i.
  void SetButtons(const std::vector<std::string>& names, const std::string& characters = "");
  void QueueButton(int32_t button, bool up, uint32_t time);
  void QueueAxis(int32_t axis, float value, uint32_t time);
  // Null lists from Get*Events even when events are due (a device without them).
  void SetNullEvents(bool nullEvents);

  const std::vector<std::string>& Calls() const { return calls_; }
  uint32_t LastUpdate() const { return lastUpdate_; }
  int UpdateCount() const { return updates_; }

  // Slot bodies, reached through the per-instance functions.
  NvxFlag IsButtonDown(int32_t button);
  void Update(uint32_t time);
  AxisInfo GetAxes();
  ButtonInfo GetButtons();
  ButtonEventList GetButtonEvents();
  AxisEventList GetAxisEvents();
  int32_t FindButton(const char* name);
  int32_t FindAxis(const char* name);
  const char* Name() const { return name_.c_str(); }
  int Kind() const { return kind_; }

 private:
  RecordingController(IController* table, IDeviceComponent* device) : table_(table), device_(device) {}
  void Log(const std::string& line) { calls_.push_back(line); }

  IController* table_;
  IDeviceComponent* device_;
  std::string name_;
  int kind_ = DEVICE_CONTROLLER;
  std::vector<std::array<char, kAxisNameSize>> axisNames_;
  int32_t axisMode_ = kAxisRelative;
  std::vector<ButtonRecord> buttons_;
  std::vector<bool> down_;
  std::vector<ButtonEvent> queuedButtons_, currentButtons_;
  std::vector<AxisEvent> queuedAxes_, currentAxes_;
  bool nullEvents_ = false;
  std::vector<std::string> calls_;
  uint32_t lastUpdate_ = 0;
  int updates_ = 0;
};

}  // namespace nvx::kvwindows::test
