// The list box through IGui. Sections: the fixture and a fake scroll pane; sorting
// (AddedRowsFollowTheSortMode...); selection and choosing (SingleSelect... to AListenerMayDestroyTheList...);
// rows, search and the null answers (TheSelectionFollowsInserted... to ClearingRemoves...); drawing
// (Drawing...); scrolling in a pane and the focus (Dragging... to LosingTheFocus...); class calls and memory;
// through the real input pass (ListBoxInputTest).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "KVWindows/classes/ListBox.h"
#include "KVWindows/classes/tests/BoundInput.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "testing/gui/GuiFixture.h"
#include "shared/TextCompare.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// These values are indexes into the button names given in SetUp, so both must keep the same order.
enum Key : int32_t { kDown, kUp, kReturn, kF1 };
constexpr float kCharWidth = 8;   // the recording engine's text width per character
constexpr float kRowHeight = 18;  // its font height 16, + 2
// The pane holds exactly five rows of 18, and its last pixel line is 189.
constexpr float kPaneY = 100, kPaneHeight = 90;

using Note = std::pair<int32_t, int32_t>;
// Global because the listener is a plain function. All lists write here, so a note does not tell
// which list sent it, and SetUp has to empty it.
std::vector<Note> heard;
// Every geometry change reaches the listeners too; these tests
// listen for the class's own notifications.
int32_t Hear(GuiObject*, int32_t code, int32_t value, void*) {
  if (code != kNotifyRectChanged) heard.emplace_back(code, value);
  return 0;
}

// A scroll pane as the list sees one: type 7 with an IScrollPane that moves
// its front child to the scrolled place.
struct FakePane {
  // What the list asked for and where the pane stands. Only scrollY moves; ScrollToX just records
  // the call, so scrollX stays 0.
  float scrollX = 0, scrollY = 0;
  std::vector<std::string> calls;
} pane;

// The content is taken to be child 0, so a test should put nothing but its list into the pane.
GuiObject* PaneChild(GuiObject* object) { return Gui()->GetChild(object, 0); }
const IScrollPane kPaneTable = {
    .ScrollToX = [](GuiObject*, float x) { pane.calls.push_back("ScrollToX " + std::to_string(int(x))); },
    .ScrollToY =
        [](GuiObject* object, float y) {
          // A request below 0 is stored as 0, while the call is noted as it was asked, so a test
          // can see the value the list really sent.
          pane.scrollY = std::max(0.0f, y);
          pane.calls.push_back("ScrollToY " + std::to_string(int(y)));
          // Scrolling shows as a move of the child: a scroll of 180 puts the list at y -180 in the
          // pane, and screen rects read afterwards follow it.
          Gui()->SetY(PaneChild(object), -pane.scrollY);
        },
    .GetScrollX = [](GuiObject*) { return pane.scrollX; },
    .GetScrollY = [](GuiObject*) { return pane.scrollY; },
    .UpdateScrollPane = [](GuiObject*) {},
    .SetContent = [](GuiObject*, GuiObject*) {},
};
// The least a custom class needs to pass for a scroll pane: it answers the type query, has no
// margins, so its client area is its whole rect, and hands out the table above. It returns 1 for
// EvFocusGained because one test has to give it the focus.
const GuiClass kPaneClass = {
    .Query = [](void*, int32_t code) { return code == QueryType ? int32_t(GUI_SCROLL_PANE) : 0; },
    .GetMargins =
        [](GuiMargins* margins, void*) {
          *margins = GuiMargins{0, 0, 0, 0};
        },
    .Create = [](void*, GuiObject*, const void*) {},
    .Destroy = [](void*) {},
    .Draw = [](const DrawInfo*, void*) {},
    .HandleEvent = [](int32_t code, void*, void*) { return code == EvFocusGained ? 1 : 0; },
    .GetClassI = [](void*) { return const_cast<void*>(static_cast<const void*>(&kPaneTable)); },
};
// Its address serves as the pane's class data; none of the callbacks reads it.
int paneData;

// Gives each test a desktop, four keys and empty records. The helpers reach a list through the
// table pointer, so a test must call MakeList, or set the pointer itself, before it adds or reads
// rows.
class ListBoxTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    desktop = MakeDesktop();
    // The names follow the order of Key, and the string holds one character per key. The length
    // has to be given, since the string starts with a zero byte and would otherwise come out
    // empty.
    Keyboard().SetButtons({"DOWN", "UP", "RETURN", "F1"}, std::string("\0\0\x0d\0", 4));
    heard.clear();
    pane = FakePane{};
  }

  static RecordingController& Keyboard() { return RecordingController::Get(0); }

  GuiObject* MakeList(int16_t sort = LIST_UNSORTED, int16_t multi = 0, GuiObject* parent = nullptr,
                      int16_t opaque = 1) {
    // The starting capacity of 4 is small on purpose of growth: tests with more rows than that
    // also make the list enlarge its storage.
    ListParams params{sort, 4, multi, opaque};
    GuiObject* list = Create(GUI_LIST, parent ? parent : desktop, 0, 0, 300, 200, &params);
    EXPECT_NE(list, nullptr);
    table = static_cast<IListBox*>(gui->GetClassI(list));
    // The listener is added after creation, so heard holds nothing from the creation itself.
    gui->AddListener(list, Hear, nullptr);
    return list;
  }
  GuiObject* MakePane() {
    // Both edges belong to the rect, hence the - 1: from 100 to 189 are 90 pixel lines.
    GuiRect rect{0, kPaneY, 199, kPaneY + kPaneHeight - 1};
    return gui->CreateCustomObject(&kPaneClass, &paneData, desktop, &rect, nullptr);
  }
  void AddRows(GuiObject* list, int count) {
    for (int i = 0; i < count; ++i) table->AddItem(list, ("row" + std::to_string(i)).c_str(), -1);
  }
  std::vector<std::string> Texts(GuiObject* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < table->GetItemCount(list); ++i) texts.push_back(table->GetItemText(list, i));
    return texts;
  }
  // Asks row by row, because GetSelection gives a single row even when a multi-select list has
  // several selected.
  std::vector<int> Selected(GuiObject* list) {
    std::vector<int> rows;
    for (int i = 0; i < table->GetItemCount(list); ++i) {
      if (table->IsItemSelected(list, i)) rows.push_back(i);
    }
    return rows;
  }
  // Direct access to the class data, for the cursor row and the capacity, which the tests compare
  // with exact values.
  ListData& Data(GuiObject* list) { return *static_cast<ListData*>(gui->GetClassData(list)); }

  // A pointer over row r of the list (as it lies on the screen now).
  PointerEvent OnRow(GuiObject* list, int row, int32_t modifiers = 0) {
    GuiRect screen{};
    gui->GetScreenRect(list, &screen);
    // Five pixels in from the left and three below the row's top, so row 2 of a list at y 0 gives
    // y 39. The point is fixed when it is made; after a scroll it has to be asked for again.
    return PointerEvent{screen.x1 + 5, screen.y1 + kRowHeight * float(row) + 3, 0, modifiers};
  }
  // The releases of two clicks and the double click that the input pass
  // sends after the second: on one row, or the first on another row.
  int32_t DoubleClick(GuiObject* list, int row, int firstRow = -1) {
    PointerEvent first = OnRow(list, firstRow >= 0 ? firstRow : row), second = OnRow(list, row);
    // No press is sent, so the selection stays as it was and the releases alone report no chosen
    // row.
    SendEvent(list, EvMouseUp, &first);
    SendEvent(list, EvMouseUp, &second);
    return SendEvent(list, EvDoubleClick, &second);
  }
  void Click(GuiObject* list, int row, int32_t modifiers = 0) {
    PointerEvent at = OnRow(list, row, modifiers);
    SendEvent(list, EvMouseDown, &at);
    SendEvent(list, EvMouseUp, &at);
  }
  int32_t Press(GuiObject* list, int32_t key, int32_t modifiers = 0) {
    // The last field is 0 for an ordinary key. The Enter test sets it to 1, and the list then
    // returns 0 for every key tried.
    KeyEvent event{Keyboard().Table(), key, modifiers, 0};
    return SendEvent(list, EvKeyDown, &event);
  }

  // Draws the list as the frame would, cut to the clip.
  std::vector<EngineCall> DrawList(GuiObject* list, const GuiRect& clip,
                                   std::initializer_list<std::string_view> names) {
    // The fields are filled in order, and the empty braces are the screen rect, which the next
    // call fills in.
    DrawInfo info{gui->GetFlags(list),  gui->GetText(list), gui->GetWidth(list),
                  gui->GetHeight(list), gui->GetFont(list), {},
                  &kTestTextColor,      &kTestPaneColor};
    gui->GetScreenRect(list, &info.screenRect);
    // The clip has to be set before Draw, since the list works out from it which rows to draw.
    Device().engine->SetClip(&clip);
    RecordingEngine::ClearCalls();
    // Calling the class directly keeps the desktop and other objects out of the recorded calls.
    list->guiClass->Draw(&info, gui->GetClassData(list));
    return RecordingEngine::Calls(names);
  }

  GuiObject* desktop = nullptr;
  // Belongs to the list made last; MakeList overwrites it each time.
  IListBox* table = nullptr;
};

TEST_F(ListBoxTest, AddedRowsFollowTheSortModeIgnoringCase) {
  struct Case {
    int16_t sort;
    std::vector<std::string> added;
    std::vector<int32_t> places;
    std::vector<std::string> rows;
  };
  // The places are the answers at the moment of adding: ascending, "b" goes to 0, "A" before it to
  // 0, and "c" to 2. Rows that are equal but for case keep the order they were added in, in both
  // directions. The unknown mode 7 behaves as unsorted.
  const Case cases[] = {
      {LIST_ASCENDING, {"b", "A", "c"}, {0, 0, 2}, {"A", "b", "c"}},
      {LIST_DESCENDING, {"b", "A", "c"}, {0, 1, 0}, {"c", "b", "A"}},
      {LIST_UNSORTED, {"b", "A", "c"}, {0, 1, 2}, {"b", "A", "c"}},
      {7, {"b", "A", "c"}, {0, 1, 2}, {"b", "A", "c"}},
      {LIST_ASCENDING, {"b", "B", "a"}, {0, 1, 0}, {"a", "b", "B"}},
      {LIST_DESCENDING, {"a", "B", "b"}, {0, 0, 1}, {"B", "b", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sort);
    GuiObject* list = MakeList(c.sort);
    std::vector<int32_t> places;
    for (const std::string& text : c.added) places.push_back(table->AddItem(list, text.c_str(), -1));
    EXPECT_EQ(places, c.places);
    EXPECT_EQ(Texts(list), c.rows);
    gui->DestroyObject(list);
  }
}

TEST_F(ListBoxTest, ManyRowsInRandomOrderEndInTheSortedOrder) {
  // A fixed seed gives the same rows on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::string> texts;
  for (int i = 0; i < 600; ++i) {
    std::string text;
    // One to three letters out of four give at most 84 different texts, so 600 rows hold many
    // duplicates. The mixed case matters: if case counted, B and D would sort before a and c.
    for (int n = 1 + int(random() % 3); n > 0; --n) text += "aBcD"[random() % 4];
    texts.push_back(text);
  }
  for (int16_t sort : {LIST_ASCENDING, LIST_DESCENDING}) {
    SCOPED_TRACE(sort);
    GuiObject* list = MakeList(sort);
    for (const std::string& text : texts) table->AddItem(list, text.c_str(), -1);
    std::vector<std::string> expected = texts;
    std::stable_sort(expected.begin(), expected.end(), [sort](const std::string& a, const std::string& b) {
      int order = CompareIgnoringCase(a.c_str(), b.c_str());
      // Descending turns the comparison round instead of reversing the result, so equal rows still
      // stand in the order they were added.
      return sort == LIST_ASCENDING ? order < 0 : order > 0;
    });
    EXPECT_EQ(Texts(list), expected);
    gui->DestroyObject(list);
  }
}

TEST_F(ListBoxTest, ARowInsertedOutOfOrderMakesTheNextPlaceTheFirstThatSortsAfter) {
  GuiObject* list = MakeList(LIST_ASCENDING);
  table->AddItem(list, "A", -1);
  table->AddItem(list, "c", -1);
  // InsertItem puts the row where it is told, even when that breaks the sort order.
  EXPECT_EQ(table->InsertItem(list, "z", -1, 0), 0);
  // The place has to come out as if rows were looked at from the top. Halving the range z, A, c
  // would meet "A" first and end at 2 instead of 0.
  EXPECT_EQ(table->AddItem(list, "b", -1), 0);  // "z" is the first row greater than "b"
  EXPECT_THAT(Texts(list), ElementsAre("b", "z", "A", "c"));
}

TEST_F(ListBoxTest, SingleSelectKeepsOneRowAndReportsEveryChange) {
  GuiObject* list = MakeList();
  AddRows(list, 3);
  EXPECT_EQ(table->GetSelection(list), -1);
  EXPECT_EQ(table->SelectItem(list, 1), 1);
  EXPECT_EQ(table->SelectItem(list, 2), 1);
  // Selecting row 2 first lets go of row 1, so row 1 is told twice: once when it is selected and
  // once when it is given up.
  EXPECT_THAT(heard, ElementsAre(Note{1000, 1}, Note{1000, 1}, Note{1000, 2}));
  EXPECT_THAT(Selected(list), ElementsAre(2));
  EXPECT_EQ(table->GetSelection(list), 2);
  EXPECT_EQ(table->DeselectItem(list, 0), 0);  // only the selected row
  heard.clear();
  EXPECT_EQ(table->DeselectItem(list, 2), 1);
  EXPECT_EQ(table->GetSelection(list), -1);
  EXPECT_THAT(heard, ElementsAre(Note{1000, 2}));
  table->SelectItem(list, 0);
  heard.clear();
  table->ClearSelection(list);
  // Clearing reports each row in order, though only row 0 was selected.
  EXPECT_THAT(heard, ElementsAre(Note{1000, 0}, Note{1000, 1}, Note{1000, 2}));
  EXPECT_EQ(table->GetSelection(list), -1);
  EXPECT_TRUE(Selected(list).empty());
}

TEST_F(ListBoxTest, MultiSelectKeepsRowsUntilSetSelectionReplacesThem) {
  GuiObject* list = MakeList(LIST_UNSORTED, 1);
  AddRows(list, 4);
  table->SelectItem(list, 0);
  table->SelectItem(list, 2);
  EXPECT_THAT(Selected(list), ElementsAre(0, 2));
  // With several rows selected the answer is the one selected last.
  EXPECT_EQ(table->GetSelection(list), 2);
  heard.clear();
  EXPECT_EQ(table->SetSelection(list, 3), 1);
  EXPECT_THAT(Selected(list), ElementsAre(3));
  EXPECT_THAT(heard, ElementsAre(Note{1000, 3}));  // the rows cleared on the way tell nothing
  EXPECT_EQ(table->DeselectItem(list, 1), 1);      // any row may be deselected
  // Row 1 was not selected, yet deselecting it succeeded and dropped the current selection. A
  // single-select list answers 0 to the same request.
  EXPECT_EQ(table->GetSelection(list), -1);
}

TEST_F(ListBoxTest, ShiftClickSelectsTheRangeFromTheAnchorAndCtrlClickToggles) {
  GuiObject* list = MakeList(LIST_UNSORTED, 1);
  AddRows(list, 5);
  Click(list, 1);
  heard.clear();
  Click(list, 3, MOD_SHIFT);
  // The shift click first clears all five rows, with a note for each, and then selects from the
  // anchor 1 to the clicked row 3.
  EXPECT_THAT(heard, ElementsAre(Note{1000, 0}, Note{1000, 1}, Note{1000, 2}, Note{1000, 3}, Note{1000, 4},
                                 Note{1000, 1}, Note{1000, 2}, Note{1000, 3}));
  EXPECT_THAT(Selected(list), ElementsAre(1, 2, 3));
  EXPECT_EQ(table->GetSelection(list), 1);  // the anchor stays
  EXPECT_EQ(Data(list).cursorRow, 3);
  // The range may also run upwards: anchor 1 and row 0 give rows 0 and 1, and row 2 and 3 of the
  // earlier range are dropped.
  Click(list, 0, MOD_SHIFT);
  EXPECT_THAT(Selected(list), ElementsAre(0, 1));
  // Ctrl leaves the other rows alone: row 4 is added to 0 and 1, then row 1 is switched off, which
  // leaves 0 and 4.
  Click(list, 4, MOD_CTRL);
  Click(list, 1, MOD_CTRL);
  EXPECT_THAT(Selected(list), ElementsAre(0, 4));
  // A click in a multi-select list only changes the selection; a chosen row is reported by
  // single-select lists.
  EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const Note& n) { return n.first == LIST_CHOSEN; }));
}

TEST_F(ListBoxTest, ShiftWithoutAnAnchorSelectsTheOneRow) {
  GuiObject* list = MakeList(LIST_UNSORTED, 1);
  AddRows(list, 3);
  // With no anchor the clicked row serves as both ends of the range.
  Click(list, 2, MOD_SHIFT);
  EXPECT_THAT(Selected(list), ElementsAre(2));
  table->ClearSelection(list);
  // After clearing, Down starts again from the top and not from row 2.
  EXPECT_EQ(Press(list, kDown, MOD_SHIFT), 1);
  EXPECT_THAT(Selected(list), ElementsAre(0));
}

TEST_F(ListBoxTest, ClickingReportsTheChosenRowAndPressesOutside) {
  GuiObject* list = MakeList();
  AddRows(list, 3);
  Click(list, 1);
  // The press selects the row and the release reports it as chosen.
  EXPECT_THAT(heard, ElementsAre(Note{1000, 1}, Note{LIST_CHOSEN, 1}));
  heard.clear();
  EXPECT_EQ(DoubleClick(list, 2), 1);
  PointerEvent outside{500, 500, 0, 0};
  // A press outside the list is still handled and reported, and leaves the selection alone.
  EXPECT_EQ(SendEvent(list, EvMouseDown, &outside), 1);
  PointerEvent second = OnRow(list, 0);
  // Any button value but 0 would do to show the point: the press is not handled and adds no note.
  second.button = 1;
  EXPECT_EQ(SendEvent(list, EvMouseDown, &second), 0);
  EXPECT_THAT(heard, ElementsAre(Note{LIST_DOUBLE_CLICKED, 2}, Note{LIST_PRESSED_OUTSIDE, 0}));
  // Still row 1 from the first click, since DoubleClick sends releases without presses.
  EXPECT_EQ(table->GetSelection(list), 1);
}

TEST_F(ListBoxTest, ADoubleClickCountsOnlyWhenBothClicksHitTheSameRow) {
  GuiObject* list = MakeList();
  AddRows(list, 7);
  // The event counts as handled although nothing is reported; the list itself has to compare the
  // rows of the two releases.
  EXPECT_EQ(DoubleClick(list, 6, 5), 1);
  EXPECT_TRUE(heard.empty()) << "a click on row 5 and one on row 6 are no double click";
  // The mismatched pair leaves nothing behind that would spoil the next double click.
  EXPECT_EQ(DoubleClick(list, 6), 1);
  EXPECT_THAT(heard, ElementsAre(Note{LIST_DOUBLE_CLICKED, 6}));
}

TEST_F(ListBoxTest, DisabledRowsCannotBeChosenAndTheKeysStepOverThem) {
  GuiObject* list = MakeList();
  AddRows(list, 6);
  // Rows 0, 4 and 5 remain to be reached by the keys.
  for (int row : {1, 2, 3}) EXPECT_EQ(table->SetItemEnabled(list, row, 0), 1);
  table->SelectItem(list, 0);
  heard.clear();
  PointerEvent at = OnRow(list, 2);
  // The mouse events on a disabled row are used up: each returns 1, but no note is sent and the
  // selection stays.
  EXPECT_EQ(SendEvent(list, EvMouseDown, &at), 1);
  EXPECT_EQ(SendEvent(list, EvMouseUp, &at), 1);
  EXPECT_EQ(SendEvent(list, EvDoubleClick, &at), 1);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(table->GetSelection(list), 0);

  EXPECT_EQ(Press(list, kDown), 1);
  // Down from 0 steps over 1, 2 and 3.
  EXPECT_EQ(table->GetSelection(list), 4);
  EXPECT_EQ(Press(list, kUp), 1);
  EXPECT_EQ(table->GetSelection(list), 0);
  EXPECT_EQ(Press(list, kUp), 1);  // nothing above: handled, nothing moves
  EXPECT_EQ(table->GetSelection(list), 0);
  table->SelectItem(list, 5);
  // On the last row Down is handled as well and moves nothing.
  EXPECT_EQ(Press(list, kDown), 1);
  EXPECT_EQ(table->GetSelection(list), 5);
  table->SetItemEnabled(list, 2, 1);
  table->SelectItem(list, 4);
  Press(list, kUp);
  // Up from 4 passes row 3, still disabled, and stops at row 2, which was just enabled.
  EXPECT_EQ(table->GetSelection(list), 2);
}

TEST_F(ListBoxTest, EnterReportsTheCursorRowOfASingleSelectList) {
  struct Case {
    int16_t multi;
    int32_t key;
    int32_t handled;
    std::vector<Note> notes;
  };
  // Enter in a multi-select list is handled but reports nothing. F1 is a known key the list has no
  // use for, and 99 lies beyond the four keys of the table; both return 0.
  const Case cases[] = {
      {0, kReturn, 1, {Note{LIST_ENTER, 1}}},
      {1, kReturn, 1, {}},
      {0, kF1, 0, {}},
      {0, 99, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    GuiObject* list = MakeList(LIST_UNSORTED, c.multi);
    AddRows(list, 3);
    table->SelectItem(list, 1);
    heard.clear();
    EXPECT_EQ(Press(list, c.key), c.handled);
    EXPECT_EQ(heard, c.notes);
    KeyEvent offered{Keyboard().Table(), c.key, 0, 1};
    EXPECT_EQ(SendEvent(list, EvKeyDown, &offered), 0);
    gui->DestroyObject(list);
  }
}

// The listener destroys the list from inside the notification, so the list's handler must not
// touch its data after sending one of these four codes.
TEST_F(ListBoxTest, AListenerMayDestroyTheListOnWhatEndsAChoice) {
  for (int32_t code : {LIST_CHOSEN, LIST_DOUBLE_CLICKED, LIST_ENTER, LIST_PRESSED_OUTSIDE}) {
    SCOPED_TRACE(code);
    GuiObject* list = MakeList();
    AddRows(list, 3);
    table->SelectItem(list, 1);
    GuiObject* other = MakeList();
    // Static so that the listener below can read it without a capture; a lambda with a capture
    // does not convert to a function pointer. It is assigned on a line of its own because a static
    // initialiser would run only for the first code.
    static int32_t closing;
    closing = code;
    gui->AddListener(
        list,
        [](GuiObject* object, int32_t got, int32_t, void*) {
          if (got == closing) Gui()->DestroyObject(object);
          return 0;
        },
        nullptr);
    // The points are worked out beforehand, as the list may be gone after an event.
    PointerEvent on = OnRow(list, 1), outside{700, 500, 0, 0};
    KeyEvent enter{Keyboard().Table(), kReturn, 0, 0};
    if (code == LIST_CHOSEN) {
      SendEvent(list, EvMouseDown, &on);
      SendEvent(list, EvMouseUp, &on);
    }
    if (code == LIST_DOUBLE_CLICKED) DoubleClick(list, 1);
    if (code == LIST_ENTER) SendEvent(list, EvKeyDown, &enter);
    if (code == LIST_PRESSED_OUTSIDE) SendEvent(list, EvMouseDown, &outside);
    EXPECT_EQ(gui->GetChild(desktop, 1), nullptr);  // only the other list is left
    gui->DestroyObject(other);
  }
}

TEST_F(ListBoxTest, TheSelectionFollowsInsertedAndRemovedRows) {
  struct Case {
    const char* name;
    bool insert;
    int32_t row;
    int32_t selection;
  };
  // The list starts with row 2 selected. Inserting at 2 pushes that row down to 3, removing row 0
  // pulls it up to 1, and removing the row itself leaves -1 instead of choosing a neighbour.
  const Case cases[] = {
      {"insert before", true, 0, 3},         {"insert at", true, 2, 3},
      {"insert after", true, 3, 2},          {"remove before", false, 0, 1},
      {"remove the selected", false, 2, -1}, {"remove after", false, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuiObject* list = MakeList();
    AddRows(list, 5);
    table->SelectItem(list, 2);
    if (c.insert) {
      EXPECT_EQ(table->InsertItem(list, "new", -1, c.row), c.row);
    } else {
      EXPECT_EQ(table->RemoveItem(list, c.row), 1);
    }
    EXPECT_EQ(table->GetSelection(list), c.selection);
    if (c.selection >= 0) {
      // The text proves that the selection is still on the same row and not just on a matching
      // index.
      EXPECT_STREQ(table->GetItemText(list, c.selection), "row2");
    }
    gui->DestroyObject(list);
  }
}

TEST_F(ListBoxTest, RowsAreFoundByTextIgnoringCaseAndByData) {
  GuiObject* list = MakeList();
  for (const char* text : {"alpha", "Beta", "beta", "gamma"}) table->AddItem(list, text, -1);
  // The rows get 0, 10, 0, 10, so a search for 10 from row 2 passes that row and finds row 3.
  for (int i = 0; i < 4; ++i) table->SetItemData(list, i, 10 * (i % 2));
  EXPECT_EQ(table->FindItemText(list, "BETA", 0), 1);
  // The start row itself is searched, so 2 finds row 2, while a start below 0 counts as 0.
  EXPECT_EQ(table->FindItemText(list, "beta", 2), 2);
  EXPECT_EQ(table->FindItemText(list, "beta", 3), -1);
  EXPECT_EQ(table->FindItemText(list, "alpha", -5), 0);
  EXPECT_EQ(table->FindItemText(list, "delta", 0), -1);
  EXPECT_EQ(table->FindItemText(list, nullptr, 0), -1);
  EXPECT_EQ(table->FindItemData(list, 10, 0), 1);
  EXPECT_EQ(table->FindItemData(list, 10, 2), 3);
  EXPECT_EQ(table->FindItemData(list, 5, 0), -1);
  int32_t value = -1;
  EXPECT_EQ(table->GetItemData(list, 3, &value), 1);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(table->SetItemText(list, 0, "ALPHA"), 1);
  EXPECT_EQ(table->FindItemText(list, "alpha", 0), 0);
}

TEST_F(ListBoxTest, IndexesOutsideTheRowsGetTheNullAnswers) {
  GuiObject* list = MakeList();
  AddRows(list, 3);
  int32_t value = 0;
  for (int32_t index : {-1, 3, 1000, -70000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(table->GetItemText(list, index), nullptr);
    EXPECT_EQ(table->SetItemText(list, index, "x"), 0);
    EXPECT_EQ(table->GetItemData(list, index, &value), 0);
    EXPECT_EQ(table->SetItemData(list, index, 1), 0);
    EXPECT_EQ(table->SetItemEnabled(list, index, 0), 0);
    EXPECT_EQ(table->SetItemSprite(list, index, 3), 0);
    EXPECT_EQ(table->RemoveItem(list, index), 0);
    EXPECT_EQ(table->SelectItem(list, index), 0);
    EXPECT_EQ(table->DeselectItem(list, index), 0);
    EXPECT_EQ(table->IsItemSelected(list, index), 0);
    // GetSelection uses -1 for no selection, so it is not treated as an outside index for
    // SetSelection here.
    if (index != -1) {
      EXPECT_EQ(table->SetSelection(list, index), 0);
    }
  }
  // The list has three rows, and 4 would leave a gap after the last one.
  EXPECT_EQ(table->InsertItem(list, "x", -1, 4), -1);
  EXPECT_EQ(table->InsertItem(list, "x", -1, -1), -1);
  EXPECT_EQ(table->InsertItem(list, nullptr, -1, 0), -1);
  EXPECT_EQ(table->AddItem(list, nullptr, -1), -1);
  EXPECT_EQ(table->GetItemData(list, 0, nullptr), 0);
  EXPECT_EQ(table->SetItemText(list, 0, nullptr), 0);
  EXPECT_EQ(table->GetItemCount(list), 3);
  // None of the refused calls changed, added or removed a row.
  EXPECT_THAT(Texts(list), ElementsAre("row0", "row1", "row2"));
}

TEST_F(ListBoxTest, TheOwnTableAnswersNothingForOtherObjects) {
  GuiObject* list = MakeList();
  EditParams editParams{"text", ALIGN_LEFT, 0, 0, 0, 0, 0};
  GuiObject* edit = Create(GUI_EDIT, desktop, 0, 0, 50, 20, &editParams);
  GuiObject* recorded = Recorded("other", desktop, 0, 0, 5, 5);
  // Another built-in class, a custom object and null: the functions must check the object before
  // they read its class data as a list's.
  for (GuiObject* stranger : {edit, recorded, static_cast<GuiObject*>(nullptr)}) {
    EXPECT_EQ(table->AddItem(stranger, "x", -1), -1);
    EXPECT_EQ(table->InsertItem(stranger, "x", -1, 0), -1);
    EXPECT_EQ(table->GetItemCount(stranger), -1);
    EXPECT_EQ(table->GetItemText(stranger, 0), nullptr);
    EXPECT_EQ(table->FindItemText(stranger, "x", 0), -1);
    EXPECT_EQ(table->FindItemData(stranger, 0, 0), -1);
    EXPECT_EQ(table->SelectItem(stranger, 0), 0);
    EXPECT_EQ(table->SetSelection(stranger, -1), 0);
    // The answer is 0 here, not the -1 of a list without a selection, so a caller cannot tell it
    // from row 0.
    EXPECT_EQ(table->GetSelection(stranger), 0);
    table->ClearItems(stranger);
    table->ClearSelection(stranger);
  }
  EXPECT_STREQ(gui->GetText(edit), "text");
  EXPECT_EQ(table->GetItemCount(list), 0);
  EXPECT_EQ(gui->GetType(list), GUI_LIST);
}

TEST_F(ListBoxTest, TheListTakesTheSizeOfItsRows) {
  GuiObject* list = MakeList();
  EXPECT_EQ(gui->GetWidth(list), 300);  // the created size until the rows change
  EXPECT_EQ(gui->GetHeight(list), 200);
  table->AddItem(list, "ab", -1);
  table->AddItem(list, "abcdef", -1);
  // The widest text plus 2: 6 x 8 + 2 = 50, by two rows of 18.
  EXPECT_EQ(gui->GetWidth(list), 6 * kCharWidth + 2);
  EXPECT_EQ(gui->GetHeight(list), 2 * kRowHeight);
  table->SetItemSprite(list, 0, 5);  // 18 + row height + 2 fits into 50
  EXPECT_EQ(gui->GetWidth(list), 50);
  table->SetItemSprite(list, 1, 5);
  // A sprite adds the row height and 2, so the wide row now needs 50 + 18 + 2 = 70.
  EXPECT_EQ(gui->GetWidth(list), 50 + kRowHeight + 2);
  EXPECT_EQ(table->RemoveItem(list, 1), 1);
  // With the wide row gone the width is worked out again from "ab" and its sprite: 16 + 2 + 18 + 2
  // = 38.
  EXPECT_EQ(gui->GetWidth(list), 2 * kCharWidth + 2 + kRowHeight + 2);
  EXPECT_EQ(gui->GetHeight(list), kRowHeight);
  // The new place is kept, but the size goes back to that of the rows.
  GuiRect other{5, 5, 400, 400};
  gui->SetRect(list, &other);
  EXPECT_EQ(gui->GetWidth(list), 2 * kCharWidth + 2 + kRowHeight + 2);
  EXPECT_EQ(gui->GetHeight(list), kRowHeight);
  EXPECT_EQ(gui->GetX(list), 5);
}

TEST_F(ListBoxTest, ClearingRemovesEveryRowAndTheSelection) {
  GuiObject* scroller = MakePane();
  GuiObject* list = MakeList(LIST_UNSORTED, 0, scroller);
  AddRows(list, 4);
  table->SelectItem(list, 2);
  table->ClearItems(list);
  EXPECT_EQ(table->GetItemCount(list), 0);
  EXPECT_EQ(table->GetSelection(list), -1);
  EXPECT_EQ(gui->GetHeight(list), 0);
  EXPECT_EQ(gui->GetWidth(list), 0);
  // Clearing resets the sideways scroll and sends no vertical one.
  EXPECT_THAT(pane.calls, ElementsAre("ScrollToX 0"));
  // Keys on an empty list count as handled, although there is no row to move to.
  EXPECT_EQ(Press(list, kDown), 1);  // nothing to move to
  EXPECT_EQ(Press(list, kReturn), 1);
  EXPECT_EQ(table->AddItem(list, "again", -1), 0);
  EXPECT_THAT(Texts(list), ElementsAre("again"));
}

TEST_F(ListBoxTest, DrawingCoversOnlyTheRowsInsideTheClip) {
  GuiObject* scroller = MakePane();
  GuiObject* list = MakeList(LIST_UNSORTED, 0, scroller);
  AddRows(list, 100);
  GuiRect paneRect{0, kPaneY, 199, kPaneY + kPaneHeight - 1};
  std::vector<std::string> drawn;
  for (const EngineCall& call : DrawList(list, paneRect, {"DrawText"})) drawn.push_back(call.text);
  // Five rows fill the pane from 100 to 189. The drawn range takes in one more: row5 starts at
  // 190, just past the clip.
  EXPECT_THAT(drawn, ElementsAre("row0", "row1", "row2", "row3", "row4", "row5"));
  // A scroll of 180 puts the top of the list at 100 - 180 = -80, so row10 starts at the pane's top
  // edge.
  kPaneTable.ScrollToY(scroller, 10 * kRowHeight);
  drawn.clear();
  for (const EngineCall& call : DrawList(list, paneRect, {"DrawText"})) drawn.push_back(call.text);
  EXPECT_THAT(drawn, ElementsAre("row10", "row11", "row12", "row13", "row14", "row15"));
  GuiRect empty{0, -200, 199, -100};  // above the scrolled list
  EXPECT_TRUE(DrawList(list, empty, {"DrawText"}).empty());
}

TEST_F(ListBoxTest, DrawingShowsTheSelectionTheDisabledRowsAndTheFocus) {
  GuiObject* list = MakeList();
  AddRows(list, 4);
  table->SelectItem(list, 1);
  table->SetItemEnabled(list, 3, 0);
  table->SetItemSprite(list, 2, 42);
  ASSERT_EQ(gui->SetFocus(list), 1);
  GuiRect screen{0, 0, 799, 599};
  // Rows with the same background share one fill, so rows 2 and 3 are painted together from 36 to
  // 71. The selected row swaps text and pane colour, the sprite moves its row's text 18 to the
  // right, and the disabled row is darkened last, over its text.
  std::vector<EngineCall> calls = DrawList(list, screen, {"FillRect", "DrawText", "DrawSprite"});
  std::vector<std::string> lines;
  for (const EngineCall& call : calls) lines.push_back(call.line);
  const float w = 4 * kCharWidth + 2 + kRowHeight + 2 - 1;  // x2 of the self-sized list
  auto fill = [&](const char* colour, float y1, float y2) {
    // %g writes whole numbers without decimals, as the recorded lines have them.
    char line[128];
    std::snprintf(line, sizeof line, "FillRect(%s, [0 %g %g %g], 1)", colour, y1, w, y2);
    return std::string(line);
  };
  // The focus lightens the selected row before the texts, which stay whole on top.
  EXPECT_THAT(lines, ElementsAre(fill("{0.25 0.5 0.75 1}", 0, 17), fill("{1 0.5 0.25 1}", 18, 35),
                                 fill("{0.25 0.5 0.75 1}", 36, 71), fill("{1 1 1 0.5}", 18, 35),
                                 "DrawText(\"row0\", 7, 1, 1, {1 0.5 0.25 1})",
                                 "DrawText(\"row1\", 7, 1, 19, {0.25 0.5 0.75 1})", "DrawSprite(42, 1, 37)",
                                 "DrawText(\"row2\", 7, 19, 37, {1 0.5 0.25 1})",
                                 "DrawText(\"row3\", 7, 1, 55, {1 0.5 0.25 1})", fill("{0 0 0 0.5}", 54, 71)));
}

TEST_F(ListBoxTest, DraggingBeyondThePaneScrollsItByTwentyRowsASecond) {
  GuiObject* scroller = MakePane();
  GuiObject* list = MakeList(LIST_UNSORTED, 1, scroller);
  AddRows(list, 50);
  // A fixed frame time makes the scroll distance exact, since it is a speed times the time of one
  // frame.
  Device().frameStep = 0.5f;
  ASSERT_FLOAT_EQ(gui->GetFrameTime(), 0.5f);
  PointerEvent press = OnRow(list, 1);
  SendEvent(list, EvMouseDown, &press);
  PointerEvent below{5, kPaneY + kPaneHeight + 30, 0, MOD_SHIFT};
  EXPECT_EQ(SendEvent(list, EvMouseMove, &below), 1);
  EXPECT_THAT(pane.calls, ElementsAre("ScrollToY 180"));  // 18 x 20 x 0.5
  // The drag selects up to the row at the pane's bottom edge, in the scrolled list.
  int lastRow = int((kPaneY + kPaneHeight - 1 - (kPaneY - 180)) / kRowHeight);
  EXPECT_EQ(Selected(list).front(), 1);
  EXPECT_EQ(Selected(list).back(), lastRow);
  PointerEvent above{5, kPaneY - 10, 0, 0};
  // Leaving through the top scrolls back by the same 180, to 0.
  SendEvent(list, EvMouseMove, &above);
  EXPECT_THAT(pane.calls, ElementsAre("ScrollToY 180", "ScrollToY 0"));
  SendEvent(list, EvMouseUp, &above);
  SendEvent(list, EvMouseMove, &below);  // released: no more scrolling
  EXPECT_EQ(pane.calls.size(), 2u);
}

TEST_F(ListBoxTest, InARealScrollPaneADragBelowScrollsAndTheKeysFollowTheRow) {
  ListParams params{LIST_UNSORTED, 4, 0, 1};
  GuiRect rect{0, 0, 99, 99};
  // Created without a parent and filled first; the scroll pane takes it over as its content and
  // becomes its parent.
  GuiObject* list = gui->CreateObject(GUI_LIST, nullptr, &rect, &params);
  table = static_cast<IListBox*>(gui->GetClassI(list));
  AddRows(list, 50);
  ScrollPaneParams paneParams{SCROLL_VERTICAL, list, 250, 100};
  GuiObject* scroller = Create(GUI_SCROLL_PANE, desktop, 0, kPaneY, 200, kPaneHeight, &paneParams);
  ASSERT_EQ(gui->GetParent(list), scroller);
  auto* scrolling = static_cast<IScrollPane*>(gui->GetClassI(scroller));
  GuiRect client{};
  // Read from the pane instead of worked out from its rect, because a real pane may keep part of
  // it for itself.
  gui->GetClientScreenRect(scroller, &client);
  Device().frameStep = 0.25f;
  PointerEvent press = OnRow(list, 1);
  SendEvent(list, EvMouseDown, &press);
  PointerEvent below{5, client.y2 + 20, 0, 0};
  SendEvent(list, EvMouseMove, &below);
  EXPECT_EQ(scrolling->GetScrollY(scroller), kRowHeight * 20 * 0.25f);
  SendEvent(list, EvMouseUp, &below);
  scrolling->ScrollToY(scroller, 0);
  table->SelectItem(list, 4);
  for (int i = 0; i < 10; ++i) Press(list, kDown);
  EXPECT_EQ(table->GetSelection(list), 14);
  GuiRect row = {};
  gui->GetScreenRect(list, &row);
  // The last pixel line of row 14, whose bottom lies 15 rows below the top of the list.
  const float rowBottom = row.y1 + 15 * kRowHeight - 1;
  EXPECT_LE(rowBottom, client.y2);  // the cursor row is in view
  // The row's bottom is less than one row above the edge, so the keys scrolled no further than
  // needed.
  EXPECT_GT(rowBottom, client.y2 - kRowHeight);
}

TEST_F(ListBoxTest, TheKeysKeepTheCursorRowInsideThePane) {
  GuiObject* scroller = MakePane();
  GuiObject* list = MakeList(LIST_UNSORTED, 0, scroller);
  AddRows(list, 20);
  table->SelectItem(list, 4);  // the last row that fits: 4 x 18 + 18 = 90
  EXPECT_EQ(Press(list, kDown), 1);
  EXPECT_EQ(table->GetSelection(list), 5);
  // Row 5 ends at 6 x 18 = 108, which is 18 more than the 90 of the pane.
  EXPECT_THAT(pane.calls, ElementsAre("ScrollToY 18"));
  // Selecting from code does not scroll; the pane hears nothing until the next key.
  table->SelectItem(list, 0);
  EXPECT_EQ(Press(list, kF1), 0);  // any other key brings the row into view too
  EXPECT_THAT(pane.calls, ElementsAre("ScrollToY 18", "ScrollToY 0"));
}

TEST_F(ListBoxTest, LosingTheFocusToAnythingButItsPaneIsReported) {
  GuiObject* scroller = MakePane();
  GuiObject* list = MakeList(LIST_UNSORTED, 0, scroller);
  GuiObject* other = MakeList();
  ASSERT_EQ(gui->SetFocus(list), 1);
  ASSERT_EQ(gui->SetFocus(scroller), 1);
  // Handing the focus to the list's own pane is not reported as leaving.
  EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const Note& n) { return n.first == LIST_FOCUS_LEFT; }));
  ASSERT_EQ(gui->SetFocus(list), 1);
  ASSERT_EQ(gui->SetFocus(other), 1);
  EXPECT_THAT(heard, ElementsAre(Note{LIST_FOCUS_LEFT, 0}));
}

TEST_F(ListBoxTest, ClassCallsWithoutClassDataDoNothing) {
  // This is the class's own function table and hides the fixture's IListBox pointer of the same
  // name.
  const GuiClass* table = BuiltInClassOf(GUI_LIST)->table;
  PointerEvent at{1, 1, 0, 0};
  EXPECT_EQ(table->HandleEvent(EvMouseDown, &at, nullptr), 0);
  EXPECT_EQ(table->Query(nullptr, QueryType), 0);
  DrawInfo info{};
  table->Draw(&info, nullptr);
  table->Create(nullptr, nullptr, nullptr);
  table->Destroy(nullptr);
  EXPECT_EQ(RecordingEngine::Count("FillRect"), 0);
}

TEST_F(ListBoxTest, ACapacityTooLargeToAllocateStillTakesRows) {
  ListParams params{LIST_ASCENDING, 0x7fffffff, 0, 0};
  GuiObject* list = Create(GUI_LIST, desktop, 0, 0, 10, 10, &params);
  table = static_cast<IListBox*>(gui->GetClassI(list));
  AddRows(list, 40);
  EXPECT_EQ(table->GetItemCount(list), 40);
  // The requested size is not kept in the field: after 40 rows it holds 64, the next power of two.
  EXPECT_EQ(Data(list).capacity, 64);
}

// Through the real input pass.
class ListBoxInputTest : public BoundInput {
 protected:
  // Separate from Key because only two buttons are bound here; the values again follow the order
  // of the names below.
  enum InputKey : int32_t { KEY_DOWN, KEY_RETURN };
  void SetUp() override {
    BoundInput::SetUp();
    // As in the other fixture, the length keeps the leading zero byte from ending the string.
    StartInput({"DOWN", "RETURN"}, std::string("\0\x0d", 2));
    heard.clear();
  }
};

TEST_F(ListBoxInputTest, ClicksChooseRowsADoubleClickReportsAndTheKeysMoveTheSelection) {
  ListParams params{LIST_UNSORTED, 4, 0, 1};
  GuiObject* list = Create(GUI_LIST, gui->GetDesktop(), 10, 10, 100, 100, &params);
  auto* table = static_cast<IListBox*>(gui->GetClassI(list));
  for (const char* text : {"zero", "one", "two", "three"}) table->AddItem(list, text, -1);
  gui->AddListener(list, Hear, nullptr);
  // The list starts at y 10, so y 31 lies three pixels into its second row, "one".
  MoveTo(15, 10 + kRowHeight + 3, 10);
  Click(20, 30);
  Click(40, 50);  // within the double-click delay
  // One pass works through both clicks. The second press lets go of the selected row and selects
  // it again, which is why row 1 is told three times before the last release.
  InputPass(60);
  ASSERT_EQ(gui->GetFocus(), list);
  // The second release is a release and then a double click.
  EXPECT_THAT(heard, ElementsAre(Note{1000, 1}, Note{LIST_CHOSEN, 1}, Note{1000, 1}, Note{1000, 1},
                                 Note{LIST_CHOSEN, 1}, Note{LIST_DOUBLE_CLICKED, 1}));
  heard.clear();
  Key(KEY_DOWN, 70, 80);
  Key(KEY_RETURN, 90, 100);
  InputPass(110);
  // Down gives up row 1 and selects row 2, and Enter then reports the row the cursor has reached.
  EXPECT_THAT(heard, ElementsAre(Note{1000, 1}, Note{1000, 2}, Note{LIST_ENTER, 2}));
}

}  // namespace
}  // namespace nvx::kvwindows::test
