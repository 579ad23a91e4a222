// The engine's window: it shows each finished frame (so an automation
// snapshot pictures it), and when the user resizes it the screen follows
// and the clients are told with code 4.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <thread>

#include "devices/DrexEngine/tests/EngineFixture.h"
#include "platform/Clipboard.h"
#include "platform/automation/Automation.h"
#include "platform/canvas/Png.h"
#include "platform/display/DisplayBackend.h"
#include "platform/Module.h"
#include "platform/ui/WindowSystem.h"
#include "shared/ProgramNote.h"

namespace nvx::drex::testing {
namespace {

using EngineWindowTest = EngineFixture;
using Clock = std::chrono::steady_clock;

std::atomic<int> gLastCode{0};
int RememberCode(int code) {
  gLastCode = code;
  return 1;
}

TEST_F(EngineWindowTest, TheWindowShowsTheFinishedFrame) {
  ASSERT_NE(engine->GetWindow(), 0u);
  EXPECT_EQ(platform::GetWindowText(engine->GetWindow()), "Drex-Engine");
  const EngineColor teal{0, 0.5f, 0.5f, 1};
  engine->SetCursorSprite(-1, 0, 0);
  engine->BeginFrame();
  engine->Clear(&teal);
  engine->EndFrame();
  const std::string path = kernel->Path("shot.png");
  platform::Bitmap shot;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // The window paints on its own thread, and may paint the frame in more
  // than one piece (the cursor's old place may be painted before the rest):
  // wait until the snapshot shows all of it.
  auto tealPixels = [&shot] {
    int count = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) count += shot.GetPixel(x, y) == 0x008080u;
    return count;
  };
  do {
    std::string error;
    if (platform::automation::Automation::Snapshot("Drex-Engine", path, &error, 1000))
      platform::LoadPngFile(path, shot);
    if (shot.width == 64 && tealPixels() == 64 * 64) break;
    std::this_thread::yield();
  } while (Clock::now() < deadline);
  ASSERT_EQ(shot.width, 64);
  EXPECT_EQ(tealPixels(), 64 * 64);
}

TEST_F(EngineWindowTest, AUserResizeChangesTheScreenAndNotifiesFour) {
  gLastCode = 0;
  ASSERT_TRUE(engine->AddNotify(RememberCode));
  const platform::WindowHandle window = engine->GetWindow();
  const platform::Rect before = platform::GetWindowRect(window);
  platform::DisplayUserMoveSize(
      window, platform::Rect::FromSize(before.left, before.top, before.Width() + 36, before.Height() + 16));
  float width = 0, height = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (gLastCode != ENGINE_SCREEN_RESIZED && Clock::now() < deadline) {
    engine->BeginFrame();
    engine->EndFrame();
  }
  engine->GetScreenSize(&width, &height);
  EXPECT_EQ(gLastCode.load(), ENGINE_SCREEN_RESIZED);
  EXPECT_EQ(width, 100.0f);
  EXPECT_EQ(height, 80.0f);
  engine->RemoveNotify(RememberCode);
}

TEST_F(EngineWindowTest, EndFramePacesToTheFrameRate) {
  engine->SetFrameRate(50);
  engine->EndFrame();  // the first frame starts the schedule
  const auto start = Clock::now();
  for (int i = 0; i < 5; ++i) engine->EndFrame();
  // Five frame slots of 20 ms each cannot pass in less than 80 ms.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(80));
}

std::atomic<int> gTerminated{0};
void CountTerminate() { ++gTerminated; }

// The kernel's notes reach the module's ProgramNote export as they do from
// the device manager.
void Note(int32_t event, int32_t heldScreen) {
  const std::string path = devices::testing::BuildRoot() + "/System/Devices/DrexEngine.so";
  void* module = platform::OpenModule(path.c_str());
  ASSERT_NE(module, nullptr) << path;
  auto note = reinterpret_cast<ProgramNoteProc>(platform::ModuleSymbol(module, NVX_PROGRAM_NOTE_EXPORT));
  ASSERT_NE(note, nullptr);
  const ProgramNoteInfo info{event, 77, "Drawer", nullptr, CountTerminate, heldScreen};
  note(&info);
  platform::CloseModule(module);
}

bool WaitTerminated(int count) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (gTerminated < count && Clock::now() < deadline) std::this_thread::yield();
  return gTerminated >= count;
}

TEST_F(EngineWindowTest, TheCloseBoxEndsTheProgramThatHasTheScreenWhoseEndLeavesABlackScreen) {
  gTerminated = 0;
  std::string error;
  ASSERT_TRUE(platform::automation::Automation::Close("Drex-Engine", &error, 1000)) << error;
  EXPECT_EQ(gTerminated, 0) << "no program has the screen";
  Note(PROGRAM_NOTE_SCREEN, 0);
  const EngineColor teal{0, 0.5f, 0.5f, 1};
  engine->BeginFrame();
  engine->Clear(&teal);
  ASSERT_EQ(Finish().GetPixel(40, 40), 0x008080u);
  ASSERT_TRUE(platform::automation::Automation::Close("Drex-Engine", &error, 1000)) << error;
  EXPECT_TRUE(WaitTerminated(1));
  EXPECT_NE(engine->GetWindow(), 0u) << "the window stays";
  Note(PROGRAM_NOTE_ENDS, 1);
  // Black, with the engine's arrow at the top-left corner where the cursor is.
  const platform::Bitmap shown = Shown();
  for (int y = 32; y < shown.height; y += 5)
    for (int x = 0; x < shown.width; x += 5) ASSERT_EQ(shown.GetPixel(x, y), 0u) << x << ", " << y;
  bool arrow = false;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) arrow = arrow || shown.GetPixel(x, y) != 0u;
  EXPECT_TRUE(arrow) << "the arrow is shown";
  ASSERT_TRUE(platform::automation::Automation::Close("Drex-Engine", &error, 1000)) << error;
  EXPECT_EQ(gTerminated, 1) << "the program has ended";
}

}  // namespace
}  // namespace nvx::drex::testing

namespace nvx::drex::testing {
namespace {

// Headless, the engine's clipboard is the process's: what the platform's
// fields copy, the engine reads, and the other way round.
TEST_F(EngineWindowTest, TheClipboardSlotsShareTheDisplaysClipboard) {
  ASSERT_TRUE(engine->SetClipboardText("from the engine \xe9"));
  EXPECT_EQ(platform::GetClipboardText(), "from the engine \xe9");
  EXPECT_FALSE(engine->SetClipboardText(nullptr));
  EXPECT_EQ(platform::GetClipboardText(), "from the engine \xe9");
  platform::SetClipboardText("0123456789");
  struct Case {
    int32_t capacity;
    const char* copied;
  };
  const Case cases[] = {{11, "0123456789"}, {64, "0123456789"}, {4, "012"}, {1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    char text[64];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(engine->GetClipboardText(text, c.capacity), 10);
    EXPECT_STREQ(text, c.copied);
  }
  EXPECT_EQ(engine->GetClipboardText(nullptr, 0), 10) << "asks only for the length";
}

}  // namespace
}  // namespace nvx::drex::testing
