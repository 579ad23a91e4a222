#pragma once
// The IController table of a controller module over its ControllerState;
// every slot answers the empty values while the device is not started
// (State gives null then).
#include "devices/common/DeviceExport.h"
#include "devices/input/ControllerState.h"

namespace nvx::input {

template <ControllerState* (*State)(), const IDeviceComponent* Component>
constexpr IController ControllerTable() {
  return {
      .IsButtonDown = [](int32_t b) { return NvxFlag(State() && State()->IsDown(b)); },
      .Update =
          [](uint32_t t) {
            if (ControllerState* s = State()) s->Update(t);
          },
      .GetAxes =
          [] {
            return State() ? State()->Axes() : AxisInfo{0, nullptr, 0};
          },
      .GetButtons =
          [] {
            return State() ? State()->Buttons() : ButtonInfo{0, nullptr};
          },
      .GetButtonEvents =
          [] {
            return State() ? State()->ButtonEvents() : ButtonEventList{0, nullptr};
          },
      .GetAxisEvents =
          [] {
            return State() ? State()->AxisEvents() : AxisEventList{0, nullptr};
          },
      .FindButton = [](const char* n) { return State() ? State()->FindButton(n) : -1; },
      .FindAxis = [](const char* n) { return State() ? State()->FindAxis(n) : -1; },
      .GetDevice = [] { return devices::AsComponent(Component); },
  };
}

}  // namespace nvx::input
