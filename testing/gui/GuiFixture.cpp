/*
 * Builds a running GUI object model on fakes and takes it down again. StartTestGui clears the
 * recorders, fills a fresh Device(), starts the objects and writes a scheme record by hand;
 * UseTestControllers may then add a mouse and a keyboard that read their bindings from an
 * in-memory file. StopTestGui undoes this in reverse, controllers first and Device() last. The
 * clock, the configuration and the mouse position live in file-wide variables, so one such GUI can
 * run at a time.
 */
#include "testing/gui/GuiFixture.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "KVWindows/dialogs/Dialogs.h"
#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiTables.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "shared/ConfigFile.h"
#include "testing/MemoryFileSystem.h"
#include "testing/PrintRecorder.h"
#include "testing/TestKernel.h"

namespace nvx::kvwindows::test {
namespace {

uint32_t testTime = 0;
ConfigFile* testConfig = nullptr;
// Set only once LoadControllers has succeeded, so that the release after an earlier failure leaves
// bindings and controllers alone.
bool controllersLoaded = false;

constexpr const char* kTestConfigText =
    "[Controller]\r\nMouse = \"Mouse\"\r\nKeyboard = \"Keyboard\"\r\n"
    "[Binding]\r\nMouseXAxis = \"Mouse.X\"\r\nMouseYAxis = \"Mouse.Y\"\r\n"
    "MouseButton1 = \"Mouse.BUTTON1\"\r\nMouseButton2 = \"Mouse.BUTTON2\"\r\nMouseButton3 = \"Mouse.BUTTON3\"\r\n"
    "LeftAlt = \"Keyboard.LALT\"\r\nRightAlt = \"Keyboard.RALT\"\r\nLeftShift = \"Keyboard.LSHIFT\"\r\n"
    "RightShift = \"Keyboard.RSHIFT\"\r\nLeftCtrl = \"Keyboard.LCTRL\"\r\nRightCtrl = \"Keyboard.RCTRL\"\r\n";

// Where the queued motion has brought the mouse so far; it is counted here and not read back from
// the GUI.
float mouseX = 0, mouseY = 0;

void SetUpTestDevices() {
  RecordingController& mouse = TestMouse();
  mouse.SetName("Mouse");
  mouse.SetAxes({"X", "Y"}, kAxisRelative);
  mouse.SetButtons({"BUTTON1", "BUTTON2", "BUTTON3"});
  RecordingController& keyboard = TestKeyboard();
  keyboard.SetName("Keyboard");
  keyboard.SetAxes({}, 0);
  std::vector<std::string> names(std::begin(kTestKeys), std::end(kTestKeys));
  std::string characters = {13, 32, 9};
  // The string holds one character for each key name, by index. With the 21 names of kTestKeys it
  // is padded with zeros to 18, and "abc" then fills 18 to 20, where A, B and C stand. Those three
  // must therefore stay last in kTestKeys.
  characters.resize(names.size() - 3, 0);
  characters += "abc";
  keyboard.SetButtons(names, characters);
}

void ReleaseTestControllers() {
  if (controllersLoaded) {
    ClearBindings();
    ReleaseControllers();
    controllersLoaded = false;
  }
  // Checked apart from the controllers, because UseTestControllers can fail with the configuration
  // already allocated.
  if (testConfig) {
    testConfig->Close();  // into the memory file system
    delete testConfig;
    testConfig = nullptr;
  }
  Device().config = nullptr;
}

// The in-memory files, without folders: the scheme list finds no data folder.
const char* NoCurrentDir() { return ""; }
NvxFlag NoFolder(const char*) { return 0; }
const char* NoFile(NvxFlag) { return nullptr; }
IFileSystem* GetFileSystem() {
  // The table is copied once, on the first call, and three entries are replaced in the copy. The
  // other entries stay those of MemoryFileSystem, so files put there by a test are found through
  // this table too.
  static IFileSystem fs = [] {
    IFileSystem table = *nvx::test::MemoryFileSystem::Table();
    table.GetCurrentDir = NoCurrentDir;
    table.ChangeDir = NoFolder;
    table.FindNextFile = NoFile;
    return table;
  }();
  return &fs;
}

// Clears files as well as logs, so a test must put its own files in place after StartTestGui.
void ResetFakes() {
  nvx::test::PrintRecorder::Clear();
  nvx::test::MemoryFileSystem::Reset();
  RecordingEngine::Reset();
  RecordingController::ResetAll();
  TestDeviceManager::Reset();
  RecordingClass::ClearLog();
  SetTestTime(0);
}

void PrepareDevice() {
  GuiDevice& device = Device();
  device = GuiDevice{};
  device.kernel = TestKernel();
  device.engine = RecordingEngine::Table();
  device.dataFolder = "Data/KVWindows";
  device.runState = RUN_RUNNING;
  FillDeviceTable();  // the classes take IGui from it
}

// Each sprite gets the same handle and size in the scheme record and in the engine. Sprite 6, for
// example, has handle 106, width 3 + 6 % 5 = 4 and height 2 + 6 % 7 = 8.
void FillSprites(Scheme& scheme) {
  for (int i = 0; i < kSchemeSpriteCount; ++i) {
    scheme.sprites[i] = SchemeSpriteInfo{static_cast<int16_t>(TestSpriteHandle(i)), TestSpriteWidth(i),
                                         TestSpriteHeight(i)};
    RecordingEngine::AddSprite(kSchemeSpriteNames[i], TestSpriteHandle(i), TestSpriteWidth(i), TestSpriteHeight(i));
  }
}

// Slots past the given frames hold -1. First 201 with 3 frames gives 201, 202, 203 and then -1; 0
// frames leaves every slot at -1. The frame count must not exceed kCursorFrameCount.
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

// The test kernel on the memory files without folders, the recording
// controllers' manager, an empty root and the test's time.
IKernel* TestKernel() {
  using nvx::test::TestKernel;
  TestKernel::Plain(GetFileSystem());
  TestKernel::SetDeviceManager(TestDeviceManager::Table());
  TestKernel::SetRootDir("");
  // Every call sets the kernel up anew, so the clock is given the test's time again and a later
  // call does not lose it.
  TestKernel::SetTime(testTime);
  return TestKernel::Table();
}

IGuiDevice* TestGuiDevice() { return DeviceTable(); }

IDialogs* TestDialogs() { return StartDialogs() ? Dialogs() : nullptr; }

int32_t SendTestEvent(GuiObject* object, int32_t code, void* argument) { return SendEvent(object, code, argument); }

void SetTestTime(uint32_t time) {
  // Kept here as well as in the kernel, for the next call of TestKernel.
  testTime = time;
  nvx::test::TestKernel::SetTime(time);
}

void FillTestScheme() {
  Scheme& scheme = LoadedScheme();
  std::snprintf(scheme.name, sizeof(scheme.name), "%s", "Test");
  std::snprintf(scheme.backgroundName, sizeof(scheme.backgroundName), "%s", "TestBackground");
  scheme.background = kTestBackground;
  scheme.font = kTestFont;
  FillSprites(scheme);
  // All cursors are emptied first, so those after the second have no frames.
  for (SchemeCursor& cursor : scheme.cursors) FillCursor(cursor, -1, 0, 0, 0);
  FillCursor(scheme.cursors[0], kTestCursorSprite, 1, 1, 2);
  FillCursor(scheme.cursors[1], kTestCursorSprite + 1, 3, 3, 4);
  scheme.textColor = kTestTextColor;
  scheme.paneColor = kTestPaneColor;
  scheme.file = nullptr;
  scheme.buttonCount = 0;
  scheme.buttons = nullptr;
  SelectCursor(0);
}

bool StartTestGui(bool withScheme) {
  ResetFakes();
  PrepareDevice();
  // The scheme is filled after this call, since starting the objects sets the record up itself.
  if (!StartObjects()) return false;
  if (withScheme) FillTestScheme();
  return true;
}

// The controllers get their names and buttons before the file that refers to them is loaded. After
// a false return StopTestGui still has to run, as it frees the configuration.
bool UseTestControllers() {
  SetUpTestDevices();
  const std::string text = kTestConfigText;
  nvx::test::MemoryFileSystem::Bytes("KVWindows.ini").assign(text.begin(), text.end());
  testConfig = new ConfigFile;
  if (!testConfig->Open(TestKernel(), "KVWindows.ini")) return false;
  Device().config = testConfig;
  if (!LoadControllers()) return false;
  controllersLoaded = true;
  mouseX = mouseY = 0;
  Device().settings.xSpeed = Device().settings.ySpeed = 1.0f;  // axis values are pixels
  return ReadBindings() != 0;
}

RecordingController& TestMouse() { return RecordingController::Get(0); }
RecordingController& TestKeyboard() { return RecordingController::Get(1); }
int32_t TestKey(const char* name) { return TestKeyboard().FindButton(name); }

void StopTestGui() {
  ReleaseTestControllers();
  IGui* gui = Gui();
  // The entry may be null when the start failed: gtest calls TearDown even after a fatal failure
  // in SetUp.
  if (gui->DestroyObject) {
    // The desktop goes first, then modal objects one by one until ModalRoot answers null. This
    // must happen while the object model still runs.
    gui->DestroyObject(gui->GetDesktop());
    while (GuiObject* modal = ModalRoot()) gui->DestroyObject(modal);
  }
  ForgetTestScheme();
  StopObjects();
  Device() = GuiDevice{};
}

void GuiFixture::SetUp() {
  ASSERT_TRUE(StartTestGui());
  gui = Gui();
}

void GuiFixture::TearDown() { StopTestGui(); }

GuiObject* GuiFixture::Create(int32_t type, GuiObject* parent, float x, float y, float width, float height,
                              const void* parameters) {
  // The corners of a GuiRect are inclusive: x 10 with width 100 gives x2 = 109.
  GuiRect rect{x, y, x + width - 1, y + height - 1};
  return gui->CreateObject(type, parent, &rect, parameters);
}

GuiObject* GuiFixture::Recorded(const char* name, GuiObject* parent, float x, float y, float width, float height) {
  GuiRect rect{x, y, x + width - 1, y + height - 1};
  return gui->CreateCustomObject(RecordingClass::Table(), RecordingClass::New(name), parent, &rect, nullptr);
}

void GuiFixture::MoveMouseTo(float x, float y, uint32_t time) {
  // The axes are relative, so only the difference is queued, and nothing for an axis that stays.
  // From 0, 0 to 30, 20 queues 30 and 20; going on to 30, 25 queues just 5 on axis 1.
  if (x != mouseX) TestMouse().QueueAxis(0, x - mouseX, time);
  if (y != mouseY) TestMouse().QueueAxis(1, y - mouseY, time);
  mouseX = x;
  mouseY = y;
}

void GuiFixture::MouseButton(int button, bool up, uint32_t time) { TestMouse().QueueButton(button, up, time); }

GuiObject* GuiFixture::MakeDesktop() {
  GuiObject* desktop = Recorded("desktop", nullptr, 0, 0, 1, 1);
  gui->SetDesktop(desktop);
  return desktop;
}

}  // namespace nvx::kvwindows::test
