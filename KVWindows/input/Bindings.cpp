// The bindings of [Binding]: "Controller.Element", the controller by its
// device name among the loaded rows, the element an axis or a button. The
// eleven of the mouse and the modifier keys come first; the focus bindings
// after them are optional.
#include <string>

#include "KVWindows/input/InputState.h"
#include "KVWindows/module/GuiDevice.h"
#include "shared/ConfigFile.h"
#include "shared/Say.h"
#include "shared/TextCompare.h"

namespace nvx::kvwindows {

const char* const kBindingKeys[kBindingCount] = {
    "MouseXAxis", "MouseYAxis", "MouseButton1", "MouseButton2", "MouseButton3", "LeftAlt",       "RightAlt",
    "LeftShift",  "RightShift", "LeftCtrl",     "RightCtrl",    "FocusNext",    "FocusPrevious", "FocusPress",
};

namespace {

constexpr InputBinding kUnbound = {.controller = nullptr, .index = -1};
InputBinding bindings[kBindingCount];

bool IsAxisBinding(int binding) { return binding == BIND_MOUSE_X_AXIS || binding == BIND_MOUSE_Y_AXIS; }

const char* DeviceName(const ControllerEntry& row) {
  const char* name = row.device && row.device->GetName ? row.device->GetName() : nullptr;
  return name ? name : "";
}

IController* FindController(const std::string& name) {
  ControllerEntry* rows = ControllerRows();
  for (int i = 0; i < ControllerCount(); ++i)
    if (SameIgnoringCase(DeviceName(rows[i]), name.c_str())) return rows[i].controller;
  return nullptr;
}

int32_t FindAxis(IController* controller, const std::string& name) {
  const AxisInfo axes = controller->GetAxes ? controller->GetAxes() : AxisInfo{0, nullptr, 0};
  for (int32_t i = 0; axes.names && i < axes.count; ++i)
    if (SameIgnoringCase(axes.names[i], name.c_str())) return i;
  return -1;
}

int32_t FindButton(IController* controller, const std::string& name) {
  return controller->FindButton ? controller->FindButton(name.c_str()) : -1;
}

// Fills the binding from its value; false (with its message) when it fails.
bool Bind(int binding, const char* value) {
  IKernel* kernel = Device().kernel;
  const bool axis = IsAxisBinding(binding);
  const std::string text = value;
  const size_t dot = text.find('.');
  if (dot == std::string::npos) {
    Say(kernel, "%sThe %s binding %s in the KVWindows.ini is incorrect!\n", kTag, axis ? "axis" : "button", value);
    return false;
  }
  IController* controller = FindController(text.substr(0, dot));
  if (!controller) {
    Say(kernel, "%sCan't find the controller from the KVWindows.ini: %s!\n", kTag, value);
    return false;
  }
  const std::string element = text.substr(dot + 1);
  const int32_t index = axis ? FindAxis(controller, element) : FindButton(controller, element);
  if (index < 0) {
    Say(kernel, "%sCan't find the %s from the KVWindows.ini: %s!\n", kTag, axis ? "axis" : "button", value);
    return false;
  }
  bindings[binding] = {.controller = controller, .index = index};
  return true;
}

const char* BindingValue(int binding) {
  return Device().config ? Device().config->Get("Binding", kBindingKeys[binding]) : nullptr;
}

bool ReadBinding(int binding) {
  const char* value = BindingValue(binding);
  return value && Bind(binding, value);
}

bool IsOptional(int binding) { return binding == BIND_MOUSE_BUTTON3 || binding >= BIND_FOCUS_NEXT; }

}  // namespace

NvxFlag ReadBindings() {
  for (InputBinding& binding : bindings) binding = kUnbound;
  for (int binding = 0; binding < kBindingCount; ++binding) {
    // The optional ones are told when they fail, never fatal; a missing
    // focus binding is not even told.
    if (binding >= BIND_FOCUS_NEXT && !BindingValue(binding)) continue;
    if (!ReadBinding(binding) && !IsOptional(binding)) return 0;
  }
  return 1;
}

InputBinding* Bindings() { return bindings; }

void ClearBindings() {
  for (InputBinding& binding : bindings) binding = kUnbound;
}

}  // namespace nvx::kvwindows
