// ApplyEntries: changed entries of the GUI's page go into the running
// settings and bindings and into the open "KVWindows.ini".
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/setup/GuiSetupEntries.h"
#include "KVWindows/setup/GuiSetupNumbers.h"
#include "shared/ConfigFile.h"
#include "shared/SetupValues.h"
#include "shared/TextCompare.h"

namespace nvx::kvwindows {
namespace {

// With three decimals the text has at least five characters ("0.000"), so the width of 3 adds no
// padding: 250 becomes "250.000". A text longer than capacity is cut and still terminated.
void FormatFloat(float value, char* text, int capacity) { std::snprintf(text, size_t(capacity), "%3.3f", value); }
void FormatInt(int value, char* text, int capacity) { std::snprintf(text, size_t(capacity), "%i", value); }

// Rows are positional and must follow the field order of NumberSetting: entry, folder, key,
// minimum, step, maximum, then Read, Write and Format. The two speeds are floats in the settings,
// so Read drops their fraction for the page while Format keeps three decimals for the ini. An
// entry without a row here is skipped by EncodeSetting, and TakeEntry refuses it unless it is the
// check entry or one of the bindings.
const NumberSetting kNumbers[] = {
    {ENTRY_X_SPEED, "Cursor", "XSpeed", 1, 50, 1000, [](const GuiSettings& s) { return int(s.xSpeed); },
     [](GuiSettings& s, int v) { s.xSpeed = float(v); },
     [](const GuiSettings& s, char* t, int c) { FormatFloat(s.xSpeed, t, c); }},
    {ENTRY_Y_SPEED, "Cursor", "YSpeed", 1, 50, 1000, [](const GuiSettings& s) { return int(s.ySpeed); },
     [](GuiSettings& s, int v) { s.ySpeed = float(v); },
     [](const GuiSettings& s, char* t, int c) { FormatFloat(s.ySpeed, t, c); }},
    {ENTRY_DOUBLE_CLICK, "Cursor", "DblClickDelay", 1, 50, 500, [](const GuiSettings& s) { return s.dblClickDelay; },
     [](GuiSettings& s, int v) { s.dblClickDelay = v; },
     [](const GuiSettings& s, char* t, int c) { FormatInt(s.dblClickDelay, t, c); }},
    {ENTRY_CURSOR_BLINK, "General", "TextCursorDelay", 10, 50, 500,
     [](const GuiSettings& s) { return s.textCursorDelay; }, [](GuiSettings& s, int v) { s.textCursorDelay = v; },
     [](const GuiSettings& s, char* t, int c) { FormatInt(s.textCursorDelay, t, c); }},
    {ENTRY_REPEAT_DELAY, "General", "KeyRepeatDelay", 1, 50, 500, [](const GuiSettings& s) { return s.keyRepeatDelay; },
     [](GuiSettings& s, int v) { s.keyRepeatDelay = v; },
     [](const GuiSettings& s, char* t, int c) { FormatInt(s.keyRepeatDelay, t, c); }},
    {ENTRY_REPEAT_SPEED, "General", "KeyRepeatSpeed", 1, 5, 50, [](const GuiSettings& s) { return s.keyRepeatSpeed; },
     [](GuiSettings& s, int v) { s.keyRepeatSpeed = v; },
     [](const GuiSettings& s, char* t, int c) { FormatInt(s.keyRepeatSpeed, t, c); }},
};

// Without an open config the change still reaches the running GUI; just the stored text is left
// out.
void WriteIni(const char* folder, const char* key, const char* value) {
  if (Device().config) Device().config->Set(folder, key, value);
}

// The first field of the value, kept inside the bounds the page publishes:
// a delay or speed of 0 or less would stall the input pass.
bool TakeNumber(SetupEntry* entry, const NumberSetting& number) {
  // For the key repeat speed, "900|1|5|50" reads 900 and is cut to 50. The bounds come from the
  // table row, so minimum, step and maximum sent back by the caller have no effect.
  const int value = std::clamp(SetupValues::ReadNumber(entry->value).value, number.minimum, number.maximum);
  number.Write(Device().settings, value);
  char text[32];
  // Formatted from the settings after Write, so the ini gets the value as it is held, already
  // clamped.
  number.Format(Device().settings, text, sizeof text);
  WriteIni(number.folder, number.key, text);
  // Re-encodes the page's own buffer, which may differ from entry->value because entries are
  // matched by name. The page then shows the clamped number: 900 comes back as "50|1|5|50".
  EncodeSetting(number.which);
  return true;
}

// Looks at the first character alone: '1' switches on, whatever else is there, the terminator of
// an empty value included, switches off. No value is refused.
bool TakeFromEngine(SetupEntry* entry) {
  GuiSettings& settings = Device().settings;
  settings.fromEngine = entry->value[0] == '1';
  // Switching off has to remove the sprite the engine is already showing. Switching on makes no
  // engine call here.
  if (!settings.fromEngine && Device().engine && Device().engine->SetCursorSprite)
    Device().engine->SetCursorSprite(-1, 0, 0);
  WriteIni("Cursor", "FromEngine", settings.fromEngine ? "Yes" : "No");
  return true;
}

// Gives "" in place of null, so the comparison in FindControllerRow gets a real string.
const char* RowName(const ControllerEntry& row) {
  const char* name = row.device && row.device->GetName ? row.device->GetName() : nullptr;
  return name ? name : "";
}

// The first row with a controller and a matching device name wins, ignoring case; rows without a
// controller are passed over.
IController* FindControllerRow(const std::string& name) {
  ControllerEntry* rows = ControllerRows();
  for (int i = 0; rows && i < ControllerCount(); ++i)
    if (rows[i].controller && SameIgnoringCase(RowName(rows[i]), name.c_str())) return rows[i].controller;
  return nullptr;
}

// The position of the name in the controller's axis list, ignoring case: with axes X and Y, "y"
// gives 1. It is -1 when no name matches or the controller lists no axes.
int32_t AxisIndex(IController* controller, const char* name) {
  const AxisInfo axes = controller->GetAxes ? controller->GetAxes() : AxisInfo{0, nullptr, 0};
  for (int32_t i = 0; axes.names && i < axes.count; ++i)
    if (SameIgnoringCase(axes.names[i], name)) return i;
  return -1;
}

// "controller|element": binds to that row's controller; the ini takes
// "controller.element".
bool TakeBinding(SetupEntry* entry, int binding, const char* key, bool axis) {
  const std::string value = entry->value;
  const size_t bar = value.find('|');
  if (bar == std::string::npos) return false;
  // Both refusals, a missing bar and an unknown controller, come before the first write, so a
  // refused value leaves the binding and the ini as they were.
  IController* controller = FindControllerRow(value.substr(0, bar));
  if (!controller) return false;
  const std::string element = value.substr(bar + 1);
  // An unknown axis gives -1 and is still bound: "Mouse|Z" on a mouse with X and Y is accepted
  // with index -1.
  const int32_t index = axis ? AxisIndex(controller, element.c_str())
                             : (controller->FindButton ? controller->FindButton(element.c_str()) : -1);
  Bindings()[binding] = {.controller = controller, .index = index};
  std::string stored = value;
  // Replaces the first bar and keeps the caller's spelling, so "mouse|BUTTON2" is stored as
  // "mouse.BUTTON2".
  stored[bar] = '.';
  WriteIni("Binding", key, stored.c_str());
  return true;
}

int EntryNamed(const char* name) {
  // Starts behind ENTRY_STYLE: the group, title and description have null names that must not be
  // compared, and the style choice is thereby not taken by ApplyEntries.
  for (int which = ENTRY_STYLE + 1; which < kGuiSetupEntryCount; ++which)
    if (SameIgnoringCase(GuiEntry(which).name, name)) return which;
  return -1;
}

}  // namespace

const NumberSetting* FindNumberSetting(int which) {
  for (const NumberSetting& number : kNumbers)
    if (number.which == which) return &number;
  return nullptr;
}

// Dispatches on the entry's name, not its address, so a caller may pass a SetupEntry of its own.
// An unknown name gives -1, which matches no case and no number row, and ends in false.
bool TakeEntry(SetupEntry* entry) {
  if (!entry || !entry->name || !entry->value) return false;
  const int which = EntryNamed(entry->name);
  if (which == ENTRY_FROM_ENGINE) return TakeFromEngine(entry);
  if (which == ENTRY_X_AXIS) return TakeBinding(entry, BIND_MOUSE_X_AXIS, "MouseXAxis", true);
  if (which == ENTRY_Y_AXIS) return TakeBinding(entry, BIND_MOUSE_Y_AXIS, "MouseYAxis", true);
  if (which == ENTRY_BUTTON1) return TakeBinding(entry, BIND_MOUSE_BUTTON1, "MouseButton1", false);
  if (const NumberSetting* number = FindNumberSetting(which)) return TakeNumber(entry, *number);
  return false;
}

}  // namespace nvx::kvwindows
