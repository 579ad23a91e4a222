// The input side on recording controllers and the real object model: the
// controller table, the bindings, and the input pass with its cursor,
// hover, mouse buttons, focus, modifiers, keys and key repeat.
//
// Sections: the fixture; the controller table and the bindings (TheControllerTableFollows... to
// TheBindingsName...); the cursor and event order (CursorMotion, EventsOfEqualTime...); hover and double clicks;
// buttons and the focus (ThePressOfTheFirstButton... to AButtonOverADisabledObject...); modifiers, keys and key
// repeat (ModifierKeys... to AControllerWithoutEventLists...).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"
#include "shared/ConfigFile.h"
#include "testing/MemoryFileSystem.h"
#include "testing/PrintRecorder.h"

namespace nvx::kvwindows {
namespace {

using nvx::test::MemoryFileSystem;
using nvx::test::PrintRecorder;
using test::RecordingClass;
using test::RecordingController;
using test::RecordingEngine;
using test::TestDeviceManager;

// Each value is a controller name, a dot, and an axis or button name. The names must match those
// SetUp gives the recording controllers, and TheBindingsName... edits this text by search and
// replace.
const char* const kBindings =
    "[Binding]\nMouseXAxis = \"Mice.X\"\nMouseYAxis = \"Mice.Y\"\nMouseButton1 = \"Mice.B1\"\n"
    "MouseButton2 = \"Mice.B2\"\nMouseButton3 = \"Mice.B3\"\nLeftAlt = \"Keys.LALT\"\nRightAlt = \"Keys.RALT\"\n"
    "LeftShift = \"Keys.LSHIFT\"\nRightShift = \"Keys.RSHIFT\"\nLeftCtrl = \"Keys.LCTRL\"\nRightCtrl = "
    "\"Keys.RCTRL\"\n";
// The order of the entries gives the rows of the controller table: Keys 0, Mice 1, Pad 2.
// EventsOfEqualTime... relies on Keys standing before Pad.
const char* const kControllers = "[Controller]\nKeyboard = \"Keys\"\nMouse = \"Mice\"\nPad = \"Pad\"\n";

// The values are positions in the button list SetUp gives "Keys", so both must keep the same
// order. The log prints these numbers: "key 1" from the keyboard is KEY_B.
enum Keys : int32_t { KEY_A, KEY_B, KEY_LALT, KEY_RALT, KEY_LSHIFT, KEY_RSHIFT, KEY_LCTRL, KEY_RCTRL };
// Positions in the button list of "Mice", counted from zero, so the log shows B2 as "b1".
enum MouseButtons : int32_t { B1, B2, B3 };

// The test devices: "Keys" (row 0), "Mice" (row 1, absolute axes X and Y
// unless a test makes them relative) and "Pad" (row 2), read from a
// "KVWindows.ini" in memory.
class InputFixture : public test::GuiFixture {
 protected:
  void SetUp() override {
    test::GuiFixture::SetUp();
    RecordingController::Get(0).SetName("Keys");
    RecordingController::Get(0).SetButtons({"A", "B", "LALT", "RALT", "LSHIFT", "RSHIFT", "LCTRL", "RCTRL"}, "ab");
    RecordingController::Get(1).SetName("Mice");
    RecordingController::Get(1).SetAxes({"X", "Y"}, 0);
    RecordingController::Get(1).SetButtons({"B1", "B2", "B3"});
    RecordingController::Get(2).SetName("Pad");
    RecordingController::Get(2).SetButtons({"P0", "P1", "P2"});
    // The fourth device is of the engine kind and is not in kControllers. Only the controller
    // table test names it, to see it refused.
    RecordingController::Get(3).SetName("Engine");
    RecordingController::Get(3).SetKind(DEVICE_ENGINE);
  }
  // Device().config points at this fixture's own member, so it is cleared before the fixture goes
  // away. The controllers are released while the file is still open.
  void TearDown() override {
    ReleaseControllers();
    if (config.IsOpen()) config.Close();
    Device().config = nullptr;
    test::GuiFixture::TearDown();
  }

  // Replaces the file in memory, and closes the one opened before, so a test may call it again and
  // again. A failed ASSERT here leaves only this helper; the test itself runs on.
  void OpenIni(const std::string& text) {
    if (config.IsOpen()) config.Close();
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    MemoryFileSystem::Bytes("KVWindows.ini") = bytes;
    ASSERT_TRUE(config.Open(test::TestKernel(), "KVWindows.ini"));
    Device().config = &config;
  }
  // Controllers and bindings up, a desktop with the objects a and b.
  void StartInput() {
    // The order matters: the controllers come from the open file, and the bindings can only name
    // controllers that are already loaded.
    OpenIni(std::string(kControllers) + kBindings);
    ASSERT_TRUE(LoadControllers());
    ASSERT_TRUE(ReadBindings());
    MakeDesktop();
    // In x, a covers 10 to 110 and b 200 to 300, both from y 10 to 110. So (20, 20) lies on a,
    // (220, 20) on b, and the cursor's start at (0, 0) on neither.
    a = Recorded("a", gui->GetDesktop(), 10, 10, 100, 100);
    b = Recorded("b", gui->GetDesktop(), 200, 10, 100, 100);
    // Drops what the creation of the objects logged, so that tests see only what their input
    // causes.
    RecordingClass::ClearLog();
  }

  RecordingController& Keys() { return RecordingController::Get(0); }
  RecordingController& Mice() { return RecordingController::Get(1); }
  RecordingController& Pad() { return RecordingController::Get(2); }
  // Queues both axes with the same time, which the pass turns into a single move event. Nothing
  // happens until InputPass runs.
  void MoveTo(float x, float y, uint32_t time) {
    Mice().QueueAxis(0, x, time);
    Mice().QueueAxis(1, y, time);
  }
  // The flag of QueueButton is true for a release and false for a press.
  void Click(int32_t button, uint32_t down, uint32_t up) {
    Mice().QueueButton(button, false, down);
    Mice().QueueButton(button, true, up);
  }
  // The log lines of the object whose events are among the names.
  static std::vector<std::string> Heard(const std::string& object, const std::vector<std::string>& events) {
    std::vector<std::string> lines;
    for (const std::string& line : RecordingClass::LogOf(object + " "))
      for (const std::string& event : events)
        if (line.rfind(object + " " + event + "(", 0) == 0) lines.push_back(line);
    return lines;
  }

  ConfigFile config;
  GuiObject* a = nullptr;
  GuiObject* b = nullptr;
};

TEST_F(InputFixture, TheControllerTableFollowsTheFolder) {
  // Five entries leave three rows. "Nobody" is not found and "Engine" is of the wrong kind; each
  // costs a message but does not fail the load. The keyboard entry is recognised in either case of
  // letters.
  OpenIni(
      std::string("[Controller]\nkeyboard = \"Keys\"\nMouse = \"Mice\"\nGone = \"Nobody\"\nOther = \"Engine\"\n"
                  "KEYBOARD = \"Pad\"\n"));
  PrintRecorder::Clear();
  ASSERT_TRUE(LoadControllers());
  EXPECT_EQ(PrintRecorder::Lines(),
            (std::vector<std::string>{
                "KVWindows: The KVWindows.ini contains a controller device which could not be located: Nobody !\n",
                "KVWindows: The device Engine specified in the KVWindows.ini is no controller!\n"}));
  ASSERT_EQ(ControllerCount(), 3);
  EXPECT_EQ(TestDeviceManager::Held(), 3);  // the engine-kind device was given back
  EXPECT_EQ(ControllerRows()[1].controller, Mice().Table());
  EXPECT_EQ(KeyboardDevice(), Pad().Device());  // the later keyboard entry wins
  // An argument of 1 starts again at the first row and 0 goes on to the next one. Past the end the
  // answer stays null until a new start.
  IComponent* first = NextController(1);
  EXPECT_EQ(first, reinterpret_cast<IComponent*>(Keys().Device()));
  EXPECT_EQ(NextController(0), reinterpret_cast<IComponent*>(Mice().Device()));
  EXPECT_EQ(NextController(0), reinterpret_cast<IComponent*>(Pad().Device()));
  EXPECT_EQ(NextController(0), nullptr);
  EXPECT_EQ(NextController(0), nullptr);
  EXPECT_EQ(NextController(1), first);
  ReleaseControllers();
  EXPECT_EQ(TestDeviceManager::Held(), 0);
  EXPECT_EQ(KeyboardDevice(), nullptr);
}

TEST_F(InputFixture, AnEleventhControllerIsRefused) {
  std::string ini = "[Controller]\nKeyboard = \"Keys\"\n";
  // The keyboard and Extra2 to Extra11 make eleven entries for ten rows, so only the last is
  // refused and the load still succeeds. The repeated "Mice" takes a row and a hold for each
  // entry, which is why Held() reaches ten.
  for (int i = 2; i <= 11; ++i) ini += "Extra" + std::to_string(i) + " = \"Mice\"\n";
  OpenIni(ini);
  PrintRecorder::Clear();
  ASSERT_TRUE(LoadControllers());
  EXPECT_EQ(ControllerCount(), kControllerRows);
  EXPECT_EQ(PrintRecorder::Lines(),
            std::vector<std::string>{
                "KVWindows: The KVWindows.ini names more than 10 controllers: the device Mice is not used!\n"});
  EXPECT_EQ(TestDeviceManager::Held(), kControllerRows);
}

TEST_F(InputFixture, WithoutAKeyboardOrAFolderNothingIsHeld) {
  struct Case {
    const char* ini;
    const char* told;
  };
  // In the first case the mouse could be loaded, yet the missing keyboard fails the whole load, so
  // its device must be given back and the table left empty. The second folder name is one letter
  // too long.
  for (const Case& c :
       {Case{"[Controller]\nMouse = \"Mice\"\n",
             "KVWindows: No device defined in the KVWindows.ini could be loaded as keyboard!\n"},
        Case{
            "[Controllers]\nKeyboard = \"Keys\"\n",
            "KVWindows: Could not load controllers: KVWindows.ini does not contain a folder called 'Controller'!\n"}}) {
    OpenIni(c.ini);
    PrintRecorder::Clear();
    EXPECT_FALSE(LoadControllers());
    EXPECT_EQ(PrintRecorder::Lines(), std::vector<std::string>{c.told});
    EXPECT_EQ(ControllerCount(), 0);
    EXPECT_EQ(TestDeviceManager::Held(), 0);
  }
}

TEST_F(InputFixture, TheBindingsNameAxesAndButtonsOfTheLoadedControllers) {
  StartInput();
  const InputBinding* bindings = Bindings();
  EXPECT_EQ(bindings[BIND_MOUSE_Y_AXIS].controller, Mice().Table());
  EXPECT_EQ(bindings[BIND_MOUSE_Y_AXIS].index, 1);
  EXPECT_EQ(bindings[BIND_MOUSE_BUTTON3].index, B3);
  EXPECT_EQ(bindings[BIND_RIGHT_CTRL].controller, Keys().Table());
  EXPECT_EQ(bindings[BIND_RIGHT_CTRL].index, KEY_RCTRL);
  struct Case {
    const char* from;
    const char* to;
    bool reads;
    const char* told;  // "" nothing
  };
  // Each case changes one piece of kBindings and reads it again. Names match without regard to
  // case. An unknown button is reported but tolerated, while an unknown axis or controller, or a
  // value without a dot, fails the reading. A missing MouseButton3 is accepted, a missing
  // MouseButton2 is not, and neither prints a message.
  for (const Case& c : {
           Case{"Mice.X", "mice.x", true, ""},
           Case{"Mice.B3", "Mice.B9", true, "KVWindows: Can't find the button from the KVWindows.ini: Mice.B9!\n"},
           Case{"MouseButton3 = \"Mice.B3\"", "", true, ""},
           Case{"MouseButton2 = \"Mice.B2\"", "", false, ""},
           Case{"Mice.Y", "MiceY", false, "KVWindows: The axis binding MiceY in the KVWindows.ini is incorrect!\n"},
           Case{"Keys.LALT", "LALT", false, "KVWindows: The button binding LALT in the KVWindows.ini is incorrect!\n"},
           Case{"Keys.LSHIFT", "Pads.P0", false,
                "KVWindows: Can't find the controller from the KVWindows.ini: Pads.P0!\n"},
           Case{"Mice.Y", "Mice.W", false, "KVWindows: Can't find the axis from the KVWindows.ini: Mice.W!\n"},
       }) {
    std::string ini = kBindings;
    // Only the first occurrence is replaced. A search text that is not in kBindings makes replace
    // throw std::out_of_range, so keep the cases in step with it.
    ini.replace(ini.find(c.from), std::string(c.from).size(), c.to);
    OpenIni(std::string(kControllers) + ini);
    ASSERT_TRUE(LoadControllers());
    // Cleared after the load, so that the text compared below comes from ReadBindings alone.
    PrintRecorder::Clear();
    EXPECT_EQ(ReadBindings() != 0, c.reads) << c.to;
    EXPECT_EQ(PrintRecorder::Text(), c.told) << c.to;
    ReleaseControllers();
  }
}

struct CursorCase {
  const char* name;
  int32_t mode;
  std::vector<float> values;  // x axis values, one frame each
  float speed;
  float expectedX;
};

class CursorMotion : public InputFixture, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorMotion, TheCursorFollowsTheAxisInsideTheScreen) {
  const CursorCase& c = GetParam();
  Mice().SetAxes({"X", "Y"}, c.mode);
  Device().settings.xSpeed = c.speed;
  StartInput();
  uint32_t time = 10;
  for (float value : c.values) {
    // Only the x axis gets events, so y has to stay 0 throughout.
    Mice().QueueAxis(0, value, time);
    InputPass(time++);
  }
  EXPECT_EQ(CursorX(), c.expectedX);
  EXPECT_EQ(CursorY(), 0.0f);
  // The engine must be told the position as well. Only the last call is compared, since each frame
  // may send its own.
  const std::vector<std::string> moves = RecordingEngine::Lines({"SetCursorPos"});
  ASSERT_FALSE(moves.empty());
  char expected[64];
  std::snprintf(expected, sizeof expected, "SetCursorPos(%g, 0)", double(c.expectedX));
  EXPECT_EQ(moves.back(), expected);
}

INSTANTIATE_TEST_SUITE_P(Axes, CursorMotion,
                         ::testing::Values(CursorCase{"AbsoluteIsTruncated", 0, {12.7f}, 100, 12},
                                           CursorCase{"RelativeIsScaled", kAxisRelative, {0.5f}, 100, 50},
                                           CursorCase{"RelativeAddsUp", kAxisRelative, {0.5f, 0.25f}, 100, 75},
                                           CursorCase{"ClampedAtTheLeft", kAxisRelative, {-3}, 100, 0},
                                           CursorCase{"ClampedAtTheRight", kAxisRelative, {5, 5}, 100, 799},
                                           CursorCase{"AbsoluteClamped", 0, {1234.5f}, 100, 799}),
                         [](const ::testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

TEST_F(InputFixture, EventsOfEqualTimeGoInTableOrder) {
  StartInput();
  gui->SetFocus(a);
  RecordingClass::ClearLog();
  Pad().QueueButton(2, false, 20);
  Pad().QueueButton(0, false, 30);
  Keys().QueueButton(KEY_B, false, 30);
  Keys().QueueButton(KEY_A, false, 40);
  InputPass(50);
  // Pad's earlier key first; at 30 the keyboard's row comes before the pad's.
  EXPECT_EQ(Heard("a", {"EvKeyDown"}),
            (std::vector<std::string>{"a EvKeyDown(key 2 m0 o0)", "a EvKeyDown(key 1 m0 o0)",
                                      "a EvKeyDown(key 0 m0 o0)", "a EvKeyDown(key 0 m0 o0)"}));
}

TEST_F(InputFixture, TheHoverObjectFollowsTheCursor) {
  StartInput();
  // Makes b answer the cursor query with 1, which selects the scheme's cursors[1]. The object a
  // gives no such answer and gets cursors[0].
  RecordingClass::Of(b)->queries[QueryCursor] = 1;
  MoveTo(20, 30, 10);
  InputPass(10);
  EXPECT_EQ(HoverObject(), a);
  EXPECT_EQ(Heard("a", {"EvMouseMove"}), std::vector<std::string>{"a EvMouseMove(20 30 b0 m0)"});
  EXPECT_EQ(CurrentCursor(), &LoadedScheme().cursors[0]);
  MoveTo(210, 30, 20);
  InputPass(20);
  EXPECT_EQ(HoverObject(), b);
  EXPECT_EQ(Heard("a", {"EvMouseLeave"}).size(), 1u);
  EXPECT_EQ(Heard("b", {"EvMouseMove"}), std::vector<std::string>{"b EvMouseMove(210 30 b0 m0)"});
  EXPECT_EQ(CurrentCursor(), &LoadedScheme().cursors[1]);
  RecordingClass::ClearLog();
  InputPass(30);  // no motion, no events
  EXPECT_TRUE(RecordingClass::Log().empty());
}

TEST_F(InputFixture, ASecondReleaseInTimeIsADoubleClickAndTheNextOneSingleAgain) {
  StartInput();
  MoveTo(20, 20, 10);
  // The releases come at 110, 250, 320 and 900. The second follows after 140, in time for a double
  // click, which is sent in addition to its EvMouseUp. The third follows after only 70 but counts
  // as a first one again, and the fourth comes 580 later, too late.
  Click(B1, 100, 110);
  Click(B1, 200, 250);
  Click(B1, 300, 320);
  Click(B1, 400, 900);
  InputPass(1000);
  EXPECT_EQ(
      Heard("a", {"EvMouseUp", "EvDoubleClick"}),
      (std::vector<std::string>{"a EvMouseUp(20 20 b0 m0)", "a EvMouseUp(20 20 b0 m0)", "a EvDoubleClick(20 20 b0 m0)",
                                "a EvMouseUp(20 20 b0 m0)", "a EvMouseUp(20 20 b0 m0)"}));
}

TEST_F(InputFixture, MovingOntoAnotherObjectRestartsTheDoubleClick) {
  StartInput();
  MoveTo(20, 20, 10);
  Click(B2, 100, 110);
  MoveTo(220, 20, 150);
  // This release follows the first by 100, less than the 140 that made a double click in the test
  // above. Only the move from a to b at 150 prevents one.
  Click(B2, 200, 210);
  InputPass(300);
  EXPECT_EQ(Heard("b", {"EvMouseUp", "EvDoubleClick"}), std::vector<std::string>{"b EvMouseUp(220 20 b1 m0)"});
  EXPECT_EQ(gui->GetFocus(), nullptr);  // the second button never moves the focus
}

TEST_F(InputFixture, ThePressOfTheFirstButtonMovesTheFocus) {
  StartInput();
  MoveTo(20, 20, 10);
  Mice().QueueButton(B1, false, 20);
  InputPass(30);
  EXPECT_EQ(gui->GetFocus(), a);
  // The focus moves before the press is delivered, so a already has it when EvMouseDown arrives.
  EXPECT_EQ(Heard("a", {"EvFocusGained", "EvMouseDown"}),
            (std::vector<std::string>{"a EvFocusGained(null)", "a EvMouseDown(20 20 b0 m0)"}));
}

TEST_F(InputFixture, APressOnAnObjectRefusingTheFocusReachesBoth) {
  StartInput();
  ASSERT_TRUE(gui->SetFocus(a));
  // A result of 0 makes b refuse the focus. It stays with a, which then hears the press in
  // addition to b, the object under the cursor.
  RecordingClass::Of(b)->results[EvFocusGained] = 0;
  MoveTo(220, 20, 10);
  Mice().QueueButton(B1, false, 20);
  RecordingClass::ClearLog();
  InputPass(30);
  EXPECT_EQ(gui->GetFocus(), a);
  EXPECT_EQ(Heard("a", {"EvMouseDown"}), std::vector<std::string>{"a EvMouseDown(220 20 b0 m0)"});
  EXPECT_EQ(Heard("b", {"EvMouseDown"}), std::vector<std::string>{"b EvMouseDown(220 20 b0 m0)"});
}

TEST_F(InputFixture, OtherButtonsReachTheFocusAndTheObjectUnderTheCursor) {
  StartInput();
  ASSERT_TRUE(gui->SetFocus(a));
  MoveTo(220, 20, 10);
  Mice().QueueButton(B3, false, 20);
  RecordingClass::ClearLog();
  InputPass(30);
  // Reads the whole log instead of using Heard, because the order between two objects is tested:
  // the focus first, then the object under the cursor.
  const std::vector<std::string> log = RecordingClass::Log();
  std::vector<std::string> presses;
  for (const std::string& line : log)
    if (line.find("EvMouseDown") != std::string::npos) presses.push_back(line);
  EXPECT_EQ(presses, (std::vector<std::string>{"a EvMouseDown(220 20 b2 m0)", "b EvMouseDown(220 20 b2 m0)"}));
  EXPECT_EQ(gui->GetFocus(), a);
}

TEST_F(InputFixture, AReleaseReachesNoObjectBeforeInitFinished) {
  StartInput();
  // Set after StartInput, so only the pass sees this state. The press still arrives; only the
  // release is held back.
  Device().runState = RUN_STARTING;
  MoveTo(20, 20, 10);
  Click(B1, 20, 30);
  InputPass(40);
  EXPECT_EQ(Heard("a", {"EvMouseDown"}).size(), 1u);
  EXPECT_TRUE(Heard("a", {"EvMouseUp"}).empty());
}

TEST_F(InputFixture, AButtonOverADisabledObjectIsAKeyForTheFocus) {
  StartInput();
  ASSERT_TRUE(gui->SetFocus(a));
  // The last argument selects the flags to change and the one before it gives their new values, so
  // this clears GF_ENABLED and leaves the others alone.
  gui->SetFlags(b, 0, GF_ENABLED);
  MoveTo(220, 20, 10);
  Click(B2, 20, 30);
  RecordingClass::ClearLog();
  InputPass(40);
  EXPECT_TRUE(Heard("b", {"EvMouseDown", "EvMouseUp"}).empty());
  // B2 is button 1 of the mouse and arrives as "key 1". The focus gets no EvMouseDown here, unlike
  // when the object under the cursor is enabled.
  EXPECT_EQ(Heard("a", {"EvKeyDown", "EvKeyUp", "EvMouseDown"}),
            (std::vector<std::string>{"a EvKeyDown(key 1 m0 o0)", "a EvKeyUp(key 1 m0 o0)"}));
}

TEST_F(InputFixture, ModifierKeysAreNoKeysAndMarkTheLaterEvents) {
  StartInput();
  ASSERT_TRUE(gui->SetFocus(a));
  RecordingClass::ClearLog();
  Keys().QueueButton(KEY_LSHIFT, false, 10);
  Keys().QueueButton(KEY_A, false, 11);
  Keys().QueueButton(KEY_RCTRL, false, 12);
  Keys().QueueButton(KEY_LALT, false, 13);
  Keys().QueueButton(KEY_B, true, 14);
  Keys().QueueButton(KEY_LSHIFT, true, 15);
  Keys().QueueButton(KEY_RCTRL, true, 16);
  Keys().QueueButton(KEY_A, true, 17);
  InputPass(20);
  // Alt counts 1, shift 2 and ctrl 4, whether left or right. KEY_A goes down with shift alone (2),
  // KEY_B comes up with all three (7), and KEY_A comes up after shift and ctrl were released (1).
  // The release of KEY_B is delivered although no press came before it.
  EXPECT_EQ(Heard("a", {"EvKeyDown", "EvKeyUp"}),
            (std::vector<std::string>{"a EvKeyDown(key 0 m2 o0)", "a EvKeyUp(key 1 m7 o0)", "a EvKeyUp(key 0 m1 o0)"}));
  // The left alt key was never released, so its flag outlasts the pass.
  EXPECT_EQ(ModifierFlags(), MOD_ALT);
}

TEST_F(InputFixture, AHeldKeyRepeatsAlsoSeveralTimesInOnePass) {
  StartInput();
  ASSERT_TRUE(gui->SetFocus(a));
  Device().settings.keyRepeatDelay = 250;
  // The speed is the time between two repeats, so a larger value repeats more slowly. The first
  // repeat is due at the press plus the delay, 10 + 250 = 260.
  Device().settings.keyRepeatSpeed = 25;
  Keys().QueueButton(KEY_A, false, 10);
  InputPass(100);
  EXPECT_EQ(Heard("a", {"EvKeyDown"}).size(), 1u);
  InputPass(260);  // the deadline 260 is not below the time yet
  EXPECT_EQ(Heard("a", {"EvKeyDown"}).size(), 1u);
  // Four repeats and the press make five. The next would be due at 360.
  InputPass(336);  // 260, 285, 310, 335
  EXPECT_EQ(Heard("a", {"EvKeyDown"}).size(), 5u);
  Keys().QueueButton(KEY_A, true, 340);
  // The release at 340 ends the repeat even though this pass runs at 1000, far beyond 360: the
  // queued events count before the repeats that fall due after them.
  InputPass(1000);
  EXPECT_EQ(Heard("a", {"EvKeyDown"}).size(), 5u);
  EXPECT_EQ(Heard("a", {"EvKeyUp"}).size(), 1u);
}

TEST_F(InputFixture, ARepeatSpeedBelowOneUnitStillEndsThePass) {
  StartInput();
  ASSERT_TRUE(gui->SetFocus(a));
  Device().settings.keyRepeatDelay = 10;
  // A step of 0 would leave the deadline where it is and the pass would never get beyond it, so
  // the step has to be at least one unit. The press and five repeats make six.
  Device().settings.keyRepeatSpeed = 0;
  Keys().QueueButton(KEY_A, false, 10);
  InputPass(25);  // deadlines 20 .. 24, one unit apart
  EXPECT_EQ(Heard("a", {"EvKeyDown"}).size(), 6u);
}

TEST_F(InputFixture, AKeyNobodyTookDoesNotRepeat) {
  StartInput();
  ASSERT_TRUE(gui->SetFocus(a));
  // A result of 0 means that a left the key. No repeat is started then, so the second pass adds
  // nothing to the log.
  RecordingClass::Of(a)->results[EvKeyDown] = 0;
  Keys().QueueButton(KEY_A, false, 10);
  InputPass(20);
  InputPass(2000);
  EXPECT_EQ(Heard("a", {"EvKeyDown"}).size(), 1u);
}

TEST_F(InputFixture, KeysTheFocusLeavesGoToTheKeyGroupsAbove) {
  StartInput();
  GuiObject* group = Recorded("group", gui->GetDesktop(), 400, 10, 200, 200);
  GuiObject* inner = Recorded("inner", group, 5, 5, 50, 50);
  GuiObject* sibling = Recorded("sibling", group, 60, 5, 50, 50);
  gui->SetFlags(group, GF_KEYGROUP, GF_KEYGROUP);
  ASSERT_TRUE(gui->SetFocus(inner));
  // With inner and group both leaving the key, the offer goes on to the group's children, where
  // sibling takes it and ends the search.
  RecordingClass::Of(inner)->results[EvKeyDown] = 0;
  RecordingClass::Of(group)->results[EvKeyDown] = 0;
  RecordingClass::ClearLog();
  KeyEvent key = {.controller = Keys().Table(), .key = KEY_B, .modifiers = 0, .offered = 0};
  // Called directly, without a pass. The result is 1 when some object took the key. In the log, o0
  // marks the offer to the focus and o1 the offers made through the key group.
  EXPECT_EQ(DispatchKey(EvKeyDown, key), 1);
  std::vector<std::string> offers;
  for (const std::string& line : RecordingClass::Log())
    if (line.find("EvKeyDown") != std::string::npos) offers.push_back(line);
  // Front to back: the child added last is in front.
  EXPECT_EQ(offers, (std::vector<std::string>{"inner EvKeyDown(key 1 m0 o0)", "group EvKeyDown(key 1 m0 o1)",
                                              "sibling EvKeyDown(key 1 m0 o1)"}));
  // Now sibling leaves the key too, so nobody takes it and the result is 0.
  RecordingClass::Of(sibling)->results[EvKeyDown] = 0;
  EXPECT_EQ(DispatchKey(EvKeyDown, key), 0);
}

TEST_F(InputFixture, AControllerWithoutEventListsIsSkipped) {
  StartInput();
  ASSERT_TRUE(gui->SetFocus(a));
  Pad().SetNullEvents(true);
  Pad().QueueButton(0, false, 10);
  Keys().QueueButton(KEY_A, false, 11);
  InputPass(20);
  // Both queued buttons have the number 0, so it is the single line that shows the pad's was
  // skipped. The keyboard's later event still arrives.
  EXPECT_EQ(Heard("a", {"EvKeyDown"}), std::vector<std::string>{"a EvKeyDown(key 0 m0 o0)"});
  // The pad is still updated with the time of the pass; only its events are passed over.
  EXPECT_EQ(Pad().LastUpdate(), 20u);
}

}  // namespace
}  // namespace nvx::kvwindows
