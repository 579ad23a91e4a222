/*
 * Shows message boxes through the IDialogs table and checks their layout, wrapping, answers and
 * lifetime. Show and BoxOf collect the objects of the front box, clicks or keys answer it, and the
 * listeners record what they hear in the shared answers list. An answer takes the box off the
 * modal queue at once, but its window lives until RenderFrame ends, so tests render a frame where
 * they need it gone. Where a second box is queued, ModalRoot tells which one is in front.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "KVWindows/classes/tests/WidgetEvents.h"
#include "KVWindows/dialogs/Dialogs.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "KVWindows/module/GuiDevice.h"
#include "testing/gui/GuiFixture.h"
#include "testing/PrintRecorder.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

constexpr float kCharWidth = 8;  // RecordingEngine's text width per character
constexpr float kLineHeight = 16;

// Shared by the listeners, which get no user value to carry state of their own. SetUp empties it,
// and the button set test does so again before each box.
std::vector<Notice> answers;

// The caller's listener: user value null, as ShowMessageBox adds it.
int32_t Answer(GuiObject* window, int32_t code, int32_t value, void* user) {
  EXPECT_EQ(user, nullptr);
  answers.push_back({window, code, value});
  return 1;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The objects of one box, in the order the box made them.
struct Box {
  GuiObject* window = nullptr;
  std::vector<GuiObject*> labels;  // the message, then the caption
  std::vector<GuiObject*> buttons;
};

class MessageBoxTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The fixture has to be set up first, as the dialogs work on its GUI; StartDialogs then fills
    // the table that the tests call through.
    ASSERT_EQ(StartDialogs(), 1);
    dialogs = Dialogs();
    answers.clear();
    desktop = MakeDesktop();  // 800 x 600
  }
  void TearDown() override {
    // Destroys boxes a test left open or answered without a later frame, while the object model is
    // still running.
    StopDialogs();
    GuiFixture::TearDown();
  }

  Box BoxOf(GuiObject* window) {
    Box box{window, {}, {}};
    // Child 0 is the newest, so inserting at the front restores the order of creation: message
    // before caption, first button before second. Other children, such as the box's invisible
    // watch object or a test's probe, are passed over.
    for (int n = 0; GuiObject* child = gui->GetChild(window, n); ++n) {
      if (gui->GetType(child) == GUI_LABEL) box.labels.insert(box.labels.begin(), child);
      if (gui->GetType(child) == GUI_BUTTON) box.buttons.insert(box.buttons.begin(), child);
    }
    return box;
  }
  Box Show(const char* text, int32_t buttons = MB_OK, const char* caption = "Caption") {
    dialogs->ShowMessageBox(text, caption, buttons, 0, Answer);
    return BoxOf(ModalRoot());  // the box just shown while no other one is
  }
  std::string Wrapped(const std::string& text) {
    Box box = Show(text.c_str());
    EXPECT_EQ(box.labels.size(), 2u);
    std::string wrapped = box.labels.empty() ? "" : gui->GetText(box.labels[0]);
    // Answers the box and lets the frame destroy it, so that the next Show finds its own box in
    // front.
    if (!box.buttons.empty()) Click(box.buttons[0]);
    RenderFrame(++frame);
    return wrapped;
  }
  GuiRect Rect(GuiObject* object) {
    GuiRect rect;
    gui->GetRect(object, &rect);
    return rect;
  }
  GuiRect Client(GuiObject* object) {
    GuiRect rect;
    gui->GetClientScreenRect(object, &rect);
    return rect;
  }

  IDialogs* dialogs = nullptr;
  GuiObject* desktop = nullptr;
  // The time of the last frame; it is raised before each use, so every frame is later than the one
  // before.
  uint32_t frame = 0;
};

TEST_F(MessageBoxTest, ShortMessageGivesTheMinimumWidthCentredWithOneOkButton) {
  Box box = Show("Hi");
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(gui->GetType(box.window), GUI_WINDOW);
  EXPECT_EQ(gui->GetParent(box.window), nullptr);
  // "Hi" with its added space is three characters, 24 pixels, so even with 20 more the minimum of
  // 200 decides.
  EXPECT_EQ(gui->GetWidth(box.window), 200);
  GuiRect label = Rect(box.labels[0]);
  EXPECT_EQ(gui->GetHeight(box.window), label.y2 + 70);
  // Centred on the desktop to the pixel.
  EXPECT_LE(std::fabs(gui->GetX(box.window) + 100 - 400), 1);
  // Halving odd sizes gives fractions and the box is placed on whole pixels, so the centre may be
  // off by up to one.
  EXPECT_LE(std::fabs(gui->GetY(box.window) + gui->GetHeight(box.window) / 2 - 300), 1);

  ASSERT_EQ(box.buttons.size(), 1u);
  EXPECT_STREQ(gui->GetText(box.buttons[0]), "OK");
  GuiRect client = Client(box.window);
  GuiRect button = Rect(box.buttons[0]);
  float clientWidth = client.x2 - client.x1, clientHeight = client.y2 - client.y1;
  EXPECT_LE(std::fabs((button.x1 + button.x2) / 2 - clientWidth / 2), 1);
  // The button's y is the client height less its own y2 - y1 and 5, which puts its bottom corner
  // exactly 5 above the client area's end.
  EXPECT_EQ(button.y2, clientHeight - 5);
  // The message sits under the caption line, centred in the client area.
  EXPECT_EQ(label.y1, kLineHeight + 8);
  EXPECT_LE(std::fabs((label.x1 + label.x2) / 2 - clientWidth / 2), 1);
  EXPECT_STREQ(gui->GetText(box.labels[1]), "Caption");
  EXPECT_EQ(Rect(box.labels[1]).x2, clientWidth);
}

TEST_F(MessageBoxTest, WrapsBeforeTheWordThatCrossesThreeQuartersOfTheDesktop) {
  // Words of 32 pixels: 18 make 576, the 19th crosses 599.25.
  Box box = Show((Repeat("abcd ", 19) + "abcd").c_str());
  EXPECT_STREQ(gui->GetText(box.labels[0]), (Repeat("abcd ", 18) + "\nabcd abcd ").c_str());
  // The first line has 18 words of four letters and a space, 90 characters or 720 pixels; 20 more
  // make the window 740 wide.
  EXPECT_EQ(gui->GetWidth(box.window), 90 * kCharWidth + 20);  // the widest line, with its spaces
}

TEST_F(MessageBoxTest, LineFeedsStartLinesMeasuredAfresh) {
  struct Case {
    std::string text, wrapped;
  };
  // Results end in the space that follows the last word unless a line feed does. A line feed sets
  // the width back to 0, so two lines of 15 words, 480 pixels each, both stay under 599.25. Empty
  // words keep their line feeds, as in the last case.
  const Case cases[] = {
      {"one two\nthree four", "one two\nthree four "},
      // 15 + 15 words would cross the limit on one line, not on two.
      {Repeat("abcd ", 14) + "abcd\n" + Repeat("abcd ", 14) + "abcd",
       Repeat("abcd ", 14) + "abcd\n" + Repeat("abcd ", 15)},
      // The line that crosses starts on a line of its own.
      {Repeat("abcd ", 18) + "abcd\nx", Repeat("abcd ", 18) + "\nabcd\nx "},
      {"\n\nend", "\n\nend "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Wrapped(c.text), c.wrapped);
  }
}

// One value for the buttons argument with the captions and the answer it should give. A second
// button, where there is one, always answers MB_SECOND_BUTTON, so only the first needs a field.
struct ButtonSet {
  int32_t set;
  const char* first;
  const char* second;   // null: one button
  int32_t firstAnswer;  // 0: none
};

TEST_F(MessageBoxTest, ButtonSetsAndTheirAnswers) {
  // 0 and 77 name no set and fall back to a single OK button. Unlike MB_OK they do report the
  // first button, since only MB_OK itself is silent.
  const ButtonSet sets[] = {
      {MB_OK, "OK", nullptr, 0},
      {MB_OK_CANCEL, "OK", "Cancel", MB_FIRST_BUTTON},
      {MB_RETRY_CANCEL, "Retry", "Cancel", MB_FIRST_BUTTON},
      {MB_YES_NO, "Yes", "No", MB_FIRST_BUTTON},
      {0, "OK", nullptr, MB_FIRST_BUTTON},
      {77, "OK", nullptr, MB_FIRST_BUTTON},
  };
  for (const ButtonSet& s : sets) {
    // A click closes the box, so each button is tried on a box of its own.
    for (int pressed = 0; pressed < (s.second ? 2 : 1); ++pressed) {
      SCOPED_TRACE(testing::Message() << s.set << " button " << pressed);
      answers.clear();
      Box box = Show("Question?", s.set);
      ASSERT_EQ(box.buttons.size(), s.second ? 2u : 1u);
      EXPECT_STREQ(gui->GetText(box.buttons[0]), s.first);
      if (s.second) {
        EXPECT_STREQ(gui->GetText(box.buttons[1]), s.second);
        // At a quarter and three quarters of the client width.
        float width = Client(box.window).x2 - Client(box.window).x1;
        GuiRect first = Rect(box.buttons[0]), second = Rect(box.buttons[1]);
        EXPECT_LE(std::fabs((first.x1 + first.x2) / 2 - width / 4), 1);
        EXPECT_LE(std::fabs((second.x1 + second.x2) / 2 - width * 3 / 4), 1);
        EXPECT_EQ(first.y1, second.y1);
      }
      Click(box.buttons[pressed]);
      std::vector<Notice> expected;
      if (pressed == 1) expected.push_back({box.window, MB_SECOND_BUTTON, 0});
      if (pressed == 0 && s.firstAnswer) expected.push_back({box.window, s.firstAnswer, 0});
      EXPECT_EQ(answers, expected);
      // The queue is empty right after the click, before the frame that destroys the window.
      EXPECT_EQ(ModalRoot(), nullptr);
      RenderFrame(++frame);
    }
  }
}

TEST_F(MessageBoxTest, AnsweredBoxIsDestroyedAtTheEndOfTheFrame) {
  Box box = Show("Bye", MB_OK_CANCEL);
  // A recording child of the box's window: its Destroy entry in the log shows when the window
  // really goes.
  Recorded("probe", box.window, 0, 0, 1, 1);
  Click(box.buttons[1]);
  Click(box.buttons[1]);  // a second click on the closed box is not an answer
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_THAT(RecordingClass::LogOf("probe Destroy"), testing::IsEmpty());
  RenderFrame(++frame);
  EXPECT_THAT(RecordingClass::LogOf("probe Destroy"), testing::SizeIs(1));
}

std::vector<std::string> TextsDrawn(uint32_t time) {
  // Drops the calls of earlier frames, so the texts are those of this one frame. Messages appear
  // with the space that wrapping adds, hence "First " in the callers.
  RecordingEngine::ClearCalls();
  RenderFrame(time);
  std::vector<std::string> texts;
  for (const EngineCall& call : RecordingEngine::Calls({"DrawText"})) texts.push_back(call.text);
  return texts;
}

TEST_F(MessageBoxTest, QueuedBoxesTakeInputInTurn) {
  Box first = Show("First");
  // Called directly because Show would return the front box, which is still the first one.
  dialogs->ShowMessageBox("Second", "Caption", MB_YES_NO, 0, Answer);
  ASSERT_EQ(ModalRoot(), first.window);
  // Only the front box is shown and reached by the mouse.
  EXPECT_THAT(TextsDrawn(++frame),
              testing::AllOf(testing::Contains("First "), testing::Not(testing::Contains("Second "))));
  // The second window is newer and centred on the same spot, yet the hit must find the first box's
  // button.
  PointerEvent ok = Centre(first.buttons[0]);
  EXPECT_EQ(HitTest(ok.x, ok.y), first.buttons[0]);

  Click(first.buttons[0]);
  EXPECT_TRUE(answers.empty());  // OK alone answers nothing
  GuiObject* window = ModalRoot();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window, first.window);
  EXPECT_THAT(TextsDrawn(++frame),
              testing::AllOf(testing::Contains("Second "), testing::Not(testing::Contains("First "))));
  Box second = BoxOf(window);
  ASSERT_EQ(second.buttons.size(), 2u);
  PointerEvent yes = Centre(second.buttons[0]);
  EXPECT_EQ(HitTest(yes.x, yes.y), second.buttons[0]);
  Click(second.buttons[0]);
  EXPECT_THAT(answers, testing::ElementsAre(Notice{second.window, MB_FIRST_BUTTON, 0}));
  EXPECT_EQ(ModalRoot(), nullptr);
}

TEST_F(MessageBoxTest, RealClicksAnswerTheBoxesInTurnAndTheFramesDestroyThem) {
  ASSERT_TRUE(UseTestControllers());
  Box first = Show("Which?", MB_OK_CANCEL);
  Recorded("first probe", first.window, 0, 0, 1, 1);
  dialogs->ShowMessageBox("Which?", "Caption", MB_OK_CANCEL, 0, Answer);
  PointerEvent cancel = Centre(first.buttons[1]);
  MoveMouseTo(cancel.x, cancel.y, 10);
  MouseButton(0, false, 11);
  MouseButton(0, true, 12);
  RenderFrame(13);
  // One frame handled the press and the release and then destroyed the answered window, so both
  // the answer and the Destroy entry are there already.
  ASSERT_THAT(answers, testing::ElementsAre(Notice{first.window, MB_SECOND_BUTTON, 0}));
  EXPECT_THAT(RecordingClass::LogOf("first probe Destroy"), testing::SizeIs(1));

  // The second box lies where the first did: a double click answers it once.
  GuiObject* second = ModalRoot();
  ASSERT_NE(second, nullptr);
  Recorded("second probe", second, 0, 0, 1, 1);
  // The pointer still rests where the first Cancel was. Both clicks fall into one frame: the first
  // closes the box, and the second must add no further answer.
  for (uint32_t t : {20u, 22u}) {
    MouseButton(0, false, t);
    MouseButton(0, true, t + 1);
  }
  RenderFrame(30);
  EXPECT_THAT(Codes(answers), testing::ElementsAre(MB_SECOND_BUTTON, MB_SECOND_BUTTON));
  EXPECT_EQ(answers.back().object, second);
  EXPECT_EQ(ModalRoot(), nullptr);
  EXPECT_THAT(RecordingClass::LogOf("second probe Destroy"), testing::SizeIs(1));
  RenderFrame(40);
}

TEST_F(MessageBoxTest, TheReturnKeyAnswersThroughTheFocusedButton) {
  ASSERT_TRUE(UseTestControllers());
  Box box = Show("Go on?", MB_YES_NO);
  // The test gives the button the focus itself, as the key goes to whatever object has it.
  ASSERT_EQ(gui->SetFocus(box.buttons[0]), 1);
  TestKeyboard().QueueButton(TestKey("RETURN"), false, 10);
  TestKeyboard().QueueButton(TestKey("RETURN"), true, 11);
  RenderFrame(12);
  EXPECT_THAT(answers, testing::ElementsAre(Notice{box.window, MB_FIRST_BUTTON, 0}));
  EXPECT_EQ(ModalRoot(), nullptr);
  EXPECT_EQ(gui->GetFocus(), nullptr);
}

// ESC answers the front box as its last button, wherever the focus is; the
// object with the focus hears of ESC only once no box is shown.
TEST_F(MessageBoxTest, EscAnswersTheFrontBoxBeforeTheFocusHearsIt) {
  ASSERT_TRUE(UseTestControllers());
  GuiObject* watcher = Recorded("watcher", desktop, 0, 0, 10, 10);
  ASSERT_EQ(gui->SetFocus(watcher), 1);
  Box yesNo = Show("Go on?", MB_YES_NO);
  dialogs->ShowMessageBox("Fine.", "Next", MB_OK, 0, Answer);
  uint32_t time = 10;
  auto esc = [&] {
    TestKeyboard().QueueButton(TestKey("ESC"), false, time++);
    TestKeyboard().QueueButton(TestKey("ESC"), true, time++);
    RenderFrame(time++);
  };
  esc();
  EXPECT_THAT(answers, testing::ElementsAre(Notice{yesNo.window, MB_SECOND_BUTTON, 0}));
  ASSERT_NE(ModalRoot(), nullptr) << "the second box is next";
  // With one button, ESC acts as OK. The box closes, but MB_OK tells the listener nothing, so the
  // count stays at 1.
  esc();
  EXPECT_EQ(answers.size(), 1u) << "OK alone answers nothing";
  EXPECT_EQ(ModalRoot(), nullptr);
  EXPECT_TRUE(RecordingClass::LogOf("watcher EvKeyDown").empty()) << "the focus heard ESC while a box was shown";
  // No box is left to take the key, so this third press is the first one the watcher hears.
  esc();
  EXPECT_THAT(RecordingClass::LogOf("watcher EvKeyDown"), testing::SizeIs(1));
}

// Shows the next box from inside the answer to the first.
int32_t AskAgain(GuiObject* window, int32_t code, int32_t value, void* user) {
  Answer(window, code, value, user);
  // Only the first answer asks again: the list then holds one entry. The second answer makes it
  // two, which ends the chain.
  if (answers.size() == 1) Dialogs()->ShowMessageBox("Sure?", "Again", MB_YES_NO, 0, AskAgain);
  return 1;
}

TEST_F(MessageBoxTest, AnAnswerMayShowTheNextBox) {
  dialogs->ShowMessageBox("Really?", "Ask", MB_YES_NO, 0, AskAgain);
  GuiObject* first = ModalRoot();
  // The new box is queued while the first is still in the queue; once the listener returns, the
  // first is taken off by its ticket and the new one comes to the front.
  Click(BoxOf(first).buttons[1]);
  GuiObject* second = ModalRoot();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  // Destroys only the answered first box; the second must survive this frame and still take its
  // click.
  RenderFrame(++frame);
  Click(BoxOf(second).buttons[0]);
  EXPECT_THAT(Codes(answers), testing::ElementsAre(MB_SECOND_BUTTON, MB_FIRST_BUTTON));
  EXPECT_EQ(ModalRoot(), nullptr);
}

TEST_F(MessageBoxTest, PredefinedButtonsOfTheSchemeAreUsed) {
  // Static because the scheme is given only a pointer to the array.
  static PredefButton ok[] = {{.normal = 300, .pressed = 302, .hover = 301, .name = "OK"}};
  RecordingEngine::SetSpriteSize(300, 40, 20);
  LoadedScheme().buttons = ok;
  LoadedScheme().buttonCount = 1;
  Box box = Show("Hi");
  ASSERT_EQ(box.buttons.size(), 1u);
  EXPECT_EQ(gui->GetText(box.buttons[0]), nullptr);
  EXPECT_EQ(gui->GetWidth(box.buttons[0]), 40);
  float clientHeight = Client(box.window).y2 - Client(box.window).y1;
  // The sprite is 20 high, so y2 - y1 is 19. The button lands there only if the box uses the size
  // handed back by CreateNamedButton instead of the one it asked for.
  EXPECT_EQ(Rect(box.buttons[0]).y1, clientHeight - 19 - 5);
  // Pointer and count are reset together, as the lookup reads them as a pair.
  LoadedScheme().buttons = nullptr;
  LoadedScheme().buttonCount = 0;
}

TEST_F(MessageBoxTest, WithoutADesktopTheBoxIsCentredOnTheScreen) {
  gui->SetDesktop(nullptr);
  // The limit becomes 639 * 3 / 4 = 479.25. On the 800 pixel desktop it would be 599.25 and these
  // 480 pixels would stay on one line, so a line feed shows that the screen size was used.
  RecordingEngine::SetScreenSize(640, 480);
  Box box = Show(Repeat("abcd ", 15).c_str());  // 480 px: wraps at 479.25
  EXPECT_NE(std::string(gui->GetText(box.labels[0])).find('\n'), std::string::npos);
  EXPECT_LE(std::fabs(gui->GetX(box.window) + gui->GetWidth(box.window) / 2 - 320), 1);
  EXPECT_LE(std::fabs(gui->GetY(box.window) + gui->GetHeight(box.window) / 2 - 240), 1);
  Click(box.buttons[0]);
  gui->SetDesktop(desktop);
  RenderFrame(++frame);
}

TEST_F(MessageBoxTest, MissingAndHugeTextsMakeABoxAllTheSame) {
  // A null text and caption count as empty strings, and a null listener is simply not added.
  dialogs->ShowMessageBox(nullptr, nullptr, MB_OK, 0, nullptr);
  Box empty = BoxOf(ModalRoot());
  ASSERT_EQ(empty.buttons.size(), 1u);
  EXPECT_STREQ(gui->GetText(empty.labels[1]), "");
  EXPECT_EQ(gui->GetWidth(empty.window), 200);
  Click(empty.buttons[0]);  // no listener: nothing to tell
  RenderFrame(++frame);

  // Builds at least 1 MiB of words of 99 characters. Each is 792 pixels wide, over the limit by
  // itself, so every word starts a new line; one separator in 70 is a line feed.
  std::string huge;
  while (huge.size() < (1u << 20)) huge += std::string(99, 'w') + (huge.size() % 7000 < 100 ? "\n" : " ");
  Box big = Show(huge.c_str(), MB_YES_NO);
  ASSERT_EQ(big.buttons.size(), 2u);
  EXPECT_GE(std::string(gui->GetText(big.labels[0])).size(), huge.size());
  Click(big.buttons[1]);
  EXPECT_THAT(Codes(answers), testing::ElementsAre(MB_SECOND_BUTTON));
}

TEST_F(MessageBoxTest, AWindowItsProgramDestroysIsNotDestroyedAgain) {
  Box shown = Show("Gone soon", MB_YES_NO);
  // The box's watch child goes with the window and drops the record, so neither the next frame nor
  // the next box may touch it again.
  gui->DestroyObject(shown.window);  // while it is shown
  EXPECT_EQ(ModalRoot(), nullptr);
  RenderFrame(++frame);
  Box next = Show("Next");
  ASSERT_EQ(next.buttons.size(), 1u);
  Click(next.buttons[0]);
  RenderFrame(++frame);
  EXPECT_EQ(ModalRoot(), nullptr);
}

// Destroys the box's window from inside the answer.
int32_t DestroyWindow(GuiObject* window, int32_t code, int32_t value, void* user) {
  Answer(window, code, value, user);
  // The record is already marked closed here, so the watch child only clears its window pointer
  // and keeps the record, which the button's listener still needs after this returns.
  Gui()->DestroyObject(window);
  return 1;
}

TEST_F(MessageBoxTest, TheAnswerMayDestroyTheWindowItself) {
  dialogs->ShowMessageBox("Close me", "Caption", MB_YES_NO, 0, DestroyWindow);
  GuiObject* window = ModalRoot();
  dialogs->ShowMessageBox("Behind", "Caption", MB_OK, 0, Answer);
  Click(BoxOf(window).buttons[0]);
  EXPECT_THAT(Codes(answers), testing::ElementsAre(MB_FIRST_BUTTON));
  // The box behind is now in front, and was not taken off the queue with the first.
  GuiObject* behind = ModalRoot();
  ASSERT_NE(behind, nullptr);
  // This frame discards the first box's record, whose window is already gone, and must leave the
  // one behind alone.
  RenderFrame(++frame);
  EXPECT_EQ(ModalRoot(), behind);
}

TEST_F(MessageBoxTest, WithoutAnEngineNothingIsShownAndTheConsoleSaysWhy) {
  IEngine* engine = Device().engine;
  Device().engine = nullptr;
  dialogs->ShowMessageBox("Text", "Lost", MB_OK, 0, Answer);
  // Put back straight after the call, so that the checks and TearDown run with the engine again.
  Device().engine = engine;
  EXPECT_EQ(ModalRoot(), nullptr);
  EXPECT_THAT(nvx::test::PrintRecorder::Lines(),
              testing::Contains("KVWindows: The message box 'Lost' cannot be shown without the graphics engine!\n"));
}

}  // namespace
}  // namespace nvx::kvwindows::test
