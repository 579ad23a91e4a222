// The controller table: the devices of [Controller] in "KVWindows.ini",
// one row each, and the row configured as keyboard.
#include <cstring>

#include "KVWindows/input/InputState.h"
#include "KVWindows/module/GuiDevice.h"
#include "shared/ConfigFile.h"
#include "shared/IDeviceManager.h"
#include "shared/Say.h"
#include "shared/TextCompare.h"

namespace nvx::kvwindows {
namespace {

// Only the first rowCount rows are in use; ReleaseControllers empties them again.
ControllerEntry rows[kControllerRows];
int rowCount = 0;
// Index into rows, or -1 while no entry labelled "Keyboard" has been loaded.
int keyboardRow = -1;
int enumeration = 0;  // the next row NextController hands out

IComponent* AsComponent(IDeviceComponent* device) { return reinterpret_cast<IComponent*>(device); }

// Opens the named device; null (with its message) when it is no usable controller.
IDeviceComponent* OpenController(IDeviceManager* devices, const char* name) {
  IKernel* kernel = Device().kernel;
  const int index = devices->FindDevice(name);
  if (index == -1) {
    Say(kernel, "%sThe KVWindows.ini contains a controller device which could not be located: %s !\n", kTag, name);
    return nullptr;
  }
  auto* device = reinterpret_cast<IDeviceComponent*>(devices->OpenDevice(index));
  if (!device) {
    Say(kernel, "%sThe device %s specified in the KVWindows.ini was shutdown immediately!\n", kTag, name);
    return nullptr;
  }
  // The kind is asked before the special interface, because AddRow casts that interface to
  // IController without a further check.
  if (!device->GetKind || device->GetKind() != DEVICE_CONTROLLER || !device->GetSpecialInterface ||
      !device->GetSpecialInterface()) {
    // The device is already open here, so it has to be given back before the entry is dropped.
    devices->ReleaseDevice(AsComponent(device));
    Say(kernel, "%sThe device %s specified in the KVWindows.ini is no controller!\n", kTag, name);
    return nullptr;
  }
  return device;
}

// Takes over the open device, which ReleaseControllers gives back. The caller must have made sure
// that a row is free.
void AddRow(IDeviceComponent* device, const char* label) {
  ControllerEntry& row = rows[rowCount];
  row = {.device = device,
         .controller = static_cast<IController*>(device->GetSpecialInterface()),
         .readPosition = 0,
         .repeatDeadlines = nullptr,
         .repeatCount = 0,
         .keyStates = nullptr};
  const int32_t buttons = row.controller && row.controller->GetButtons ? row.controller->GetButtons().count : 0;
  if (buttons > 0) {
    // One block serves both arrays, deadlines first so that they stay aligned: 100 buttons take
    // 100 * (4 + 1) = 500 bytes, with the key states starting at byte 400.
    const size_t bytes = size_t(buttons) * (sizeof(uint32_t) + 1);
    row.repeatDeadlines = static_cast<uint32_t*>(Device().kernel->Alloc(int(bytes)));
    // When the allocation fails the row still counts as loaded, with null arrays and a repeatCount
    // of 0; users of the arrays must test for that.
    if (row.repeatDeadlines) {
      std::memset(row.repeatDeadlines, 0, bytes);
      row.repeatCount = buttons;
      row.keyStates = reinterpret_cast<uint8_t*>(row.repeatDeadlines + buttons);
    }
  }
  // The label is the key of the ini entry, not the device's name. If several entries carry it, the
  // last one loaded becomes the keyboard.
  if (SameIgnoringCase(label, "Keyboard")) keyboardRow = rowCount;
  ++rowCount;
}

void LoadEntry(IDeviceManager* devices, const ConfigEntry& entry) {
  if (rowCount == kControllerRows) {
    Say(Device().kernel, "%sThe KVWindows.ini names more than %i controllers: the device %s is not used!\n", kTag,
        kControllerRows, entry.value);
    return;
  }
  if (IDeviceComponent* device = OpenController(devices, entry.value)) AddRow(device, entry.key);
}

}  // namespace

NvxFlag LoadControllers() {
  IKernel* kernel = Device().kernel;
  ItemList* entries = Device().config ? Device().config->GetFolder("Controller") : nullptr;
  if (!entries) {
    Say(kernel, "%sCould not load controllers: KVWindows.ini does not contain a folder called 'Controller'!\n", kTag);
    return 0;
  }
  IDeviceManager* devices = kernel->GetDeviceManager();
  // An entry that fails to open is told and skipped; the remaining ones are still tried.
  for (void* item = entries->First(); item; item = entries->Next())
    LoadEntry(devices, *static_cast<const ConfigEntry*>(item));
  if (keyboardRow < 0) {
    Say(kernel, "%sNo device defined in the KVWindows.ini could be loaded as keyboard!\n", kTag);
    // Devices opened before the failure are released too, so a result of 0 leaves an empty table.
    ReleaseControllers();
    return 0;
  }
  return 1;
}

// Works on an empty table as well: the device manager is fetched only when there are rows to
// release.
void ReleaseControllers() {
  IKernel* kernel = Device().kernel;
  IDeviceManager* devices = rowCount > 0 ? kernel->GetDeviceManager() : nullptr;
  for (int i = 0; i < rowCount; ++i) {
    devices->ReleaseDevice(AsComponent(rows[i].device));
    // Frees the key states too, as they lie in the same block.
    if (rows[i].repeatDeadlines) kernel->Free(rows[i].repeatDeadlines);
    rows[i] = {};
  }
  rowCount = 0;
  keyboardRow = -1;
  enumeration = 0;
  ClearBindings();  // they named the rows just released
}

ControllerEntry* ControllerRows() { return rows; }
int ControllerCount() { return rowCount; }

// A null controller finds no row, even if a row holds a null one.
ControllerEntry* RowOf(const IController* controller) {
  for (int i = 0; i < rowCount; ++i)
    if (controller && rows[i].controller == controller) return &rows[i];
  return nullptr;
}

IDeviceComponent* KeyboardDevice() { return keyboardRow < 0 ? nullptr : rows[keyboardRow].device; }

// Hands out one device per call and null after the last row, staying at null until a call with
// restart set or a release rewinds it.
IComponent* NextController(NvxFlag restart) {
  if (restart) enumeration = 0;
  if (enumeration >= rowCount) return nullptr;
  return AsComponent(rows[enumeration++].device);
}

}  // namespace nvx::kvwindows
