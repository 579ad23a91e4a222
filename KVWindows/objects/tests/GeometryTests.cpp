/*
 * Checks how positions and sizes become screen rectangles, and what each kind of change sets off.
 * Rectangles include their right and bottom edges, so x2 is x1 plus the width minus 1. A geometry
 * change marks the object for layout, and the screen rect getters lay out what is stale before
 * they answer, so tests can read a rect straight after a setter. The hit tests at the end use the
 * same client areas and margins.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

void ExpectRect(const GuiRect& rect, float x1, float y1, float x2, float y2) {
  EXPECT_EQ(rect.x1, x1);
  EXPECT_EQ(rect.y1, y1);
  EXPECT_EQ(rect.x2, x2);
  EXPECT_EQ(rect.y2, y2);
}

int listenerCalls = 0;
int32_t CountCode10(GuiObject*, int32_t code, int32_t, void*) {
  if (code == kNotifyRectChanged) ++listenerCalls;
  return 0;
}

class Geometry : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The parent covers 100 to 299 by 50 to 149 and the child, in parent coordinates, 10 to 39 by
    // 20 to 59; expected numbers below build on these.
    parent = Recorded("parent", nullptr, 100, 50, 200, 100);
    child = Recorded("child", parent, 10, 20, 30, 40);
    listenerCalls = 0;
  }
  void TearDown() override {
    gui->DestroyObject(parent);
    GuiFixture::TearDown();
  }
  GuiObject* parent = nullptr;
  GuiObject* child = nullptr;
};

TEST_F(Geometry, SetXAndSetYTruncateTowardZero) {
  struct Case {
    // Truncation, not rounding down: -3.5 becomes -3, and -0.5 becomes 0.
    float given, stored;
  } cases[] = {{10.7f, 10}, {-3.5f, -3}, {0.999f, 0}, {-0.5f, 0}, {42, 42}};
  for (const Case& c : cases) {
    gui->SetX(child, c.given);
    gui->SetY(child, c.given);
    EXPECT_EQ(gui->GetX(child), c.stored) << c.given;
    EXPECT_EQ(gui->GetY(child), c.stored) << c.given;
  }
}

struct GeometryRule {
  const char* name;
  std::function<void(IGui*, GuiObject*)> change;
  const char* rectEvent;  // what the class hears
  bool parentRedrawn;
  bool listenersHear;
};

TEST_F(Geometry, EachOperationFollowsItsRedrawAndListenerRule) {
  // From the original rect 10 20 39 59, a width of 12.5 gives x2 = 10 + 12.5 - 1 = 21.5, while
  // SetX(7.9) truncates to 7 and keeps the width of 30, so x2 is 36.
  const GeometryRule rules[] = {
      {"SetRect",
       [](IGui* g, GuiObject* o) {
         GuiRect r{1, 2, 10.5f, 20};
         g->SetRect(o, &r);
       },
       "child EvRectChanged([1 2 10.5 20])", false, true},
      {"SetWidth", [](IGui* g, GuiObject* o) { g->SetWidth(o, 12.5f); }, "child EvRectChanged([10 20 21.5 59])", true,
       true},
      {"SetHeight", [](IGui* g, GuiObject* o) { g->SetHeight(o, 5); }, "child EvRectChanged([10 20 39 24])", true,
       true},
      {"SetX", [](IGui* g, GuiObject* o) { g->SetX(o, 7.9f); }, "child EvRectChanged([7 20 36 59])", true, false},
      {"SetY", [](IGui* g, GuiObject* o) { g->SetY(o, 8); }, "child EvRectChanged([10 8 39 47])", true, false},
  };
  for (const GeometryRule& rule : rules) {
    SCOPED_TRACE(rule.name);
    GuiRect original{10, 20, 39, 59};
    gui->SetRect(child, &original);
    gui->AddListener(child, CountCode10, nullptr);
    child->redrawCount = parent->redrawCount = 0;
    listenerCalls = 0;
    RecordingClass::ClearLog();
    // Cleans the layout first, so the dirty mark checked below can only come from the change
    // itself.
    Layout(child);
    rule.change(gui, child);
    EXPECT_EQ(child->layoutDirty, 1);
    EXPECT_THAT(RecordingClass::LogOf("child EvRect"), ElementsAre(rule.rectEvent));
    EXPECT_EQ(child->redrawCount, 2);
    EXPECT_EQ(parent->redrawCount, rule.parentRedrawn ? 2 : 0);
    EXPECT_EQ(listenerCalls, rule.listenersHear ? 1 : 0);
    // A listener left behind would be counted again in the next round.
    gui->RemoveListener(child, CountCode10);
  }
}

TEST_F(Geometry, ScreenRectsFollowTheParentsClientAreaAndTheMargins) {
  RecordingClass::Of(parent)->margins = GuiMargins{4, 6, 8, 10};
  RecordingClass::Of(child)->margins = GuiMargins{1, 2, 3, 4};
  GuiRect rect{};
  gui->GetScreenRect(child, &rect);
  // x1 is 100 for the parent, plus its left margin 4, plus 10, giving 114; y1 is 50 + 6 + 20 = 76.
  // The child's own margins only shrink its client rect, whose x1 is 115 and whose x2 is 143 - 3 =
  // 140.
  ExpectRect(rect, 114, 76, 143, 115);
  gui->GetClientScreenRect(child, &rect);
  ExpectRect(rect, 115, 78, 140, 111);
  GuiMargins margins{};
  gui->GetMargins(parent, &margins);
  EXPECT_EQ(margins.right, 8);
  gui->SetX(child, 0);
  gui->GetClientScreenRect(child, &rect);  // laid out again inside the call
  EXPECT_EQ(rect.x1, 105);
  gui->SetX(parent, 0);
  gui->GetScreenRect(child, &rect);  // the moved parent is laid out first
  EXPECT_EQ(rect.x1, 4);
}

TEST_F(Geometry, BorderAndFrameGrowTheDecorationRect) {
  struct Case {
    int32_t flags;
    float left, top, right, bottom;
  } cases[] = {
      {GF_BORDER, 1, 1, 1, 1},
      {GF_FRAME, TestSpriteWidth(FRAME_LEFT_TOP), TestSpriteHeight(FRAME_LEFT_TOP), TestSpriteWidth(FRAME_RIGHT_BOTTOM),
       TestSpriteHeight(FRAME_RIGHT_BOTTOM)},
      {GF_FRAME2, TestSpriteWidth(FRAME_LEFT_TOP), TestSpriteHeight(FRAME_LEFT_TOP),
       TestSpriteWidth(FRAME_RIGHT_BOTTOM), TestSpriteHeight(FRAME_RIGHT_BOTTOM)},
      {GF_BORDER | GF_FRAME, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // The mask names all three flags, so each case also clears those of the case before. With
    // border and frame together, the border's 1 decides.
    gui->SetFlags(parent, c.flags, GF_BORDER | GF_FRAME | GF_FRAME2);  // lays the object out again
    Layout(parent);
    ExpectRect(parent->decorationRect, 100 - c.left, 50 - c.top, 299 + c.right, 149 + c.bottom);
  }
}

TEST_F(Geometry, MovingOneWindowAmongAThousandObjectsLaysOutOnlyItsSubtree) {
  // Ten windows of 99 children each, under the parent: 1,000 objects with the child.
  GuiObject* windows[10];
  for (GuiObject*& window : windows) {
    window = Recorded("window", parent, 0, 0, 50, 50);
    for (int i = 0; i < 99; ++i) Recorded("item", window, 1, 1, 5, 5);
  }
  Layout(parent);
  // Taken after the full layout, so the passes owed from creating the objects are not counted.
  const uint64_t before = LayoutPasses();
  gui->SetX(windows[3], 20);
  for (GuiObject* window : windows) {
    GuiRect rect{};
    gui->GetScreenRect(window, &rect);
    for (int i = 0; i < 99; ++i) gui->GetScreenRect(gui->GetChild(window, i), &rect);
  }
  // The moved window and its 99 items; the other windows and items are asked for their rects too
  // but need no new pass.
  EXPECT_EQ(LayoutPasses() - before, 100u);
  GuiRect moved{};
  gui->GetScreenRect(gui->GetChild(windows[3], 0), &moved);
  EXPECT_EQ(moved.x1, 100 + 20 + 1);
}

TEST_F(Geometry, HitTestPrefersTheFrontMostChildAndTheBorderHitsTheObjectItself) {
  MakeDesktop();
  GuiObject* desktop = gui->GetDesktop();
  GuiObject* window = Recorded("window", desktop, 100, 100, 200, 100);
  RecordingClass::Of(window)->margins = GuiMargins{5, 5, 5, 5};
  GuiObject* under = Recorded("under", window, 0, 0, 300, 300);  // reaches over the border
  GuiObject* over = Recorded("over", window, 10, 10, 20, 20);
  // The window's client area starts at 105, so over covers 115 to 134 on both axes.
  EXPECT_EQ(HitTest(120, 120), over);
  EXPECT_EQ(HitTest(150, 150), under);
  EXPECT_EQ(HitTest(102, 150), window);   // on the left border
  // under would cover this point, as it runs to 404, but children are hit only inside the parent's
  // client area, which ends at 294 by 194.
  EXPECT_EQ(HitTest(299, 199), window);   // the inclusive corner
  EXPECT_EQ(HitTest(300, 150), desktop);  // just outside
  gui->SetFlags(over, 0, GF_VISIBLE);
  EXPECT_EQ(HitTest(120, 120), under);
  gui->SetFlags(window, 0, GF_VISIBLE);
  EXPECT_EQ(HitTest(120, 120), desktop);
  EXPECT_EQ(HitTest(-1, 10), nullptr);
}

}  // namespace
}  // namespace nvx::kvwindows::test
