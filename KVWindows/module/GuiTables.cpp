// The description table of the module and its special interface IGuiDevice.
#include <cstring>

#include "KVWindows/dialogs/Dialogs.h"
#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/module/GuiModule.h"
#include "KVWindows/module/GuiTables.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/setup/GuiSetupPage.h"
#include "shared/TextCut.h"

namespace nvx::kvwindows {
namespace {

// The texts are handed out from buffers of the module, copied on every call.
const char* Handed(char (&buffer)[64], const char* text) {
  CopyCut(buffer, sizeof buffer, text);
  return buffer;
}

// Each text has a static buffer of its own, so the pointer outlives the call and asking for one
// text does not overwrite another.
const char* Name() {
  static char buffer[64];
  return Handed(buffer, "KV Windows Handler");
}
const char* Version() {
  static char buffer[64];
  return Handed(buffer, "1.0");
}
const char* Author() {
  static char buffer[64];
  return Handed(buffer, "The NVX developers");
}

// Gives the table's address at any time; its slots are null until StartGui has filled it.
void* Special() { return DeviceTable(); }

IDeviceComponent component = {};

// The constant original. FillComponent copies it whole into the table that is handed out, whose
// address stays the same.
constexpr IDeviceComponent kComponent = {
    .GetName = Name,
    .GetVersion = Version,
    .GetAuthor = Author,
    .Reserved = [] {},
    .GetLevel = [] { return 3; },
    .GetKind = [] { return int(DEVICE_GUI); },
    .GetSpecialInterface = Special,
    .GetSetupInterface = SetupTable,
};

IEngine* CurrentEngine() { return Device().engine; }
IComponent* Keyboard() { return reinterpret_cast<IComponent*>(KeyboardDevice()); }

IGuiDevice deviceTable = {};

// RenderFrameSlot stands here without Locked because it takes the lock itself and must sleep
// without it. Under Locked the outer hold would last through that sleep and block the other
// threads.
constexpr IGuiDevice kDeviceTable = {
    .GetDialogs = Dialogs,
    .GetGui = Gui,
    .RenderFrame = RenderFrameSlot,
    .GetEngine = Locked<CurrentEngine>,
    .Slot4 = nullptr,
    .GetKeyboard = Locked<Keyboard>,
    .NextController = Locked<NextController>,
};

}  // namespace

void FillComponent() { component = kComponent; }
IComponent* ComponentTable() { return reinterpret_cast<IComponent*>(&component); }

// Each Init copies the whole table again, so slots changed since the last one get their own
// functions back.
void FillDeviceTable() { deviceTable = kDeviceTable; }
IGuiDevice* DeviceTable() { return &deviceTable; }

}  // namespace nvx::kvwindows
