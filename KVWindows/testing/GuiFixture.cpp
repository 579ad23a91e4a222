/*
 * Starts and stops the GUI's object model on fakes, so tests run without a real engine, devices or
 * disk. StartTestGui resets the fakes, prepares the device, starts the objects and, if asked,
 * fills a scheme by hand; StopTestGui undoes this, forgetting the scheme before the objects stop.
 * The device, the loaded scheme, the clock and the fakes are shared by the whole process, so a
 * test that skips the stop leaves its state to the next.
 */
#include "KVWindows/testing/GuiFixture.h"

#include <cstdio>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/FakeKernel.h"
#include "testing/MemoryFileSystem.h"
#include "testing/PrintRecorder.h"

namespace nvx::kvwindows::test {
namespace {

// The clock behind the kernel's GetTime: it stands still until SetTestTime moves it, and each
// start puts it back to 0.
uint32_t testTime = 0;

uint32_t GetTime() { return testTime; }

// The in-memory files, without folders: the scheme list finds no data folder.
const char* NoCurrentDir() { return ""; }
NvxFlag NoFolder(const char*) { return 0; }
const char* NoFile(NvxFlag) { return nullptr; }
// Changes a copy of the in-memory table, made once at the first call, so other users of the shared
// table keep its own folder functions.
IFileSystem* GetFileSystem() {
  static IFileSystem fs = [] {
    IFileSystem table = *nvx::test::MemoryFileSystem::Table();
    table.GetCurrentDir = NoCurrentDir;
    table.ChangeDir = NoFolder;
    table.FindNextFile = NoFile;
    return table;
  }();
  return &fs;
}
IDeviceManager* GetDeviceManager() { return TestDeviceManager::Table(); }
const char* GetRootDir() { return ""; }

IKernel MakeKernel() {
  IKernel kernel = *nvx::test::FakeKernel::Table(nvx::test::MemoryFileSystem::Table());
  kernel.GetFileSystem = GetFileSystem;
  kernel.GetDeviceManager = GetDeviceManager;
  kernel.GetRootDir = GetRootDir;
  kernel.GetTime = GetTime;
  return kernel;
}

void ResetFakes() {
  nvx::test::PrintRecorder::Clear();
  nvx::test::MemoryFileSystem::Reset();
  RecordingEngine::Reset();
  RecordingController::ResetAll();
  TestDeviceManager::Reset();
  RecordingClass::ClearLog();
  testTime = 0;
}

// The whole device is replaced first, so nothing set by an earlier test, such as a config pointer,
// survives into this one.
void PrepareDevice() {
  GuiDevice& device = Device();
  device = GuiDevice{};
  device.kernel = TestKernel();
  device.engine = RecordingEngine::Table();
  device.dataFolder = "Data/KVWindows";
  device.runState = RUN_RUNNING;
}

// Enters each sprite twice with the same handle and size, in the scheme and in the recording
// engine, so both give the same answer.
void FillSprites(Scheme& scheme) {
  for (int i = 0; i < kSchemeSpriteCount; ++i) {
    scheme.sprites[i] = SchemeSpriteInfo{static_cast<int16_t>(TestSpriteHandle(i)), TestSpriteWidth(i),
                                         TestSpriteHeight(i)};
    RecordingEngine::AddSprite(kSchemeSpriteNames[i], TestSpriteHandle(i), TestSpriteWidth(i), TestSpriteHeight(i));
  }
}

// Unused frames stay -1: with three frames from handle 21, the first three hold 21, 22 and 23. The
// count must not exceed kCursorFrameCount, the size the loop above fills.
void FillCursor(SchemeCursor& cursor, EngineHandle first, int frames, float hotX, float hotY) {
  cursor = SchemeCursor{};
  for (int i = 0; i < kCursorFrameCount; ++i) cursor.frames[i] = -1;
  for (int i = 0; i < frames; ++i) cursor.frames[i] = static_cast<int16_t>(first + i);
  cursor.delay = 50;
  cursor.hotX = hotX;
  cursor.hotY = hotY;
  cursor.width = 16;
  cursor.height = 16;
  cursor.frameCount = static_cast<uint16_t>(frames);
  for (int i = 0; i < frames; ++i) RecordingEngine::SetSpriteSize(first + i, 16, 16);
}

// The record was filled by hand: nothing of it belongs to an engine, so the
// stop of the object model must not free anything.
void ForgetTestScheme() {
  Scheme& scheme = LoadedScheme();
  scheme = Scheme{};
  for (SchemeSpriteInfo& sprite : scheme.sprites) sprite.handle = kNoEngineHandle;
  scheme.background = scheme.font = kNoEngineHandle;
}

}  // namespace

IKernel* TestKernel() {
  static IKernel kernel = MakeKernel();
  return &kernel;
}

void SetTestTime(uint32_t time) { testTime = time; }

void FillTestScheme() {
  Scheme& scheme = LoadedScheme();
  std::snprintf(scheme.name, sizeof(scheme.name), "%s", "Test");
  std::snprintf(scheme.backgroundName, sizeof(scheme.backgroundName), "%s", "TestBackground");
  scheme.background = kTestBackground;
  scheme.font = kTestFont;
  FillSprites(scheme);
  // Empties every cursor before two of them get frames, so the rest hold no sprite from an earlier
  // fill.
  for (SchemeCursor& cursor : scheme.cursors) FillCursor(cursor, -1, 0, 0, 0);
  FillCursor(scheme.cursors[0], kTestCursorSprite, 1, 1, 2);
  FillCursor(scheme.cursors[1], kTestCursorSprite + 1, 3, 3, 4);
  scheme.textColor = kTestTextColor;
  scheme.paneColor = kTestPaneColor;
  scheme.file = nullptr;
  scheme.buttonCount = 0;
  scheme.buttons = nullptr;
  // Comes last, when the cursor it selects has been filled.
  SelectCursor(0);
}

// The order matters: the fakes are reset before the device points at them, and the device is ready
// before the objects start. False means the objects did not start, and then no scheme is filled.
bool StartTestGui(bool withScheme) {
  ResetFakes();
  PrepareDevice();
  if (!StartObjects()) return false;
  if (withScheme) FillTestScheme();
  return true;
}

void StopTestGui() {
  IGui* gui = Gui();
  // Tested first so that the stop also works while the GUI's table has no DestroyObject; the steps
  // below then still run.
  if (gui->DestroyObject) {
    gui->DestroyObject(gui->GetDesktop());
    while (GuiObject* modal = ModalRoot()) gui->DestroyObject(modal);
  }
  ForgetTestScheme();
  StopObjects();
  // Reset last, so the kernel and engine pointers remain set during the steps above.
  Device() = GuiDevice{};
}

void GuiFixture::SetUp() {
  ASSERT_TRUE(StartTestGui());
  gui = Gui();
}

void GuiFixture::TearDown() { StopTestGui(); }

GuiObject* GuiFixture::Create(int32_t type, GuiObject* parent, float x, float y, float width, float height,
                              const void* parameters) {
  // The right and bottom edges are inclusive: x 10 with width 100 ends at 109.
  GuiRect rect{x, y, x + width - 1, y + height - 1};
  return gui->CreateObject(type, parent, &rect, parameters);
}

GuiObject* GuiFixture::Recorded(const char* name, GuiObject* parent, float x, float y, float width, float height) {
  GuiRect rect{x, y, x + width - 1, y + height - 1};
  return gui->CreateCustomObject(RecordingClass::Table(), RecordingClass::New(name), parent, &rect, nullptr);
}

GuiObject* GuiFixture::MakeDesktop() {
  // One unit wide and high, which with inclusive edges gives the rectangle 0, 0, 0, 0.
  GuiObject* desktop = Recorded("desktop", nullptr, 0, 0, 1, 1);
  gui->SetDesktop(desktop);
  return desktop;
}

}  // namespace nvx::kvwindows::test
