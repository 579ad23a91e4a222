/*
 * Shows the pad and its two settings as text entries and takes changed entries back. The state is
 * one static page, so there is a single page per process, and GamepadSetupPage has to fill it
 * before the table's functions are of use. Encode turns the settings into entry texts; Take goes
 * the other way, then saves the settings and hands them to the device. ShowPad asks the device for
 * the pad's name through a callback.
 */
#include "devices/Gamepad/GamepadSetupPage.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "devices/common/DeviceSetupPage.h"
#include "shared/ISetupDialog.h"
#include "shared/SetupValues.h"
#include "shared/TextCompare.h"

namespace nvx::gamepad {
namespace {

char groupValue[] = "Controls";
char titleValue[] = "Gamepad";
char descriptionValue[] =
    "The first game controller plugged in; one plugged in later is taken.\nThe GUI uses it through the bindings of "
    "KVWindows.ini.\nChanges of the dead zone and the speed act at once.";
char padValue[80];
char deadZoneValue[kSetupRewriteCapacity];
char speedValue[kSetupRewriteCapacity];
char axesValue[] = "LEFTX, LEFTY, RIGHTX, RIGHTY, TRIGGERLEFT, TRIGGERRIGHT (relative)";
char buttonsValue[] =
    "A, B, X, Y, BACK, START, GUIDE, LEFTSTICK, RIGHTSTICK, LEFTSHOULDER, RIGHTSHOULDER, DPAD_UP, DPAD_DOWN, "
    "DPAD_LEFT, DPAD_RIGHT";

constexpr char kDeadZone[] = "Dead zone (percent)";
constexpr char kSpeed[] = "Speed (pixels a second)";

// The entries point at the buffers above, so Encode and ShowPad change the texts without touching
// this table.
SetupEntry pageEntries[] = {
    {nullptr, groupValue, SE_GROUP, 0},
    {nullptr, titleValue, SE_TITLE, 0},
    {nullptr, descriptionValue, SE_DESCRIPTION, 0},
    {"Pad", padValue, SE_INFO, 0},
    {kDeadZone, deadZoneValue, SE_NUMBER, 0},
    {kSpeed, speedValue, SE_NUMBER, 0},
    {"Axes", axesValue, SE_INFO, 0},
    {"Buttons", buttonsValue, SE_INFO, 0},
};

struct Page {
  IKernel* kernel = nullptr;
  // The page's own copy: Take changes it and passes it on through apply, and a change made
  // elsewhere does not reach it.
  PadSettings settings;
  const char* (*padName)(std::string&) = nullptr;
  void (*apply)(const PadSettings&) = nullptr;
  devices::DeviceSetupPage entries;
};
Page page;

void Encode() {
  // Rounded because a float such as 0.2f times 100 may land just beside the whole number, which a
  // plain cast would cut to the one below.
  std::snprintf(deadZoneValue, sizeof deadZoneValue, "%d|0|5|%d", int(std::lround(page.settings.deadZone * 100)),
                int(std::lround(kMaxDeadZone * 100)));
  std::snprintf(speedValue, sizeof speedValue, "%d|%d|10|%d", int(std::lround(page.settings.speed)), int(kMinSpeed),
                int(kMaxSpeed));
}

void ShowPad() {
  // Has to outlive shown, which may point into it.
  std::string name;
  const char* shown = page.padName ? page.padName(name) : nullptr;
  if (!shown) std::snprintf(padValue, sizeof padValue, "%s", "Not read while the device is stopped");
  else if (!*shown) std::snprintf(padValue, sizeof padValue, "%s", "No pad is connected");
  else std::snprintf(padValue, sizeof padValue, "%s", shown);
}

bool Take(SetupEntry& entry) {
  const int value = SetupValues::ReadNumber(entry.value).value;
  if (SameIgnoringCase(entry.name, kDeadZone)) {
    const int most = int(std::lround(kMaxDeadZone * 100));
    // Values outside the range are moved to its nearest end, not refused: 95 becomes 90 and is
    // kept as 0.9.
    page.settings.deadZone = float(value < 0 ? 0 : value > most ? most : value) / 100.0f;
  } else if (SameIgnoringCase(entry.name, kSpeed)) {
    page.settings.speed = std::fmin(kMaxSpeed, std::fmax(kMinSpeed, float(value)));
  } else {
    return false;
  }
  // Runs once for each accepted entry, so changing both numbers writes the file twice, the first
  // time with the other setting still at its old value.
  WritePadSettings(page.kernel, page.settings);
  if (page.apply) page.apply(page.settings);
  return true;
}

ItemList* GetEntries() {
  ShowPad();
  return page.entries.Entries();
}
// The values are written back once all are taken: the changed entries may
// be the page's own.
ItemList* ApplyEntries(ItemList* changed) {
  ItemList* accepted = page.entries.Apply(changed, Take);
  // Also brings a limited value back into the text: after 95 is entered the dead zone reads 90.
  Encode();
  return accepted;
}

ISetup table = {.GetEntries = GetEntries, .ApplyEntries = ApplyEntries};

}  // namespace

ISetup* GamepadSetupPage(IKernel* kernel, const PadSettings& settings, const char* (*padName)(std::string& name),
                         void (*apply)(const PadSettings&)) {
  // Frees the entries of an earlier call before Build makes them anew.
  FreeGamepadSetupPage();
  page.kernel = kernel;
  page.settings = settings;
  page.padName = padName;
  page.apply = apply;
  page.entries.Build(kernel, pageEntries, int(std::size(pageEntries)));
  Encode();
  ShowPad();
  return &table;
}

void FreeGamepadSetupPage() { page.entries.Free(); }

}  // namespace nvx::gamepad
