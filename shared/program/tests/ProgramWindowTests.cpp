/*
 * Runs the window frame against the real kernel and window system and checks how it starts, ends
 * and fails. The module is shared by the window procedure, Terminate and the frame's thread, so a
 * quit request from one of them is seen by the loop. The tests find the window from outside by its
 * title and join the frame's thread before they read its result.
 */
#include "shared/program/ProgramWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/Os.h"
#include "platform/automation/Automation.h"
#include "testing/PrintRecorder.h"
#include "testing/RealKernel.h"

namespace nvx::program {
namespace {

using platform::automation::Automation;

ProgramModule module;
const char* Name() { return "Frame Test"; }
void Terminate() { module.RequestQuit(); }

platform::LResult Proc(platform::WindowHandle window, uint32_t code, platform::WParam wparam, platform::LParam lparam) {
  if (code == platform::msg::kClose) {
    // Only the flag is set here. The window stays until RunFrame calls Close, because the message
    // is not passed on to the default handling.
    module.RequestQuit();
    return 0;
  }
  return platform::DefWindowProc(window, code, wparam, lparam);
}

const MainWindowLayout kLayout = {"FRAME_CLASS",
                                  "Frame Test 1.0",
                                  250,
                                  180,
                                  platform::style::kVisible | platform::style::kCaption | platform::style::kSystemMenu,
                                  0,
                                  0xC0C0C0,
                                  Proc,
                                  "Frame Test: "};

class ProgramWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartRealKernel(nullptr, nullptr, test::PrintRecorder::Record);
    module.Init(test::RealKernelTable(), &module, {Name, Name, Name, Terminate});
  }
  // Runs the frame on a thread of its own, as a program's Run would.
  void RunFrame(std::atomic<int>& result) {
    ProgramWindow window;
    if (!window.Open(module, kLayout)) {
      result = 0;
      return;
    }
    // Published only after Open succeeded; the test thread needs it to post a message to this
    // loop.
    threadId = platform::CurrentThreadId();
    window.RunLoop(module);
    window.Close();
    result = 1;
  }
  std::atomic<uint32_t> threadId{0};
};

TEST_F(ProgramWindowTest, CloseAndTerminateEndTheLoopAndTheClassCanBeUsedAgain) {
  std::atomic<int> result{-1};
  std::thread first([&] { RunFrame(result); });
  ASSERT_NE(Automation::FindWindow("Frame Test 1.0", 5000), platform::kNoWindow);
  std::string error;
  EXPECT_TRUE(Automation::Close("Frame Test 1.0", &error)) << error;
  first.join();
  EXPECT_EQ(result, 1);

  std::thread second([&] { RunFrame(result); });
  ASSERT_NE(Automation::FindWindow("Frame Test 1.0", 5000), platform::kNoWindow);
  for (int i = 0; i < 500 && !threadId; i++) platform::SleepMilliseconds(2);
  reinterpret_cast<IProgramComponent*>(module.Interface())->Terminate();
  // Terminate, called from this thread, sets the flag but wakes nobody. The posted quit message
  // makes GetMessage return, so the loop tests the flag again.
  platform::PostThreadMessage(threadId, platform::msg::kQuit);
  second.join();
  EXPECT_EQ(result, 1);
}

TEST_F(ProgramWindowTest, WithoutATerminateOfItsOwnTheComponentsTerminateSetsTheQuitFlag) {
  ProgramModule frame;
  ASSERT_EQ(frame.Init(test::RealKernelTable(), &frame, {Name, Name, Name, nullptr}), 1);
  auto* component = reinterpret_cast<IProgramComponent*>(frame.Interface());
  ASSERT_NE(component->Terminate, nullptr);
  EXPECT_FALSE(frame.QuitRequested());
  component->Terminate();
  EXPECT_TRUE(frame.QuitRequested());
}

TEST_F(ProgramWindowTest, ASecondWindowOfTheSameClassFails) {
  ProgramWindow first;
  ASSERT_TRUE(first.Open(module, kLayout));
  ProgramWindow second;
  // The first window still holds the class. The failed Open must leave that window usable, and it
  // is closed normally below.
  EXPECT_FALSE(second.Open(module, kLayout));
  EXPECT_NE(
      test::PrintRecorder::Text().find("Frame Test: Can't start because of an error at the window initialization!\n"),
      std::string::npos)
      << test::PrintRecorder::Text();
  first.Close();
  platform::Rect place = ProgramWindow::Centred(250, 180);
  platform::Rect desktop = platform::GetDesktopRect();
  // Half of 250 is 125 and half of 180 is 90.
  EXPECT_EQ(place.left, desktop.Width() / 2 - 125);
  EXPECT_EQ(place.top, desktop.Height() / 2 - 90);
}

}  // namespace
}  // namespace nvx::program
