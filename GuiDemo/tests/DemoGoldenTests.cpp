// Golden frames of the demo desktop: the real engine, GUI device and input
// devices in this process draw the demo's desktop through RenderFrame and
// the frame must equal, pixel for pixel, a reviewed reference picture in
// golden/. Run with NVX_UPDATE_GOLDEN=1 to write the references again from
// what is drawn now, then look at them before committing:
//   windows.png (800 x 600): the scheme background over the whole screen;
//     the outer window at 20, 20 (340 x 240) with the scheme frame and the
//     background picture in its client area; inside it, at 24, 84 of that
//     client area, the inner window (220 x 120) with its frame and the pane
//     colour; the engine's arrow cursor at 0, 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GuiDemo/DemoDesktop.h"
#include "GuiDemo/tests/DemoHarness.h"
#include "platform/canvas/Png.h"

namespace nvx::guidemo::testing {
namespace {

std::string GoldenPath(const std::string& name) { return std::string(GUIDEMO_GOLDEN_DIR) + "/" + name; }

void ExpectGolden(const platform::Bitmap& frame, const std::string& name) {
  if (std::getenv("NVX_UPDATE_GOLDEN")) {
    ASSERT_TRUE(platform::WritePng(frame, GoldenPath(name)));
  }
  platform::Bitmap reference;
  std::string error;
  ASSERT_TRUE(platform::LoadPngFile(GoldenPath(name), reference, &error)) << error;
  ASSERT_EQ(reference.width, frame.width);
  ASSERT_EQ(reference.height, frame.height);
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.GetPixel(x, y) == reference.GetPixel(x, y)) continue;
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  EXPECT_EQ(differing, 0) << name << ": first difference at " << firstX << ", " << firstY;
}

class DemoGolden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { harness = new DemoHarness; }
  static void TearDownTestSuite() { delete harness, harness = nullptr; }
  void SetUp() override { ASSERT_TRUE(harness->Ready()) << harness->Printed(); }

  // Built, shown and drawn as often as the display has buffers, so that
  // every object has been drawn into the frame that is read.
  platform::Bitmap Draw(DemoDesktop& demo, DemoParts parts) {
    EXPECT_TRUE(demo.Build(parts)) << harness->Printed();
    demo.Show();
    for (int i = 0; i <= harness->engine->GetBufferCount(); ++i) harness->Frame();
    return harness->Shown();
  }
  DemoServices Services() {
    return {.gui = harness->gui, .dialogs = harness->dialogs, .engine = harness->engine, .keyboard = nullptr,
            .print = [this](const std::string& line) { printed.push_back(line); }};
  }

  static DemoHarness* harness;
  std::vector<std::string> printed;
};
DemoHarness* DemoGolden::harness = nullptr;

TEST_F(DemoGolden, TheTwoWindowsOnTheSchemeBackground) {
  DemoDesktop demo(Services());
  ExpectGolden(Draw(demo, DemoParts::FrameWindows), "windows.png");
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed[0], "Desktop front to back: Outer at 20, 20.");
}

TEST_F(DemoGolden, DestroyingTheDemoGivesTheGuiItsDesktopBack) {
  GuiObject* before = harness->gui->GetDesktop();
  {
    DemoDesktop demo(Services());
    Draw(demo, DemoParts::FrameWindows);
    EXPECT_EQ(harness->gui->GetDesktop(), demo.Desktop());
  }
  EXPECT_EQ(harness->gui->GetDesktop(), before);
  harness->Frame();  // a frame after the demo's objects were freed draws without them
}

}  // namespace
}  // namespace nvx::guidemo::testing
