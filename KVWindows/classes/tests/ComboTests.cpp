// The combo box through IGui: its heights closed and open, the arrow's
// press, drag-off and release, the geometry rules, its drawing, and its own
// table refusing what is not a combo.
//
// Sections: the fixture; heights, the arrow and geometry (StandsOneFieldTall... to ItsTableRefuses...); the
// parts, opening and choosing (ItsPartsAre... to EnterInTheFieldOpens...); the own table (AReadOnlyField... to
// RowDataAndSearch...); closing (TheFocusMovingElsewhere... to APressOutside...); defaults, the mouse and
// destruction.
#include "KVWindows/classes/Combo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

// The combo is asked for (10, 20), 120 x 100. The font is 16 high and the
// arrow 3 wide, so the field is 18 high and the drop-down 99 - 18 = 81.
constexpr float kLine = 16, kArrow = 3, kField = kLine + 2;
// On the screen the combo runs from x 10 to 129, both ends included, and when closed from y 20 to
// 38.
constexpr float kComboX = 10, kComboY = 20, kComboW = 120, kComboH = 100;
constexpr float kRow = kLine + 2;

// The keyboard: Enter, then the letters a to z.
constexpr int32_t kReturn = 0, kLetterA = 1;

// Shared by the listener and the tests. SetUp empties it, so notices from one test do not reach
// the next.
std::vector<std::pair<int32_t, int32_t>> heard;
// The combo's own notifications; geometry changes reach listeners too.
int32_t Hear(GuiObject*, int32_t code, int32_t value, void*) {
  if (code != kNotifyRectChanged) heard.emplace_back(code, value);
  return 0;
}
using Heard = std::vector<std::pair<int32_t, int32_t>>;

// Gives each test a desktop and a keyboard, and helpers that reach the combo's parts directly.
// Field, pane and list are objects of their own, so typing goes to the field and row clicks go to
// the list.
class ComboTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    desktop = MakeDesktop();
    // The coordinates used below are worked out for an arrow 3 wide, so a scheme with another
    // width stops the test here.
    ASSERT_EQ(TestSpriteWidth(ARROW_DOWN_UP), kArrow);
    std::vector<std::string> names = {"RETURN"};
    std::string characters = "\x0d";
    // Names and characters must stay in step: index 0 is RETURN, index 1 is A with 'a', and index
    // 26 is Z with 'z'.
    for (char c = 'a'; c <= 'z'; ++c) {
      names.push_back(std::string(1, char(c - 'a' + 'A')));
      characters += c;
    }
    RecordingController::Get(0).SetButtons(names, characters);
    heard.clear();
  }

  // A combo with the rows Alpha, Beta, Gamma (sorted), heard by Hear.
  GuiObject* MakeFilledCombo(int16_t readOnly = 0) {
    GuiObject* combo = MakeCombo(readOnly);
    // The rows sort on entry, giving Alpha 0, Beta 1 and Gamma 2. The listener is added
    // afterwards, so filling the combo is not heard.
    for (const char* text : {"Gamma", "Alpha", "Beta"}) Table(combo)->AddComboItem(combo, text);
    gui->AddListener(combo, Hear, nullptr);
    return combo;
  }
  // This is the table of the list inside the combo, which lets a test compare the list's selection
  // with the combo's.
  IListBox* List(GuiObject* combo) { return static_cast<IListBox*>(gui->GetClassI(ComboPartsOf(combo).list)); }
  std::string FieldText(GuiObject* combo) {
    GuiObject* field = ComboPartsOf(combo).field;
    const char* text = static_cast<IEdit*>(gui->GetClassI(field))->GetEditText(field);
    // A null text is turned into a visible word, as building a std::string from null is undefined.
    return text ? text : "(null)";
  }
  int32_t Key(GuiObject* object, int32_t key) {
    KeyEvent event{RecordingController::Get(0).Table(), key, 0, 0};
    return SendEvent(object, EvKeyDown, &event);
  }
  void Type(GuiObject* combo, const std::string& letters) {
    // The letters must be lower case: 'b' gives key 2, while a capital would give a negative or
    // wrong index.
    for (char c : letters) Key(ComboPartsOf(combo).field, kLetterA + (c - 'a'));
  }
  // Presses and releases the first button on a row of the open list.
  void ClickRow(GuiObject* combo, int row) {
    GuiObject* list = ComboPartsOf(combo).list;
    GuiRect screen{};
    gui->GetScreenRect(list, &screen);
    // Rows are 18 high, so row 1 is pressed 21 below the top of the list, 3 into the row.
    PointerEvent at{screen.x1 + 2, screen.y1 + row * kRow + 3, 0, 0};
    SendEvent(list, EvMouseDown, &at);
    SendEvent(list, EvMouseUp, &at);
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
    // The focus is moved by hand before the press. With the list open this makes the list lose the
    // focus first, and the press then meets a combo that has already closed.
    gui->SetFocus(combo);
    Pointer(combo, EvMouseDown, 126, 25);
    Pointer(combo, EvMouseUp, 126, 25);
  }

  std::vector<EngineCall> DrawCombo(GuiObject* combo) {
    GuiRect screen{};
    gui->GetScreenRect(combo, &screen);
    RecordingEngine::ClearCalls();
    DrawInfo info{gui->GetFlags(combo), nullptr,        gui->GetWidth(combo), gui->GetHeight(combo), 0, screen,
                  &kTestTextColor,      &kTestPaneColor};
    // Calls the class's Draw directly instead of rendering a frame, so the log holds what the
    // combo draws itself and none of its field, pane or list.
    combo->guiClass->Draw(&info, gui->GetClassData(combo));
    return RecordingEngine::Calls();
  }

  GuiObject* desktop = nullptr;
};

// Closed, the combo is 18 + 1 = 19 high, and open it is 100 + 1 = 101. The pane's rect is relative
// to the combo: it starts at y 22, 4 below the field's height, and ends at x 119 and y 100.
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

  // Closing shrank the combo to 19, and that height must not be taken for the drop-down's: opening
  // again gives 101.
  ClickArrow(combo);  // the drop-down keeps its height
  EXPECT_EQ(gui->GetHeight(combo), kComboH + 1);
}

TEST_F(ComboTest, TheArrowOpensOnlyWhenReleasedOnIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, PointerEvent>> events;
    int32_t state;
  };
  // The points test the edges of the arrow: (129, 39) is still on it, while x 122 and y 40 are
  // each one pixel off. What counts is a press on the arrow and a release on it; the path between
  // may leave it.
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
    // Each event returns 1 even in the cases that open nothing, since the combo takes mouse events
    // either way.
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
  // A closed opaque combo makes two calls, the pane colour first and the arrow last, which is why
  // back() finds the arrow below.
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

  // With opaque 0 the fill is left out and the arrow is the single call that remains.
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
  // Both ends of a rect count, so x 5 to 104 is 100 wide. A width of 2 is raised to 3 + 3 = 6. The
  // tall rect is 200 high: the combo closes to 19 but opens to 200.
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
    // The arrow keeps to the right edge, so a press at x2 hits it whatever the new width is.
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
  // The focus passes through the combo before it leaves for the other object. The combo has to end
  // up closed and must not pull the focus back.
  gui->SetFocus(combo);
  gui->SetFocus(other);
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  EXPECT_EQ(gui->GetHeight(combo), kField + 1);
  EXPECT_EQ(gui->GetFocus(), other);
}

// Calls with null or a foreign object fail quietly: -1 where a row number is returned, 0 for a
// flag and null for a text. The scroll pane is included because the combo uses that class for one
// of its own parts.
TEST_F(ComboTest, ItsTableRefusesObjectsOfOtherClasses) {
  GuiObject* combo = MakeCombo();
  IComboBox* table = Table(combo);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Slot8, nullptr);
  GuiObject* other = Recorded("other", desktop, 0, 0, 10, 10);
  ScrollPaneParams paneParams{SCROLL_VERTICAL, nullptr, 250, 80};
  GuiObject* pane = Create(GUI_SCROLL_PANE, desktop, 0, 0, 50, 50, &paneParams);
  for (GuiObject* object : {static_cast<GuiObject*>(nullptr), other, pane}) {
    // A value that no call here sets, so a failed read can be seen to leave the output untouched.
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

TEST_F(ComboTest, ItsPartsAreAFieldBesideTheArrowAndAHiddenPaneHoldingTheList) {
  GuiObject* combo = MakeCombo();
  ComboParts parts = ComboPartsOf(combo);
  EXPECT_EQ(gui->GetType(parts.field), GUI_EDIT);
  EXPECT_EQ(gui->GetType(parts.pane), GUI_SCROLL_PANE);
  EXPECT_EQ(gui->GetType(parts.list), GUI_LIST);
  EXPECT_EQ(gui->GetParent(parts.field), combo);
  EXPECT_EQ(gui->GetParent(parts.pane), combo);
  EXPECT_EQ(gui->GetParent(parts.list), parts.pane);
  EXPECT_EQ(gui->GetFlags(parts.pane) & GF_VISIBLE, 0);
  GuiRect field{};
  gui->GetRect(parts.field, &field);
  EXPECT_EQ(field.x1, 0);
  EXPECT_EQ(field.y1, 0);
  // The field ends one pixel before the arrow: 119 - 3 - 1 = 115, counted from the combo's left
  // edge.
  EXPECT_EQ(field.x2, (kComboW - 1) - kArrow - 1);
  EXPECT_EQ(field.y2, kField - 1);
}

// The row chosen while the combo was closed must be the one the list shows on opening. The focus
// goes to the list and not to the combo, which also moves in front of its siblings.
TEST_F(ComboTest, OpeningShowsTheSelectedRowAndHandsTheFocusToTheList) {
  GuiObject* combo = MakeFilledCombo();
  ASSERT_EQ(Table(combo)->SetComboSelection(combo, 2), 1);
  ClickArrow(combo);
  EXPECT_EQ(ComboStateOf(combo), COMBO_OPEN);
  EXPECT_EQ(gui->GetFocus(), ComboPartsOf(combo).list);
  EXPECT_EQ(List(combo)->GetSelection(ComboPartsOf(combo).list), 2);
  EXPECT_EQ(gui->GetChild(desktop, 0), combo);  // brought to the front
}

TEST_F(ComboTest, ChoosingARowFillsTheFieldClosesAndNotifiesOnceLeavingTheFocusInTheField) {
  GuiObject* combo = MakeFilledCombo();
  ClickArrow(combo);
  ASSERT_EQ(ComboStateOf(combo), COMBO_OPEN);
  // Drops whatever opening may have reported, so that the single notice checked next comes from
  // the row click.
  heard.clear();
  ClickRow(combo, 1);
  EXPECT_EQ(heard, (Heard{{kComboChosen, 1}}));
  EXPECT_EQ(FieldText(combo), "Beta");
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  EXPECT_EQ(gui->GetHeight(combo), kField + 1);
  EXPECT_EQ(gui->GetFocus(), ComboPartsOf(combo).field);
  EXPECT_EQ(Table(combo)->GetComboSelection(combo), 1);
}

// The field's text is compared with the rows after each key. The steps add up: "bet" matches
// nothing, "beta" matches Beta despite the capital, and "betax" clears the selection again.
TEST_F(ComboTest, TypingARowsTextSelectsItAndOtherTextClearsTheSelection) {
  GuiObject* combo = MakeFilledCombo();
  GuiObject* list = ComboPartsOf(combo).list;
  struct Step {
    const char* typed;
    int32_t selected;
  };
  const Step steps[] = {{"bet", -1}, {"a", 1}, {"x", -1}};
  for (const Step& step : steps) {
    Type(combo, step.typed);
    EXPECT_EQ(Table(combo)->GetComboSelection(combo), step.selected) << step.typed;
    EXPECT_EQ(List(combo)->GetSelection(list), step.selected) << step.typed;
  }
  EXPECT_EQ(FieldText(combo), "betax");
  EXPECT_TRUE(heard.empty());  // typing selects; it chooses nothing
}

TEST_F(ComboTest, EnterInTheFieldOpens) {
  GuiObject* combo = MakeFilledCombo();
  // The result 1 shows that the field's Enter was used; in the read-only combo the same key
  // returns 0 and opens nothing.
  EXPECT_EQ(Key(ComboPartsOf(combo).field, kReturn), 1);
  EXPECT_EQ(ComboStateOf(combo), COMBO_OPEN);
}

// Read-only concerns the keyboard alone: a row clicked in the list still puts its text into the
// field.
TEST_F(ComboTest, AReadOnlyFieldTakesNoTypingAndNoEnter) {
  GuiObject* combo = MakeFilledCombo(1);
  Type(combo, "beta");
  EXPECT_EQ(FieldText(combo), "");
  EXPECT_EQ(Table(combo)->GetComboSelection(combo), -1);
  EXPECT_EQ(Key(ComboPartsOf(combo).field, kReturn), 0);
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  ClickArrow(combo);  // the list still opens and chooses
  ClickRow(combo, 2);
  EXPECT_EQ(FieldText(combo), "Gamma");
}

TEST_F(ComboTest, SetComboSelectionChoosesInRangeAndEmptiesTheFieldBelowIt) {
  struct Case {
    int32_t index;
    NvxFlag result;
    int32_t selected;
    const char* field;
    Heard heard;
  };
  // With three rows, index 3 is the first out of range and changes nothing. An index of -1
  // succeeds and empties the field, but sends no notice and leaves row 0 selected.
  const Case cases[] = {
      {2, 1, 2, "Gamma", {{kComboChosen, 2}}},
      {-1, 1, 0, "", {}},  // the selection stays where it was (row 0 below)
      {3, 0, 0, "Alpha", {}},
      {1000, 0, 0, "Alpha", {}},
  };
  for (const Case& c : cases) {
    GuiObject* combo = MakeFilledCombo();
    Table(combo)->SetComboSelection(combo, 0);
    // Selecting row 0 in the line above reports a choice of its own, which must not count for the
    // case.
    heard.clear();
    EXPECT_EQ(Table(combo)->SetComboSelection(combo, c.index), c.result) << c.index;
    EXPECT_EQ(Table(combo)->GetComboSelection(combo), c.selected) << c.index;
    EXPECT_EQ(FieldText(combo), c.field) << c.index;
    EXPECT_EQ(heard, c.heard) << c.index;
    gui->DestroyObject(combo);
  }
}

TEST_F(ComboTest, TheSelectedRowFollowsInsertionsAndRemovals) {
  GuiObject* combo = MakeFilledCombo();
  IComboBox* table = Table(combo);
  table->SetComboSelection(combo, 1);  // Beta
  // Aardvark sorts to row 0 and pushes the selected Beta from 1 to 2. Without that correction the
  // selection would point at Alpha.
  EXPECT_EQ(table->AddComboItem(combo, "Aardvark"), 0);
  EXPECT_EQ(table->GetComboSelection(combo), 2);
  EXPECT_STREQ(table->GetComboItemText(combo, 2), "Beta");
  // Inserting after the selected row leaves the number alone. With four rows, index 4 appends,
  // while 99 is refused and inserts nothing.
  EXPECT_EQ(table->InsertComboItem(combo, "Zulu", 4), 4);
  EXPECT_EQ(table->GetComboSelection(combo), 2);
  EXPECT_EQ(table->InsertComboItem(combo, "Late", 99), -1);
  EXPECT_EQ(table->GetComboSelection(combo), 2);

  EXPECT_EQ(table->RemoveComboItem(combo, 0), 1);
  EXPECT_EQ(table->GetComboSelection(combo), 1);
  EXPECT_EQ(table->RemoveComboItem(combo, 99), 0);
  EXPECT_EQ(table->RemoveComboItem(combo, -1), 0);
  EXPECT_EQ(table->GetComboSelection(combo), 1);
  // Row 1 is the selected Beta by now, and removing it clears the selection and the field rather
  // than passing to a neighbour.
  EXPECT_EQ(table->RemoveComboItem(combo, 1), 1);
  EXPECT_EQ(table->GetComboSelection(combo), -1);
  EXPECT_EQ(FieldText(combo), "");

  table->SetComboSelection(combo, 0);
  // Clearing the rows also resets the selection and the field, so no text remains of a row that is
  // gone.
  table->ClearComboItems(combo);
  EXPECT_EQ(table->GetComboSelection(combo), -1);
  EXPECT_EQ(FieldText(combo), "");
  EXPECT_EQ(table->FindComboItem(combo, "gamma", 0), -1);
  EXPECT_EQ(table->GetComboItemText(combo, 0), nullptr);
}

TEST_F(ComboTest, RowDataAndSearchGoToTheList) {
  GuiObject* combo = MakeFilledCombo();
  IComboBox* table = Table(combo);
  EXPECT_EQ(table->SetComboItemData(combo, 2, 42), 1);
  int32_t value = 0;
  EXPECT_EQ(table->GetComboItemData(combo, 2, &value), 1);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(table->SetComboItemData(combo, 3, 1), 0);
  EXPECT_EQ(table->GetComboItemData(combo, -1, &value), 0);
  // The search ignores case and returns the row number. Starting at row 2 it finds no "beta", as
  // it does not wrap round to row 1.
  EXPECT_EQ(table->FindComboItem(combo, "BETA", 0), 1);
  EXPECT_EQ(table->FindComboItem(combo, "beta", 2), -1);
  EXPECT_STREQ(table->GetComboItemText(combo, 0), "Alpha");
  EXPECT_EQ(table->GetComboItemText(combo, 3), nullptr);
  EXPECT_EQ(table->GetComboItemText(combo, -1), nullptr);
}

// When the list loses the focus to an object elsewhere, closing must not hand the focus to the
// field as choosing a row does.
TEST_F(ComboTest, TheFocusMovingElsewhereClosesAndStaysWhereItWent) {
  GuiObject* combo = MakeFilledCombo();
  GuiObject* other = Recorded("other", desktop, 300, 300, 10, 10);
  ClickArrow(combo);
  ASSERT_EQ(gui->GetFocus(), ComboPartsOf(combo).list);
  EXPECT_EQ(gui->SetFocus(other), 1);
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  EXPECT_EQ(gui->GetFocus(), other);
  // Only the object that holds the focus is marked focused.
  EXPECT_EQ(gui->GetFlags(ComboPartsOf(combo).field) & GF_FOCUSED, 0);
  EXPECT_EQ(gui->GetFlags(ComboPartsOf(combo).list) & GF_FOCUSED, 0);
  EXPECT_NE(gui->GetFlags(other) & GF_FOCUSED, 0);
}

TEST_F(ComboTest, ClickingTheArrowOfAnOpenComboClosesIt) {
  GuiObject* combo = MakeFilledCombo();
  ClickArrow(combo);
  ASSERT_EQ(ComboStateOf(combo), COMBO_OPEN);
  ClickArrow(combo);  // the press takes the focus from the list first
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  EXPECT_EQ(gui->GetHeight(combo), kField + 1);
  ClickArrow(combo);  // and the next click opens again
  EXPECT_EQ(ComboStateOf(combo), COMBO_OPEN);
}

// The point (500, 500) lies outside the list, which still receives the press. This closes without
// a choice: nothing is heard, and the focus returns to the field.
TEST_F(ComboTest, APressOutsideTheOpenListCloses) {
  GuiObject* combo = MakeFilledCombo();
  ClickArrow(combo);
  PointerEvent outside{500, 500, 0, 0};
  SendEvent(ComboPartsOf(combo).list, EvMouseDown, &outside);
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  EXPECT_EQ(gui->GetFocus(), ComboPartsOf(combo).field);
  EXPECT_TRUE(heard.empty());
}

// The rows stay in the order they were added, "b" at 0 and "a" at 1, which shows that they are not
// sorted. Typing then selects row 1, which shows that the field is writable.
TEST_F(ComboTest, WithoutParametersItIsAnUnsortedWritableCombo) {
  GuiObject* combo = Create(GUI_COMBO, desktop, 0, 0, 80, 60, nullptr);
  ASSERT_NE(combo, nullptr);
  IComboBox* table = Table(combo);
  EXPECT_EQ(table->AddComboItem(combo, "b"), 0);
  EXPECT_EQ(table->AddComboItem(combo, "a"), 1);
  Type(combo, "a");
  EXPECT_EQ(table->GetComboSelection(combo), 1);
}

TEST_F(ComboTest, ThroughTheMouseTheArrowOpensARowIsChosenAndTheArrowCloses) {
  ASSERT_TRUE(UseTestControllers());
  GuiObject* combo = MakeFilledCombo();
  uint32_t time = 1000;
  auto click = [&](float x, float y) {
    MoveMouseTo(x, y, time);
    MouseButton(0, false, time);
    // Press and release each get a frame of their own, so the combo is drawn and updated between
    // them, as with a real click.
    RenderFrame(time);
    time += 10;
    MouseButton(0, true, time);
    RenderFrame(time);
    time += 1000;  // no double click
  };
  click(127, 25);
  ASSERT_EQ(ComboStateOf(combo), COMBO_OPEN);
  heard.clear();
  // The pane begins at 20 + 22 = 42 and rows are 18 high, so row 1 covers y 60 to 77 and the click
  // lands at 69.
  click(20, 42 + kRow + kRow / 2);  // the list stands below the field, row 1 in its middle
  EXPECT_EQ(heard, (Heard{{kComboChosen, 1}}));
  EXPECT_EQ(FieldText(combo), "Beta");
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  EXPECT_EQ(gui->GetFocus(), ComboPartsOf(combo).field);

  click(127, 25);
  EXPECT_EQ(ComboStateOf(combo), COMBO_OPEN);
  // The second click on the arrow takes the focus from the list, which closes the combo, and must
  // not open it again in the same click.
  click(127, 25);
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
  click(127, 25);
  EXPECT_EQ(ComboStateOf(combo), COMBO_OPEN);
  click(300, 300);  // on the desktop
  EXPECT_EQ(ComboStateOf(combo), COMBO_CLOSED);
}

// The focus is in the list when the combo goes. Destroying the combo removes its children as well,
// so the desktop is empty and no object is left holding the focus.
TEST_F(ComboTest, DestroyingAnOpenComboTakesItsPartsAlong) {
  GuiObject* combo = MakeFilledCombo();
  ClickArrow(combo);
  gui->DestroyObject(combo);
  EXPECT_EQ(gui->GetChild(desktop, 0), nullptr);
  EXPECT_EQ(gui->GetFocus(), nullptr);
}

}  // namespace
}  // namespace nvx::kvwindows::test
