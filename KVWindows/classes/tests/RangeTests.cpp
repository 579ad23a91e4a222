/*
 * Checks the range control: how it clamps its value, turns a drag into a value, and places its
 * thumb and groove. Values are read through the control's own IRange table, input goes straight to
 * it through SendPointer, and positions come from the DrawSprite calls of a rendered frame.
 * Expected numbers are built from the test sprites' sizes, so they follow the sprites. A drag
 * needs a press first; the press alone changes no value and sends no notice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KVWindows/classes/tests/WidgetEvents.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

// Each is the thumb's length along its track: the width for a horizontal range, the height for a
// vertical one.
const float kThumbWidth = TestSpriteWidth(SLIDER_HOR);
const float kThumbHeight = TestSpriteHeight(SLIDER_VER);

class RangeTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    desktop = MakeDesktop();
  }

  // The 30 is only a placeholder across the track, as the control takes the thumb's thickness
  // there. The default length of 110 covers pixels 0 to 109, which is why the tests compute the
  // thumb's travel as 109 less its length.
  GuiObject* Range(int32_t flags, int32_t a, int32_t b, int32_t value, GuiObject* parent = nullptr, float x = 0,
                   float y = 0, float length = 110) {
    RangeParams params{flags, a, b, value};
    bool horizontal = flags & RANGE_HORIZONTAL;
    return Create(GUI_RANGE, parent ? parent : desktop, x, y, horizontal ? length : 30, horizontal ? 30 : length,
                  &params);
  }
  IRange* Table(GuiObject* range) { return static_cast<IRange*>(gui->GetClassI(range)); }

  // The thumb's DrawSprite calls of the next frame, as x, y pairs; the frame
  // draws the whole desktop, as frames draw only what changed.
  std::vector<std::pair<float, float>> Thumbs(int sprite) {
    gui->RedrawDesktop();
    RecordingEngine::ClearCalls();
    RenderFrame(++frame);
    std::vector<std::pair<float, float>> thumbs;
    for (const EngineCall& call : RecordingEngine::Calls({"DrawSprite"})) {
      // The first number of a DrawSprite call is the sprite handle, followed by x and y. The
      // helper therefore finds any sprite, and the groove test uses it for frame corners too.
      if (call.numbers[0] == TestSpriteHandle(sprite)) thumbs.emplace_back(call.numbers[1], call.numbers[2]);
    }
    return thumbs;
  }
  uint32_t frame = 0;
  GuiObject* desktop = nullptr;
};

// The bounds as given, the value asked for, and the value the control should hold afterwards.
struct Clamp {
  int32_t a, b, value, held;
};

TEST_F(RangeTest, TheValueIsClampedBetweenTheBoundsInEitherOrder) {
  const Clamp cases[] = {{10, 0, 20, 10}, {10, 0, -1, 0}, {0, 10, -5, 0}, {0, 10, 5, 5}, {-20, -10, 0, -10}};
  for (const Clamp& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.value);
    GuiObject* range = Range(RANGE_HORIZONTAL, c.a, c.b, c.value);
    IRange* table = Table(range);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetValue(range), c.held);
    // The bounds come back as they were given, not sorted: with 10 and 0, GetMin answers 10 and
    // GetMax 0.
    EXPECT_EQ(table->GetMin(range), c.a);
    EXPECT_EQ(table->GetMax(range), c.b);
    gui->DestroyObject(range);
  }
}

TEST_F(RangeTest, SettersUpdateAndClampTheValue) {
  GuiObject* range = Range(RANGE_HORIZONTAL, 0, 100, 50);
  IRange* table = Table(range);
  EXPECT_EQ(table->SetValue(range, 150), 1);
  EXPECT_EQ(table->GetValue(range), 100);
  EXPECT_EQ(table->SetMax(range, 40), 1);
  EXPECT_EQ(table->GetValue(range), 40);
  // Crossed bounds still form a span. The value 40 lies at its lower end and stays, and the 70 set
  // next is cut to the upper end, 60.
  EXPECT_EQ(table->SetMin(range, 60), 1);  // bounds now 60 .. 40
  EXPECT_EQ(table->GetValue(range), 40);
  EXPECT_EQ(table->SetValue(range, 70), 1);
  EXPECT_EQ(table->GetValue(range), 60);
}

TEST_F(RangeTest, TakesTheThumbsThicknessAcrossItsTrack) {
  GuiObject* horizontal = Range(RANGE_HORIZONTAL, 0, 1, 0);
  EXPECT_EQ(gui->GetHeight(horizontal), TestSpriteHeight(SLIDER_HOR));
  EXPECT_EQ(gui->GetWidth(horizontal), 110);
  GuiObject* vertical = Range(0, 0, 1, 0);
  EXPECT_EQ(gui->GetWidth(vertical), TestSpriteWidth(SLIDER_VER));
  EXPECT_EQ(gui->GetHeight(vertical), 110);
  EXPECT_EQ(gui->GetType(vertical), GUI_RANGE);
}

// The pointer marks the middle of the thumb, so the value is 100 * (x - half the thumb) / (109 -
// the thumb's width), held to 0 .. 100.
struct DragTo {
  float x;  // pointer x over a range 0 .. 100 spanning x 0 to 109
  int32_t value;
};

TEST_F(RangeTest, DraggingSetsTheValueAndNotifiesEveryMove) {
  GuiObject* range = Range(RANGE_HORIZONTAL, 0, 100, 0);
  std::vector<Notice> notices;
  gui->AddListener(range, RecordNotice, &notices);
  const float track = 109 - kThumbWidth;
  // Half a thumb in is the start of the track. A quarter of the track further gives 25, and
  // pointers far outside, at 500 and -500, stop at the bounds. The case for 25 comes last because
  // the checks after the loop rely on that value.
  const DragTo cases[] = {
      {kThumbWidth / 2, 0},
      {kThumbWidth / 2 + track / 2, 50},
      {kThumbWidth / 2 + track, 100},
      {500, 100},
      {-500, 0},
      {kThumbWidth / 2 + track / 4, 25},
  };
  EXPECT_EQ(SendPointer(range, EvMouseDown, 0, 0), 1);
  for (const DragTo& c : cases) {
    SCOPED_TRACE(c.x);
    // A move answers 0 even though it sets the value and sends a notice; only the notices and the
    // value show that it took effect.
    EXPECT_EQ(SendPointer(range, EvMouseMove, c.x, 3), 0);
    EXPECT_EQ(Table(range)->GetValue(range), c.value);
  }
  // Moves that leave the value as it is are reported too.
  SendPointer(range, EvMouseMove, cases[5].x, 3);
  // Six cases and one repeated move make seven notices, so the press itself added none.
  EXPECT_EQ(notices.size(), std::size(cases) + 1);
  EXPECT_THAT(notices, testing::Each(Notice{range, kRangeMoved, 0}));

  // Released, or pressed with another button, the control does not follow.
  SendPointer(range, EvMouseUp, 0, 0);
  SendPointer(range, EvMouseMove, 0, 3);
  SendPointer(range, EvMouseDown, 0, 0, 1);
  SendPointer(range, EvMouseMove, 0, 3);
  EXPECT_EQ(notices.size(), std::size(cases) + 1);
  // A followed move to x 0 would have given 0, so 25 shows that both moves were ignored.
  EXPECT_EQ(Table(range)->GetValue(range), 25);
}

TEST_F(RangeTest, LosingTheFocusEndsTheDrag) {
  GuiObject* range = Range(RANGE_HORIZONTAL, 0, 100, 0);
  std::vector<Notice> notices;
  gui->AddListener(range, RecordNotice, &notices);
  SendPointer(range, EvMouseDown, 0, 0);
  // The button is still down here, so only the lost focus can stop the next move from sending a
  // notice.
  EXPECT_EQ(SendEvent(range, EvFocusLost, nullptr), 1);
  SendPointer(range, EvMouseMove, 60, 3);
  EXPECT_TRUE(notices.empty());
}

TEST_F(RangeTest, HorizontalGrooveIsCentredAndTheThumbMovesWithTheFraction) {
  GuiObject* range = Range(RANGE_HORIZONTAL, 0, 100, 50, desktop, 10, 20);  // screen 10, 20 .. 119, 25
  RecordingEngine::ClearCalls();
  std::vector<std::pair<float, float>> thumbs = Thumbs(SLIDER_HOR);
  ASSERT_EQ(thumbs.size(), 1u);
  // Half of the thumb's travel is added to the left edge, with the fraction cut off; the thumb
  // fills the control's height and so starts at its top, 20.
  EXPECT_EQ(thumbs[0], std::make_pair(10 + std::trunc((109 - kThumbWidth) * 0.5f), 20.0f));

  // The groove: as thick as the frame's top and bottom, centred on the control.
  const float thickness = TestSpriteHeight(FRAME_TOP) + TestSpriteHeight(FRAME_BOTTOM);
  // The middle is taken between the inclusive edges 20 and 25 and then cut to a whole pixel: a
  // thickness of 4 would give 20.5, drawn at 20.
  const float top = std::trunc((20 + 25 - thickness) * 0.5f);
  std::vector<std::pair<float, float>> corners = Thumbs(FRAME_LEFT_TOP);
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_EQ(corners[0], std::make_pair(10.0f, top));
  std::vector<std::pair<float, float>> far = Thumbs(FRAME_RIGHT_BOTTOM);
  ASSERT_EQ(far.size(), 1u);
  // The far piece starts at the inclusive far edge less its own size, with no one added back. The
  // thumb at full value follows the same rule below, ending up at 119 less its width.
  EXPECT_EQ(far[0], std::make_pair(119 - TestSpriteWidth(FRAME_RIGHT_BOTTOM),
                                   top + thickness - 1 - TestSpriteHeight(FRAME_RIGHT_BOTTOM)));

  Table(range)->SetValue(range, 100);
  EXPECT_EQ(Thumbs(SLIDER_HOR)[0].first, 10 + 109 - kThumbWidth);
}

// Dragging reads the pointer alike in both modes: the top gives 100 and the bottom 0. Only the
// drawing differs, so in plain mode the thumb ends up opposite the pointer.
TEST_F(RangeTest, VerticalThumbRunsDownwardsUnlessMirrored) {
  const float track = 109 - kThumbHeight;
  for (int32_t mirrored : {int32_t{0}, int32_t{RANGE_MIRRORED}}) {
    SCOPED_TRACE(mirrored);
    GuiObject* range = Range(mirrored, 0, 100, 0, desktop);
    // Dragged to the top, the value rises to its maximum.
    SendPointer(range, EvMouseDown, 2, 50);
    SendPointer(range, EvMouseMove, 2, kThumbHeight / 2);
    EXPECT_EQ(Table(range)->GetValue(range), 100);
    std::vector<std::pair<float, float>> thumbs = Thumbs(SLIDER_VER);
    ASSERT_EQ(thumbs.size(), 1u);
    // Plain: larger values draw lower; mirrored: the thumb follows the pointer.
    EXPECT_EQ(thumbs[0].second, mirrored ? 0 : track);
    SendPointer(range, EvMouseMove, 2, kThumbHeight / 2 + track);
    EXPECT_EQ(Table(range)->GetValue(range), 0);
    EXPECT_EQ(Thumbs(SLIDER_VER)[0].second, mirrored ? track : 0);
    // The next pass expects exactly one thumb on the desktop, so this range has to go first.
    gui->DestroyObject(range);
  }
}

// Bounds of 5 and 5 leave a span of zero, which must not be divided by when the thumb's place is
// worked out. The loop over the recorded numbers would catch an infinity or NaN from that.
TEST_F(RangeTest, EqualBoundsHoldTheBoundAndDrawTheThumbAtItsStart) {
  GuiObject* range = Range(RANGE_HORIZONTAL, 5, 5, 9, desktop, 10, 20);
  EXPECT_EQ(Table(range)->GetValue(range), 5);
  SendPointer(range, EvMouseDown, 60, 22);
  SendPointer(range, EvMouseMove, 60, 22);
  EXPECT_EQ(Table(range)->GetValue(range), 5);
  RecordingEngine::ClearCalls();
  RenderFrame(5);
  for (const EngineCall& call : RecordingEngine::Calls()) {
    for (float number : call.numbers) EXPECT_TRUE(std::isfinite(number)) << call.line;
  }
  EXPECT_EQ(Thumbs(SLIDER_HOR)[0], std::make_pair(10.0f, 20.0f));
}

TEST_F(RangeTest, TrackNoLongerThanTheThumbStaysAtTheFirstBound) {
  // One pixel longer than the thumb leaves a travel of zero, as the last pixel is length - 1. The
  // drag then gives the first bound, replacing the 40 set at the start, however far right the
  // pointer goes.
  GuiObject* range = Range(RANGE_HORIZONTAL, 0, 100, 40, nullptr, 0, 0, kThumbWidth + 1);
  SendPointer(range, EvMouseDown, 1, 1);
  SendPointer(range, EvMouseMove, 300, 1);
  EXPECT_EQ(Table(range)->GetValue(range), 0);
}

TEST_F(RangeTest, ItsTableRefusesNullAndObjectsOfOtherClasses) {
  GuiObject* range = Range(RANGE_HORIZONTAL, 0, 100, 50);
  IRange* table = Table(range);
  LabelParams labelParams{"text", ALIGN_LEFT, 0, 0, 0};
  GuiObject* label = Create(GUI_LABEL, desktop, 0, 0, 10, 10, &labelParams);
  ButtonParams buttonParams{};
  buttonParams.mode = BUTTON_CHECK;
  buttonParams.text = {"check", 0};
  GuiObject* button = Create(GUI_BUTTON, desktop, 0, 0, 10, 10, &buttonParams);
  // The cast gives the list one element type; a bare nullptr beside object pointers would not
  // compile. Getters answer -1 and setters 0 for a refused object.
  for (GuiObject* other : {static_cast<GuiObject*>(nullptr), label, button}) {
    EXPECT_EQ(table->GetValue(other), -1);
    EXPECT_EQ(table->GetMin(other), -1);
    EXPECT_EQ(table->GetMax(other), -1);
    EXPECT_EQ(table->SetValue(other, 3), 0);
    EXPECT_EQ(table->SetMin(other, 3), 0);
    EXPECT_EQ(table->SetMax(other, 3), 0);
  }
  auto* buttons = static_cast<IButton*>(gui->GetClassI(button));
  // The setters were called with 3 on the label and the button, so these checks make sure that
  // nothing was written into another class's data.
  EXPECT_EQ(buttons->IsChecked(button), 0);
  EXPECT_STREQ(gui->GetText(label), "text");
  EXPECT_EQ(table->GetValue(range), 50);
}

// Without parameters the control must still take a press and a drag, and its value stays 0
// throughout.
TEST_F(RangeTest, NullParametersMakeAControlThatHoldsZero) {
  GuiObject* range = Create(GUI_RANGE, desktop, 0, 0, 20, 20, nullptr);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(Table(range)->GetValue(range), 0);
  SendPointer(range, EvMouseDown, 1, 1);
  SendPointer(range, EvMouseMove, 1, 100);
  EXPECT_EQ(Table(range)->GetValue(range), 0);
}

}  // namespace
}  // namespace nvx::kvwindows::test
