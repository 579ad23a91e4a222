// The focus moved by the keyboard and by focus bindings, through the real
// input pass and the built-in classes: TAB and Shift+TAB in reading order
// inside the focus's window or the modal object, what is skipped, keys an
// object takes for itself, RETURN and SPACE on the focused object, the
// optional FocusNext, FocusPrevious and FocusPress bindings of another
// controller, and the outline of a focus moved by keys.
//
// Sections: the fixture; the order and the cycle root; keys kept and keys
// after the move; the focus bindings; the outline.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"
#include "shared/ConfigFile.h"
#include "shared/gui/GuiWidgets.h"
#include "testing/MemoryFileSystem.h"
#include "testing/PrintRecorder.h"

namespace nvx::kvwindows {
namespace {

using nvx::test::PrintRecorder;
using test::RecordingClass;
using test::RecordingController;
using test::RecordingEngine;

enum Key : int32_t { KEY_TAB, KEY_RETURN, KEY_SPACE, KEY_DOWN, KEY_UP, KEY_A, KEY_LSHIFT, KEY_LCTRL };
enum PadButton : int32_t { PAD_DOWN, PAD_UP, PAD_A };

const char* const kIni =
    "[Controller]\nKeyboard = \"Keys\"\nMouse = \"Mice\"\nPad = \"Pad\"\n[Binding]\nMouseXAxis = \"Mice.X\"\n"
    "MouseYAxis = \"Mice.Y\"\nMouseButton1 = \"Mice.B1\"\nMouseButton2 = \"Mice.B2\"\nLeftAlt = \"Keys.LALT\"\n"
    "RightAlt = \"Keys.RALT\"\nLeftShift = \"Keys.LSHIFT\"\nRightShift = \"Keys.RSHIFT\"\nLeftCtrl = "
    "\"Keys.LCTRL\"\nRightCtrl = \"Keys.RCTRL\"\n";

// What the listeners heard: (object, code).
std::vector<std::pair<GuiObject*, int32_t>> heard;
int32_t Hear(GuiObject* object, int32_t code, int32_t, void*) {
  heard.emplace_back(object, code);
  return 0;
}

// "Keys" (row 0), "Mice" (row 1, absolute axes) and "Pad" (row 2, the
// buttons DPAD_DOWN, DPAD_UP, A), with a recording desktop.
class FocusFixture : public test::GuiFixture {
 protected:
  void SetUp() override {
    test::GuiFixture::SetUp();
    heard.clear();
    Keys().SetName("Keys");
    Keys().SetButtons(
        {"TAB", "RETURN", "SPACE", "DOWN", "UP", "A", "LSHIFT", "LCTRL", "LALT", "RALT", "RSHIFT", "RCTRL"},
        std::string("\0\x0d\x20\0\0a", 6));
    Mice().SetName("Mice");
    Mice().SetAxes({"X", "Y"}, 0);
    Mice().SetButtons({"B1", "B2"});
    Pad().SetName("Pad");
    Pad().SetButtons({"DPAD_DOWN", "DPAD_UP", "A"});
  }
  void TearDown() override {
    ReleaseControllers();
    if (config.IsOpen()) config.Close();
    Device().config = nullptr;
    test::GuiFixture::TearDown();
  }
  // The controllers up with the bindings (and the extra [Binding] lines).
  void StartInput(const std::string& extraBindings = "") {
    const std::string ini = kIni + extraBindings;
    nvx::test::MemoryFileSystem::Bytes("KVWindows.ini") = std::vector<uint8_t>(ini.begin(), ini.end());
    ASSERT_TRUE(config.Open(test::TestKernel(), "KVWindows.ini"));
    Device().config = &config;
    ASSERT_TRUE(LoadControllers());
    ASSERT_TRUE(ReadBindings());
    MakeDesktop();
  }

  static RecordingController& Keys() { return RecordingController::Get(0); }
  static RecordingController& Mice() { return RecordingController::Get(1); }
  static RecordingController& Pad() { return RecordingController::Get(2); }

  // A key pressed and released, then the pass that takes it.
  void Press(int32_t key) {
    Keys().QueueButton(key, false, time += 10);
    Keys().QueueButton(key, true, time += 10);
    InputPass(time += 10);
  }
  void PressWith(int32_t modifier, int32_t key) {
    Keys().QueueButton(modifier, false, time += 10);
    Press(key);
    Keys().QueueButton(modifier, true, time += 10);
    InputPass(time += 10);
  }
  void PressPad(int32_t button) {
    Pad().QueueButton(button, false, time += 10);
    Pad().QueueButton(button, true, time += 10);
    InputPass(time += 10);
  }
  // The middle of the object, as the cursor's place.
  static std::pair<float, float> Middle(GuiObject* object) {
    GuiRect r{};
    Gui()->GetScreenRect(object, &r);
    return {float(int((r.x1 + r.x2) / 2)), float(int((r.y1 + r.y2) / 2))};
  }
  void ClickOn(GuiObject* object) {
    const auto [x, y] = Middle(object);
    ClickAt(x, y);
  }
  void ClickAt(float x, float y) {
    Mice().QueueAxis(0, x, time += 10);
    Mice().QueueAxis(1, y, time);
    Mice().QueueButton(0, false, time += 10);
    Mice().QueueButton(0, true, time += 10);
    InputPass(time += 10);
  }

  GuiObject* Window(float x, float y) {
    const WindowParams params{.style = 0, .background = 0};
    return Create(GUI_WINDOW, gui->GetDesktop(), x, y, 300, 200, &params);
  }
  GuiObject* Button(GuiObject* parent, const char* caption, float x, float y) {
    ButtonParams params{.mode = BUTTON_TEXT, .text = {.caption = caption, .boxOnRight = 0}};
    GuiObject* button = Create(GUI_BUTTON, parent, x, y, 60, 10, &params);
    gui->AddListener(button, Hear, nullptr);
    return button;
  }
  GuiObject* CheckBox(GuiObject* parent, const char* caption, float x, float y) {
    ButtonParams params{.mode = BUTTON_CHECK, .text = {.caption = caption, .boxOnRight = 0}};
    GuiObject* box = Create(GUI_BUTTON, parent, x, y, 60, 10, &params);
    gui->AddListener(box, Hear, nullptr);
    return box;
  }
  GuiObject* Edit(GuiObject* parent, float x, float y) {
    const EditParams params{.text = "text",
                            .alignment = ALIGN_LEFT,
                            .multiLine = 0,
                            .reserved1 = 0,
                            .reserved2 = 0,
                            .readOnly = 0,
                            .lineSpacing = 1.0f};
    return Create(GUI_EDIT, parent, x, y, 100, 20, &params);
  }
  GuiObject* Label(GuiObject* parent, float x, float y) {
    const LabelParams params{.text = "label", .alignment = ALIGN_LEFT, .autoSize = 0, .lineSpacing = 1, .fill = 0};
    return Create(GUI_LABEL, parent, x, y, 50, 10, &params);
  }

  // The objects the focus visits with the key, from the focus now.
  std::vector<GuiObject*> Visits(int count, bool backwards = false) {
    std::vector<GuiObject*> visited;
    for (int i = 0; i < count; ++i) {
      if (backwards) PressWith(KEY_LSHIFT, KEY_TAB);
      else Press(KEY_TAB);
      visited.push_back(gui->GetFocus());
    }
    return visited;
  }

  ConfigFile config;
  uint32_t time = 0;
};

// --- the order and the cycle root ---------------------------------------

// Made out of order; the visits go top to bottom, then left to right.
TEST_F(FocusFixture, TabVisitsTheWindowsObjectsInReadingOrderRoundAndShiftTabBackwards) {
  StartInput();
  GuiObject* window = Window(20, 20);
  GuiObject* lower = Edit(window, 10, 60);
  GuiObject* right = Button(window, "right", 100, 10);
  GuiObject* left = Button(window, "left", 10, 10);
  GuiObject* middle = CheckBox(window, "middle", 10, 30);
  ASSERT_TRUE(gui->SetFocus(left));
  EXPECT_EQ(Visits(4), (std::vector<GuiObject*>{right, middle, lower, left}));
  EXPECT_EQ(Visits(4, true), (std::vector<GuiObject*>{lower, middle, right, left}));
  EXPECT_TRUE(heard.empty()) << "moving the focus pressed nothing";
}

TEST_F(FocusFixture, HiddenDisabledAndFocusRefusingObjectsAreSkipped) {
  StartInput();
  GuiObject* window = Window(20, 20);
  GuiObject* first = Button(window, "first", 10, 10);
  GuiObject* disabled = Button(window, "disabled", 10, 30);
  gui->SetFlags(disabled, 0, GF_ENABLED);
  GuiObject* hidden = Button(window, "hidden", 10, 50);
  gui->SetFlags(hidden, 0, GF_VISIBLE);
  // A hidden panel hides the button inside it.
  GuiObject* panel = Create(GUI_PANEL, window, 10, 70, 100, 30, nullptr);
  Button(panel, "in hidden panel", 0, 0);
  gui->SetFlags(panel, 0, GF_VISIBLE);
  Label(window, 10, 100);
  GuiObject* refusing = Recorded("refusing", window, 10, 110, 50, 10);
  RecordingClass::Of(refusing)->results[EvFocusGained] = 0;
  GuiObject* last = Button(window, "last", 10, 130);
  ASSERT_TRUE(gui->SetFocus(first));
  EXPECT_EQ(Visits(3), (std::vector<GuiObject*>{last, first, last}));
  EXPECT_EQ(RecordingClass::LogOf("refusing EvFocusGained").size(), 2u) << "asked on each way past it";
}

TEST_F(FocusFixture, TheFocusStaysInItsWindowAndAWindowBackgroundStartsFromItsPlace) {
  StartInput();
  GuiObject* other = Window(400, 20);
  GuiObject* elsewhere = Button(other, "elsewhere", 10, 10);
  GuiObject* window = Window(20, 20);
  GuiObject* top = Button(window, "top", 10, 10);
  GuiObject* bottom = Button(window, "bottom", 10, 150);
  ASSERT_TRUE(gui->SetFocus(top));
  EXPECT_EQ(Visits(2), (std::vector<GuiObject*>{bottom, top}));
  // The window itself holds the focus after a click on its background:
  // TAB goes on from the window's own place (its top-left corner).
  ASSERT_TRUE(gui->SetFocus(window));
  EXPECT_EQ(Visits(1), std::vector<GuiObject*>{top});
  ASSERT_TRUE(gui->SetFocus(elsewhere));
  EXPECT_EQ(Visits(1), std::vector<GuiObject*>{elsewhere}) << "the only object of its window keeps the focus";
}

TEST_F(FocusFixture, AModalBoxKeepsTabInsideItWhereverTheFocusWas) {
  StartInput();
  GuiObject* window = Window(20, 20);
  GuiObject* behind = Button(window, "behind", 10, 10);
  GuiObject* box = Create(GUI_WINDOW, nullptr, 300, 250, 200, 100, nullptr);
  GuiObject* no = Button(box, "No", 110, 60);
  GuiObject* yes = Button(box, "Yes", 10, 60);
  const int32_t ticket = gui->PushModal(box);
  ASSERT_TRUE(gui->SetFocus(behind));
  EXPECT_EQ(Visits(3), (std::vector<GuiObject*>{yes, no, yes}));
  ASSERT_TRUE(gui->SetFocus(behind));
  EXPECT_EQ(Visits(1, true), std::vector<GuiObject*>{no});
  gui->PopModal(ticket);
  gui->DestroyObject(box);
}

TEST_F(FocusFixture, WithoutAFocusTabFocusesTheFrontWindowsFirstObject) {
  StartInput();
  GuiObject* back = Window(20, 20);
  Button(back, "back", 10, 10);
  GuiObject* front = Window(400, 20);  // made last: in front
  GuiObject* first = Button(front, "first", 10, 10);
  GuiObject* second = Button(front, "second", 10, 40);
  ASSERT_EQ(gui->GetFocus(), nullptr);
  EXPECT_EQ(Visits(2), (std::vector<GuiObject*>{first, second}));
}

// An invisible key object on the desktop (as a program keeps one) holds
// the focus: TAB leaves it for the front window.
TEST_F(FocusFixture, AFocusOutsideEveryWindowLeavesForTheFrontWindow) {
  StartInput();
  GuiObject* window = Window(20, 20);
  GuiObject* only = Button(window, "only", 10, 10);
  GuiObject* keys = Recorded("keys", gui->GetDesktop(), 0, 0, 1, 1);
  RecordingClass::Of(keys)->results[EvKeyDown] = 0;
  gui->SetFlags(keys, 0, GF_VISIBLE);
  ASSERT_TRUE(gui->SetFocus(keys));
  EXPECT_EQ(Visits(1), std::vector<GuiObject*>{only});
}

// A desktop of panels and panes without windows (as the setup's): the
// objects outside every window take turns, windows beside them keep their
// own, and a window's focus never leaves for them.
TEST_F(FocusFixture, ObjectsOutsideEveryWindowTakeTurnsAmongThemselves) {
  StartInput();
  GuiObject* desktop = gui->GetDesktop();
  GuiObject* column = Create(GUI_PANEL, desktop, 0, 0, 100, 300, nullptr);
  GuiObject* first = Button(column, "first", 5, 5);
  GuiObject* done = Button(desktop, "done", 5, 280);
  const ScrollPaneParams paneParams{.bars = 0, .content = nullptr, .repeatDelay = 100, .arrowSpeed = 10};
  GuiObject* pane = Create(GUI_SCROLL_PANE, desktop, 110, 20, 200, 100, &paneParams);
  const ListParams listParams{.sortMode = LIST_UNSORTED, .capacity = 4, .multiSelect = 0, .opaque = 0};
  GuiObject* list = Create(GUI_LIST, pane, 0, 0, 80, 20, &listParams);
  static_cast<IScrollPane*>(gui->GetClassI(pane))->SetContent(pane, list);
  GuiObject* window = Window(400, 20);
  GuiObject* inWindow = Button(window, "in window", 10, 10);
  GuiObject* alsoInWindow = Button(window, "also in window", 10, 40);
  ASSERT_TRUE(gui->SetFocus(list));
  EXPECT_EQ(Visits(3), (std::vector<GuiObject*>{done, first, list}));
  EXPECT_EQ(Visits(1, true), std::vector<GuiObject*>{first});
  ASSERT_TRUE(gui->SetFocus(inWindow));
  EXPECT_EQ(Visits(2), (std::vector<GuiObject*>{alsoInWindow, inWindow}));
  // Without a window, no focus starts from the top.
  gui->DestroyObject(window);
  gui->SetFocus(nullptr);
  ASSERT_EQ(gui->GetFocus(), nullptr);
  EXPECT_EQ(Visits(1), std::vector<GuiObject*>{first});
}

// --- keys kept and keys after the move -----------------------------------

TEST_F(FocusFixture, AnObjectOrKeyGroupThatTakesTabKeepsIt) {
  StartInput();
  GuiObject* window = Window(20, 20);
  GuiObject* taker = Recorded("taker", window, 10, 10, 50, 10);  // answers every event with 1
  Button(window, "next", 10, 40);
  ASSERT_TRUE(gui->SetFocus(taker));
  Press(KEY_TAB);
  EXPECT_EQ(gui->GetFocus(), taker);
  EXPECT_EQ(RecordingClass::LogOf("taker EvKeyDown").size(), 1u);
  // A key group above an object that leaves TAB takes it first.
  GuiObject* leaves = Recorded("leaves", window, 10, 70, 50, 10);
  RecordingClass::Of(leaves)->results[EvKeyDown] = 0;
  GuiObject* group = Recorded("group", window, 10, 100, 50, 50);
  gui->AddChild(group, leaves);
  gui->SetFlags(group, GF_KEYGROUP, GF_KEYGROUP);
  ASSERT_TRUE(gui->SetFocus(leaves));
  Press(KEY_TAB);
  EXPECT_EQ(gui->GetFocus(), leaves);
  EXPECT_EQ(RecordingClass::LogOf("group EvKeyDown").size(), 1u);
}

// The release of a key held while a program ended (the ESC that ended it)
// belongs to that program: the next one's hot key never hears it, only
// its own press and release of the key.
TEST_F(FocusFixture, AKeyHeldWhileAProgramEndsIsNotReleasedIntoTheNext) {
  StartInput();
  GuiObject* first = Window(20, 20);
  ASSERT_TRUE(gui->SetFocus(Button(first, "first program", 10, 10)));
  Keys().QueueButton(KEY_A, false, time += 10);
  InputPass(time += 10);
  gui->DestroyObject(first);
  ResetInput();
  GuiObject* next = Window(20, 20);
  gui->SetFlags(next, GF_KEYGROUP, GF_KEYGROUP);
  GuiObject* done = Button(next, "done", 10, 10);
  const GuiHotKey hotKey{.key = KEY_A, .modifiers = 0};
  static_cast<IButton*>(gui->GetClassI(done))->SetHotKey(done, &hotKey);
  ASSERT_TRUE(gui->SetFocus(done));
  heard.clear();
  Keys().QueueButton(KEY_A, true, time += 10);
  InputPass(time += 10);
  EXPECT_TRUE(heard.empty()) << "the release of the key the last program saw go down";
  Press(KEY_A);
  EXPECT_EQ(heard, (std::vector<std::pair<GuiObject*, int32_t>>{{done, BUTTON_CLICKED}}));
}

TEST_F(FocusFixture, CtrlTabAndAltTabMoveNothing) {
  StartInput("LeftAlt = \"Keys.LALT\"\n");
  GuiObject* window = Window(20, 20);
  GuiObject* first = Button(window, "first", 10, 10);
  Button(window, "second", 10, 40);
  ASSERT_TRUE(gui->SetFocus(first));
  PressWith(KEY_LCTRL, KEY_TAB);
  EXPECT_EQ(gui->GetFocus(), first);
  PressWith(Keys().FindButton("LALT"), KEY_TAB);
  EXPECT_EQ(gui->GetFocus(), first);
}

TEST_F(FocusFixture, ReturnAndSpaceOnTheFocusedButtonReportAsAClickAndArrowsStayTheLists) {
  StartInput();
  GuiObject* window = Window(20, 20);
  GuiObject* push = Button(window, "push", 10, 10);
  GuiObject* box = CheckBox(window, "box", 10, 30);
  const ListParams listParams{.sortMode = LIST_UNSORTED, .capacity = 4, .multiSelect = 0, .opaque = 0};
  GuiObject* list = Create(GUI_LIST, window, 10, 50, 100, 60, &listParams);
  auto* rows = static_cast<IListBox*>(gui->GetClassI(list));
  ASSERT_NE(rows, nullptr);
  for (const char* row : {"one", "two", "three"}) rows->AddItem(list, row, -1);
  rows->SetSelection(list, 0);
  gui->AddListener(list, Hear, nullptr);
  ASSERT_TRUE(gui->SetFocus(window));
  Press(KEY_TAB);
  ASSERT_EQ(gui->GetFocus(), push);
  Press(KEY_RETURN);
  Press(KEY_SPACE);
  Press(KEY_TAB);
  ASSERT_EQ(gui->GetFocus(), box);
  Press(KEY_SPACE);
  Press(KEY_RETURN);
  EXPECT_EQ(heard, (std::vector<std::pair<GuiObject*, int32_t>>{
                       {push, BUTTON_CLICKED}, {push, BUTTON_CLICKED}, {box, BUTTON_ON}, {box, BUTTON_OFF}}));
  heard.clear();
  Press(KEY_TAB);
  ASSERT_EQ(gui->GetFocus(), list);
  Press(KEY_DOWN);
  EXPECT_EQ(gui->GetFocus(), list);
  EXPECT_EQ(rows->GetSelection(list), 1);
  Press(KEY_UP);
  EXPECT_EQ(rows->GetSelection(list), 0);
}

TEST_F(FocusFixture, AHeldTabRepeatsTheMove) {
  StartInput();
  GuiObject* window = Window(20, 20);
  GuiObject* a = Button(window, "a", 10, 10);
  GuiObject* b = Button(window, "b", 10, 40);
  GuiObject* c = Button(window, "c", 10, 70);
  ASSERT_TRUE(gui->SetFocus(a));
  Device().settings.keyRepeatDelay = 100;
  Device().settings.keyRepeatSpeed = 50;
  Keys().QueueButton(KEY_TAB, false, 10);
  InputPass(20);
  EXPECT_EQ(gui->GetFocus(), b);
  InputPass(115);  // one repeat, at 110
  EXPECT_EQ(gui->GetFocus(), c);
  Keys().QueueButton(KEY_TAB, true, 120);
  InputPass(400);
  EXPECT_EQ(gui->GetFocus(), c);
}

// --- the focus bindings --------------------------------------------------

const char* const kPadBindings =
    "FocusNext = \"Pad.DPAD_DOWN\"\nFocusPrevious = \"Pad.DPAD_UP\"\nFocusPress = \"Pad.A\"\n";

TEST_F(FocusFixture, APadsBoundButtonsMoveTheFocusAndPressTheFocusedButton) {
  StartInput(kPadBindings);
  GuiObject* window = Window(20, 20);
  GuiObject* first = Button(window, "first", 10, 10);
  GuiObject* second = Button(window, "second", 10, 40);
  PressPad(PAD_DOWN);  // no focus yet: the first object takes it
  EXPECT_EQ(gui->GetFocus(), first);
  PressPad(PAD_DOWN);
  EXPECT_EQ(gui->GetFocus(), second);
  PressPad(PAD_A);
  EXPECT_EQ(heard, (std::vector<std::pair<GuiObject*, int32_t>>{{second, BUTTON_CLICKED}}));
  PressPad(PAD_UP);
  EXPECT_EQ(gui->GetFocus(), first);
  PressPad(PAD_UP);
  EXPECT_EQ(gui->GetFocus(), second);
}

// The pad's buttons reach the focus as the keyboard's TAB and RETURN: an
// object that takes those keys takes the pad's too.
TEST_F(FocusFixture, ThePadsButtonsReachTheFocusAsTheKeyboardsKeys) {
  StartInput(kPadBindings);
  GuiObject* window = Window(20, 20);
  GuiObject* taker = Recorded("taker", window, 10, 10, 50, 10);
  ASSERT_TRUE(gui->SetFocus(taker));
  RecordingClass::ClearLog();
  PressPad(PAD_DOWN);
  PressPad(PAD_UP);
  PressPad(PAD_A);
  const auto keyLine = [](const char* event, int32_t key, int modifiers) {
    return "taker " + std::string(event) + "(key " + std::to_string(key) + " m" + std::to_string(modifiers) + " o0)";
  };
  EXPECT_EQ(RecordingClass::LogOf("taker EvKey"),
            (std::vector<std::string>{keyLine("EvKeyDown", KEY_TAB, 0), keyLine("EvKeyUp", KEY_TAB, 0),
                                      keyLine("EvKeyDown", KEY_TAB, MOD_SHIFT), keyLine("EvKeyUp", KEY_TAB, MOD_SHIFT),
                                      keyLine("EvKeyDown", KEY_RETURN, 0), keyLine("EvKeyUp", KEY_RETURN, 0)}));
  EXPECT_EQ(gui->GetFocus(), taker);
}

TEST_F(FocusFixture, MissingFocusBindingsAreUnboundSilentlyAndWrongOnesAreToldNotFatal) {
  PrintRecorder::Clear();
  StartInput("FocusNext = \"Pad.NOPE\"\nFocusPress = \"Nobody.A\"\n");
  EXPECT_EQ(PrintRecorder::Lines(),
            (std::vector<std::string>{"KVWindows: Can't find the button from the KVWindows.ini: Pad.NOPE!\n",
                                      "KVWindows: Can't find the controller from the KVWindows.ini: Nobody.A!\n"}));
  for (int binding : {BIND_FOCUS_NEXT, BIND_FOCUS_PREVIOUS, BIND_FOCUS_PRESS})
    EXPECT_EQ(Bindings()[binding].controller, nullptr) << kBindingKeys[binding];
  EXPECT_EQ(Bindings()[BIND_RIGHT_CTRL].controller, Keys().Table()) << "the eleven before them as ever";
  GuiObject* window = Window(20, 20);
  Button(window, "first", 10, 10);
  PressPad(PAD_DOWN);
  EXPECT_EQ(gui->GetFocus(), nullptr);
}

// A pad's button that is the first mouse button and the focus press too
// presses the focus while the focus is shown, and clicks once the cursor
// moved.
TEST_F(FocusFixture, AButtonBoundAsMouseButtonAndFocusPressFollowsWhatWasUsedLast) {
  StartInput("FocusNext = \"Pad.DPAD_DOWN\"\nFocusPress = \"Pad.A\"\n");
  ReleaseControllers();
  config.Close();
  std::string ini = std::string(kIni) + "FocusNext = \"Pad.DPAD_DOWN\"\nFocusPress = \"Pad.A\"\n";
  const std::string from = "MouseButton1 = \"Mice.B1\"";
  ini.replace(ini.find(from), from.size(), "MouseButton1 = \"Pad.A\"");
  nvx::test::MemoryFileSystem::Bytes("KVWindows.ini") = std::vector<uint8_t>(ini.begin(), ini.end());
  ASSERT_TRUE(config.Open(test::TestKernel(), "KVWindows.ini"));
  ASSERT_TRUE(LoadControllers());
  ASSERT_TRUE(ReadBindings());
  GuiObject* window = Window(20, 20);
  GuiObject* first = Button(window, "first", 10, 10);
  GuiObject* second = Button(window, "second", 10, 40);
  const auto [x, y] = Middle(first);  // the cursor on the first button
  Mice().QueueAxis(0, x, time += 10);
  Mice().QueueAxis(1, y, time);
  InputPass(time += 10);
  PressPad(PAD_DOWN);
  PressPad(PAD_DOWN);
  ASSERT_EQ(gui->GetFocus(), second);
  ASSERT_TRUE(FocusShown());
  PressPad(PAD_A);
  EXPECT_EQ(heard, (std::vector<std::pair<GuiObject*, int32_t>>{{second, BUTTON_CLICKED}}));
  heard.clear();
  Mice().QueueAxis(0, x + 1, time += 10);
  InputPass(time += 10);
  EXPECT_FALSE(FocusShown());
  PressPad(PAD_A);
  EXPECT_EQ(heard, (std::vector<std::pair<GuiObject*, int32_t>>{{first, BUTTON_CLICKED}}));
  EXPECT_EQ(gui->GetFocus(), first);
}

// --- the outline ---------------------------------------------------------

class FocusOutline : public FocusFixture {
 protected:
  std::vector<std::string> Outlines() {
    RecordingEngine::ClearCalls();
    RenderFrame(time += 10);
    return RecordingEngine::Lines({"DrawRectOutline"});
  }
};

TEST_F(FocusOutline, AFocusMovedByKeysIsOutlinedUntilTheMouseIsUsed) {
  StartInput();
  GuiObject* window = Window(20, 20);
  GuiObject* first = Button(window, "first", 10, 10);
  GuiObject* second = Button(window, "second", 10, 40);
  ClickOn(first);
  ASSERT_EQ(gui->GetFocus(), first);
  EXPECT_TRUE(Outlines().empty()) << "a click shows no outline";
  Press(KEY_TAB);
  ASSERT_EQ(gui->GetFocus(), second);
  GuiRect r{};
  gui->GetScreenRect(second, &r);
  // The test scheme has no focus colour: the text colour.
  const std::string line = "DrawRectOutline([" + std::to_string(int(r.x1)) + " " + std::to_string(int(r.y1)) + " " +
                           std::to_string(int(r.x2)) + " " + std::to_string(int(r.y2)) + "], {1 0.5 0.25 1})";
  EXPECT_EQ(Outlines(), std::vector<std::string>{line});
  // Drawn again in every frame that draws the button (SetFlags marked it for each buffer).
  EXPECT_EQ(Outlines(), std::vector<std::string>{line});
  EXPECT_TRUE(Outlines().empty()) << "a frame that changed nothing draws nothing";
  Press(KEY_TAB);  // round to the first button, under the cursor
  ASSERT_EQ(gui->GetFocus(), first);
  EXPECT_EQ(Outlines().size(), 1u);
  Outlines();
  // A click of the second button without a move, which the button takes
  // no notice of: only the outline changes.
  Mice().QueueButton(1, false, time += 10);
  Mice().QueueButton(1, true, time += 10);
  InputPass(time += 10);
  ASSERT_EQ(gui->GetFocus(), first);
  EXPECT_FALSE(FocusShown());
  RecordingEngine::ClearCalls();
  RenderFrame(time += 10);
  EXPECT_TRUE(RecordingEngine::Lines({"DrawRectOutline"}).empty());
  EXPECT_FALSE(RecordingEngine::Lines({"DrawSprite", "DrawSpriteStretched"}).empty()) << "the button drawn without it";
  Press(KEY_TAB);
  ASSERT_TRUE(FocusShown());
  ResetInput();  // the next program starts without it
  EXPECT_FALSE(FocusShown());
}

TEST_F(FocusOutline, TheSchemesFocusColourWhenItHasOne) {
  StartInput();
  LoadedScheme().focusColor = {0.0f, 1.0f, 0.0f, 1.0f};
  LoadedScheme().focusColorSet = 1;
  GuiObject* window = Window(20, 20);
  Button(window, "first", 10, 10);
  Press(KEY_TAB);
  const std::vector<std::string> lines = Outlines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("{0 1 0 1}"), std::string::npos) << lines[0];
}

TEST_F(FocusOutline, AnObjectCutByItsParentIsOutlinedWhereItShows) {
  StartInput();
  GuiObject* window = Window(20, 20);
  const ScrollPaneParams paneParams{.bars = 0, .content = nullptr, .repeatDelay = 100, .arrowSpeed = 10};
  GuiObject* pane = Create(GUI_SCROLL_PANE, window, 10, 10, 100, 40, &paneParams);
  const ListParams listParams{.sortMode = LIST_UNSORTED, .capacity = 8, .multiSelect = 0, .opaque = 0};
  GuiObject* list = Create(GUI_LIST, pane, 0, 0, 80, 20, &listParams);
  auto* rows = static_cast<IListBox*>(gui->GetClassI(list));
  for (const char* row : {"1", "2", "3", "4", "5", "6", "7", "8"}) rows->AddItem(list, row, -1);
  static_cast<IScrollPane*>(gui->GetClassI(pane))->SetContent(pane, list);
  Press(KEY_TAB);
  ASSERT_EQ(gui->GetFocus(), list);
  GuiRect client{}, shown{};
  gui->GetClientScreenRect(pane, &client);
  gui->GetScreenRect(list, &shown);
  ASSERT_GT(shown.y2, client.y2) << "the rows reach below the pane";
  RecordingEngine::ClearCalls();
  RenderFrame(time += 10);
  const std::vector<test::EngineCall> calls = RecordingEngine::Calls({"DrawRectOutline"});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].numbers[1], shown.y1);
  EXPECT_EQ(calls[0].numbers[3], client.y2);
}

}  // namespace
}  // namespace nvx::kvwindows
