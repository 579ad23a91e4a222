/*
 * Checks ShowMessageBox both without a script, where it returns at once with a queued answer or
 * the first button, and with one marked as running, where it stays open as a window. In the second
 * mode the call blocks the test's own thread, so a helper thread has to be started first to click,
 * press keys, queue an answer or end the script, and is joined afterwards. The answers and the
 * script flag are process-wide, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/automation/Automation.h"
#include "platform/automation/DialogAnswers.h"
#include "platform/canvas/Png.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"
#include "testing/ScratchFolder.h"
#include "testing/WindowThread.h"

namespace nvx::platform {
namespace {

using automation::Automation;
using automation::DialogAnswers;

class MessageBoxTest : public ::testing::Test {
 protected:
  // Reset on both sides, so a test that stops early cannot leave the script flag set and make a
  // later box wait.
  void SetUp() override { DialogAnswers::Reset(); }
  void TearDown() override { DialogAnswers::Reset(); }
};

TEST_F(MessageBoxTest, QueuedAnswersChooseTheButton) {
  struct Case {
    void (*give)();
    unsigned flags;
    int expected;
  } cases[] = {
      {[] { Automation::AnswerMessageBox("NO"); }, mbox::kYesNo | mbox::kIconQuestion, kIdNo},
      {[] { Automation::AnswerMessageBox("YES"); }, mbox::kYesNo, kIdYes},
      {[] { Automation::AnswerMessageBox("CANCEL"); }, mbox::kOkCancel, kIdCancel},
      {[] { Automation::AnswerMessageBox("OK"); }, mbox::kOkCancel | mbox::kIconWarning, kIdOk},
      {[] { Automation::AnswerCancel(); }, mbox::kYesNo, kIdNo},
      {[] { Automation::AnswerCancel(); }, mbox::kOk, kIdOk},
      // A button the box does not have counts as its cancelling one.
      {[] { Automation::AnswerMessageBox("YES"); }, mbox::kOkCancel, kIdCancel},
  };
  // AnswerCancel resolves to what the box offers: No for a yes/no box, OK for a box with nothing
  // else.
  for (const Case& c : cases) {
    c.give();
    EXPECT_EQ(ShowMessageBox(kNoWindow, "Text", "Caption", c.flags), c.expected) << c.flags;
  }
}

TEST_F(MessageBoxTest, UnansweredHeadlessBoxTakesTheFirstButtonAndSaysSoOnStderr) {
  testing::internal::CaptureStderr();
  int ok = ShowMessageBox(kNoWindow, "NVX could not start up!\nLook at the log-window", "ERROR", mbox::kIconError);
  int yes = ShowMessageBox(kNoWindow, "Save it?", "QUESTION", mbox::kYesNo);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ok, kIdOk);
  EXPECT_EQ(yes, kIdYes);
  EXPECT_NE(err.find("ERROR: NVX could not start up!\nLook at the log-window (answer OK)"), std::string::npos) << err;
  EXPECT_NE(err.find("QUESTION: Save it? (answer YES)"), std::string::npos) << err;
}

// With a script running the box is a real modal window that waits; its
// owner is disabled meanwhile, and a click on a button ends it.
TEST_F(MessageBoxTest, OpenBoxIsAModalWindowThatAClickEnds) {
  // Must be set before the box opens; otherwise it would answer itself and the helper would find
  // no window.
  DialogAnswers::SetScriptRunning(true);
  WindowHandle owner = test::MakeListener("Owner Window", 300, 200);
  std::atomic<bool> ownerDisabled{false};
  test::ScratchFolder scratch;
  std::string pngPath = scratch.File("question.png");
  std::string error;
  std::thread user([&] {
    WindowHandle box = Automation::FindWindow("QUESTION", 3000);
    // Checked from the helper because the owner is disabled only while ShowMessageBox is blocking
    // the test's thread.
    ownerDisabled = box != kNoWindow && !IsWindowEnabled(owner) && GetOwner(box) == owner;
    // The picture has to be taken before the click, which closes the box.
    Automation::Snapshot("QUESTION", pngPath, &error);
    Automation::Click("QUESTION", "No", &error);
  });
  int result = ShowMessageBox(owner, "Would you like to save?", "QUESTION", mbox::kYesNo | mbox::kIconQuestion);
  // The helper writes error and the picture file, so both are read only after the join.
  user.join();
  EXPECT_EQ(result, kIdNo) << error;
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(Automation::FindWindow("QUESTION"), kNoWindow);
  Bitmap png;
  ASSERT_TRUE(LoadPngFile(pngPath, png, &error)) << error;
  EXPECT_GE(png.width, 180);
  // The question icon is a blue disc at the top left.
  uint32_t disc = png.GetPixel(14 + 16, 14 + 4);
  // The sampled pixel is (30, 18). White or grey has red equal to blue and cannot pass both
  // limits.
  EXPECT_GT(BlueOf(disc), 150);
  EXPECT_LT(RedOf(disc), 100);
  DestroyWindow(owner);
}

TEST_F(MessageBoxTest, AnswerGivenWhileOpenAndScriptEndReachTheBox) {
  DialogAnswers::SetScriptRunning(true);
  // Waiting for the window first makes the answer arrive at an open box. Cancel is not the first
  // button, so the result shows that the answer was used.
  std::thread script([] {
    Automation::FindWindow("READY", 3000);
    Automation::AnswerMessageBox("CANCEL");
  });
  EXPECT_EQ(ShowMessageBox(kNoWindow, "Files written!", "READY", mbox::kOkCancel), kIdCancel);
  script.join();

  // The flag is still set from above. No answer is given here: ending the script makes the box
  // take its first button, Yes.
  std::thread ending([] {
    Automation::FindWindow("WARNING", 3000);
    DialogAnswers::SetScriptRunning(false);
  });
  EXPECT_EQ(ShowMessageBox(kNoWindow, "Careful", "WARNING", mbox::kYesNo | mbox::kIconWarning), kIdYes);
  ending.join();
}

TEST_F(MessageBoxTest, EnterTakesTheDefaultButtonAndEscapeCancels) {
  struct Case {
    const char* key;
    unsigned flags;
    int expected;
  } cases[] = {
      {"ENTER", mbox::kYesNo, kIdYes},
      {"ESC", mbox::kOkCancel, kIdCancel},
      {"TAB", mbox::kOkCancel, kIdCancel},  // Tab moves to Cancel, Space presses it
  };
  for (const Case& c : cases) {
    // Set again for each case, since the helper clears it at the end of the previous one.
    DialogAnswers::SetScriptRunning(true);
    std::string error;
    std::thread user([&] {
      if (Automation::WaitWindow("Keys", 3000, &error)) {
        Automation::Key(c.key, &error);
        if (std::string(c.key) == "TAB") Automation::Key("SPACE", &error);
      }
      // Allows about 2 seconds (200 x 10 ms) for the key to close the box, so that ending the
      // script does not answer it first. Clearing the flag afterwards releases a box the key left
      // open.
      for (int i = 0; i < 200 && Automation::FindWindow("Keys") != kNoWindow; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      DialogAnswers::SetScriptRunning(false);
    });
    int result = ShowMessageBox(kNoWindow, "Press a key", "Keys", c.flags);
    user.join();
    EXPECT_EQ(result, c.expected) << c.key << " " << error;
  }
}

}  // namespace
}  // namespace nvx::platform
