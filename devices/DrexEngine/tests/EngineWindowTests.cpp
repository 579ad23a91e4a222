// The engine's window: it shows each finished frame (so an automation
// snapshot pictures it); when the user resizes it in the "resize" scaling
// the screen follows and the clients are told with code 4, in the scaled
// modes the screen stays. F12 and Print write screenshots, Alt+Enter
// toggles full screen, and the window's state is kept for the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <thread>

#include "devices/DrexEngine/tests/EngineFixture.h"
#include "devices/DrexEngine/window/Screenshot.h"
#include "platform/Clipboard.h"
#include "platform/automation/Automation.h"
#include "platform/canvas/Png.h"
#include "platform/display/DisplayBackend.h"
#include "platform/display/FrameStore.h"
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

class ResizeModeTest : public EngineFixture {
 protected:
  std::string ExtraIni() const override { return "[Window]\nScaling = \"resize\"\n"; }
};

// Where nobody sees it the window paints only for a frame or a reader: the
// black screen it opens with is never painted, and the frame a reader
// copies from the window's thread is the one ReadFrame gives.
TEST_F(EngineWindowTest, WhereNobodySeesItTheWindowPaintsForFramesAndReaders) {
  ASSERT_FALSE(platform::DisplayShowsWindows());
  const platform::WindowHandle window = engine->GetWindow();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(platform::FrameStore::Instance().Serial(window), 0u) << "nothing painted before the first frame";
  const EngineColor teal{0, 0.5f, 0.5f, 1};
  const EngineRect box{8, 8, 24, 20};
  const EngineColor red{1, 0, 0, 1};
  engine->BeginFrame();
  engine->Clear(&teal);
  engine->FillRect(&red, &box, 1);
  engine->EndFrame();
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (platform::FrameStore::Instance().Serial(window) == 0 && Clock::now() < deadline) std::this_thread::yield();
  ASSERT_EQ(platform::FrameStore::Instance().Serial(window), 1u);
  std::vector<uint32_t> read(64 * 64);
  ASSERT_TRUE(engine->ReadFrame(read.data(), int(read.size())));
  platform::Bitmap shown;
  ASSERT_TRUE(platform::FrameStore::Instance().Copy(window, shown));
  EXPECT_EQ(shown.width, 64);
  EXPECT_EQ(shown.pixels, read);
  EXPECT_EQ(shown.GetPixel(40, 40), 0x008080u);
  EXPECT_EQ(shown.GetPixel(20, 15), 0xFF0000u);
}

TEST_F(ResizeModeTest, AUserResizeChangesTheScreenAndNotifiesFour) {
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

// The default scaling shows the same screen larger: no code 4.
TEST_F(EngineWindowTest, AUserResizeInTheFitScalingKeepsTheScreen) {
  EXPECT_NE(Ini().find("Scaling = \"fit\""), std::string::npos) << "added with its default\n" << Ini();
  gLastCode = 0;
  ASSERT_TRUE(engine->AddNotify(RememberCode));
  const platform::WindowHandle window = engine->GetWindow();
  const platform::Rect before = platform::GetWindowRect(window);
  platform::DisplayUserMoveSize(
      window, platform::Rect::FromSize(before.left, before.top, before.Width() + 36, before.Height() + 16));
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (platform::GetClientRect(window).Width() != 100 && Clock::now() < deadline) std::this_thread::yield();
  ASSERT_EQ(platform::GetClientRect(window).Width(), 100) << "the window thread took the size";
  for (int i = 0; i < 3; ++i) {
    engine->BeginFrame();
    engine->EndFrame();
  }
  float width = 0, height = 0;
  engine->GetScreenSize(&width, &height);
  EXPECT_EQ(gLastCode.load(), 0);
  EXPECT_EQ(width, 64.0f);
  EXPECT_EQ(height, 64.0f);
  engine->RemoveNotify(RememberCode);
}

std::vector<std::string> Screenshots(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void PressKey(platform::WindowHandle window, int key, int modifiers = 0) {
  platform::DisplayKey(window, true, key, modifiers);
  platform::DisplayKey(window, false, key, modifiers);
  platform::automation::Automation::WaitHandled(window);
}

// F12 and Print write the frame as shown, the engine's arrow included, which
// is what a snapshot of the window pictures; a name taken gets a number.
TEST_F(EngineWindowTest, F12AndPrintWriteTheFrameAsShown) {
  const EngineColor teal{0, 0.5f, 0.5f, 1};
  engine->BeginFrame();
  engine->Clear(&teal);
  engine->SetCursorPos(20, 30);
  ASSERT_EQ(Finish().GetPixel(40, 40), 0x008080u);
  const platform::WindowHandle window = engine->GetWindow();
  const std::string shot = kernel->Path("shot.png");
  platform::Bitmap snapshot;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  do {
    std::string error;
    if (platform::automation::Automation::Snapshot("Drex-Engine", shot, &error, 1000))
      platform::LoadPngFile(shot, snapshot);
  } while ((snapshot.width != 64 || snapshot.GetPixel(40, 40) != 0x008080u) && Clock::now() < deadline);
  ASSERT_EQ(snapshot.GetPixel(40, 40), 0x008080u);
  ASSERT_NE(snapshot.GetPixel(21, 32), 0x008080u) << "the arrow is in the window";
  ClearPrinted();
  PressKey(window, platform::key::kF12);
  PressKey(window, platform::key::kPrint);
  const std::vector<std::string> names = Screenshots(kernel->Path("Screenshots"));
  ASSERT_EQ(names.size(), 2u) << Printed();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.rfind("NVX-", 0), 0u);
    EXPECT_NE(Printed().find("Drex-Engine: Screenshot saved as Screenshots/" + name + "!\n"), std::string::npos)
        << Printed();
    platform::Bitmap written;
    ASSERT_TRUE(platform::LoadPngFile(kernel->Path("Screenshots/" + name), written));
    EXPECT_EQ(written.width, snapshot.width);
    EXPECT_EQ(written.height, snapshot.height);
    EXPECT_TRUE(written.pixels == snapshot.pixels) << "the screenshot is the frame in the window";
  }
}

TEST(ScreenshotName, DateTimeAndNumber) {
  std::tm t{};
  t.tm_year = 2026 - 1900, t.tm_mon = 0, t.tm_mday = 5, t.tm_hour = 7, t.tm_min = 8, t.tm_sec = 9;
  EXPECT_EQ(ScreenshotName(t, 1), "NVX-20260105-070809.png");
  EXPECT_EQ(ScreenshotName(t, 2), "NVX-20260105-070809-2.png");
  EXPECT_EQ(ScreenshotName(t, 13), "NVX-20260105-070809-13.png");
}

// A folder that cannot be made (a file is in its place) gives one line and
// no screenshot.
TEST_F(EngineWindowTest, AScreenshotThatCannotBeWrittenSaysWhy) {
  kernel->WriteText("Screenshots", "a file, not a folder");
  ClearPrinted();
  PressKey(engine->GetWindow(), platform::key::kF12);
  EXPECT_NE(Printed().find("Drex-Engine: Can't write the screenshot: the folder Screenshots could not be made!\n"),
            std::string::npos)
      << Printed();
}

// Alt+Enter toggles full screen once per press; the state is in
// DrexEngine.ini after the engine stops and is taken at its next start.
TEST_F(EngineWindowTest, AltEnterTogglesFullScreenAndTheStateIsKept) {
  EXPECT_EQ(Ini().find("FullScreen"), std::string::npos);
  PressKey(engine->GetWindow(), platform::key::kReturn);
  Restart();
  EXPECT_EQ(Ini().find("FullScreen"), std::string::npos) << "Enter alone does nothing";
  PressKey(engine->GetWindow(), platform::key::kReturn, platform::keymod::kAlt);
  Restart();
  EXPECT_NE(Ini().find("FullScreen = \"1\""), std::string::npos) << Ini();
  Restart();
  EXPECT_NE(Ini().find("FullScreen = \"1\""), std::string::npos) << "kept while unchanged";
  PressKey(engine->GetWindow(), platform::key::kReturn, platform::keymod::kAlt);
  Restart();
  EXPECT_NE(Ini().find("FullScreen = \"0\""), std::string::npos) << Ini();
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
