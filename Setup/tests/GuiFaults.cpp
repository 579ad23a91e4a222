/*
 * Puts switchable faults and counters between the setup dialog and the test GUI device. The
 * kernel's device manager hands out guiComponent, whose special interface is a copy of the device
 * table; the replaced slots in it and in the GUI and engine copies check the scripted state,
 * count, and forward to the originals. Reset builds these copies, so it has to run before the
 * dialog uses the table from Kernel, and again before each test that needs fresh counters.
 */
#include "Setup/tests/GuiFaults.h"

#include <set>

#include "Setup/SetupGroups.h"
#include "shared/IComponent.h"
#include "shared/IDeviceManager.h"
#include "shared/gui/IGui.h"
#include "testing/TestKernel.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::setup::test {
namespace {

using kvwindows::test::RecordingEngine;

constexpr int kGuiIndex = 900;  // beyond the recording controllers' indexes

struct State {
  bool guiRunning = true, openFails = false, noSpecial = false, incomplete = false, archiveMissing = false;
  int32_t failType = -1;
  std::set<std::string> removedSprites;
  std::function<void(int)> onFrame;
  int opens = 0, releases = 0, frames = 0, openArchives = 0, loadedSprites = 0;
  uint32_t time = 1000;
  IGuiDevice real{};      // the GUI device's own table
  IGui gui{};             // its IGui, with the faults switched on
  IEngine engine{};       // the recording engine, counted
  IGuiDevice device{};    // the table the dialog is handed
  IDeviceManager base{};  // the recording controllers' manager
};
State& S() {
  static State state;
  return state;
}

GuiObject* CreateObject(int32_t type, GuiObject* parent, const GuiRect* rect, const void* parameters) {
  if (type == S().failType) return nullptr;
  // Calls the device's own table. Going through S().gui would come straight back to this function.
  return S().real.GetGui()->CreateObject(type, parent, rect, parameters);
}

EngineHandle OpenSpriteArchive(const char* name) {
  // A scripted miss does not reach the recording engine. An archive is counted only when its
  // handle is not 0, so openArchives returns to 0 once each opened archive is closed.
  if (S().archiveMissing) return 0;
  const EngineHandle archive = RecordingEngine::Table()->OpenSpriteArchive(name);
  if (archive) ++S().openArchives;
  return archive;
}
void CloseSpriteArchive(EngineHandle archive) {
  --S().openArchives;
  RecordingEngine::Table()->CloseSpriteArchive(archive);
}
EngineHandle LoadSprite(EngineHandle archive, const char* name) {
  if (S().removedSprites.count(name)) return -1;
  const EngineHandle sprite = RecordingEngine::Table()->LoadSprite(archive, name);
  // Failure is negative here, so handle 0 counts as a loaded sprite, unlike an archive handle.
  if (sprite >= 0) ++S().loadedSprites;
  return sprite;
}
void FreeSprite(EngineHandle sprite) {
  --S().loadedSprites;
  RecordingEngine::Table()->FreeSprite(sprite);
}

void RenderFrame(uint32_t previous) {
  const int frame = S().frames++;
  // The step runs before the real device renders, so what a test changes in frame n is there when
  // that frame is drawn. The clock moves on by 10 afterwards.
  if (S().onFrame) S().onFrame(frame);
  S().real.RenderFrame(previous);
  S().time += 10;
  kvwindows::test::SetTestTime(S().time);
}

IDeviceComponent guiComponent = [] {
  IDeviceComponent d{};
  d.GetName = [] { return "KVWindows"; };
  d.GetKind = [] { return int(DEVICE_GUI); };
  d.GetSpecialInterface = [] { return S().noSpecial ? nullptr : static_cast<void*>(&S().device); };
  return d;
}();

IDeviceManager devices = [] {
  IDeviceManager m{};
  m.FindRunningDevicesByKind = [](int kind, int* indexes) {
    // Other kinds go to the recording controllers' manager, so the dialog can find those devices
    // beside the GUI.
    if (kind != DEVICE_GUI) return S().base.FindRunningDevicesByKind(kind, indexes);
    if (!S().guiRunning) return 0;
    indexes[0] = kGuiIndex;
    return 1;
  };
  m.OpenDevice = [](int index) {
    if (index != kGuiIndex) return S().base.OpenDevice(index);
    if (S().openFails) return static_cast<IComponent*>(nullptr);
    ++S().opens;
    return reinterpret_cast<IComponent*>(&guiComponent);
  };
  m.ReleaseDevice = [](IComponent* component) {
    // The address tells the GUI component apart from the controllers' ones, whose releases are
    // passed on and not counted.
    if (component != reinterpret_cast<IComponent*>(&guiComponent)) return S().base.ReleaseDevice(component);
    ++S().releases;
  };
  return m;
}();

}  // namespace

void GuiFaults::Reset() {
  State& s = S();
  // Clears the copied tables along with the script, so they are all filled again below.
  s = State{};
  kvwindows::test::TestDialogs();  // filled as the device's Init fills it
  s.real = *kvwindows::test::TestGuiDevice();
  // A copy, so that replacing CreateObject leaves the device's own table as it was.
  s.gui = *s.real.GetGui();
  s.gui.CreateObject = CreateObject;
  s.engine = *RecordingEngine::Table();
  s.engine.OpenSpriteArchive = OpenSpriteArchive;
  s.engine.CloseSpriteArchive = CloseSpriteArchive;
  s.engine.LoadSprite = LoadSprite;
  s.engine.FreeSprite = FreeSprite;
  s.device = s.real;
  s.device.GetGui = [] {
    static IGui partial;
    partial = S().gui;
    partial.CreateObject = nullptr;
    return S().incomplete ? &partial : &S().gui;
  };
  s.device.GetEngine = [] { return &S().engine; };
  s.device.RenderFrame = RenderFrame;
  // The controllers' manager answers every slot but the three for the GUI.
  s.base = *kvwindows::test::TestDeviceManager::Table();
  // The three GUI slots are carried over into a copy of the controllers' table before devices is
  // overwritten. The address of devices does not change, so a kernel that already points to it
  // stays connected.
  IDeviceManager table = s.base;
  table.FindRunningDevicesByKind = devices.FindRunningDevicesByKind;
  table.OpenDevice = devices.OpenDevice;
  table.ReleaseDevice = devices.ReleaseDevice;
  devices = table;
  EngineHandle sprite = 300;
  // Handles run on across the groups: the first gets 300 to 302, the second 303 to 305.
  for (int g = 0; g < kGroupCount; ++g)
    for (const char* suffix : {"_UP", "_DOWN", "_OVER"})
      RecordingEngine::AddSprite(std::string(GroupRecords()[g].name) + suffix, sprite++, 64, 32);
  kvwindows::test::SetTestTime(s.time);
}

IKernel* GuiFaults::Kernel() {
  nvx::test::TestKernel::SetDeviceManager(&devices);
  nvx::test::TestKernel::SetConfigDir("");
  return nvx::test::TestKernel::Table();
}

// The switches are read when a slot is called, so a test can also flip them from an OnFrame step.
// They last until Reset.
void GuiFaults::SetGuiRunning(bool running) { S().guiRunning = running; }
void GuiFaults::SetOpenFails(bool fails) { S().openFails = fails; }
void GuiFaults::SetNoSpecialInterface(bool none) { S().noSpecial = none; }
void GuiFaults::SetIncompleteGui(bool incomplete) { S().incomplete = incomplete; }
void GuiFaults::SetArchiveMissing(bool missing) { S().archiveMissing = missing; }
void GuiFaults::SetFailType(int32_t type) { S().failType = type; }
void GuiFaults::RemoveSprite(const std::string& name) { S().removedSprites.insert(name); }
void GuiFaults::OnFrame(std::function<void(int)> step) { S().onFrame = std::move(step); }
int GuiFaults::Opens() { return S().opens; }
int GuiFaults::Releases() { return S().releases; }
int GuiFaults::Frames() { return S().frames; }
int GuiFaults::OpenArchives() { return S().openArchives; }
int GuiFaults::LoadedSprites() { return S().loadedSprites; }

}  // namespace nvx::setup::test
