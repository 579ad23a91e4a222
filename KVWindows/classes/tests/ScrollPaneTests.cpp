// The scroll pane through IGui: its hit zones, what a press on each starts,
// arrow repeat, paging, thumb dragging, automatic bars, SetContent and the
// drawing of its bars, with a recording object as content.
//
// Sections: the fixture; creation and hit zones (Creation..., PointsFallIntoTheZones...); presses, arrow repeat,
// paging and thumb dragging (APressStarts... to HoverLights...); automatic bars and the content
// (AutomaticBars... to ContentSmallerThanTheView...); degenerate content and the own table; frames and the mouse
// (AFrameDraws... to AListThatIsCleared...).
#include "KVWindows/classes/ScrollPane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

// The pane stands at (10, 20), 100 x 80; the bar thickness is the width of
// ARROW_DOWN_UP (3), so with both bars the view is 96 x 76 and the tracks
// are 90 and 70 long. The content is 300 x 200.
constexpr float kPaneX = 10, kPaneY = 20, kPaneW = 100, kPaneH = 80;
// The panes get this as their repeat delay. A held arrow waits one such delay before it repeats,
// and a held track waits twice that before its second page.
constexpr int32_t kDelay = 250;
constexpr float kSpeed = 100;  // pixels per second
// The furthest offset is the content's length minus the view's: 300 - 96 = 204 across and 200 - 76
// = 124 down. Further scrolling is clamped to these.
constexpr float kMaxScrollX = 300 - 96;
constexpr float kMaxScrollY = 200 - 76;
// The timed moves below count 500 clock units as a second, so a whole delay is worth 250 / 500 *
// 100 = 50 pixels. The press itself scrolls a quarter of that at once.
constexpr float kArrowStep = kDelay * kSpeed * 0.25f / 500;  // 12.5 pixels

// Builds panes below a fresh desktop and drives them by events sent straight to them, with a clock
// that the test sets. Points are in screen pixels, so a pane covers 10..109 by 20..99.
class ScrollPaneTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    desktop = MakeDesktop();
    // Every coordinate in these tests follows from a bar thickness of 3. With another sprite width
    // the cases would fail in misleading ways, so the setup stops here instead.
    ASSERT_EQ(TestSpriteWidth(ARROW_DOWN_UP), 3);
  }

  // The params live only for the duration of the Create call. A null content is allowed and gives
  // a pane without a child.
  GuiObject* MakePane(int32_t bars, GuiObject* content, float width = kPaneW, float height = kPaneH) {
    ScrollPaneParams params{bars, content, kDelay, kSpeed};
    return Create(GUI_SCROLL_PANE, desktop, kPaneX, kPaneY, width, height, &params);
  }
  // The object has no parent yet and stands at (7, 9), not at the origin, so that a test can see
  // the pane move it to (0, 0) when it adopts it.
  GuiObject* MakeContent(float width = 300, float height = 200) {
    return Recorded("content", nullptr, 7, 9, width, height);
  }
  // The cast is unchecked, so the object passed in must be a scroll pane. The table holds no
  // object of its own: each of its calls names the pane again.
  IScrollPane* Table(GuiObject* pane) { return static_cast<IScrollPane*>(gui->GetClassI(pane)); }

  // The event carries no time, so the clock is set before it is sent. Repeat and paging depend on
  // the times passed here, which should therefore rise within a gesture. The result is the pane's
  // answer to the event, 1 where it took a press.
  int32_t Pointer(GuiObject* pane, int32_t event, float x, float y, uint32_t time, int32_t button = 0) {
    SetTestTime(time);
    PointerEvent pointer{x, y, button, 0};
    return SendEvent(pane, event, &pointer);
  }
  int32_t Press(GuiObject* pane, float x, float y, uint32_t time) { return Pointer(pane, EvMouseDown, x, y, time); }
  void Move(GuiObject* pane, float x, float y, uint32_t time) { Pointer(pane, EvMouseMove, x, y, time); }
  void Release(GuiObject* pane, float x, float y, uint32_t time) { Pointer(pane, EvMouseUp, x, y, time); }

  float ScrollX(GuiObject* pane) { return Table(pane)->GetScrollX(pane); }
  float ScrollY(GuiObject* pane) { return Table(pane)->GetScrollY(pane); }

  // The draw calls of the pane's own class for its current state.
  std::vector<EngineCall> DrawPane(GuiObject* pane) {
    GuiRect screen{};
    gui->GetScreenRect(pane, &screen);
    // The clip is reset before the recording is cleared, so that this call does not show up among
    // the pane's own draw calls.
    RecordingEngine::Table()->SetClip(nullptr);
    RecordingEngine::ClearCalls();
    DrawInfo info{gui->GetFlags(pane), nullptr, kPaneW, kPaneH, 0, screen, &kTestTextColor, &kTestPaneColor};
    // Calling the class's Draw directly leaves out the frame and the children, so the recording
    // holds the bars and not the content.
    pane->guiClass->Draw(&info, gui->GetClassData(pane));
    return RecordingEngine::Calls();
  }
  // Matches handle and position exactly and ignores the order of the calls. A sprite drawn one
  // pixel off counts as not drawn.
  static bool DrewSprite(const std::vector<EngineCall>& calls, int sprite, float x, float y) {
    for (const EngineCall& call : calls)
      if (call.name == "DrawSprite" && call.numbers == std::vector<float>{float(TestSpriteHandle(sprite)), x, y})
        return true;
    return false;
  }

  GuiObject* desktop = nullptr;
};

TEST_F(ScrollPaneTest, CreationAdoptsTheContentAtTheOriginAndAnswersItsQueries) {
  GuiObject* content = MakeContent();
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, content);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(gui->GetType(pane), GUI_SCROLL_PANE);
  EXPECT_EQ(gui->GetParent(content), pane);
  EXPECT_EQ(gui->GetChild(pane, 0), content);
  EXPECT_EQ(gui->GetX(content), 0);
  EXPECT_EQ(gui->GetY(content), 0);
  EXPECT_EQ(gui->GetWidth(content), 300);
  EXPECT_EQ(gui->GetHeight(content), 200);
  EXPECT_EQ(pane->guiClass->Query(gui->GetClassData(pane), QueryClipChildren), 1);

  // Rectangles include their last pixel: the pane of 100 x 80 at (10, 20) ends at 109 and 99, and
  // each bar takes its thickness of 3 from the far side.
  GuiRect client{};
  gui->GetClientScreenRect(pane, &client);
  EXPECT_EQ(client.x1, 10);
  EXPECT_EQ(client.y1, 20);
  EXPECT_EQ(client.x2, 109 - 3);  // right margin: the vertical bar
  EXPECT_EQ(client.y2, 99 - 3);   // bottom margin: the horizontal bar
}

struct ZoneCase {
  float x, y;
  int32_t zone;
};

// With the content scrolled to (100, 50) the horizontal thumb sits at 30
// (28 long) and the vertical one at 17 (26 long).
TEST_F(ScrollPaneTest, PointsFallIntoTheZonesOfTheBars) {
  // The thumb's length is track * view / content, cut to whole pixels: 90 * 96 / 300 = 28 and 70 *
  // 76 / 200 = 26. Its place is the scrolled share of the remaining travel: 100 / 204 * 62 = 30
  // and 50 / 124 * 44 = 17. Tracks begin at x 13 and y 23, so the thumbs cover 43..70 and 40..65.
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, MakeContent());
  Table(pane)->ScrollToX(pane, 100);
  Table(pane)->ScrollToY(pane, 50);
  // The points sit on both sides of each border. The horizontal bar is the row y 97..99 and the
  // vertical one the column x 107..109. Position 103 still counts as track and 103.5 as arrow,
  // while 106 lies between the arrow and the other bar and belongs to neither.
  const ZoneCase cases[] = {
      {11, 98, ZONE_LEFT_ARROW},
      {12, 99, ZONE_LEFT_ARROW},
      {13, 98, ZONE_LEFT_TRACK},
      {42, 97, ZONE_LEFT_TRACK},
      {43, 98, ZONE_HORIZONTAL_THUMB},
      {70, 98, ZONE_HORIZONTAL_THUMB},
      {71, 98, ZONE_RIGHT_TRACK},
      {103, 98, ZONE_RIGHT_TRACK},
      {103.5f, 98, ZONE_RIGHT_ARROW},
      {105, 98, ZONE_RIGHT_ARROW},
      {106, 98, ZONE_NONE},
      {107, 98, ZONE_NONE},
      {50, 96, ZONE_NONE},
      {50, 100, ZONE_NONE},
      {107, 20, ZONE_UP_ARROW},
      {109, 22, ZONE_UP_ARROW},
      {108, 23, ZONE_UPPER_TRACK},
      {108, 39, ZONE_UPPER_TRACK},
      {108, 40, ZONE_VERTICAL_THUMB},
      {108, 65, ZONE_VERTICAL_THUMB},
      {108, 66, ZONE_LOWER_TRACK},
      {108, 93, ZONE_LOWER_TRACK},
      {108, 95, ZONE_DOWN_ARROW},
      {108, 96, ZONE_NONE},
      {106, 50, ZONE_NONE},
      {50, 50, ZONE_NONE},
  };
  for (const ZoneCase& c : cases) EXPECT_EQ(ScrollPaneZone(pane, c.x, c.y), c.zone) << "at " << c.x << ", " << c.y;
}

// A point to press and what must hold right after it: the pane's state and both offsets, so that a
// press that moves the wrong axis is noticed too.
struct PressCase {
  float x, y;
  int32_t state;
  float scrollX, scrollY;
};

TEST_F(ScrollPaneTest, APressStartsWhatItsZoneDoes) {
  // Each case starts at (100, 50). A page is one view long: left goes to 100 - 96 = 4 and right to
  // 196, still within 204. Up would reach 50 - 76 = -26 and stops at 0; down would reach 126 and
  // stops at 124. Pressing a thumb scrolls nothing yet, and a press on the content leaves the pane
  // idle.
  const PressCase cases[] = {
      {11, 98, SCROLL_LEFT_HELD, 100 - kArrowStep, 50},
      {20, 98, SCROLL_PAGING_LEFT, 100 - 96, 50},
      {50, 98, SCROLL_HORIZONTAL_DRAG, 100, 50},
      {80, 98, SCROLL_PAGING_RIGHT, 100 + 96, 50},
      {104, 98, SCROLL_RIGHT_HELD, 100 + kArrowStep, 50},
      {108, 21, SCROLL_UP_HELD, 100, 50 - kArrowStep},
      {108, 30, SCROLL_PAGING_UP, 100, 0},
      {108, 50, SCROLL_VERTICAL_DRAG, 100, 50},
      {108, 80, SCROLL_PAGING_DOWN, 100, kMaxScrollY},
      {108, 94, SCROLL_DOWN_HELD, 100, 50 + kArrowStep},
      {50, 50, SCROLL_IDLE, 100, 50},
  };
  for (const PressCase& c : cases) {
    // Each case gets a new pane, because a press leaves its state held and would otherwise carry
    // over into the next case.
    GuiObject* content = MakeContent();
    GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, content);
    Table(pane)->ScrollToX(pane, 100);
    Table(pane)->ScrollToY(pane, 50);
    EXPECT_EQ(Press(pane, c.x, c.y, 1000), 1);
    EXPECT_EQ(ScrollPaneState(pane), c.state) << "at " << c.x << ", " << c.y;
    EXPECT_EQ(ScrollX(pane), c.scrollX) << "at " << c.x << ", " << c.y;
    EXPECT_EQ(ScrollY(pane), c.scrollY) << "at " << c.x << ", " << c.y;
    // The offset keeps its fraction, but the content is placed on whole pixels: an offset of 87.5
    // puts it at -87.
    EXPECT_EQ(gui->GetX(content), -std::trunc(c.scrollX));
    EXPECT_EQ(gui->GetY(content), -std::trunc(c.scrollY));
    gui->DestroyObject(pane);
  }
}

TEST_F(ScrollPaneTest, OnlyTheFirstButtonPresses) {
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, MakeContent());
  SetTestTime(1000);
  // The point lies on the right arrow, where the first button would scroll 12.5 pixels. Button 1
  // must be left unanswered and change neither state nor offset.
  PointerEvent second{104, 98, 1, 0};
  EXPECT_EQ(SendEvent(pane, EvMouseDown, &second), 0);
  EXPECT_EQ(ScrollPaneState(pane), SCROLL_IDLE);
  EXPECT_EQ(ScrollX(pane), 0);
}

TEST_F(ScrollPaneTest, AHeldArrowRepeatsAfterTheDelayAtItsSpeedAndOwesNothingAfterLeaving) {
  GuiObject* content = MakeContent();
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, content);
  Press(pane, 104, 98, 1000);
  EXPECT_EQ(ScrollX(pane), kArrowStep);
  // The wait ends only after more than the delay has passed: at exactly 1000 + 250 nothing is
  // owed.
  Move(pane, 104, 98, 1000 + kDelay);  // the delay is not over yet
  EXPECT_EQ(ScrollX(pane), kArrowStep);
  Move(pane, 104, 98, 1350);  // 100 units = 0.2 s at 100 px/s
  EXPECT_EQ(ScrollX(pane), kArrowStep + 20);
  // Leaving the arrow suspends the hold without ending it. The 50 units since the last scroll at
  // 1350 are not paid out either, so the offset stays at 32.5.
  Move(pane, 50, 50, 1400);
  EXPECT_EQ(ScrollPaneState(pane), SCROLL_RIGHT_HELD + kScrollSuspended);
  EXPECT_EQ(ScrollX(pane), kArrowStep + 20);
  Move(pane, 50, 50, 1500);  // the time off the arrow is not owed
  // Coming back only resumes the hold. The scrolling itself starts with the next move on the
  // arrow.
  Move(pane, 104, 98, 1600);
  EXPECT_EQ(ScrollPaneState(pane), SCROLL_RIGHT_HELD);
  EXPECT_EQ(ScrollX(pane), kArrowStep + 20);
  Move(pane, 104, 98, 1700);  // owed since the last move off the arrow, at 1500
  EXPECT_EQ(ScrollX(pane), kArrowStep + 20 + 40);

  Release(pane, 104, 98, 1700);
  EXPECT_EQ(ScrollPaneState(pane), SCROLL_IDLE);
  EXPECT_EQ(gui->GetFocus(), content);
  // After the release a move over the arrow must do nothing, however much time has passed: the
  // offset stays at 72.5.
  Move(pane, 104, 98, 2000);
  EXPECT_EQ(ScrollX(pane), kArrowStep + 60);
}

TEST_F(ScrollPaneTest, TheUpArrowScrollsBackAndStopsAtTheStart) {
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, MakeContent());
  Table(pane)->ScrollToY(pane, 20);
  Press(pane, 108, 21, 1000);
  // This leaves 7.5 pixels to the start, so the next repeat has to be clamped at 0 and must not go
  // negative.
  EXPECT_EQ(ScrollY(pane), 20 - kArrowStep);
  Move(pane, 108, 21, 1500);  // 250 units owed: 50 pixels, more than is left
  EXPECT_EQ(ScrollY(pane), 0);
}

TEST_F(ScrollPaneTest, TheTrackPagesAgainEveryDelayAfterTwiceTheDelayAndResumesOnReturn) {
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, MakeContent());
  // With the content at its start the thumb covers 13..40, so x 100 is on the right track. It
  // stays there while paging: at an offset of 192 the thumb covers 71..98.
  Press(pane, 100, 98, 1000);
  EXPECT_EQ(ScrollPaneState(pane), SCROLL_PAGING_RIGHT);
  EXPECT_EQ(ScrollX(pane), 96);
  Move(pane, 100, 98, 1400);
  EXPECT_EQ(ScrollX(pane), 96);
  // The second page needs more than twice the delay, 1000 + 500, so 1400 is too early and 1501 is
  // enough. From then on one delay separates the pages, and 1600 is again too early.
  Move(pane, 100, 98, 1501);
  EXPECT_EQ(ScrollX(pane), 192);
  Move(pane, 100, 98, 1600);
  EXPECT_EQ(ScrollX(pane), 192);
  Move(pane, 50, 98, 1700);  // the left track now
  EXPECT_EQ(ScrollPaneState(pane), SCROLL_PAGING_RIGHT + kScrollSuspended);
  Move(pane, 50, 98, 1800);
  EXPECT_EQ(ScrollX(pane), 192);
  // The move that returns to the track only lifts the suspension. The following one pages at once,
  // since more than a delay has passed since the page at 1501. Only 12 of its 96 pixels are left
  // before the end at 204.
  Move(pane, 100, 98, 1900);
  EXPECT_EQ(ScrollPaneState(pane), SCROLL_PAGING_RIGHT);
  EXPECT_EQ(ScrollX(pane), 192);
  Move(pane, 100, 98, 1901);
  EXPECT_EQ(ScrollX(pane), kMaxScrollX);
}

TEST_F(ScrollPaneTest, ADraggedThumbFollowsThePointerAndItsEndShowsTheEndOfTheContent) {
  GuiObject* content = MakeContent();
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, content);
  // The grip is kept during the drag: the thumb's start follows the pointer minus these 7 pixels,
  // so the thumb does not jump under the pointer when it is first moved.
  Press(pane, 20, 98, 1000);  // 7 pixels into the thumb
  ASSERT_EQ(ScrollPaneState(pane), SCROLL_HORIZONTAL_DRAG);
  struct Step {
    float x, scroll;
  };
  // The thumb (28 long) has 62 pixels to travel.
  const Step steps[] = {{82, kMaxScrollX}, {51, kMaxScrollX * 31 / 62}, {400, kMaxScrollX}, {0, 0}};
  // The y of 60 is far off the bar: a horizontal drag goes on wherever the pointer is and looks at
  // x alone. At 51 the thumb has moved 31 of its 62 pixels, which gives half the range, 102.
  for (const Step& step : steps) {
    Move(pane, step.x, 60, 1100);
    EXPECT_FLOAT_EQ(ScrollX(pane), step.scroll) << "at " << step.x;
  }
  Release(pane, 0, 60, 1200);

  Press(pane, 108, 30, 1300);  // vertical thumb, 7 pixels in, 44 to travel
  ASSERT_EQ(ScrollPaneState(pane), SCROLL_VERTICAL_DRAG);
  // The pointer has gone 74 - 30 = 44 pixels, the whole travel of the vertical thumb. Its x of 0
  // must not matter.
  Move(pane, 0, 74, 1400);
  EXPECT_EQ(ScrollY(pane), kMaxScrollY);
  EXPECT_EQ(gui->GetY(content), -kMaxScrollY);
}

TEST_F(ScrollPaneTest, HoverLightsTheArrowsAndThePressedPartDrawsPressed) {
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, MakeContent());
  // Horizontal bar row at y 97, vertical bar column at x 107.
  std::vector<EngineCall> idle = DrawPane(pane);
  EXPECT_TRUE(DrewSprite(idle, ARROW_LEFT_UP, 10, 97));
  EXPECT_TRUE(DrewSprite(idle, ARROW_RIGHT_UP, 103, 97));
  EXPECT_TRUE(DrewSprite(idle, ARROW_UP_UP, 107, 20));
  EXPECT_TRUE(DrewSprite(idle, ARROW_DOWN_UP, 107, 93));
  EXPECT_TRUE(DrewSprite(idle, SCROLLBARHOR_START, 13, 97));  // the tracks, from the first arrow's end
  EXPECT_TRUE(DrewSprite(idle, SCROLLBARVER_START, 107, 23));
  EXPECT_TRUE(DrewSprite(idle, SLIDERHOR_UP_START, 13, 97));  // the thumbs, at the start
  EXPECT_TRUE(DrewSprite(idle, SLIDERVER_UP_START, 107, 23));
  std::vector<std::string> fills;
  for (const EngineCall& call : idle)
    if (call.name == "FillRect") fills.push_back(call.line);
  // Exactly one fill is expected: the corner where the two bars meet, together with the pixel
  // between the bars and the view.
  EXPECT_EQ(fills, std::vector<std::string>{"FillRect({0.25 0.5 0.75 1}, [106 96 109 99], 1)"});

  struct Look {
    bool press;
    float x, y;
    int sprite;
    float spriteX, spriteY;
  };
  // Arrows have a look for hovering and one for being pressed. For the thumbs only the pressed
  // look is checked, at their start positions.
  const Look looks[] = {
      {false, 11, 98, ARROW_LEFT_OVER, 10, 97},     {true, 11, 98, ARROW_LEFT_DOWN, 10, 97},
      {false, 104, 98, ARROW_RIGHT_OVER, 103, 97},  {true, 104, 98, ARROW_RIGHT_DOWN, 103, 97},
      {false, 108, 21, ARROW_UP_OVER, 107, 20},     {true, 108, 21, ARROW_UP_DOWN, 107, 20},
      {false, 108, 94, ARROW_DOWN_OVER, 107, 93},   {true, 108, 94, ARROW_DOWN_DOWN, 107, 93},
      {true, 20, 98, SLIDERHOR_DOWN_START, 13, 97}, {true, 108, 30, SLIDERVER_DOWN_START, 107, 23},
  };
  for (const Look& look : looks) {
    // One pane serves all the looks, so the previous press has to end first. The offsets are then
    // reset as well, because an arrow press scrolls and the thumbs are expected at the start of
    // their tracks.
    Release(pane, 0, 0, 900);
    Table(pane)->ScrollToX(pane, 0);
    Table(pane)->ScrollToY(pane, 0);
    if (look.press) Press(pane, look.x, look.y, 1000);
    else Move(pane, look.x, look.y, 1000);
    std::vector<EngineCall> calls = DrawPane(pane);
    EXPECT_TRUE(DrewSprite(calls, look.sprite, look.spriteX, look.spriteY)) << "sprite " << look.sprite;
  }
}

TEST_F(ScrollPaneTest, AutomaticBarsFollowTheContentSize) {
  GuiObject* content = MakeContent(98, 50);
  GuiObject* pane = MakePane(SCROLL_AUTOMATIC, content);
  GuiRect client{};
  gui->GetClientScreenRect(pane, &client);
  EXPECT_EQ(client.x2, 109);
  EXPECT_EQ(client.y2, 99);
  EXPECT_EQ(ScrollPaneZone(pane, 108, 21), ZONE_NONE);
  Table(pane)->ScrollToX(pane, 10);
  EXPECT_EQ(ScrollX(pane), 0);  // 98 fit into the 99 of the view

  // Only the content is resized, and the pane follows without a call to UpdateScrollPane. The
  // height of 200 brings the vertical bar, which cuts the view from 99 to 96 and so makes the
  // width of 98 need a bar too.
  gui->SetHeight(content, 200);
  gui->GetClientScreenRect(pane, &client);
  EXPECT_EQ(client.x2, 109 - 3);
  EXPECT_EQ(client.y2, 99 - 3);  // 98 no longer fit beside the vertical bar
  EXPECT_EQ(ScrollPaneZone(pane, 108, 21), ZONE_UP_ARROW);
  EXPECT_EQ(ScrollPaneZone(pane, 11, 98), ZONE_LEFT_ARROW);
  Table(pane)->ScrollToX(pane, 10);
  EXPECT_EQ(ScrollX(pane), 98 - 96);  // the view narrowed by the bar

  gui->SetWidth(content, 150);
  gui->GetClientScreenRect(pane, &client);
  EXPECT_EQ(client.y2, 99 - 3);
  EXPECT_EQ(ScrollPaneZone(pane, 11, 98), ZONE_LEFT_ARROW);

  // The rectangle includes its last pixel, so this is 50 x 50. That fits without bars: both go
  // away and the offset returns to 0.
  GuiRect small{0, 0, 49, 49};
  gui->SetRect(content, &small);
  gui->GetClientScreenRect(pane, &client);
  EXPECT_EQ(client.x2, 109);
  EXPECT_EQ(client.y2, 99);
  EXPECT_EQ(ScrollX(pane), 0);
}

// The pane's view is 99 x 79 without bars and a bar takes 3: content that
// fits only without the other axis's bar gets its own bar as well.
TEST_F(ScrollPaneTest, AutomaticBarsCountTheRoomTheOtherBarTakes) {
  struct Case {
    float contentW, contentH;
    bool across, down;
  };
  // In 100 x 79 the width exceeds 99 by one, and the bar for it cuts the height to 76, so the 79
  // needs a bar as well. In 96 x 200 the width still fits beside the vertical bar, and one bar is
  // enough.
  const Case cases[] = {
      {99, 79, false, false}, {96, 200, false, true}, {97, 200, true, true}, {200, 76, true, false},
      {200, 77, true, true},  {100, 79, true, true},  {99, 80, true, true},
  };
  for (const Case& c : cases) {
    GuiObject* pane = MakePane(SCROLL_AUTOMATIC, MakeContent(c.contentW, c.contentH));
    std::string what = std::to_string(int(c.contentW)) + " x " + std::to_string(int(c.contentH));
    GuiRect client{};
    gui->GetClientScreenRect(pane, &client);
    EXPECT_EQ(client.y2, c.across ? 99 - 3 : 99) << what;
    EXPECT_EQ(client.x2, c.down ? 109 - 3 : 109) << what;
    EXPECT_EQ(ScrollPaneZone(pane, 11, 98) == ZONE_LEFT_ARROW, c.across) << what;
    EXPECT_EQ(ScrollPaneZone(pane, 108, 21) == ZONE_UP_ARROW, c.down) << what;
    // Whatever cannot be seen can be scrolled to, and a bar is shown for it.
    Table(pane)->ScrollToX(pane, 1000);
    // 1000 is beyond every range here, so the offset ends at the largest possible one, which is 0
    // exactly when the axis has nothing to scroll.
    Table(pane)->ScrollToY(pane, 1000);
    EXPECT_EQ(ScrollX(pane) > 0, c.across) << what;
    EXPECT_EQ(ScrollY(pane) > 0, c.down) << what;
    gui->DestroyObject(pane);
  }
}

TEST_F(ScrollPaneTest, ContentThatShrinksLeavesTheViewAtItsEnd) {
  GuiObject* content = MakeContent();
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, content);
  Table(pane)->ScrollToY(pane, kMaxScrollY);
  // The largest offset drops from 124 to 150 - 76 = 74. The old offset would show empty space
  // below the content, so the pane pulls it back and moves the content with it.
  gui->SetHeight(content, 150);
  EXPECT_EQ(ScrollY(pane), 150 - 76);
  EXPECT_EQ(gui->GetY(content), -(150 - 76));
}

TEST_F(ScrollPaneTest, MovingOrResizingThePaneScrollsBackToTheOrigin) {
  GuiObject* content = MakeContent();
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, content);
  Table(pane)->ScrollToX(pane, 100);
  Table(pane)->ScrollToY(pane, 50);
  // A move along one axis resets both offsets, and the content goes back to the pane's origin with
  // them.
  gui->SetX(pane, 15);
  EXPECT_EQ(ScrollX(pane), 0);
  EXPECT_EQ(ScrollY(pane), 0);
  EXPECT_EQ(gui->GetX(content), 0);
  EXPECT_EQ(gui->GetY(content), 0);
}

TEST_F(ScrollPaneTest, SetContentSwapsTheContent) {
  GuiObject* first = MakeContent();
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, first);
  Table(pane)->ScrollToX(pane, 100);
  GuiObject* second = MakeContent(400, 300);

  Table(pane)->SetContent(pane, second);
  EXPECT_EQ(gui->GetParent(first), nullptr);
  EXPECT_EQ(gui->GetParent(second), pane);
  EXPECT_EQ(gui->GetX(second), 0);
  EXPECT_EQ(gui->GetY(second), 0);
  EXPECT_EQ(gui->GetWidth(second), 400);
  EXPECT_EQ(ScrollX(pane), 0);  // the new content shows from its start
  Table(pane)->ScrollToX(pane, 1000);
  EXPECT_EQ(ScrollX(pane), 400 - 96);

  // Setting the content it already has must not restart the view, so the offset of 304 survives.
  Table(pane)->SetContent(pane, second);  // the same: nothing happens
  EXPECT_EQ(ScrollX(pane), 400 - 96);

  Table(pane)->SetContent(pane, nullptr);
  EXPECT_EQ(gui->GetParent(second), nullptr);
  Table(pane)->ScrollToX(pane, 50);
  EXPECT_EQ(ScrollX(pane), 0);
  // Content that was swapped out is no longer a child of the pane and outlives it. The test has to
  // destroy both objects itself.
  gui->DestroyObject(pane);
  gui->SetWidth(first, 50);  // neither content is watched by the freed pane
  gui->SetWidth(second, 50);
  gui->DestroyObject(first);
  gui->DestroyObject(second);
}

TEST_F(ScrollPaneTest, ContentRemovedOtherwiseIsForgottenAndOutlivesThePaneSafely) {
  GuiObject* content = MakeContent();
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, content);
  // The content leaves through the gui's own call and not through SetContent. The pane must notice
  // this too, or it would go on scrolling and watching an object that is not its child.
  gui->RemoveChild(pane, content);
  Table(pane)->ScrollToX(pane, 50);
  EXPECT_EQ(ScrollX(pane), 0);
  gui->DestroyObject(pane);
  gui->SetHeight(content, 500);  // would reach the pane's freed data if it still listened
  EXPECT_EQ(gui->GetHeight(content), 500);
  gui->DestroyObject(content);
}

TEST_F(ScrollPaneTest, ContentSmallerThanTheViewNeverScrolls) {
  // Both bars are asked for and stay, although nothing needs scrolling. Content minus view is
  // negative here, 50 - 96 = -46, and the range has to end at 0 instead.
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, MakeContent(50, 40));
  Table(pane)->ScrollToX(pane, 100);
  Table(pane)->ScrollToY(pane, 100);
  EXPECT_EQ(ScrollX(pane), 0);
  EXPECT_EQ(ScrollY(pane), 0);
}

// A zero or negative track or content length can turn a division into NaN or infinity, which would
// show in the numbers of the recorded calls.
bool AllFinite(const std::vector<EngineCall>& calls) {
  for (const EngineCall& call : calls)
    for (float n : call.numbers)
      if (!std::isfinite(n)) return false;
  return true;
}

TEST_F(ScrollPaneTest, EmptyOrDegenerateContentDrawsAndDragsWithoutNaN) {
  struct Case {
    const char* what;
    int32_t bars;
    float contentW, contentH;  // negative: no content
    float paneW, paneH;
    bool scrolls;
  };
  // These are the sizes that bring divisors of zero or less: no content, content without extent,
  // and a 4 x 4 pane that has no room for two arrows of 3. Only the last has something to scroll,
  // so there any finite offset is accepted.
  const Case cases[] = {
      {"no content", SCROLL_HORIZONTAL | SCROLL_VERTICAL, -1, -1, kPaneW, kPaneH, false},
      {"empty content", SCROLL_HORIZONTAL | SCROLL_VERTICAL, 0, 0, kPaneW, kPaneH, false},
      {"pane thinner than its arrows", SCROLL_HORIZONTAL | SCROLL_VERTICAL, 300, 200, 4, 4, true},
      {"automatic, empty content", SCROLL_AUTOMATIC, 0, 0, kPaneW, kPaneH, false},
  };
  for (const Case& c : cases) {
    GuiObject* content = c.contentW < 0 ? nullptr : MakeContent(c.contentW, c.contentH);
    GuiObject* pane = MakePane(c.bars, content, c.paneW, c.paneH);
    ASSERT_NE(pane, nullptr) << c.what;
    EXPECT_TRUE(AllFinite(DrawPane(pane))) << c.what;
    for (float y : {98.0f, 21.0f, 50.0f, 23.0f}) {
      for (float x : {11.0f, 20.0f, 50.0f, 104.0f, 108.0f, 13.0f}) {
        Press(pane, x, y, 1000);
        // The jump of 1000 units is longer than twice the delay, so a held arrow or track repeats,
        // and a thumb is dragged by 40 and 30 pixels. The points at 11 and 13 by 21 and 23 lie
        // inside the 4 x 4 pane as well.
        Move(pane, x + 40, y + 30, 2000);
        Release(pane, x + 40, y + 30, 2000);
        EXPECT_TRUE(std::isfinite(ScrollX(pane))) << c.what;
        EXPECT_TRUE(std::isfinite(ScrollY(pane))) << c.what;
      }
    }
    if (!c.scrolls) {
      EXPECT_EQ(ScrollX(pane), 0) << c.what;
      EXPECT_EQ(ScrollY(pane), 0) << c.what;
    }
    EXPECT_TRUE(AllFinite(DrawPane(pane))) << c.what;
    gui->DestroyObject(pane);
  }
}

TEST_F(ScrollPaneTest, ItsTableRefusesObjectsOfOtherClassesAndNaN) {
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, MakeContent());
  IScrollPane* table = Table(pane);
  ASSERT_NE(table, nullptr);
  GuiObject* other = Recorded("other", desktop, 0, 0, 10, 10);
  // Neither null nor an object of another class may be treated as a pane: the setters do nothing,
  // the getters give 0 and the state is -1. The pane is passed as content, so a wrong SetContent
  // would show as a changed parent.
  for (GuiObject* object : {static_cast<GuiObject*>(nullptr), other}) {
    table->ScrollToX(object, 10);
    table->ScrollToY(object, 10);
    table->UpdateScrollPane(object);
    table->SetContent(object, pane);
    EXPECT_EQ(table->GetScrollX(object), 0);
    EXPECT_EQ(table->GetScrollY(object), 0);
    EXPECT_EQ(ScrollPaneState(object), -1);
  }
  EXPECT_EQ(gui->GetParent(pane), desktop);
  GuiObject* content = gui->GetChild(pane, 0);
  for (GuiObject* loop : {pane, desktop}) {  // would close the tree into a loop
    table->SetContent(pane, loop);
    EXPECT_EQ(gui->GetParent(pane), desktop);
    EXPECT_EQ(gui->GetChild(pane, 0), content);
  }
  // The same loop is tried at creation, with the desktop as both parent and content. The desktop
  // must get no parent and the new pane no child.
  ScrollPaneParams enclosing{SCROLL_VERTICAL, desktop, 250, 80};
  GuiObject* inside = Create(GUI_SCROLL_PANE, desktop, 0, 0, 20, 20, &enclosing);
  EXPECT_EQ(gui->GetParent(desktop), nullptr);
  EXPECT_EQ(gui->GetChild(inside, 0), nullptr);
  table->ScrollToX(pane, 40);
  // A NaN is ignored and the offset keeps its value, because once stored it would spread into the
  // content's position and the thumb.
  table->ScrollToX(pane, std::nanf(""));
  EXPECT_EQ(ScrollX(pane), 40);
}

TEST_F(ScrollPaneTest, UpdateMeasuresAgainstTheCurrentRect) {
  GuiObject* content = MakeContent();
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, content);
  Table(pane)->UpdateScrollPane(pane);
  EXPECT_EQ(ScrollPaneZone(pane, 104, 98), ZONE_RIGHT_ARROW);
  // The track is now 190 long and the thumb 190 * 196 / 300 = 124, covering 13..136. So x 104, an
  // arrow a moment ago, lies on the thumb without another call to UpdateScrollPane.
  gui->SetWidth(pane, 200);  // view 196: a thumb 124 long, the right arrow at 203..205
  EXPECT_EQ(ScrollPaneZone(pane, 104, 98), ZONE_HORIZONTAL_THUMB);
  EXPECT_EQ(ScrollPaneZone(pane, 150, 98), ZONE_RIGHT_TRACK);
  EXPECT_EQ(ScrollPaneZone(pane, 204, 98), ZONE_RIGHT_ARROW);
}

TEST_F(ScrollPaneTest, AThumbAsLongAsItsTrackHidesTheTrack) {
  // Content that fits makes the thumb fill its whole track, 90 pixels from x 13, so drawing the
  // track below it would be wasted. The thumb's end piece must finish flush with the track.
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, MakeContent(50, 40));
  std::vector<EngineCall> calls = DrawPane(pane);
  EXPECT_FALSE(DrewSprite(calls, SCROLLBARHOR_START, 13, 97));
  EXPECT_FALSE(DrewSprite(calls, SCROLLBARVER_START, 107, 23));
  EXPECT_TRUE(DrewSprite(calls, SLIDERHOR_UP_START, 13, 97));
  EXPECT_TRUE(DrewSprite(calls, SLIDERHOR_UP_END, 13 + 90 - TestSpriteWidth(SLIDERHOR_UP_END), 97));
}

TEST_F(ScrollPaneTest, AFrameDrawsOnlyTheRowsThePaneShows) {
  ListParams params{LIST_UNSORTED, 16, 0, 1};
  GuiObject* list = Create(GUI_LIST, nullptr, 0, 0, 50, 50, &params);
  auto* rows = static_cast<IListBox*>(gui->GetClassI(list));
  for (int i = 0; i < 10000; ++i) rows->AddItem(list, ("r" + std::to_string(i)).c_str(), -1);
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, list);
  const float row = 16 + 2;  // the font's height and the row's margin
  // The offset of 5000 * 18 = 90000 puts row 5000 exactly at the top of the view, so the first
  // text drawn tells whether the rows above were skipped.
  Table(pane)->ScrollToY(pane, 5000 * row);
  RecordingEngine::ClearCalls();
  RenderFrame(100);
  std::vector<std::string> drawn;
  for (const EngineCall& call : RecordingEngine::Calls({"DrawText"})) drawn.push_back(call.text);
  // The view is 77 pixels high: rows 5000 to 5004, and the list's count of
  // the last row may take one more below the clip.
  ASSERT_GE(drawn.size(), 5u);
  EXPECT_LE(drawn.size(), 6u);
  EXPECT_EQ(drawn.front(), "r5000");
  EXPECT_EQ(drawn[4], "r5004");
}

TEST_F(ScrollPaneTest, ThroughTheMouseAnArrowScrollsOnlyWhenThePointerMoves) {
  ASSERT_TRUE(UseTestControllers());
  GuiObject* content = MakeContent();
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, content);
  // Input waits for a frame here, unlike in the tests that send events directly. The clock and the
  // frame get the same time, so the pane measures its delays against the time of the frame.
  auto frame = [](uint32_t time) {
    SetTestTime(time);
    RenderFrame(time);
  };
  MoveMouseTo(104, 98, 1000);
  // The second argument is false for pressing the button and true for letting it go, as the end of
  // this test shows.
  MouseButton(0, false, 1000);
  frame(1000);
  EXPECT_EQ(ScrollPaneState(pane), SCROLL_RIGHT_HELD);
  EXPECT_EQ(ScrollX(pane), kArrowStep);
  frame(2000);  // held still: nothing scrolls
  frame(3000);
  EXPECT_EQ(ScrollX(pane), kArrowStep);
  // 3100 - 1250 = 1850 units are worth 370 pixels, more than the 191.5 that are left, so this
  // single move goes to the end.
  MoveMouseTo(105, 98, 3100);  // the first move pays what is owed since the delay ended
  frame(3100);
  EXPECT_EQ(ScrollX(pane), kMaxScrollX);
  MouseButton(0, true, 3200);
  frame(3200);
  EXPECT_EQ(ScrollPaneState(pane), SCROLL_IDLE);
  EXPECT_EQ(gui->GetFocus(), content);
}

TEST_F(ScrollPaneTest, AListThatIsClearedAndRefilledShowsItsFirstRows) {
  ListParams params{LIST_UNSORTED, 4, 0, 1};
  GuiObject* list = Create(GUI_LIST, nullptr, 0, 0, 50, 50, &params);
  auto* rows = static_cast<IListBox*>(gui->GetClassI(list));
  for (int i = 0; i < 100; ++i) rows->AddItem(list, "row", -1);
  GuiObject* pane = MakePane(SCROLL_HORIZONTAL | SCROLL_VERTICAL, list);
  Table(pane)->ScrollToY(pane, 500);
  ASSERT_EQ(ScrollY(pane), 500);
  // Clearing must reset the offset at once. If the list kept its place at -500, a single new row
  // would stand far above the view.
  rows->ClearItems(list);
  EXPECT_EQ(ScrollY(pane), 0);
  EXPECT_EQ(gui->GetY(list), 0);
  rows->AddItem(list, "first", -1);
  EXPECT_EQ(gui->GetY(list), 0);
}

}  // namespace
}  // namespace nvx::kvwindows::test
