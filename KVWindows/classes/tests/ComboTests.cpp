// The combo box through IGui: its heights closed and open, the arrow's
// press, drag-off and release, the geometry rules, its drawing, and its own
// table refusing what is not a combo.
#include "KVWindows/classes/Combo.h"

#include <gtest/gtest.h>

#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "KVWindows/testing/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

// The combo is asked for (10, 20), 120 x 100. The font is 16 high and the
// arrow 3 wide, so the field is 18 high and the drop-down 99 - 18 = 81.
constexpr float kLine = 16, kArrow = 3, kField = kLine + 2;
constexpr float kComboX = 10, kComboY = 20, kComboW = 120, kComboH = 100;

class ComboTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    desktop = MakeDesktop();
    ASSERT_EQ(TestSpriteWidth(ARROW_DOWN_UP), kArrow);
  }

  GuiObject* MakeCombo(int16_t readOnly = 0, int16_t opaque = 1) {
    ComboParams params{LIST_ASCENDING, 4, readOnly, opaque};
    return Create(GUI_COMBO, desktop, kComboX, kComboY, kComboW, kComboH, &params);
  }
  IComboBox* Table(GuiObject* combo) { return static_cast<IComboBox*>(gui->GetClassI(combo)); }

  int32_t Pointer(GuiObject* object, int32_t event, float x, float y, int32_t button = 0) {
    PointerEvent pointer{x, y, button, 0};
    return SendEvent(object, event, &pointer);
  }
  // The arrow spans x 123..129 and y 20..39 of the screen.
  void ClickArrow(GuiObject* combo) {
    gui->SetFocus(combo);
    Pointer(combo, EvMouseDown, 126, 25);
    Pointer(combo, EvMouseUp, 126, 25);
  }

  std::vector<EngineCall> DrawCombo(GuiObject* combo) {
    GuiRect screen{};
    gui->GetScreenRect(combo, &screen);
    RecordingEngine::ClearCalls();
    DrawInfo info{gui->GetFlags(combo),  nullptr, gui->GetWidth(combo), gui->GetHeight(combo), 0, screen,
                  &kTestTextColor,       &kTestPaneColor};
    combo->guiClass->Draw(&info, gui->GetClassData(combo));
    return RecordingEngine::Calls();
  }

  GuiObject* desktop = nullptr;
};

TEST_F(ComboTest, StandsOneFieldTallClosedAndItsRequestedHeightPlusOneOpen) {
  GuiObject* combo = MakeCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(gui->GetType(combo), GUI_COMBO);
  EXPECT_EQ(gui->GetHeight(combo), kField + 1);
  EXPECT_EQ(gui->GetWidth(combo), kComboW);
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);

  ClickArrow(combo);
  EXPECT_EQ(ComboStateOf(combo), COMBO_OPEN);
  EXPECT_EQ(gui->GetHeight(combo), kComboH + 1);
  ComboParts parts = ComboPartsOf(combo);
  EXPECT_NE(gui->GetFlags(parts.pane) & GF_VISIBLE, 0);
  GuiRect pane{};
  gui->GetRect(parts.pane, &pane);
  EXPECT_EQ(pane.y1, kField + 4);
  EXPECT_EQ(pane.x2, kComboW - 1);
  EXPECT_EQ(pane.y2, kComboH);

  Pointer(combo, EvMouseDown, 60, 25);  // a press on the open combo closes it
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  EXPECT_EQ(gui->GetHeight(combo), kField + 1);
  EXPECT_EQ(gui->GetFlags(parts.pane) & GF_VISIBLE, 0);

  ClickArrow(combo);  // the drop-down keeps its height
  EXPECT_EQ(gui->GetHeight(combo), kComboH + 1);
}

TEST_F(ComboTest, TheArrowOpensOnlyWhenReleasedOnIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, PointerEvent>> events;
    int32_t state;
  };
  const Case cases[] = {
      {"press and release", {{EvMouseDown, {126, 25, 0, 0}}, {EvMouseUp, {126, 25, 0, 0}}}, COMBO_OPEN},
      {"dragged off",
       {{EvMouseDown, {126, 25, 0, 0}}, {EvMouseMove, {60, 25, 0, 0}}, {EvMouseUp, {60, 25, 0, 0}}},
       COMBO_CLOSED},
      {"dragged off and back",
       {{EvMouseDown, {126, 25, 0, 0}},
        {EvMouseMove, {60, 25, 0, 0}},
        {EvMouseMove, {129, 39, 0, 0}},
        {EvMouseUp, {129, 39, 0, 0}}},
       COMBO_OPEN},
      {"pressed beside the arrow", {{EvMouseDown, {122, 25, 0, 0}}, {EvMouseUp, {126, 25, 0, 0}}}, COMBO_CLOSED},
      {"pressed below the arrow", {{EvMouseDown, {126, 40, 0, 0}}, {EvMouseUp, {126, 25, 0, 0}}}, COMBO_CLOSED},
      {"second button", {{EvMouseDown, {126, 25, 1, 0}}, {EvMouseUp, {126, 25, 1, 0}}}, COMBO_CLOSED},
  };
  for (const Case& c : cases) {
    GuiObject* combo = MakeCombo();
    for (auto [event, pointer] : c.events) EXPECT_EQ(SendEvent(combo, event, &pointer), 1) << c.what;
    EXPECT_EQ(ComboStateOf(combo), c.state) << c.what;
    gui->DestroyObject(combo);
  }
}

TEST_F(ComboTest, TheArrowDrawsPressedWhileHeldOnIt) {
  GuiObject* combo = MakeCombo();
  // The arrow stands at x 129 - 3 - 1 and y trunc(20 + (18 - 3) / 2).
  const std::string up = "DrawSprite(" + std::to_string(TestSpriteHandle(ARROW_DOWN_UP)) + ", 125, 27)";
  const std::string down = "DrawSprite(" + std::to_string(TestSpriteHandle(ARROW_DOWN_DOWN)) + ", 125, 27)";
  std::vector<EngineCall> closed = DrawCombo(combo);
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[0].line, "FillRect({0.25 0.5 0.75 1}, [10 20 129 38], 1)");
  EXPECT_EQ(closed[1].line, up);
  Pointer(combo, EvMouseDown, 126, 25);
  EXPECT_EQ(DrawCombo(combo).back().line, down);
  Pointer(combo, EvMouseMove, 60, 25);
  EXPECT_EQ(DrawCombo(combo).back().line, up);
  Pointer(combo, EvMouseMove, 126, 25);
  Pointer(combo, EvMouseUp, 126, 25);
  EXPECT_EQ(DrawCombo(combo).back().line, down);  // open

  GuiObject* clear = MakeCombo(0, 0);
  std::vector<EngineCall> seeThrough = DrawCombo(clear);
  ASSERT_EQ(seeThrough.size(), 1u);
  EXPECT_EQ(seeThrough[0].name, "DrawSprite");
}

TEST_F(ComboTest, RectChangesKeepTheFieldHeightAndRememberATallerDropDown) {
  struct Case {
    const char* what;
    GuiRect rect;
    float width, closedHeight, openHeight;
  };
  const Case cases[] = {
      {"lower than the field", {5, 6, 104, 10}, 100, kField + 1, kComboH + 1},
      {"narrower than the arrow", {5, 6, 6, 6 + kField}, kArrow + 3, kField + 1, kComboH + 1},
      // A taller rect while closed becomes the open height.
      {"taller", {5, 6, 104, 6 + 199}, 100, kField + 1, 200},
  };
  for (const Case& c : cases) {
    GuiObject* combo = MakeCombo();
    gui->SetRect(combo, &c.rect);
    EXPECT_EQ(gui->GetX(combo), c.rect.x1) << c.what;
    EXPECT_EQ(gui->GetWidth(combo), c.width) << c.what;
    EXPECT_EQ(gui->GetHeight(combo), c.closedHeight) << c.what;
    gui->SetFocus(combo);
    GuiRect screen{};
    gui->GetScreenRect(combo, &screen);
    Pointer(combo, EvMouseDown, screen.x2, screen.y1 + 1);
    Pointer(combo, EvMouseUp, screen.x2, screen.y1 + 1);
    EXPECT_EQ(ComboStateOf(combo), COMBO_OPEN) << c.what;
    EXPECT_EQ(gui->GetHeight(combo), c.openHeight) << c.what;
    gui->DestroyObject(combo);
  }
}

TEST_F(ComboTest, LosingTheFocusWhileOpenCloses) {
  GuiObject* combo = MakeCombo();
  GuiObject* other = Recorded("other", desktop, 300, 300, 10, 10);
  ClickArrow(combo);
  ASSERT_EQ(ComboStateOf(combo), COMBO_OPEN);
  gui->SetFocus(combo);
  gui->SetFocus(other);
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  EXPECT_EQ(gui->GetHeight(combo), kField + 1);
  EXPECT_EQ(gui->GetFocus(), other);
}

TEST_F(ComboTest, ItsTableRefusesObjectsOfOtherClasses) {
  GuiObject* combo = MakeCombo();
  IComboBox* table = Table(combo);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Slot8, nullptr);
  GuiObject* other = Recorded("other", desktop, 0, 0, 10, 10);
  ScrollPaneParams paneParams{SCROLL_VERTICAL, nullptr, 250, 80};
  GuiObject* pane = Create(GUI_SCROLL_PANE, desktop, 0, 0, 50, 50, &paneParams);
  for (GuiObject* object : {static_cast<GuiObject*>(nullptr), other, pane}) {
    int32_t value = 77;
    EXPECT_EQ(table->AddComboItem(object, "a"), -1);
    EXPECT_EQ(table->InsertComboItem(object, "a", 0), -1);
    EXPECT_EQ(table->RemoveComboItem(object, 0), 0);
    table->ClearComboItems(object);
    EXPECT_EQ(table->SetComboItemData(object, 0, 5), 0);
    EXPECT_EQ(table->GetComboItemData(object, 0, &value), 0);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(table->FindComboItem(object, "a", 0), -1);
    EXPECT_EQ(table->GetComboItemText(object, 0), nullptr);
    EXPECT_EQ(table->SetComboSelection(object, 0), 0);
    EXPECT_EQ(table->GetComboSelection(object), -1);
    EXPECT_EQ(ComboStateOf(object), -1);
  }
}

}  // namespace
}  // namespace nvx::kvwindows::test
