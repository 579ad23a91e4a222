// A screen at rest draws nothing, and what ends the rest is on show in the
// very next frame: a click, a key, a text changed by a listener, the caret
// blinking, the window resized by its user. The real engine, GUI device and
// input devices in this process; after each change the shown frame must
// equal the same state drawn whole, pixel for pixel, so drawing only what
// changed leaves nothing stale behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "testing/gui/InstalledGui.h"
#include "testing/GoldenFrame.h"
#include "platform/automation/Automation.h"
#include "platform/display/DisplayBackend.h"
#include "platform/ui/WindowSystem.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

using devices::testing::Crop;
using platform::Bitmap;

constexpr int kSteadyTextCursor = 1 << 30;
constexpr int kLongRest = 300;       // frames, five seconds' worth at 60 a second
constexpr uint32_t kFrameUnits = 8;  // kernel time of one frame at 60 a second

bool Same(const Bitmap& a, const Bitmap& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// The engine's cursor animates at rest (a step changes only what the window
// shows over the frame); comparisons leave out a square around the pointer.
Bitmap WithoutCursor(Bitmap frame, int x, int y) {
  for (int row = std::max(0, y - 8); row < std::min(frame.height, y + 48); ++row)
    for (int col = std::max(0, x - 8); col < std::min(frame.width, x + 48); ++col) frame.Row(row)[col] = 0;
  return frame;
}

class RestJourney : public ::testing::Test {
 protected:
  explicit RestJourney(int textCursorDelay = kSteadyTextCursor)
      : installed(InstalledGuiOptions{.textCursorDelay = textCursorDelay, .scaling = "resize"}) {}

  void SetUp() override {
    ASSERT_TRUE(installed.Ready()) << installed.Printed();
    gui = installed.gui;
    float width = 0, height = 0;
    installed.engine->GetScreenSize(&width, &height);
    const PanelParams picture{.fill = 0, .background = 1, .sprite = -1};
    const GuiRect screen{0, 0, width - 1, height - 1};
    desktop = gui->CreateObject(GUI_PANEL, nullptr, &screen, &picture);
    ASSERT_NE(desktop, nullptr);
    gui->SetDesktop(desktop);
  }
  void TearDown() override {
    if (desktop) gui->DestroyObject(desktop);
  }

  GuiObject* Make(int32_t type, float x, float y, float width, float height, const void* params) {
    const GuiRect rect{x, y, x + width - 1, y + height - 1};
    GuiObject* object = gui->CreateObject(type, desktop, &rect, params);
    EXPECT_NE(object, nullptr) << installed.Printed();
    return object;
  }
  Bitmap Part(const Bitmap& frame, GuiObject* object) {
    GuiRect r{};
    gui->GetScreenRect(object, &r);
    return Crop(frame, int(r.x1), int(r.y1), int(r.x2 - r.x1 + 1), int(r.y2 - r.y1 + 1));
  }

  Bitmap Shown() { return WithoutCursor(installed.Shown(), pointerX, pointerY); }
  // One frame a frame's time later on the test clock.
  void Tick() {
    installed.kernel->AdvanceClock(kFrameUnits);
    installed.FrameNow();
  }
  // Many frames in which nothing happens: the shown frame stays as it was.
  Bitmap Rest() {
    installed.FrameNow();
    const Bitmap before = Shown();
    for (int i = 0; i < kLongRest; ++i) Tick();
    const Bitmap after = Shown();
    EXPECT_TRUE(Same(before, after)) << "the frames at rest changed the picture";
    return after;
  }
  // Raw input as a person's, then exactly one frame that takes it.
  void InputThenOneFrame(const std::string& steps) {
    std::string error;
    ASSERT_TRUE(installed.Input(steps, &error)) << error;
    installed.FrameAfterInput();
  }
  void MoveTo(int x, int y) {
    pointerX = x;
    pointerY = y;
    InputThenOneFrame("mouse-move " + std::to_string(x) + " " + std::to_string(y));
  }
  // The shown frame is what drawing everything again gives.
  void ExpectWhole(const Bitmap& shown) {
    gui->RedrawDesktop();
    installed.FrameNow();
    EXPECT_TRUE(Same(shown, Shown())) << "the frame drawn in parts differs from the frame drawn whole";
  }

  InstalledGui installed;
  IGui* gui = nullptr;
  GuiObject* desktop = nullptr;
  int pointerX = 0, pointerY = 0;
};

struct LabelListener {
  IGui* gui;
  GuiObject* label;
};

int32_t SetLabelText(GuiObject*, int32_t code, int32_t, void* user) {
  auto* l = static_cast<LabelListener*>(user);
  if (code == BUTTON_CLICKED) l->gui->SetText(l->label, "Clicked!");
  return 1;
}

TEST_F(RestJourney, AClickAKeyAListenersTextAndAResizeEachShowInTheNextFrame) {
  const ButtonParams check{.mode = BUTTON_CHECK, .text = {.caption = "Tick me", .boxOnRight = 1}};
  GuiObject* box = Make(GUI_BUTTON, 40, 40, 150, 20, &check);
  const ButtonParams push{.mode = BUTTON_TEXT, .text = {.caption = "Push", .boxOnRight = 0}};
  GuiObject* button = Make(GUI_BUTTON, 40, 100, 120, 24, &push);
  const LabelParams words{.text = "Waiting", .alignment = ALIGN_LEFT, .autoSize = 0, .lineSpacing = 1.0f, .fill = 1};
  GuiObject* label = Make(GUI_LABEL, 200, 104, 200, 18, &words);
  const EditParams text{.text = "Some words to move along",
                        .alignment = ALIGN_LEFT,
                        .multiLine = 0,
                        .reserved1 = 0,
                        .reserved2 = 0,
                        .readOnly = 0,
                        .lineSpacing = 1.0f};
  GuiObject* edit = Make(GUI_EDIT, 40, 160, 200, 20, &text);
  LabelListener listener{gui, label};
  gui->AddListener(button, SetLabelText, &listener);
  const auto* boxTable = static_cast<const IButton*>(gui->GetClassI(box));

  {
    SCOPED_TRACE("a click");
    MoveTo(45, 50);
    const Bitmap before = Rest();
    InputThenOneFrame("click-at 45 50");
    ASSERT_NE(boxTable->IsChecked(box), 0);
    const Bitmap shown = Shown();
    EXPECT_FALSE(Same(Part(before, box), Part(shown, box)));
    ExpectWhole(shown);
  }
  {
    SCOPED_TRACE("a text set by a listener");
    MoveTo(60, 110);
    const Bitmap before = Rest();
    InputThenOneFrame("click-at 60 110");
    ASSERT_STREQ(gui->GetText(label), "Clicked!");
    const Bitmap shown = Shown();
    EXPECT_FALSE(Same(Part(before, label), Part(shown, label)));
    ExpectWhole(shown);
  }
  {
    SCOPED_TRACE("a key");
    MoveTo(60, 170);
    InputThenOneFrame("click-at 60 170");
    ASSERT_EQ(gui->GetFocus(), edit);
    MoveTo(400, 400);  // the pointer away from what the key changes
    const Bitmap before = Rest();
    InputThenOneFrame("key-down END");  // the caret goes from the click to the end
    const Bitmap shown = Shown();
    EXPECT_FALSE(Same(Part(before, edit), Part(shown, edit)));
    ExpectWhole(shown);
    InputThenOneFrame("key-up END");
  }
  {
    SCOPED_TRACE("a resize by the window's user");
    Rest();
    const platform::WindowHandle window = platform::automation::Automation::FindWindow("Drex-Engine", 5000);
    ASSERT_NE(window, platform::kNoWindow);
    const platform::Rect r = platform::GetWindowRect(window);
    platform::DisplayUserMoveSize(window, platform::Rect{r.left, r.top, r.right + 40, r.bottom + 24});
    float width = 0, height = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The window thread takes the new size when it gets to it; the frame
    // that follows it takes it over.
    for (installed.engine->GetScreenSize(&width, &height); width != 840 && std::chrono::steady_clock::now() < until;
         installed.engine->GetScreenSize(&width, &height))
      installed.FrameNow();
    ASSERT_EQ(width, 840);
    ASSERT_EQ(height, 624);
    const Bitmap shown = Shown();
    ASSERT_EQ(shown.width, 840);
    EXPECT_EQ(gui->GetWidth(desktop), 840);
    // The strip the screen grew by shows the desktop's picture, not black.
    const Bitmap strip = Crop(shown, 800, 0, 40, 624);
    EXPECT_NE(std::count(strip.pixels.begin(), strip.pixels.end(), 0u), ptrdiff_t(strip.pixels.size()));
    ExpectWhole(shown);
  }
}

class BlinkingRest : public RestJourney {
 protected:
  BlinkingRest() : RestJourney(60) {}  // kernel time units: 120 ms
};

TEST_F(BlinkingRest, TheCaretBlinksInFramesThatDrawNothingElse) {
  const EditParams text{.text = "Blink",
                        .alignment = ALIGN_LEFT,
                        .multiLine = 0,
                        .reserved1 = 0,
                        .reserved2 = 0,
                        .readOnly = 0,
                        .lineSpacing = 1.0f};
  GuiObject* edit = Make(GUI_EDIT, 40, 40, 200, 20, &text);
  MoveTo(60, 50);
  InputThenOneFrame("click-at 60 50");
  ASSERT_EQ(gui->GetFocus(), edit);
  MoveTo(400, 400);
  installed.FrameNow();
  // Frame by frame on the test clock, for five seconds of it: the caret
  // changes every 60 units, and nothing but the edit ever changes.
  Bitmap previous = Shown();
  int blinks = 0;
  for (int frame = 0; frame < kLongRest; ++frame) {
    Tick();
    Bitmap shown = Shown();
    if (Same(shown, previous)) continue;
    ++blinks;
    EXPECT_FALSE(Same(Part(previous, edit), Part(shown, edit)));
    Bitmap outside = shown, before = previous;
    GuiRect r{};
    gui->GetScreenRect(edit, &r);
    for (int y = int(r.y1); y <= int(r.y2); ++y)
      for (int x = int(r.x1); x <= int(r.x2); ++x) outside.Row(y)[x] = before.Row(y)[x] = 0;
    EXPECT_TRUE(Same(outside, before)) << "only the edit changes";
    previous = std::move(shown);
  }
  // A blink is due once more than 60 units passed: one every 64 at 8 a frame.
  EXPECT_EQ(blinks, kLongRest * int(kFrameUnits) / 64);
}

}  // namespace
}  // namespace nvx::kvwindows::test
