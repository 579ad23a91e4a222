/*
 * Checks what a panel draws, which input it ignores and what its own table can change. Drawing
 * tests go through DrawnOnce, which draws one object tree directly and hands back the recorded
 * picture, sprite and fill calls. The focus tests put a panel on a desktop, and the click test
 * sends controller input through a rendered frame. Objects made without a parent are destroyed by
 * the test that made them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PanelClass : public GuiFixture {
 protected:
  // Sets the redraw count by hand, so the panel draws even after a query has used up its redraw
  // mark. Clearing the calls first keeps earlier drawing out of the result.
  std::vector<std::string> DrawnOnce(GuiObject* panel) {
    RecordingEngine::ClearCalls();
    panel->redrawCount = 1;
    DrawTree(panel, GuiRect{0, 0, 799, 599}, nullptr);
    return RecordingEngine::Lines({"DrawPicture", "DrawSpriteStretched", "FillRect"});
  }
};

TEST_F(PanelClass, DrawsTheFirstOfBackgroundSpriteAndFill) {
  // The cases run down the order of choice: background, sprite 55, fill, nothing. Rectangles hold
  // inclusive corners, so x 10 with width 100 ends at 109 and y 20 with height 50 at 69, while the
  // stretched sprite gets width and height.
  struct Case {
    PanelParams params;
    const char* drawn;  // null: nothing
  } cases[] = {
      {{1, 1, 55}, "DrawPicture(9, [10 20 109 69], 0)"},
      {{1, 0, 55}, "DrawSpriteStretched(55, 10, 20, 100, 50)"},
      {{1, 0, -1}, "FillRect({0.25 0.5 0.75 1}, [10 20 109 69], 1)"},
      {{0, 0, -1}, nullptr},
  };
  for (const Case& c : cases) {
    GuiObject* panel = Create(GUI_PANEL, nullptr, 10, 20, 100, 50, &c.params);
    ASSERT_NE(panel, nullptr);
    if (c.drawn) EXPECT_THAT(DrawnOnce(panel), ElementsAre(c.drawn));
    else EXPECT_THAT(DrawnOnce(panel), IsEmpty());
    gui->DestroyObject(panel);
  }
  GuiObject* plain = Create(GUI_PANEL, nullptr, 10, 20, 100, 50);  // no parameters: nothing to show
  EXPECT_THAT(DrawnOnce(plain), IsEmpty());
  gui->DestroyObject(plain);
}

TEST_F(PanelClass, RefusesTheFocusAndHandlesNoEvents) {
  GuiObject* desktop = MakeDesktop();
  GuiObject* panel = Create(GUI_PANEL, desktop, 0, 0, 100, 100);
  ASSERT_EQ(gui->SetFocus(desktop), 1);
  EXPECT_EQ(gui->SetFocus(panel), 0);
  EXPECT_EQ(gui->GetFocus(), desktop);
  PointerEvent pointer{5, 5, 0, 0};
  for (int32_t code : {EvMouseDown, EvMouseUp, EvMouseMove, EvKeyDown, EvRectChanged})
    EXPECT_EQ(panel->guiClass->HandleEvent(code, &pointer, panel->classData), 0) << code;
  EXPECT_EQ(gui->GetType(panel), GUI_PANEL);
  GuiRect screen{}, client{};
  gui->GetScreenRect(panel, &screen);
  // Matching corners mean that no border is taken off the client area.
  gui->GetClientScreenRect(panel, &client);
  EXPECT_EQ(client.x1, screen.x1);
  EXPECT_EQ(client.y2, screen.y2);
}

// The window holds the focus and lies clear of the click at 50, 50. The hover check shows that the
// pointer did reach the panel, so the unchanged focus is not just a missed click.
TEST_F(PanelClass, AClickOnAPanelLeavesTheFocusWhereItWas) {
  ASSERT_TRUE(UseTestControllers());
  GuiObject* desktop = MakeDesktop();
  WindowParams windowParams{0, 0};
  GuiObject* window = Create(GUI_WINDOW, desktop, 300, 300, 100, 100, &windowParams);
  GuiObject* panel = Create(GUI_PANEL, desktop, 0, 0, 100, 100);
  ASSERT_EQ(gui->SetFocus(window), 1);
  MoveMouseTo(50, 50, 10);
  MouseButton(0, false, 20);
  MouseButton(0, true, 30);
  RenderFrame(40);
  EXPECT_EQ(HoverObject(), panel);
  EXPECT_EQ(gui->GetFocus(), window);
}

TEST_F(PanelClass, ItsOwnTableSwitchesBackgroundAndSpriteAndMarksARedraw) {
  PanelParams params{0, 0, -1};
  GuiObject* panel = Create(GUI_PANEL, nullptr, 10, 20, 100, 50, &params);
  auto* table = static_cast<IPanel*>(gui->GetClassI(panel));
  ASSERT_NE(table, nullptr);
  const GuiClass* guiClass = panel->guiClass;
  EXPECT_EQ(guiClass->Query(panel->classData, QueryRedraw), 1);  // set at creation
  // Asking clears the mark, so a second query in a row answers 0.
  EXPECT_EQ(guiClass->Query(panel->classData, QueryRedraw), 0);
  table->SetPanelSprite(panel, 60);
  EXPECT_EQ(guiClass->Query(panel->classData, QueryRedraw), 1);
  EXPECT_THAT(DrawnOnce(panel), ElementsAre("DrawSpriteStretched(60, 10, 20, 100, 50)"));
  // Sprite 60 is still set here; the background wins because it is chosen first.
  table->SetPanelBackground(panel, 1);
  EXPECT_THAT(DrawnOnce(panel), ElementsAre("DrawPicture(9, [10 20 109 69], 0)"));
  table->SetPanelBackground(panel, 0);
  table->SetPanelSprite(panel, -1);
  EXPECT_THAT(DrawnOnce(panel), IsEmpty());
  WindowParams windowParams{0, 0};
  GuiObject* window = Create(GUI_WINDOW, nullptr, 0, 0, 10, 10, &windowParams);
  table->SetPanelBackground(window, 1);  // another class: nothing
  table->SetPanelSprite(nullptr, 1);
  // The last draw used up the mark left by the setters before it, so a 1 here would mean that a
  // refused call had touched the panel.
  EXPECT_EQ(guiClass->Query(panel->classData, QueryRedraw), 0);
  gui->DestroyObject(window);
  gui->DestroyObject(panel);
}

}  // namespace
}  // namespace nvx::kvwindows::test
