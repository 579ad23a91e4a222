/*
 * Publishes the GUI's settings as a fixed array of setup entries whose values point into static
 * text buffers, and hands changed entries to TakeEntry. BuildSetupPage fills the two lists and the
 * setting texts, and BuildBindingTexts adds the binding and style texts once the bindings exist.
 * Callers reach the lists through SetupTable, whose two functions return null unless the page is
 * built. After a change, the encoders here rewrite the buffers from the live settings, so the page
 * shows what was really stored.
 */
#include "KVWindows/setup/GuiSetupPage.h"

#include <cstdio>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/scheme/Scheme.h"
#include "KVWindows/setup/GuiSetupEntries.h"
#include "KVWindows/setup/GuiSetupNumbers.h"
#include "shared/ItemList.h"
#include "shared/TextCut.h"

namespace nvx::kvwindows {
namespace {

// The entry type sits in the low 16 bits and the variant above them: 5 with variant 2 gives
// 0x20005.
constexpr int32_t kNumberVariant2 = SE_NUMBER | (2 << 16);

char groupValue[] = "Graphic";
char titleValue[] = "KV Windows";
char descriptionValue[] = "This is a graphic user interface for NVX!\nWritten by the NVX developers";
char styleValue[kChoiceValueSize];
char numberValues[6][kNumberValueSize];
char checkValue[kCheckValueSize];
char bindingValues[3][kBindingValueSize];

// The rows must stand in the order of GuiSetupEntry, because GuiEntry and the encoders index this
// array with it. The names are also the keys by which TakeEntry recognises an entry, so renaming
// one here changes what ApplyEntries accepts.
SetupEntry entries[kGuiSetupEntryCount] = {
    {nullptr, groupValue, SE_GROUP, 0},
    {nullptr, titleValue, SE_TITLE, 0},
    {nullptr, descriptionValue, SE_DESCRIPTION, 0},
    {"Style", styleValue, SE_CHOICE, 0},
    {"Mouse X-Speed", numberValues[0], kNumberVariant2, 0},
    {"Mouse Y-Speed", numberValues[1], kNumberVariant2, 0},
    {"Cursor from Engine", checkValue, SE_CHECK, 0},
    {"Doubleclick delay", numberValues[2], kNumberVariant2, 0},
    {"Cursor Blink Delay", numberValues[3], kNumberVariant2, 0},
    {"Key repeat delay", numberValues[4], kNumberVariant2, 0},
    {"Key repeat speed", numberValues[5], kNumberVariant2, 0},
    {"Mouse X Axis", bindingValues[0], SE_AXIS_BINDING, 0},
    {"Mouse Y Axis", bindingValues[1], SE_AXIS_BINDING, 0},
    {"Mouse Button 1", bindingValues[2], SE_BUTTON_BINDING, 0},
};

ItemList entryList;
ItemList acceptedList;
bool built = false;

// Gives "" where a link of the chain is missing, because the result goes to a %s, which must not
// get null.
const char* DeviceName(IController* controller) {
  IComponent* device = controller && controller->GetDevice ? controller->GetDevice() : nullptr;
  const char* name = device && device->GetName ? device->GetName() : nullptr;
  return name ? name : "";
}

// An index of -1, left by a binding whose axis was not found, gives "", so the entry then reads
// "Mouse|".
const char* AxisName(IController* controller, int32_t index) {
  const AxisInfo axes = controller->GetAxes ? controller->GetAxes() : AxisInfo{0, nullptr, 0};
  return axes.names && index >= 0 && index < axes.count ? axes.names[index] : "";
}

const char* ButtonName(IController* controller, int32_t index) {
  const ButtonInfo buttons = controller->GetButtons ? controller->GetButtons() : ButtonInfo{0, nullptr};
  return buttons.buttons && index >= 0 && index < buttons.count ? buttons.buttons[index].name : "";
}

// Whatever is not one of the two axes counts as button 1, so call it with a binding entry.
int BindingOf(int which) {
  if (which == ENTRY_X_AXIS) return BIND_MOUSE_X_AXIS;
  if (which == ENTRY_Y_AXIS) return BIND_MOUSE_Y_AXIS;
  return BIND_MOUSE_BUTTON1;
}

void CopySchemeChoice() { CopyCut(styleValue, sizeof styleValue, SchemeChoiceText()); }

// The style text is copied afresh at each call and so follows the current scheme choice; the other
// texts change when they are encoded.
ItemList* GetEntries() {
  if (!built) return nullptr;
  CopySchemeChoice();
  return &entryList;
}

// The result is the page's own list, emptied at the next call, and holds the caller's entry
// pointers rather than copies. A null argument gives an empty list, while a page that is not built
// gives null.
ItemList* ApplyEntries(ItemList* changed) {
  if (!built) return nullptr;
  acceptedList.Clear();
  if (!changed) return &acceptedList;
  for (void* item = changed->First(); item; item = changed->Next()) {
    auto* entry = static_cast<SetupEntry*>(item);
    if (TakeEntry(entry)) {
      acceptedList.Last();
      acceptedList.Add(entry);
    }
  }
  return &acceptedList;
}

ISetup setupTable = {.GetEntries = Locked<GetEntries>, .ApplyEntries = Locked<ApplyEntries>};

}  // namespace

SetupEntry& GuiEntry(int which) { return entries[which]; }

void EncodeSetting(int which) {
  SetupEntry& entry = entries[which];
  if (which == ENTRY_FROM_ENGINE) {
    CopyCut(entry.value, kCheckValueSize, Device().settings.fromEngine ? "1" : "0");
    return;
  }
  const NumberSetting* number = FindNumberSetting(which);
  if (!number) return;
  // The form is current|minimum|step|maximum, for example "100|1|50|1000" for a mouse speed of
  // 100.
  std::snprintf(entry.value, kNumberValueSize, "%i|%i|%i|%i", number->Read(Device().settings), number->minimum,
                number->step, number->maximum);
}

void EncodeSettings() {
  // Depends on the enum order: the range covers the six numbers and, between them, the check
  // entry.
  for (int which = ENTRY_X_SPEED; which <= ENTRY_REPEAT_SPEED; ++which) EncodeSetting(which);
}

void EncodeBinding(int which) {
  const InputBinding& binding = Bindings()[BindingOf(which)];
  char* value = entries[which].value;
  if (!binding.controller) {
    // An unbound input shows as an empty text, without a bar.
    value[0] = '\0';
    return;
  }
  const bool axis = which != ENTRY_BUTTON1;
  const char* element = axis ? AxisName(binding.controller, binding.index)
                             : ButtonName(binding.controller, binding.index);
  std::snprintf(value, kBindingValueSize, "%s|%s", DeviceName(binding.controller), element);
}

NvxFlag BuildSetupPage() {
  // A second build first frees the lists of the one before; on the first build this returns at
  // once.
  FreeSetupPage();
  entryList.Init(Device().kernel, 20);
  acceptedList.Init(Device().kernel, 4);
  for (SetupEntry& entry : entries) entryList.Add(&entry);
  EncodeSettings();
  built = true;
  return 1;
}

void FreeSetupPage() {
  if (!built) return;
  built = false;
  entryList.Destroy();
  acceptedList.Destroy();
  // BuildSetupPage does not rewrite the style and binding texts, so old ones would otherwise show
  // until BuildBindingTexts. The number and check texts are encoded again at each build.
  styleValue[0] = '\0';
  for (char* value : bindingValues) value[0] = '\0';
}

void BuildBindingTexts() {
  for (int which : {ENTRY_X_AXIS, ENTRY_Y_AXIS, ENTRY_BUTTON1}) EncodeBinding(which);
  CopySchemeChoice();
  // Encoded a second time to pick up settings that changed after BuildSetupPage.
  EncodeSettings();
}

ISetup* SetupTable() { return &setupTable; }

}  // namespace nvx::kvwindows
