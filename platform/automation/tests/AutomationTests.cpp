/*
 * Drives the Automation functions and the script runner against a real window with a button, lists
 * and combo boxes. The fixture builds the windows on a thread of their own, while the tests call
 * Automation from the test thread, as a script does. What reaches the listener windows is recorded
 * as Heard entries; tests wait for an entry with WaitHeard or read the record with HeardSoFar.
 * Changes to windows in mid-test go through thread_->Run so that they happen on the owning thread.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/automation/Automation.h"
#include "platform/automation/AutomationLog.h"
#include "platform/automation/ScriptParser.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/canvas/Png.h"
#include "platform/canvas/SystemColors.h"
#include "platform/display/DisplayBackend.h"
#include "platform/ui/Controls.h"
#include "testing/WindowThread.h"

namespace nvx::platform::automation {
namespace {

using test::Heard;

constexpr const char* kTitle = "Automation Test";
constexpr int kButtonId = 101;

// A command message carries the control's id in the low word of wparam and the notification code
// in the high word, so both must match for a click.
bool HeardCommand(const std::vector<Heard>& heard, int id) {
  for (const Heard& h : heard) {
    if (h.code == msg::kCommand && LowWord(intptr_t(h.wparam)) == id &&
        HighWord(intptr_t(h.wparam)) == notify::kButtonClicked)
      return true;
  }
  return false;
}

// Shared window for the tests: SetUp clears the record of earlier messages and builds the controls
// with ids 101 to 106, and TearDown drops the thread. The tests use top_ and the other handles
// straight after SetUp, so they depend on the WindowThread constructor returning only when its
// function has run.
class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ForgetHeard();
    thread_ = std::make_unique<test::WindowThread>([this] {
      top_ = test::MakeListener(kTitle, 320, 200, exstyle::kAcceptFiles);
      button_ = CreateWindow(kButtonClass, "&Press me", style::kChild | style::kVisible | style::kTabStop, 0, 10, 10,
                             90, 26, top_, kButtonId, nullptr, nullptr);
      // Disabled from the start; the failure tests use it to get "control is disabled" without a
      // blocked window.
      off_ = CreateWindow(kButtonClass, "Off", style::kChild | style::kVisible | style::kDisabled, 0, 110, 10, 60, 26,
                          top_, 102, nullptr, nullptr);
      CreateWindow(kStaticClass, "A label here", style::kChild | style::kVisible, 0, 10, 50, 150, 20, top_, 103,
                   nullptr, nullptr);
      // Only 50 pixels high for eight items, so the later ones start out of view and a click on
      // them needs scrolling.
      WindowHandle list = CreateWindow(
          kListBoxClass, "", style::kChild | style::kVisible | lbs::kNotify | style::kVScroll | lbs::kNoIntegralHeight,
          0, 10, 80, 120, 50, top_, 104, nullptr, nullptr);
      for (const char* item : {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"}) {
        SendMessage(list, lb::kAddString, 0, LParam(item));
      }
      WindowHandle combo = CreateWindow(kComboBoxClass, "", style::kChild | style::kVisible | cbs::kDropDownList, 0,
                                        150, 80, 120, 100, top_, 105, nullptr, nullptr);
      // Gets the same items as the enabled combo box, so that a refused selection can only be due
      // to its disabled state.
      WindowHandle offCombo = CreateWindow(kComboBoxClass, "",
                                           style::kChild | style::kVisible | style::kDisabled | cbs::kDropDownList, 0,
                                           150, 120, 120, 100, top_, 106, nullptr, nullptr);
      for (const char* item : {"Alpha", "Beta", "Gamma"}) {
        SendMessage(combo, cb::kAddString, 0, LParam(item));
        SendMessage(offCombo, cb::kAddString, 0, LParam(item));
      }
    });
  }
  void TearDown() override { thread_.reset(); }

  std::unique_ptr<test::WindowThread> thread_;
  // Set on the window thread and read by the tests; off_ is the disabled button.
  WindowHandle top_ = kNoWindow, button_ = kNoWindow, off_ = kNoWindow;
};

// A window title must match as a whole but in any letter case: "automation test" is found,
// "Automation" alone is not. A control matches with or without its mnemonic "&", or by "#" and its
// id. HasText is looser and finds "label" inside "A label here".
TEST_F(AutomationTest, FindsWindowsAndControlsByTitleTextMnemonicAndId) {
  EXPECT_EQ(Automation::FindWindow(kTitle), top_);
  EXPECT_EQ(Automation::FindWindow("automation test"), top_);
  EXPECT_EQ(Automation::FindWindow("Automation"), kNoWindow);
  EXPECT_EQ(Automation::FindControl(top_, "&Press me"), button_);
  EXPECT_EQ(Automation::FindControl(top_, "Press me"), button_);
  EXPECT_EQ(Automation::FindControl(top_, "press ME"), button_);
  EXPECT_EQ(Automation::FindControl(top_, "#102"), off_);
  EXPECT_EQ(Automation::FindControl(top_, "#999"), kNoWindow);
  EXPECT_TRUE(Automation::HasText(top_, "label"));
  EXPECT_FALSE(Automation::HasText(top_, "nowhere"));
}

// Covers the ways the wait can end: time-out while the text is shown, success when it is absent,
// when no window has the title, when it changes during the wait, and when the window is hidden.
TEST_F(AutomationTest, WaitNoTextWaitsUntilNoWindowOfTheTitleShowsTheText) {
  std::string error;
  EXPECT_FALSE(Automation::WaitNoText(kTitle, "label", 50, &error));
  EXPECT_EQ(error, "text \"label\" still shown in \"Automation Test\"");
  EXPECT_TRUE(Automation::WaitNoText(kTitle, "nowhere", 50, &error));
  EXPECT_TRUE(Automation::WaitNoText("No such window", "label", 50, &error));

  // The text changes while the step waits.
  WindowHandle label = Automation::FindControl(top_, "#103");
  // Holds the other thread back until the wait is about to begin. The change may still land just
  // before the first look at the window, and the wait must succeed in that case too.
  std::atomic<bool> waiting{false};
  std::thread change([&] {
    while (!waiting) std::this_thread::yield();
    thread_->Run([&] { SetWindowText(label, "Another text"); });
  });
  waiting = true;
  EXPECT_TRUE(Automation::WaitNoText(kTitle, "label", 5000, &error)) << error;
  change.join();
  // A hidden window shows nothing.
  EXPECT_FALSE(Automation::WaitNoText(kTitle, "Another", 50, &error));
  // The check just before failed with the same text, so the success that follows comes from hiding
  // the window alone.
  thread_->Run([&] { ShowWindow(top_, ShowCommand::Hide); });
  EXPECT_TRUE(Automation::WaitNoText(kTitle, "Another", 50, &error)) << error;
}

// The test waits for the command instead of reading the record once, so it does not depend on the
// command being recorded by the time Click returns.
TEST_F(AutomationTest, ClickArrivesAsAButtonClickOnTheOwningThread) {
  std::string error;
  ASSERT_TRUE(Automation::Click(kTitle, "Press me", &error)) << error;
  EXPECT_TRUE(test::WaitHeard([](const std::vector<Heard>& h) { return HeardCommand(h, kButtonId); }));
}

// Like HeardCommand, but for a notification code of the caller's choice, as list and combo boxes
// report a selection with codes of their own.
bool HeardNotification(const std::vector<Heard>& heard, int id, int code) {
  for (const Heard& h : heard) {
    if (h.code == msg::kCommand && LowWord(intptr_t(h.wparam)) == id && HighWord(intptr_t(h.wparam)) == code)
      return true;
  }
  return false;
}

// Checks both halves of a selection: the notification the parent hears and the index the control
// then reports. The failures after that must leave a disabled combo box unchanged.
TEST_F(AutomationTest, SelectChoosesListAndComboItemsAsAUserWould) {
  std::string error;
  // "Seven" lies below the visible part of the list: it is scrolled to first.
  ASSERT_TRUE(Automation::Select(kTitle, "#104", "Seven", &error)) << error;
  ASSERT_TRUE(Automation::Select(kTitle, "#105", "Gamma", &error)) << error;
  EXPECT_TRUE(test::WaitHeard([](const std::vector<Heard>& h) {
    return HeardNotification(h, 104, notify::kListSelectionChange) &&
           HeardNotification(h, 105, notify::kComboSelectionChange);
  }));
  // Indices count from 0, so "Seven" is 6 in the list and "Gamma" is 2 in the combo box.
  EXPECT_EQ(SendMessage(Automation::FindControl(top_, "#104"), lb::kGetCurSel), 6);
  EXPECT_EQ(SendMessage(Automation::FindControl(top_, "#105"), cb::kGetCurSel), 2);

  EXPECT_FALSE(Automation::Select(kTitle, "#105", "Delta", &error, 50));
  EXPECT_EQ(error, "item \"Delta\" not found in \"#105\"");
  // "Beta" is among this combo box's items, so the message must name the disabled state and not a
  // missing item; the selection stays -1, which means none.
  EXPECT_FALSE(Automation::Select(kTitle, "#106", "Beta", &error, 50));
  EXPECT_EQ(error, "control is disabled");
  EXPECT_EQ(SendMessage(Automation::FindControl(top_, "#106"), cb::kGetCurSel), -1);
  // A label has no items at all, and this is reported in the same words as an item that is not in
  // the list.
  EXPECT_FALSE(Automation::Select(kTitle, "#103", "x", &error, 50));
  EXPECT_EQ(error, "item \"x\" not found in \"#103\"");
}

// Each failure must name the first thing that stood in the way: the window, then the control in
// it, then the control's state. An unknown key name is refused as well.
TEST_F(AutomationTest, FailuresSayWhatWasMissing) {
  std::string error;
  EXPECT_FALSE(Automation::Click("No such window", "x", &error, 50));
  EXPECT_EQ(error, "window \"No such window\" not found");
  EXPECT_FALSE(Automation::Click(kTitle, "Absent", &error, 50));
  EXPECT_EQ(error, "control \"Absent\" not found in \"Automation Test\"");
  EXPECT_FALSE(Automation::Click(kTitle, "Off", &error, 50));
  EXPECT_EQ(error, "control is disabled");
  EXPECT_FALSE(Automation::Key("NOKEY", &error));
  EXPECT_EQ(error, "unknown key \"NOKEY\"");
  // The refused click on "Off" must not have reached the parent as a command either.
  EXPECT_FALSE(HeardCommand(test::HeardSoFar(), 102));
}

// A window that an open dialog disables (as a message box disables its
// owner) names that dialog, also through a dialog that another one blocks.
TEST_F(AutomationTest, AClickOnAWindowBlockedByADialogNamesTheDialog) {
  // Two owned windows form a chain: top_ owns Settings, and Settings owns ERROR. Each owner is
  // disabled once its dialog is up, as a modal dialog would do it.
  WindowHandle settings = kNoWindow, box = kNoWindow;
  // Must be called on the window thread, like the other calls that create windows here.
  auto owned = [](const char* title, WindowHandle owner) {
    return CreateWindow(test::ListenerClass(), title, style::kOverlappedWindow | style::kVisible, 0, 40, 40, 200, 100,
                        owner, 0, nullptr, nullptr);
  };
  thread_->Run([&] {
    settings = owned("Settings", top_);
    EnableWindow(top_, false);
  });
  std::string error;
  EXPECT_FALSE(Automation::Click(kTitle, "Press me", &error, 50));
  EXPECT_EQ(error, "window \"Automation Test\" is disabled by the open dialog \"Settings\"");

  thread_->Run([&] {
    box = owned("ERROR", settings);
    EnableWindow(settings, false);
  });
  // Settings is now blocked itself, so the message skips it and names ERROR, the dialog at the end
  // of the chain.
  EXPECT_FALSE(Automation::Click(kTitle, "Press me", &error, 50));
  EXPECT_EQ(error, "window \"Automation Test\" is disabled by the open dialog \"ERROR\"");
  EXPECT_FALSE(Automation::Close(kTitle, &error, 50));
  EXPECT_EQ(error, "window \"Automation Test\" is disabled by the open dialog \"ERROR\"");

  // Disabled without a dialog of its own, and a control disabled itself.
  thread_->Run([&] {
    // The inner dialog goes first, then its owner. top_ stays disabled on purpose, which leaves a
    // disabled window with no dialog to name.
    DestroyWindow(box);
    DestroyWindow(settings);
  });
  EXPECT_FALSE(Automation::Click(kTitle, "Press me", &error, 50));
  EXPECT_EQ(error, "control is disabled");
  thread_->Run([&] { EnableWindow(top_, true); });
  EXPECT_FALSE(Automation::Click(kTitle, "Off", &error, 50));
  EXPECT_EQ(error, "control is disabled");
  // With top_ enabled again the same click that failed before goes through, so the earlier
  // refusals came from the blocking alone.
  ASSERT_TRUE(Automation::Click(kTitle, "Press me", &error)) << error;
  EXPECT_TRUE(test::WaitHeard([](const std::vector<Heard>& h) { return HeardCommand(h, kButtonId); }));
}

// Compares the PNG with the live window: same size as the client area, background where no control
// lies, and the button drawn at its place.
TEST_F(AutomationTest, SnapshotWritesTheDrawnClientArea) {
  // The process id in the name keeps test processes that run at the same time from writing the
  // same file.
  std::string path = testing::TempDir() + "automation_snapshot_" + std::to_string(getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(Automation::Snapshot(kTitle, path, &error)) << error;
  Bitmap png;
  ASSERT_TRUE(LoadPngFile(path, png, &error)) << error;
  Rect client = GetClientRect(top_);
  EXPECT_EQ(png.width, client.Width());
  EXPECT_EQ(png.height, client.Height());
  uint32_t face = GetSystemColor(SystemColor::ButtonFace);
  // The point lies right of every control: the combo boxes reach furthest and end at x 270.
  EXPECT_EQ(png.GetPixel(300, 150), face);
  // The button's frame is drawn: its bottom-right corner is darker than the face.
  uint32_t corner = png.GetPixel(10 + 89, 10 + 25);
  EXPECT_NE(corner, face);
  EXPECT_LT(RedOf(corner), RedOf(face));
  std::filesystem::remove(path);
}

// The drop-down list is a top-level window of its own, so it appears in the picture only if the
// snapshot lays it over the window that owns it. A snapshot of the combo box alone must be cut to
// that control's size.
TEST_F(AutomationTest, SnapshotShowsAnOpenListOverTheWindowOrTheControlAlone) {
  WindowHandle combo = Automation::FindControl(top_, "#105");
  ASSERT_NE(combo, kNoWindow);
  thread_->Run([combo] { SendMessage(combo, cb::kShowDropDown, 1); });
  WindowHandle list = kNoWindow;
  // The handle of the list is not known to the test, so it is found by class; the visibility test
  // leaves out lists of combo boxes that are closed.
  for (WindowHandle w : GetTopLevelWindows())
    if (GetClassName(w) == kComboListClass && IsWindowVisible(w)) list = w;
  ASSERT_NE(list, kNoWindow);
  std::string path = testing::TempDir() + "automation_snapshot_list_" + std::to_string(getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(Automation::Snapshot(kTitle, path, &error)) << error;
  Bitmap png;
  ASSERT_TRUE(LoadPngFile(path, png, &error)) << error;
  // The list's top-left corner in client coordinates of top_, which are also the pixel coordinates
  // of the PNG.
  Point corner = ScreenToClient(top_, ClientToScreen(list, {0, 0}));
  Rect listRect = GetWindowRect(list);
  // Makes sure the bottom edge lies inside the picture, since its pixel is read below.
  ASSERT_LT(corner.y + listRect.Height() - 1, png.height);
  uint32_t frame = GetSystemColor(SystemColor::WindowFrame);
  // Both samples are taken 5 pixels away from the corner, one along the left edge and one along
  // the bottom edge.
  EXPECT_EQ(png.GetPixel(corner.x, corner.y + 5), frame) << "the list's left edge";
  EXPECT_EQ(png.GetPixel(corner.x + 5, corner.y + listRect.Height() - 1), frame) << "the list's bottom edge";

  // Writes over the same file, so the sizes read next belong to the picture of the combo box
  // alone.
  ASSERT_TRUE(Automation::Snapshot(kTitle, path, &error, kFindTimeoutMs, "#105")) << error;
  ASSERT_TRUE(LoadPngFile(path, png, &error)) << error;
  EXPECT_EQ(png.width, GetWindowRect(combo).Width());
  EXPECT_EQ(png.height, GetWindowRect(combo).Height());
  EXPECT_FALSE(Automation::Snapshot(kTitle, path, &error, 0, "#999"));
  EXPECT_EQ(error, "control \"#999\" not found");
  // Closes the list again on the window thread before the fixture is taken down.
  thread_->Run([combo] { SendMessage(combo, cb::kShowDropDown, 0); });
  std::filesystem::remove(path);
}

// Typed text, dropped files and the close request must all arrive at the listener, in characters
// and counts that match what was sent.
TEST_F(AutomationTest, CloseDropAndTypeReachTheWindow) {
  std::string error;
  ASSERT_TRUE(Automation::Type("hé", &error)) << error;
  ASSERT_TRUE(Automation::Drop(kTitle, {"a.txt", "/tmp/b.txt"}, &error)) << error;
  ASSERT_TRUE(Automation::Close(kTitle, &error)) << error;
  // The close is sent last, so once it is the newest entry the record can be read for the
  // characters and the drop. The empty test guards back(), which must not be called on an empty
  // vector.
  ASSERT_TRUE(test::WaitHeard([](const std::vector<Heard>& h) { return !h.empty() && h.back().code == msg::kClose; }));
  std::vector<uint32_t> chars;
  size_t drops = 0;
  for (const Heard& h : test::HeardSoFar()) {
    if (h.code == msg::kChar) chars.push_back(uint32_t(h.wparam));
    if (h.code == msg::kDropFiles) drops = h.wparam;
  }
  // The typed text must arrive as code points, not bytes: the second letter is two bytes in UTF-8
  // but one character message, 0xE9.
  EXPECT_EQ(chars, (std::vector<uint32_t>{'h', 0xE9}));
  // A drop message carries the number of files in wparam.
  EXPECT_EQ(drops, 2u);
}

// Steps given while the window's thread is busy: each returns once that
// thread has handled its input and what the input caused (the focus moved
// by the click, the character of a key), so the next step and a reading
// right after the last one meet the window as the steps left it.
TEST_F(AutomationTest, InputStepsReturnWhenTheWindowsThreadHasHandledThem) {
  // An edit field that holds "5" and a small child that takes files, both added to the fixture's
  // window for this test only.
  WindowHandle edit = kNoWindow, dropZone = kNoWindow;
  thread_->Run([&] {
    edit = CreateWindow(kEditClass, "5", style::kChild | style::kVisible | style::kTabStop, 0, 180, 10, 60, 22, top_,
                        107, nullptr, nullptr);
    dropZone = CreateWindow(test::ListenerClass(), "", style::kChild | style::kVisible, exstyle::kAcceptFiles, 250, 40,
                            60, 30, top_, 108, nullptr, nullptr);
  });
  std::atomic<bool> busy{false};
  // Run is called from a second thread so that the test thread is free to send steps while the
  // window thread sleeps. busy is set inside that call, so the steps below start only once the
  // window thread is occupied.
  std::thread stall([&] {
    thread_->Run([&] {
      busy = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    });
  });
  while (!busy) std::this_thread::yield();
  std::string error;
  // The click gives the field the focus, END puts the caret behind the "5", BACKSPACE removes it
  // and "3" is typed. A step that overtook another would leave a different text.
  ASSERT_TRUE(Automation::Click(kTitle, "#107", &error)) << error;
  ASSERT_TRUE(Automation::Key("END", &error)) << error;
  ASSERT_TRUE(Automation::Key("BACKSPACE", &error)) << error;
  ASSERT_TRUE(Automation::Type("3", &error)) << error;
  // Read at once with no wait in between: this is the very promise under test.
  EXPECT_EQ(GetWindowText(edit), "3");
  stall.join();

  // Files dropped while the pointer is elsewhere land at the drop point,
  // in the innermost window there that takes files.
  DisplayMouse(top_, MouseAction::Move, MouseButton::None, 5, 5, 0);
  // The drop zone starts at (250, 40), so the point (260, 50) must reach it as (10, 10) in its own
  // coordinates.
  DisplayDropFiles(top_, {"/tmp/a.txt"}, 260, 50);
  // No child lies at (200, 60): the edit field ends at y 32 and the combo box starts at y 80. The
  // drop therefore goes to top_ with the coordinates unchanged.
  DisplayDropFiles(top_, {"/tmp/a.txt", "/tmp/b.txt"}, 200, 60);
  Automation::WaitHandled(top_);
  std::vector<Heard> drops;
  for (const Heard& h : test::HeardSoFar())
    if (h.code == msg::kDropFiles) drops.push_back(h);
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0].window, dropZone);
  EXPECT_EQ(drops[0].lparam, MakeParam(10, 10));
  EXPECT_EQ(drops[1].window, top_);
  EXPECT_EQ(drops[1].wparam, 2u);
  EXPECT_EQ(drops[1].lparam, MakeParam(200, 60));
}

// Runs a script of four steps whose third must fail, and compares the log word for word. The
// fourth step must leave no trace, neither in the log nor at the window.
TEST_F(AutomationTest, ScriptLogsEachStepAndStopsAtTheFirstFailure) {
  std::string logPath = testing::TempDir() + "automation_steps_" + std::to_string(getpid()) + ".log";
  ASSERT_TRUE(AutomationLog::Open(logPath));
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(
      ParseScript("wait-window \"Automation Test\" 1000\n"
                  "click \"Automation Test\" \"&Press me\"\n"
                  "wait-text \"Automation Test\" \"no such text\" 50\n"
                  "close \"Automation Test\"\n",
                  steps, &error))
      << error;
  // Run works on the calling thread, so the log is complete when it returns.
  EXPECT_FALSE(ScriptRunner::Run(steps));
  AutomationLog::Open("");
  std::ifstream in(logPath);
  std::stringstream text;
  text << in.rdbuf();
  // The logged lines show the steps as written, time-outs included, although the parser has taken
  // the 1000 and the 50 out of the arguments.
  EXPECT_EQ(text.str(),
            "step 1: wait-window \"Automation Test\" 1000: ok\n"
            "step 2: click \"Automation Test\" \"&Press me\": ok\n"
            "step 3: wait-text \"Automation Test\" \"no such text\" 50: failed: text \"no such text\" not found in "
            "\"Automation Test\"\n"
            "script stopped\n");
  EXPECT_TRUE(test::WaitHeard([](const std::vector<Heard>& h) { return HeardCommand(h, kButtonId); }));
  // No close message may have arrived, which shows that the step after the failed one was not
  // carried out.
  for (const Heard& h : test::HeardSoFar()) EXPECT_NE(h.code, msg::kClose);
  std::filesystem::remove(logPath);
}

}  // namespace
}  // namespace nvx::platform::automation
