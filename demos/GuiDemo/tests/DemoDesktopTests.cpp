// The demo desktop on the GUI's object model and classes with the recording
// engine and controllers: what the key watcher does with a key, when the
// layout lines are printed, and the line each widget prints for what it
// reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "demos/GuiDemo/DemoDesktop.h"
#include "demos/GuiDemo/KeyWatcher.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::guidemo {
namespace {

using kvwindows::test::RecordingController;
using kvwindows::test::RecordingEngine;

// Gives each test a DemoDesktop wired to recording services. Lines the demo prints land in
// printed, which the tests compare or count, clearing it where earlier output would disturb the
// result.
class DemoDesktopTest : public kvwindows::test::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // Both the event numbers built in the tests and the lookup in the key watcher go through these
    // names, so a key used by a test has to be listed here.
    keyboard().SetButtons({"ESC", "F2", "Q", "P"});
  }
  // A controller of its own, apart from those the fixture binds.
  static RecordingController& keyboard() { return RecordingController::Get(3); }
  // The print callback captures the fixture, so a demo must not outlive it; the tests keep theirs
  // as locals.
  DemoServices Services() {
    return {.gui = gui,
            .dialogs = nullptr,
            .engine = RecordingEngine::Table(),
            .keyboard = keyboard().Table(),
            .print = [this](const std::string& line) { printed.push_back(line); }};
  }
  size_t Count(const std::string& prefix) const {
    return size_t(
        std::count_if(printed.begin(), printed.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // Joins the lines into the message shown when Build fails, so that the demo's own output
  // explains the failure.
  std::string Printed() const {
    std::string all;
    for (const std::string& line : printed) all += line + "\n";
    return all;
  }
  std::vector<std::string> printed;
};

TEST_F(DemoDesktopTest, TheKeyWatcherEndsOnEscPrintsOnF2AndLeavesOtherKeys) {
  struct Case {
    const char* key;
    int32_t handled;
    bool quits;
    size_t layoutLines;
  };
  // Show already prints two layout lines, one for the desktop and one for Outer. ESC and Q
  // therefore stay at 2, while F2 prints the layout again and reaches 4.
  const Case cases[] = {{"ESC", 1, true, 2}, {"F2", 1, false, 4}, {"Q", 0, false, 2}};
  for (const Case& c : cases) {
    printed.clear();
    // A new desktop for each case: a quit request left by ESC would otherwise still be set in the
    // F2 case, which expects none.
    DemoDesktop demo(Services());
    ASSERT_TRUE(demo.Build(DemoParts::FrameWindows)) << Printed();
    demo.Show();
    KeyEvent key{.controller = keyboard().Table(), .key = keyboard().FindButton(c.key), .modifiers = 0, .offered = 1};
    const GuiClass* watcher = KeyWatcherClass();
    // Calls the class table directly with the demo as class data, so the result does not depend on
    // focus or key routing.
    EXPECT_EQ(watcher->HandleEvent(EvKeyDown, &key, &demo), c.handled) << c.key;
    // The release comes before the checks below, so a quit or a line caused by it would be noticed
    // too.
    EXPECT_EQ(watcher->HandleEvent(EvKeyUp, &key, &demo), 0) << c.key;
    EXPECT_EQ(demo.QuitRequested(), c.quits) << c.key;
    EXPECT_EQ(printed.size(), c.layoutLines) << c.key;
  }
}

TEST_F(DemoDesktopTest, TheKeyWatcherTakesTheFocusAndIsNeitherSeenNorHit) {
  DemoDesktop demo(Services());
  ASSERT_TRUE(demo.Build(DemoParts::FrameWindows)) << Printed();
  demo.Show();
  EXPECT_EQ(gui->GetFocus(), demo.KeyWatcher());
  // The mask covers both flags, so either one being set fails the test.
  EXPECT_EQ(gui->GetFlags(demo.KeyWatcher()) & (GF_VISIBLE | GF_ENABLED), 0);
  EXPECT_NE(gui->GetFlags(demo.Desktop()) & GF_KEYGROUP, 0);
  EXPECT_EQ(gui->GetType(demo.KeyWatcher()), kKeyWatcherType);
}

TEST_F(DemoDesktopTest, TheLayoutIsPrintedOnceWhenADragHasEnded) {
  DemoDesktop demo(Services());
  ASSERT_TRUE(demo.Build(DemoParts::FrameWindows)) << Printed();
  demo.Show();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], "Desktop front to back: Outer at 20, 20.");
  EXPECT_EQ(printed[1], "Outer front to back: Inner at 24, 84.");
  // The fraction shows how positions are printed: 55.7 must appear as 55, so rounding to 56 would
  // fail.
  gui->SetX(demo.Named("Outer"), 55.7f);
  demo.AfterFrame(true);
  EXPECT_EQ(printed.size(), 2u) << "nothing while a button is held";
  // The first frame without a held button reports the move. Both layout lines come again although
  // only Outer moved, which takes the count from 2 to 4.
  demo.AfterFrame(false);
  ASSERT_EQ(printed.size(), 4u);
  EXPECT_EQ(printed[2], "Desktop front to back: Outer at 55, 20.");
  demo.AfterFrame(false);
  EXPECT_EQ(printed.size(), 4u) << "nothing when nothing moved";
}

TEST_F(DemoDesktopTest, DestroyGivesThePreviousDesktopBack) {
  // This desktop must be current again once the demo is gone.
  GuiObject* before = MakeDesktop();
  {
    // The inner block ends the demo's life, so its destructor has run before the last check.
    DemoDesktop demo(Services());
    ASSERT_TRUE(demo.Build(DemoParts::FrameWindows)) << Printed();
    demo.Show();
    EXPECT_EQ(gui->GetDesktop(), demo.Desktop());
  }
  EXPECT_EQ(gui->GetDesktop(), before);
}

TEST_F(DemoDesktopTest, EveryWidgetPrintsWhatItReports) {
  DemoDesktop demo(Services());
  ASSERT_TRUE(demo.Build()) << Printed();
  demo.Show();
  struct Case {
    const char* widget;
    int32_t code, value;
    const char* line;  // null: the code is not reported
  };
  // For the range rows the value passed is 0 but the lines say 30 and 3, so the position has to
  // come from the widget itself. For the double click and the combo box the value is the row: 15
  // gives "Quince", 2 gives "Blue".
  const Case cases[] = {
      {"Push me (Alt+P)", BUTTON_CLICKED, 0, "Button \"Push me (Alt+P)\" clicked."},
      {"Check box", BUTTON_ON, 0, "Button \"Check box\" on."},
      {"Box on the right", BUTTON_OFF, 0, "Button \"Box on the right\" off."},
      {"Check box", EvRectChanged, 0, nullptr},
      {"Horizontal", kRangeMoved, 0, "Range \"Horizontal\" at 30."},
      {"Mirrored", kRangeMoved, 0, "Range \"Mirrored\" at 3."},
      {"Name", EDIT_CHANGED, 0, "Edit \"Name\" holds \"Type here\"."},
      {"Centred", EDIT_ENTER, 0, "Edit \"Centred\" entered \"centred text\"."},
      {"Fruit", LIST_SELECTION_CHANGED, 0, "List selected row 0, \"Apple\"."},
      {"Fruit", LIST_DOUBLE_CLICKED, 15, "List double-clicked row 15, \"Quince\"."},
      {"Fruit", LIST_FOCUS_LEFT, 0, nullptr},
      {"Colour", kComboChosen, 2, "Combo chose row 2, \"Blue\"."},
  };
  for (const Case& c : cases) {
    GuiObject* widget = demo.Named(c.widget);
    ASSERT_NE(widget, nullptr) << c.widget;
    // One desktop serves all the cases, so what Show and the earlier cases printed is dropped
    // before each notification.
    printed.clear();
    gui->Notify(widget, c.code, c.value);
    if (!c.line) {
      EXPECT_TRUE(printed.empty()) << c.widget << " " << c.code;
      continue;
    }
    // Stops here when the count is wrong, since the next line reads the first element.
    ASSERT_EQ(printed.size(), 1u) << c.widget << " " << c.code;
    EXPECT_EQ(printed[0], c.line);
  }
}

TEST_F(DemoDesktopTest, TheHotKeyOfThePushButtonIsAltP) {
  DemoDesktop demo(Services());
  ASSERT_TRUE(demo.Build()) << Printed();
  demo.Show();
  GuiObject* push = demo.Named("Push me (Alt+P)");
  ASSERT_NE(push, nullptr);
  // Carries the Alt modifier and is sent as a release alone, with no key press before it.
  KeyEvent key{.controller = keyboard().Table(), .key = keyboard().FindButton("P"), .modifiers = MOD_ALT, .offered = 1};
  printed.clear();
  // Goes straight to the button's own class with its class data, so the button needs no focus for
  // this.
  push->guiClass->HandleEvent(EvKeyUp, &key, push->classData);
  EXPECT_EQ(printed, std::vector<std::string>{"Button \"Push me (Alt+P)\" clicked."});
  // The same release of P without Alt must leave the button alone.
  key.modifiers = 0;
  printed.clear();
  push->guiClass->HandleEvent(EvKeyUp, &key, push->classData);
  EXPECT_TRUE(printed.empty());
}

}  // namespace
}  // namespace nvx::guidemo
