// Golden frames of the label, picture, range control, button and message
// box: the real engine, input devices and GUI device in this process draw
// the widgets with the installed look, and the part of the frame that holds
// them must equal, pixel for pixel, a reviewed picture in golden/. Run with
// NVX_UPDATE_GOLDEN=1 to write the pictures again, then look at them:
//   buttons.png (400 x 160): a push button; the same disabled (its face
//     under the half-transparent shade); check boxes unticked and ticked,
//     the second with its box on the right; the predefined "OK" button and
//     a text button named "Apply" (no such predefined button); a button
//     without a mode, disabled: only the shade.
//   ranges.png (400 x 160): horizontal controls at 0, 50 and 100 of 0..100;
//     vertical ones at 75: plain (thumb low), mirrored (thumb high), and one
//     with equal bounds (thumb at the top).
//   labels.png (400 x 160): left, centred and right lines; a filled label;
//     a two-line label of its own size; the "OK" sprite as a picture, and
//     again disabled.
//   messagebox.png (800 x 600): a Yes / No box with a message wrapped at
//     three quarters of the screen and a line feed, centred on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GuiDemo/tests/DemoHarness.h"
#include "platform/canvas/Png.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

using guidemo::testing::DemoHarness;

std::string GoldenPath(const char* name) { return std::string(WIDGET_GOLDEN_DIR) + "/" + name; }

platform::Bitmap Crop(const platform::Bitmap& frame, int width, int height) {
  platform::Bitmap part{width, height};
  for (int y = 0; y < height; ++y) std::copy_n(frame.Row(y), width, part.Row(y));
  return part;
}

void ExpectGolden(const platform::Bitmap& part, const char* name) {
  if (std::getenv("NVX_UPDATE_GOLDEN")) {
    ASSERT_TRUE(platform::WritePng(part, GoldenPath(name)));
  }
  platform::Bitmap reference;
  std::string error;
  ASSERT_TRUE(platform::LoadPngFile(GoldenPath(name), reference, &error)) << error;
  ASSERT_EQ(reference.width, part.width);
  ASSERT_EQ(reference.height, part.height);
  auto [mine, theirs] = std::mismatch(part.pixels.begin(), part.pixels.end(), reference.pixels.begin());
  EXPECT_TRUE(mine == part.pixels.end()) << name << ": first difference at pixel "
                                         << (mine - part.pixels.begin()) % part.width << ", "
                                         << (mine - part.pixels.begin()) / part.width;
}

class WidgetGolden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { harness = new DemoHarness; }
  static void TearDownTestSuite() { delete harness, harness = nullptr; }
  void SetUp() override {
    ASSERT_TRUE(harness->Ready()) << harness->Printed();
    gui = harness->gui;
    PanelParams background{0, 1, -1};
    GuiRect screen{0, 0, 0, 0};
    desktop = gui->CreateObject(GUI_PANEL, nullptr, &screen, &background);
    previous = gui->GetDesktop();
    gui->SetDesktop(desktop);
  }
  void TearDown() override {
    gui->SetDesktop(previous);
    gui->DestroyObject(desktop);
  }

  GuiObject* Make(int32_t type, float x, float y, float width, float height, const void* parameters) {
    GuiRect rect{x, y, x + width - 1, y + height - 1};
    return gui->CreateObject(type, desktop, &rect, parameters);
  }
  GuiObject* Button(ButtonParams params, float x, float y) { return Make(GUI_BUTTON, x, y, 120, 20, &params); }
  void Disable(GuiObject* object) { gui->SetFlags(object, 0, GF_ENABLED); }

  // Drawn as often as the display has buffers, so that every object is in
  // the frame that is read.
  platform::Bitmap Shown() {
    for (int i = 0; i <= harness->engine->GetBufferCount(); ++i) harness->Frame();
    return harness->Shown();
  }

  static DemoHarness* harness;
  IGui* gui = nullptr;
  GuiObject* desktop = nullptr;
  GuiObject* previous = nullptr;
};
DemoHarness* WidgetGolden::harness = nullptr;

ButtonParams Text(int32_t mode, const char* caption, int16_t boxOnRight = 0) {
  ButtonParams params{};
  params.mode = mode;
  params.text = {caption, boxOnRight};
  return params;
}

TEST_F(WidgetGolden, ButtonsInTheirStates) {
  Button(Text(BUTTON_TEXT, "Push"), 10, 10);
  Disable(Button(Text(BUTTON_TEXT, "Disabled"), 10, 40));
  Button(Text(BUTTON_CHECK, "Unticked"), 150, 10);
  GuiObject* ticked = Button(Text(BUTTON_CHECK, "On the right", 1), 150, 40);
  static_cast<IButton*>(gui->GetClassI(ticked))->SetChecked(ticked, 1);
  GuiRect ok{10, 80, 100, 100}, apply{150, 80, 260, 100};
  ASSERT_NE(harness->dialogs->CreateNamedButton("ok", &ok, desktop), nullptr);
  ASSERT_NE(harness->dialogs->CreateNamedButton("Apply", &apply, desktop), nullptr);
  Disable(Button(Text(9, nullptr), 290, 10));
  ExpectGolden(Crop(Shown(), 400, 160), "buttons.png");
}

TEST_F(WidgetGolden, RangeControlsAlongTheirGrooves) {
  for (int32_t i = 0; i < 3; ++i) {
    RangeParams params{RANGE_HORIZONTAL, 0, 100, 50 * i};
    Make(GUI_RANGE, 10, 10 + 30 * i, 200, 20, &params);
  }
  const RangeParams vertical[] = {{0, 0, 100, 75}, {RANGE_MIRRORED, 0, 100, 75}, {0, 5, 5, 9}};
  for (int i = 0; i < 3; ++i) Make(GUI_RANGE, 250 + 40 * i, 10, 20, 140, &vertical[i]);
  ExpectGolden(Crop(Shown(), 400, 160), "ranges.png");
}

TEST_F(WidgetGolden, LabelsAndPictures) {
  const char* lines[] = {"Left", "Centred", "Right"};
  for (int32_t alignment = ALIGN_LEFT; alignment <= ALIGN_CENTRE; ++alignment) {
    LabelParams params{lines[alignment - 1], alignment, 0, 1.0f, 0};
    Make(GUI_LABEL, 10, 10 + 20 * (alignment - 1), 200, 18, &params);
  }
  LabelParams filled{"Filled", ALIGN_CENTRE, 0, 1.0f, 1};
  Make(GUI_LABEL, 10, 70, 200, 18, &filled);
  LabelParams sized{"Two lines\nof its own size", ALIGN_LEFT, 1, 2.0f, 1};
  Make(GUI_LABEL, 10, 100, 1, 1, &sized);
  int archive = harness->engine->OpenSpriteArchive("Classic");
  PictureParams picture{int16_t(harness->engine->LoadSprite(archive, "BTN_OK_UP"))};
  harness->engine->CloseSpriteArchive(archive);
  ASSERT_GE(picture.sprite, 0);
  Make(GUI_PICTURE, 250, 10, 1, 1, &picture);
  Disable(Make(GUI_PICTURE, 250, 60, 1, 1, &picture));
  ExpectGolden(Crop(Shown(), 400, 160), "labels.png");
  harness->engine->FreeSprite(picture.sprite);
}

// A suite of its own: the box stays shown until its devices stop.
class MessageBoxGolden : public WidgetGolden {};

TEST_F(MessageBoxGolden, MessageBoxWithTwoButtons) {
  std::string text =
      "A message box wraps its text before the word that would cross three quarters of the "
      "screen's width, and a line feed\nstarts a new line.";
  harness->dialogs->ShowMessageBox(text.c_str(), "QUESTION", MB_YES_NO, 0, nullptr);
  ExpectGolden(Shown(), "messagebox.png");
}

}  // namespace
}  // namespace nvx::kvwindows::test
