/*
 * Builds the kernel table on which the module's tests open the GUI. The device manager in it is a
 * copy of the controllers' test manager with four entries replaced, so that an engine and a sound
 * device appear behind the controllers. The switches in the shared ModuleDevices decide whether
 * these are found and opened, while a counter and a call list record what the module does with
 * them. Start must run first in each test, since it resets all of this and fills the manager.
 */
#include "ModuleTestKernel.h"

#include <string>

#include "testing/gui/GuiFixture.h"
#include "shared/IDeviceManager.h"
#include "shared/ISound.h"
#include "testing/PrintRecorder.h"
#include "testing/RealKernel.h"
#include "testing/TestKernel.h"

namespace nvx::kvwindows::test {
namespace {

// Controllers take the indexes from 0 to kRecordingControllers - 1, so these two can't collide
// with them.
constexpr int kEngineIndex = kRecordingControllers;
constexpr int kSoundIndex = kRecordingControllers + 1;
constexpr MusicId kTune = 7;

ModuleDevices devices;
int held = 0;
std::vector<std::string> soundCalls;
// Kept at file scope so that the character pointers passed to StartRealKernel outlive Start. They
// stay valid until the next Start assigns new paths.
std::string root, config;
// A handle that is only compared, never dereferenced.
MusicDir* const kThemes = reinterpret_cast<MusicDir*>(0x7e);

IDeviceManager* Controllers() { return TestDeviceManager::Table(); }

// The call is recorded before the result is chosen, so a refused folder still appears in the list.
MusicDir* OpenMusicDir(const char* folder) {
  soundCalls.push_back(std::string("OpenMusicDir(") + folder + ")");
  return devices.musicFolder && std::string(folder) == "Themes" ? kThemes : nullptr;
}
// A handle other than the one given out is recorded as "?", which makes a comparison of the call
// list fail.
void CloseMusicDir(MusicDir* folder) { soundCalls.push_back(folder == kThemes ? "CloseMusicDir(Themes)" : "?"); }
MusicId FindMusic(MusicDir*, const char* name) {
  soundCalls.push_back(std::string("FindMusic(") + name + ")");
  return devices.tune && std::string(name) == "to the sea" ? kTune : kNoMusic;
}
NvxFlag PlayMusic(MusicId tune) {
  soundCalls.push_back("PlayMusic(" + std::to_string(tune) + ")");
  return 1;
}

// Only the four music functions the tests expect are filled in. Code that starts using another
// entry needs a function here first, since calling a null pointer is undefined.
ISound sound = {.GetDevice = nullptr,
                .SetVolume = nullptr,
                .GetVolume = nullptr,
                .Slot3 = nullptr,
                .Slot4 = nullptr,
                .Slot5 = nullptr,
                .Slot6 = nullptr,
                .OpenMusicDir = OpenMusicDir,
                .CloseMusicDir = CloseMusicDir,
                .GetMusicCount = nullptr,
                .FindMusic = FindMusic,
                .Slot11 = nullptr,
                .PlayMusic = PlayMusic,
                .StopMusic = nullptr,
                .IsMusicPlaying = nullptr};

const char* One() { return "1.0"; }

IDeviceComponent engineDevice = {.GetName = [] { return "Drex-Engine"; },
                                 .GetVersion = One,
                                 .GetAuthor = One,
                                 .Reserved = nullptr,
                                 .GetLevel = [] { return 1; },
                                 .GetKind = [] { return int(DEVICE_ENGINE); },
                                 .GetSpecialInterface = [] { return static_cast<void*>(RecordingEngine::Table()); },
                                 .GetSetupInterface = nullptr};
IDeviceComponent soundDevice = {.GetName = [] { return "Test Sound"; },
                                .GetVersion = One,
                                .GetAuthor = One,
                                .Reserved = nullptr,
                                .GetLevel = [] { return 1; },
                                .GetKind = [] { return int(DEVICE_SOUND); },
                                .GetSpecialInterface = [] { return static_cast<void*>(&sound); },
                                .GetSetupInterface = nullptr};

IComponent* AsComponent(IDeviceComponent* device) { return reinterpret_cast<IComponent*>(device); }

const char* DeviceName(int index) {
  if (index == kEngineIndex) return "Drex-Engine";
  if (index == kSoundIndex) return "Test Sound";
  return Controllers()->GetDeviceName(index);
}

// A refused device returns null before the count goes up, so a failed open needs no release to
// bring Held back to 0.
IComponent* OpenDevice(int index) {
  if (index == kEngineIndex || index == kSoundIndex) {
    const bool opens = index == kEngineIndex ? devices.engineOpens : devices.soundOpens;
    if (!opens) return nullptr;
    ++held;
    return AsComponent(index == kEngineIndex ? &engineDevice : &soundDevice);
  }
  IComponent* device = Controllers()->OpenDevice(index);
  if (device) ++held;
  return device;
}

// Only counts. Controllers are not passed on to their own manager, and null changes nothing.
void ReleaseDevice(IComponent* device) {
  if (device) --held;
}

// Puts the own device first and lets the controllers' manager continue behind it. If the engine is
// running, indexes[0] is kEngineIndex and the controllers' results start at indexes[1]. The
// caller's array must have room for both.
int FindRunningByKind(int kind, int* indexes) {
  int count = 0;
  if (kind == DEVICE_ENGINE && devices.engineRunning) indexes[count++] = kEngineIndex;
  if (kind == DEVICE_SOUND && devices.soundRunning) indexes[count++] = kSoundIndex;
  return count + Controllers()->FindRunningDevicesByKind(kind, indexes + count);
}

IDeviceManager manager = {};

}  // namespace

// Switches go back to their defaults here, so a test changes them after this call. The
// controllers' table is copied first and the four entries are replaced afterwards; the other way
// round, the copy would overwrite them.
IKernel* ModuleTestKernel::Start(const std::string& rootFolder) {
  root = rootFolder;
  config = root + "/System/Config";
  devices = ModuleDevices{};
  held = 0;
  soundCalls.clear();
  RecordingEngine::Reset();
  RecordingController::ResetAll();
  TestDeviceManager::Reset();
  nvx::test::PrintRecorder::Clear();
  manager = *Controllers();
  manager.GetDeviceName = DeviceName;
  manager.OpenDevice = OpenDevice;
  manager.ReleaseDevice = ReleaseDevice;
  manager.FindRunningDevicesByKind = FindRunningByKind;
  nvx::test::StartRealKernel(root.c_str(), config.c_str(), nvx::test::PrintRecorder::Record);
  nvx::test::StartRealFileSystem();
  // The GUI tests' kernel on the kernel's file system, with this manager.
  TestKernel();
  nvx::test::TestKernel::SetFileSystem(nvx::test::RealFileSystem());
  nvx::test::TestKernel::SetDeviceManager(&manager);
  nvx::test::TestKernel::SetRootDir(root);
  nvx::test::TestKernel::SetConfigDir(config);
  return nvx::test::TestKernel::Table();
}

// Stops the file system only. The count and the recorded calls stay readable until the next Start.
void ModuleTestKernel::Stop() { nvx::test::StopRealFileSystem(); }
// Returns the live switches, so a change takes effect at the module's next call, even between two
// starts of the GUI.
ModuleDevices& ModuleTestKernel::Devices() { return devices; }
int ModuleTestKernel::Held() { return held; }
const std::vector<std::string>& ModuleTestKernel::SoundCalls() { return soundCalls; }
IDeviceComponent* ModuleTestKernel::EngineDevice() { return &engineDevice; }

}  // namespace nvx::kvwindows::test
