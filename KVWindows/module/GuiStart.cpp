// Starting the GUI device stage by stage and stopping exactly the stages
// that came up, in the reverse order.
#include <vector>

#include "KVWindows/dialogs/Dialogs.h"
#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiModule.h"
#include "KVWindows/module/GuiTables.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "KVWindows/setup/GuiSetupPage.h"
#include "platform/Os.h"
#include "shared/IDeviceManager.h"
#include "shared/ISound.h"
#include "shared/Say.h"

namespace nvx::kvwindows {
namespace {

IDeviceManager* Devices() { return Device().kernel->GetDeviceManager(); }

// The first running device of the kind, or -1.
int FirstRunningOfKind(int kind) {
  // GetDeviceName ends the count with null. The buffer then gets one slot per configured device
  // and one more, so data() points at a real element even when nothing is configured.
  IDeviceManager* devices = Devices();
  int configured = 0;
  while (devices->GetDeviceName(configured)) ++configured;
  std::vector<int> indexes(size_t(configured) + 1, -1);
  return devices->FindRunningDevicesByKind(kind, indexes.data()) > 0 ? indexes[0] : -1;
}

// Opens the first running device of the kind; its special interface goes to table.
template <typename Table>
bool UseRunningDevice(int kind, IDeviceComponent*& device, Table*& table, const char* none, const char* unusable) {
  const int index = FirstRunningOfKind(kind);
  if (index < 0) {
    Say(Device().kernel, "%s%s\n", kTag, none);
    return false;
  }
  device = reinterpret_cast<IDeviceComponent*>(Devices()->OpenDevice(index));
  table = device && device->GetSpecialInterface ? static_cast<Table*>(device->GetSpecialInterface()) : nullptr;
  if (!table) {
    // A stage that returns false is not counted as up, so its stop will not run: the device opened
    // above has to go back here.
    if (device) Devices()->ReleaseDevice(reinterpret_cast<IComponent*>(device));
    device = nullptr;
    Say(Device().kernel, "%s%s\n", kTag, unusable);
    return false;
  }
  return true;
}

// Clearing the caller's pointer makes a second call do nothing.
void GiveBack(IDeviceComponent*& device) {
  if (device) Devices()->ReleaseDevice(reinterpret_cast<IComponent*>(device));
  device = nullptr;
}

bool UseEngine() {
  GuiDevice& d = Device();
  return UseRunningDevice(DEVICE_ENGINE, d.engineDevice, d.engine, "No running Drex-Engine was found!",
                          "Could not use running engine!");
}
// The special interface came from the device, so its pointer is dropped together with it.
void ReleaseEngine() {
  GiveBack(Device().engineDevice);
  Device().engine = nullptr;
}

bool UseSound() {
  GuiDevice& d = Device();
  return UseRunningDevice(DEVICE_SOUND, d.soundDevice, d.sound, "No running sound-device was found!",
                          "Could not use running sound-device!");
}
void ReleaseSound() {
  GiveBack(Device().soundDevice);
  Device().sound = nullptr;
}

// The texts are built only from bindings that were read; a failure leaves that step out and fails
// the stage.
bool ReadBindingsForSetup() {
  if (!ReadBindings()) return false;
  BuildBindingTexts();
  return true;
}

// A start that returns false must have cleaned up after itself, because stop is called only for
// stages whose start succeeded.
struct InitStage {
  const char* name;
  bool (*start)();  // prints its failure
  void (*stop)();
};

// Started from top to bottom and stopped from bottom to top, so a stage may use those above it in
// both directions. The lambdas turn flag results into the bool that start needs.
const InitStage kStages[] = {
    {.name = "engine", .start = UseEngine, .stop = ReleaseEngine},
    {.name = "sound device", .start = UseSound, .stop = ReleaseSound},
    {.name = "controllers", .start = [] { return LoadControllers() != 0; }, .stop = ReleaseControllers},
    {.name = "object model", .start = [] { return StartObjects() != 0; }, .stop = StopObjects},
    {.name = "bindings", .start = ReadBindingsForSetup, .stop = ClearBindings},
    {.name = "dialogs", .start = [] { return StartDialogs() != 0; }, .stop = StopDialogs},
    {.name = "scheme", .start = [] { return LoadScheme(Device().settings.guiStyle) != 0; }, .stop = [] {}},
};
constexpr int kStageCount = int(sizeof kStages / sizeof kStages[0]);

// The stages that are up are kStages[0] to kStages[stagesUp - 1]. If "bindings" (index 4) fails,
// the count is 4 and the object model, controllers, sound device and engine are stopped in that
// order.
int stagesUp = 0;

void StopStages() {
  while (stagesUp > 0) kStages[--stagesUp].stop();
}

// Overwrites the device pointers without releasing them, so StopStages has to run first. Without
// GetRootDir the data folder is taken relative to the current directory, as "./Data/KVWindows"
// where the separator is a slash.
void ClearState() {
  GuiDevice& d = Device();
  d.engineDevice = d.soundDevice = nullptr;
  d.engine = nullptr;
  d.sound = nullptr;
  d.runState = RUN_STARTING;
  d.lastFrameTime = d.kernel->GetTime ? d.kernel->GetTime() : 0;
  d.frameStep = 0.0f;
  d.dataFolder = std::string(d.kernel->GetRootDir ? d.kernel->GetRootDir() : ".") + platform::kPathSeparator + "Data" +
                 platform::kPathSeparator + "KVWindows";
}

// The tune is a pleasure, not a need: without it the GUI runs all the same.
void StartThemeTune() {
  ISound* sound = Device().sound;
  // A sound device without OpenMusicDir is treated like a missing folder. Once the folder is open,
  // each path below reaches CloseMusicDir, whether or not the tune was found.
  MusicDir* folder = sound->OpenMusicDir ? sound->OpenMusicDir("Themes") : nullptr;
  if (!folder) {
    Say(Device().kernel, "%sCan't open music dir!\n", kTag);
    return;
  }
  const MusicId tune = sound->FindMusic ? sound->FindMusic(folder, "to the sea") : kNoMusic;
  if (tune == kNoMusic) {
    Say(Device().kernel, "%sCan't open music!\n", kTag);
  } else if (sound->PlayMusic) {
    sound->PlayMusic(tune);
  }
  if (sound->CloseMusicDir) sound->CloseMusicDir(folder);
}

}  // namespace

NvxFlag StartGui() {
  if (!Device().kernel) return 0;
  // A second Init without a Done in between gives back the earlier devices here, before ClearState
  // forgets their pointers.
  StopStages();
  ClearState();
  FillDeviceTable();
  for (const InitStage& stage : kStages) {
    if (!stage.start()) {
      StopStages();
      Device().runState = RUN_STOPPED;
      return 0;
    }
    // Counted only after success, so StopStages above leaves the failed stage alone.
    ++stagesUp;
  }
  // Set before the tune, whose failure does not change the result. From here on TakeProgramNote
  // acts on notes.
  Device().runState = RUN_RUNNING;
  StartThemeTune();
  return 1;
}

// A repeated Done, or one after a failed Init, finds no stage up and still answers 1.
NvxFlag StopGui() {
  StopStages();
  Device().runState = RUN_STOPPED;
  return 1;
}

}  // namespace nvx::kvwindows
