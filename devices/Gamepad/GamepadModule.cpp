// The gamepad device: kind 1, started on demand, "Gamepad". The first game
// controller plugged in (platform/input/Gamepad.h): buttons by their
// standard names, pressed and released as the pad's thread reads them, and
// the six axes as relative motion: each Update reports how far the sticks
// and triggers, held where they are since the Update before, move the
// cursor at the speed of "Gamepad.ini". A pad pulled out lets go of its
// held buttons and reports nothing more until one is plugged in again.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devices/Gamepad/GamepadSettings.h"
#include "devices/Gamepad/GamepadSetupPage.h"
#include "devices/common/DeviceExport.h"
#include "devices/input/ControllerState.h"
#include "devices/input/ControllerTable.h"
#include "platform/input/Gamepad.h"
#include "shared/Say.h"

namespace {

using nvx::input::ControllerState;
using nvx::platform::kPadAxisCount;
using nvx::platform::kPadButtonCount;
using nvx::platform::PadState;

// An Update after a longer pause moves no further than this much time would.
constexpr uint32_t kLongestStep = 250;

std::vector<ButtonRecord> PadButtons() {
  std::vector<ButtonRecord> buttons;
  for (const char* name : nvx::platform::kPadButtonNames) {
    ButtonRecord r{};
    std::snprintf(r.name, sizeof r.name, "%s", name);
    buttons.push_back(r);
  }
  return buttons;
}

std::vector<std::string> PadAxes() {
  return std::vector<std::string>(std::begin(nvx::platform::kPadAxisNames), std::end(nvx::platform::kPadAxisNames));
}

IKernel* gKernel = nullptr;

// Guards the settings and each running pad's reading: the pad's thread, the
// GUI's and the setup page's meet there.
std::mutex gLock;
nvx::gamepad::PadSettings gSettings;

struct Gamepad {
  ControllerState state{PadButtons(), PadAxes(), kAxisRelative};
  PadState reading;                                  // under gLock
  uint8_t down[kPadButtonCount] = {};                // the listener's
  std::optional<uint32_t> lastUpdate;                // Update's
  std::unique_ptr<nvx::platform::PadReader> reader;  // last: it stops before the rest goes
};

std::unique_ptr<Gamepad> gPad;

void OnReading(void* context, const PadState& now) {
  auto* pad = static_cast<Gamepad*>(context);
  const uint32_t time = gKernel->GetTime();
  bool plugged = false, pulled = false;
  {
    std::lock_guard<std::mutex> guard(gLock);
    plugged = now.connected && (!pad->reading.connected || std::string(now.name) != pad->reading.name);
    pulled = !now.connected && pad->reading.connected;
    pad->reading = now;
  }
  for (int i = 0; i < kPadButtonCount; ++i) {
    if (now.buttons[i] == pad->down[i]) continue;
    pad->down[i] = now.buttons[i];
    pad->state.PushButton(i, now.buttons[i] == 0, time);
  }
  if (plugged) nvx::Say(gKernel, "Gamepad: Using the pad %s.\n", now.name);
  if (pulled) nvx::Say(gKernel, "Gamepad: The pad was pulled out.\n");
}

// The motion of the axes as they were held since the previous Update.
void Advance(Gamepad& pad, uint32_t time) {
  float deflections[kPadAxisCount];
  float speed = 0;
  {
    std::lock_guard<std::mutex> guard(gLock);
    for (int i = 0; i < kPadAxisCount; ++i)
      deflections[i] = nvx::gamepad::Deflection(pad.reading.axes[i], gSettings.deadZone);
    speed = gSettings.speed;
  }
  const int32_t elapsed = pad.lastUpdate ? int32_t(time - *pad.lastUpdate) : 0;
  if (elapsed > 0 || !pad.lastUpdate) pad.lastUpdate = time;
  const uint32_t units = std::min(uint32_t(std::max(elapsed, 0)), kLongestStep);
  for (int i = 0; units > 0 && i < kPadAxisCount; ++i)
    if (deflections[i] != 0.0f) pad.state.PushAxis(i, nvx::gamepad::Motion(deflections[i], speed, units), time);
  pad.state.Update(time);
}

ControllerState* State() { return gPad ? &gPad->state : nullptr; }
void* Special();

constexpr char kName[] = "Gamepad";
ISetup* gSetup = nullptr;
constexpr IDeviceComponent gComponent = [] {
  IDeviceComponent component = nvx::devices::DeviceComponent<kName, 2, DEVICE_CONTROLLER, Special>();
  component.GetSetupInterface = [] { return gSetup; };
  return component;
}();
constexpr IController gTable = [] {
  IController table = nvx::input::ControllerTable<State, &gComponent>();
  table.Update = [](uint32_t time) {
    if (gPad) Advance(*gPad, time);
  };
  // A record holds nine letters of a name: the longer ones are found whole.
  table.FindButton = [](const char* name) {
    const int whole = name && State() ? nvx::platform::PadButtonIndex(name) : -1;
    return whole >= 0 ? whole : State() ? State()->FindButton(name) : -1;
  };
  return table;
}();

void* Special() { return const_cast<IController*>(&gTable); }

// For the setup page: the pad's name, "" without one, null while stopped.
const char* PadName(std::string& name) {
  std::lock_guard<std::mutex> guard(gLock);
  if (!gPad) return nullptr;
  name = gPad->reading.connected ? gPad->reading.name : "";
  return name.c_str();
}

void TakeSettings(const nvx::gamepad::PadSettings& settings) {
  std::lock_guard<std::mutex> guard(gLock);
  gSettings = settings;
}

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  gKernel = kernel;
  TakeSettings(nvx::gamepad::ReadPadSettings(kernel));
  gSetup = nvx::gamepad::GamepadSetupPage(kernel, gSettings, PadName, TakeSettings);
  return 1;
}

NVX_EXPORT void DLLClose() {
  gPad.reset();
  gSetup = nullptr;
  nvx::gamepad::FreeGamepadSetupPage();
}

NVX_EXPORT IComponent* GetInterface() { return gTable.GetDevice(); }

NVX_EXPORT NvxFlag Init() {
  auto pad = std::make_unique<Gamepad>();
  std::string why;
  pad->reader = nvx::platform::OpenPadReader(OnReading, pad.get(), why);
  if (!pad->reader) {
    nvx::Say(gKernel, "Gamepad: Can't read the game controllers: %s!\n", why.c_str());
    return 0;
  }
  std::lock_guard<std::mutex> guard(gLock);
  gPad = std::move(pad);
  return 1;
}

NVX_EXPORT NvxFlag Done() {
  std::unique_ptr<Gamepad> pad;
  {
    std::lock_guard<std::mutex> guard(gLock);
    pad.swap(gPad);
  }
  pad.reset();
  return 1;
}
