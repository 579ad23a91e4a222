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
//   desktop.png (800 x 600): the whole demo as it starts: the two windows
//     with their labels, the labels window (left, centred, right, a
//     two-line label of its own size), the buttons window (push button,
//     two check boxes, the arrow toggle, the "Done" sprite button, a
//     disabled button and the shade of a button without a mode), the text
//     window (three one-line edits), the lists window (the sorted list with
//     sprites in its scroll pane, the four message box buttons, the combo
//     box showing "Red"), the range window (a horizontal and two vertical
//     range controls, the "OK" picture).
//   states.png (800 x 600): the same with both check boxes ticked, the
//     toggle on, "Cherry" selected in the list and the question "Do you
//     like this desktop?" in a Yes / No box in the middle of the screen.
// With NVX_DOCS_PICTURES=FOLDER the whole-desktop tests also write the
// pictures of the README there: guidemo.png and one picture per window.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "demos/GuiDemo/DemoDesktop.h"
#include "demos/GuiDemo/DemoWidgets.h"
#include "demos/GuiDemo/tests/DemoHarness.h"
#include "testing/GoldenFrame.h"
#include "platform/canvas/Png.h"

namespace nvx::guidemo::testing {
namespace {

void ExpectGolden(const platform::Bitmap& frame, const std::string& name) {
  EXPECT_TRUE(devices::testing::MatchesGolden(frame, GUIDEMO_GOLDEN_DIR, name));
}

// The part of the frame inside an object's rectangle (its corners included).
platform::Bitmap CropTo(const platform::Bitmap& frame, const GuiRect& r) {
  return devices::testing::Crop(frame, int(r.x1), int(r.y1), int(r.x2 - r.x1 + 1), int(r.y2 - r.y1 + 1));
}

// The README's pictures, when asked for: the desktop and each of its windows.
void WriteDocsPictures(const platform::Bitmap& frame, const std::string& prefix) {
  const char* folder = std::getenv("NVX_DOCS_PICTURES");
  if (!folder) return;
  ASSERT_TRUE(platform::WritePng(frame, std::string(folder) + "/" + prefix + ".png"));
  ASSERT_TRUE(
      platform::WritePng(CropTo(frame, {20, 20, 359, 259}), std::string(folder) + "/" + prefix + "-windows.png"));
  for (const WindowPlace& place : kWidgetWindows) {
    std::string name = place.name;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_TRUE(
        platform::WritePng(CropTo(frame, place.rect), std::string(folder) + "/" + prefix + "-" + name + ".png"));
  }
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
    return {.gui = harness->gui,
            .dialogs = harness->dialogs,
            .engine = harness->engine,
            .keyboard = nullptr,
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

TEST_F(DemoGolden, TheWholeDemoDesktop) {
  DemoDesktop demo(Services());
  const platform::Bitmap frame = Draw(demo, DemoParts::Everything);
  ExpectGolden(frame, "desktop.png");
  WriteDocsPictures(frame, "guidemo");
}

// Every button of the demo has room for its caption in its font: a text
// button between the two end pieces of its bar, with a pixel to spare on
// each side; a check box sizes itself to its caption.
void CollectButtons(IGui* gui, GuiObject* object, std::vector<GuiObject*>& out) {
  if (gui->GetType(object) == GUI_BUTTON) out.push_back(object);
  for (int n = 0; GuiObject* child = gui->GetChild(object, n); ++n) CollectButtons(gui, child, out);
}

TEST_F(DemoGolden, EveryButtonCaptionFitsItsButton) {
  DemoDesktop demo(Services());
  Draw(demo, DemoParts::Everything);
  IGui* gui = harness->gui;
  IEngine* engine = harness->engine;
  const EngineHandle archive = engine->OpenSpriteArchive("Classic");
  ASSERT_TRUE(archive);
  const EngineHandle start = engine->LoadSprite(archive, "BUTTON_UP_START");
  const EngineHandle end = engine->LoadSprite(archive, "BUTTON_UP_END");
  const EngineHandle box = engine->LoadSprite(archive, "CHECKBOX_CHECKED");
  engine->CloseSpriteArchive(archive);
  ASSERT_GE(box, 0);
  ASSERT_GE(start, 0);
  ASSERT_GE(end, 0);
  const float ends = engine->GetSpriteWidth(start) + engine->GetSpriteWidth(end) + 2;
  std::vector<GuiObject*> buttons;
  CollectButtons(gui, demo.Desktop(), buttons);
  int captions = 0;
  for (GuiObject* button : buttons) {
    const char* text = gui->GetText(button);
    if (!text || !*text) continue;
    ++captions;
    const float textWidth = engine->GetTextWidth(text, gui->GetFont(button));
    if (gui->GetWidth(button) == textWidth + engine->GetSpriteWidth(box) + 2) continue;  // a check box
    EXPECT_LE(textWidth + ends, gui->GetWidth(button)) << "\"" << text << "\"";
  }
  EXPECT_GE(captions, 8) << "the push button, the check boxes and the message box buttons";
}

template <typename Table>
const Table* OwnTable(IGui* gui, GuiObject* object) {
  return static_cast<const Table*>(gui->GetClassI(object));
}

TEST_F(DemoGolden, WidgetsInTheirStatesAndAMessageBox) {
  DemoDesktop demo(Services());
  ASSERT_TRUE(demo.Build()) << harness->Printed();
  IGui* gui = harness->gui;
  for (const char* name : {"Check box", "Box on the right", "Toggle"}) {
    const IButton* button = OwnTable<IButton>(gui, demo.Named(name));
    ASSERT_NE(button, nullptr) << name;
    button->SetChecked(demo.Named(name), 1);
  }
  const IListBox* list = OwnTable<IListBox>(gui, demo.Named("Fruit"));
  ASSERT_NE(list, nullptr);
  list->SetSelection(demo.Named("Fruit"), list->FindItemText(demo.Named("Fruit"), "Cherry", 0));
  demo.Show();
  harness->dialogs->ShowMessageBox("Do you like this desktop?", "QUESTION", MB_YES_NO, 0, nullptr);
  for (int i = 0; i <= harness->engine->GetBufferCount(); ++i) harness->Frame();
  const platform::Bitmap frame = harness->Shown();
  ExpectGolden(frame, "states.png");
  // The box stays open (only its buttons close it) until the GUI stops after the last test.
  if (const char* folder = std::getenv("NVX_DOCS_PICTURES")) {
    ASSERT_TRUE(platform::WritePng(frame, std::string(folder) + "/guidemo-states.png"));
  }
}

}  // namespace
}  // namespace nvx::guidemo::testing
