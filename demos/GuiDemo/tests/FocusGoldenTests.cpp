// Golden frames of a focus moved by the keyboard: the real engine, GUI
// device and input devices draw the demo desktop, TAB (a raw key given to
// the engine's window) moves the focus, and the part of the frame around
// it must equal the reviewed picture in golden/ (NVX_UPDATE_GOLDEN=1
// writes them again from what is drawn now):
//   focus-buttons.png (400 x 150): the buttons window with the check box
//     focused by TAB from the push button: an outline in the scheme's text
//     colour along the check box's edges, nothing else changed.
//   focus-lists.png (400 x 260): the lists window with the fruit list
//     focused by TAB from the window: the outline cut where the scroll pane
//     cuts the list (its top and sides, the bottom at the pane's edge).
//   focus-messagebox.png: the Yes / No box with Yes focused by TAB from the
//     button behind the box, the box and its frame.
// A focus given by a click shows no outline, so the other golden frames
// stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "demos/GuiDemo/DemoDesktop.h"
#include "demos/GuiDemo/DemoWidgets.h"
#include "demos/GuiDemo/tests/DemoHarness.h"
#include "testing/GoldenFrame.h"

namespace nvx::guidemo::testing {
namespace {

class FocusGolden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { harness = new DemoHarness; }
  static void TearDownTestSuite() { delete harness, harness = nullptr; }
  void SetUp() override { ASSERT_TRUE(harness->Ready()) << harness->Printed(); }

  DemoServices Services() {
    return {.gui = harness->gui,
            .dialogs = harness->dialogs,
            .engine = harness->engine,
            .keyboard = nullptr,
            .print = [this](const std::string& line) { printed.push_back(line); }};
  }
  void Frames() {
    for (int i = 0; i <= harness->engine->GetBufferCount(); ++i) harness->Frame();
  }
  // The key pressed and released, each step taken in a frame of its own.
  void Key(const std::string& name) {
    for (const std::string& step : {"key-down " + name, "key-up " + name}) {
      std::string error;
      ASSERT_TRUE(harness->Input(step, &error)) << error;
      harness->FrameAfterInput();
    }
  }
  void ExpectGolden(const GuiRect& r, const std::string& name) {
    Frames();
    const platform::Bitmap part = devices::testing::Crop(harness->Shown(), int(r.x1), int(r.y1), int(r.x2 - r.x1 + 1),
                                                         int(r.y2 - r.y1 + 1));
    EXPECT_TRUE(devices::testing::MatchesGolden(part, GUIDEMO_GOLDEN_DIR, name));
  }
  static GuiRect PlaceOf(const char* window) {
    for (const WindowPlace& place : kWidgetWindows)
      if (std::string(place.name) == window) return place.rect;
    return {0, 0, 0, 0};
  }

  static DemoHarness* harness;
  std::vector<std::string> printed;
};
DemoHarness* FocusGolden::harness = nullptr;

TEST_F(FocusGolden, TabOutlinesTheNextButton) {
  DemoDesktop demo(Services());
  ASSERT_TRUE(demo.Build()) << harness->Printed();
  demo.Show();
  IGui* gui = harness->gui;
  ASSERT_TRUE(gui->SetFocus(demo.Named("Push me (Alt+P)")));
  Frames();
  Key("TAB");
  ASSERT_EQ(gui->GetFocus(), demo.Named("Check box"));
  ExpectGolden(PlaceOf("Buttons"), "focus-buttons.png");
}

TEST_F(FocusGolden, TheOutlineOfAListIsCutByItsScrollPane) {
  DemoDesktop demo(Services());
  ASSERT_TRUE(demo.Build()) << harness->Printed();
  demo.Show();
  IGui* gui = harness->gui;
  ASSERT_TRUE(gui->SetFocus(demo.Named("Lists")));
  Frames();
  Key("TAB");
  ASSERT_EQ(gui->GetFocus(), demo.Named("Fruit"));
  ExpectGolden(PlaceOf("Lists"), "focus-lists.png");
}

TEST_F(FocusGolden, TabInAMessageBoxOutlinesItsFirstButton) {
  DemoDesktop demo(Services());
  ASSERT_TRUE(demo.Build()) << harness->Printed();
  demo.Show();
  IGui* gui = harness->gui;
  GuiObject* opener = demo.Named("Yes / No box");
  ASSERT_TRUE(gui->SetFocus(opener));
  harness->dialogs->ShowMessageBox("Do you like this desktop?", "QUESTION", MB_YES_NO, 0, nullptr);
  Frames();
  Key("TAB");
  GuiObject* yes = gui->GetFocus();
  ASSERT_NE(yes, nullptr);
  ASSERT_NE(gui->GetParent(yes), gui->GetParent(opener)) << "the focus went into the box";
  GuiRect box{};
  gui->GetScreenRect(gui->GetParent(yes), &box);
  const float frame = 8;  // the scheme frame around the box
  ExpectGolden({box.x1 - frame, box.y1 - frame, box.x2 + frame, box.y2 + frame}, "focus-messagebox.png");
  Key("RETURN");  // answers the box, which closes before the GUI stops
  EXPECT_EQ(gui->GetFocus(), nullptr) << "the focused button went with the box";
}

}  // namespace
}  // namespace nvx::guidemo::testing
