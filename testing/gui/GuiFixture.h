#pragma once
// The set-up every KVWindows test builds on: Device() with a fake kernel
// (heap Alloc/Free, Print into PrintRecorder, the in-memory file system
// without folders, the
// test device manager, GetTime from a clock the test sets), the recording
// engine, settings at their defaults, the object model started, and a
// scheme record filled without files:
//   - sprite i of the scheme table: handle TestSpriteHandle(i), size
//     TestSpriteWidth(i) x TestSpriteHeight(i) (also known to the engine by
//     its scheme name, for LoadSprite);
//   - font kTestFont, background picture kTestBackground ("TestBackground");
//   - text colour kTestTextColor, pane colour kTestPaneColor;
//   - cursor 0: one frame (kTestCursorSprite), hot spot 1, 2; cursor 1:
//     three frames (kTestCursorSprite + 1 ..), hot spot 3, 4, delay 50.
//
//   TEST_F(GuiFixture, Something) {
//     GuiObject* desktop = gui->CreateObject(GUI_PANEL, nullptr, &rect, nullptr);
//     gui->SetDesktop(desktop);
//     RenderFrame(100);
//     EXPECT_THAT(RecordingEngine::Lines({"DrawPicture"}), ...);
//   }
//
// TearDown destroys the desktop and the modal objects, stops the object
// model and clears Device(). Tests that need the parts apart use
// StartTestGui/StopTestGui.
#include <gtest/gtest.h>

#include <cstdint>

#include "testing/gui/RecordingClass.h"
#include "testing/gui/RecordingController.h"
#include "testing/gui/RecordingEngine.h"
#include "testing/gui/TestDeviceManager.h"
#include "shared/gui/IGui.h"

namespace nvx::kvwindows::test {

constexpr EngineHandle kTestFont = 7;
constexpr EngineHandle kTestBackground = 9;
constexpr EngineHandle kTestCursorSprite = 200;
constexpr EngineColor kTestTextColor{1.0f, 0.5f, 0.25f, 1.0f};
constexpr EngineColor kTestPaneColor{0.25f, 0.5f, 0.75f, 1.0f};

constexpr EngineHandle TestSpriteHandle(int index) { return 100 + index; }
constexpr float TestSpriteWidth(int index) { return static_cast<float>(3 + index % 5); }
constexpr float TestSpriteHeight(int index) { return static_cast<float>(2 + index % 7); }

// Prepares Device() and the fakes and starts the object model; false when
// StartObjects failed. Without a scheme the record is left as StartObjects
// made it.
bool StartTestGui(bool withScheme = true);
void StopTestGui();  // destroys desktop and modal objects first
// Fills the loaded-scheme record as described above.
void FillTestScheme();
// The GUI device's own tables, as its module hands them out: IGuiDevice,
// and IDialogs (filled on the first call, as Init fills it).
IGuiDevice* TestGuiDevice();
IDialogs* TestDialogs();
// The event handed to the object as the input pass hands it; the answer.
int32_t SendTestEvent(GuiObject* object, int32_t code, void* argument);
// The kernel time GetTime answers.
void SetTestTime(uint32_t time);
// The fake kernel table Device().kernel points to.
IKernel* TestKernel();

// Real input through the input side: "KVWindows.ini" (in memory) names
// RecordingController 0 as "Mouse" (relative axes X and Y; buttons BUTTON1,
// BUTTON2, BUTTON3) and 1 as "Keyboard" (the buttons of kTestKeys, the
// modifiers bound as the installed file binds them); the controllers are
// loaded and the bindings read; XSpeed and YSpeed are 1, so axis values
// are pixels. False when a stage failed. StopTestGui releases them.
constexpr const char* kTestKeys[] = {"RETURN", "SPACE", "BACKSPACE", "ESC",  "TAB", "LEFT",   "RIGHT",
                                     "UP",     "DOWN",  "HOME",      "END",  "DEL", "LSHIFT", "RSHIFT",
                                     "LCTRL",  "RCTRL", "LALT",      "RALT", "A",   "B",      "C"};
bool UseTestControllers();
RecordingController& TestMouse();
RecordingController& TestKeyboard();
// The keyboard button index of a name of kTestKeys.
int32_t TestKey(const char* name);

class GuiFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An object of the class, with its rect given as x, y, width, height.
  GuiObject* Create(int32_t type, GuiObject* parent, float x, float y, float width, float height,
                    const void* parameters = nullptr);
  // A RecordingClass object ("desktop") set as desktop: the screen's size.
  GuiObject* MakeDesktop();
  // A RecordingClass object of that name; rect as x, y, width, height.
  GuiObject* Recorded(const char* name, GuiObject* parent, float x, float y, float width, float height);
  // Queues mouse motion to the point at the time (after UseTestControllers;
  // the cursor starts at 0, 0 and is where the last call left it).
  void MoveMouseTo(float x, float y, uint32_t time);
  // Queues a press or release of mouse button 0, 1 or 2 at the time.
  void MouseButton(int button, bool up, uint32_t time);

  IGui* gui = nullptr;
};

}  // namespace nvx::kvwindows::test
