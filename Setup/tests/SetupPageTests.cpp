// Pages on the GUI's real classes: the rows every entry kind gets, the
// page's size, and the way a changed control goes through ApplyEntries and
// back.
#include <algorithm>

#include "Setup/RangeRelease.h"
#include "Setup/tests/SetupOnGui.h"

namespace nvx::setup::test {
namespace {

using SetupPageTest = SetupOnGuiTest;

TEST_F(SetupPageTest, APageWithoutRowsKeepsTheSizeItWasCreatedWith) {
  ASSERT_NE(Build({}), nullptr);
  EXPECT_EQ(page->rowCount, 0);
  EXPECT_EQ(gui->GetWidth(page->object), 1);
  EXPECT_EQ(gui->GetHeight(page->object), 1);
}

TEST_F(SetupPageTest, APageIsTwoWiderThanItsWidestRowAndAHundredTallerThanItsLast) {
  ASSERT_NE(Build({{"Fullscreen", "1", SE_CHECK}, {"Mode", "Fast", SE_INFO}}), nullptr);
  ASSERT_EQ(page->rowCount, 2);
  // Both rows start at x = 1, the first at y = 1, the info label two
  // pixels below the check box.
  EXPECT_EQ(Rect(Control(0, 0)).x1, 1);
  EXPECT_EQ(Rect(Control(0, 0)).y1, 1);
  EXPECT_EQ(Rect(Control(1, 0)).x1, 1);
  EXPECT_EQ(Text(Control(1, 0)), "Mode: Fast");
  EXPECT_EQ(Rect(Control(1, 0)).y1, Rect(Control(0, 0)).y2 + 3);
  const float widest = std::max(Rect(Control(0, 0)).x2, Rect(Control(1, 0)).x2);
  EXPECT_EQ(gui->GetWidth(page->object), widest + 2);
  EXPECT_EQ(gui->GetHeight(page->object), Rect(Control(1, 0)).y2 + 1 + 100);
}

TEST_F(SetupPageTest, EveryKindGetsItsRow) {
  ASSERT_NE(Build({{"Fast", "1", SE_CHECK},
                   {"Slow", "0", SE_CHECK},
                   {"Version", "2.1", SE_INFO},
                   {"Rate", "60|1|5|120", SE_NUMBER},
                   {"Jump", "Keyboard|SPACE", SE_BUTTON_BINDING},
                   {"Reset", "OK", SE_ACTION}}),
            nullptr);
  ASSERT_EQ(gui->GetType(Control(0, 0)), GUI_BUTTON);
  EXPECT_TRUE(Checked(Control(0, 0)));
  EXPECT_EQ(Text(Control(0, 0)), "Fast");
  EXPECT_FALSE(Checked(Control(1, 0)));
  EXPECT_EQ(Text(Control(2, 0)), "Version: 2.1");
  EXPECT_EQ(Text(Control(3, 0)), "Rate");
  ASSERT_EQ(gui->GetType(Control(3, 1)), GUI_RANGE);
  EXPECT_EQ(RangeTable(Control(3, 1))->GetMin(Control(3, 1)), 1);
  EXPECT_EQ(RangeTable(Control(3, 1))->GetMax(Control(3, 1)), 120);
  EXPECT_EQ(RangeTable(Control(3, 1))->GetValue(Control(3, 1)), 60);
  EXPECT_EQ(Text(Control(3, 2)), "60");
  EXPECT_EQ(Text(Control(4, 0)), "Jump");
  EXPECT_EQ(Text(Control(4, 1)), "Keyboard.SPACE");
  // Values stand in one column 10 pixels right of the widest name.
  const float column = std::max(Rect(Control(3, 0)).x2, Rect(Control(4, 0)).x2) + 10;
  EXPECT_EQ(Rect(Control(3, 1)).x1, column);
  EXPECT_EQ(Rect(Control(4, 1)).x1, column);
  // The action's named button: the scheme of the test has no picture
  // buttons, so the GUI shows the name as its caption.
  ASSERT_EQ(gui->GetType(Control(5, 0)), GUI_BUTTON);
  EXPECT_EQ(Text(Control(5, 0)), "OK");
  for (int row = 1; row < page->rowCount; ++row)
    EXPECT_GT(Rect(Control(row, 0)).y1, Rect(Control(row - 1, 0)).y1) << row;
}

// A page like the GUI's: names of different lengths, ranges, bindings and a
// pair taken at the next start. Values line up in one column, the value
// labels of the ranges in another, and no two controls overlap.
TEST_F(SetupPageTest, ValuesLineUpInColumnsAndNoControlsOverlap) {
  ASSERT_NE(Build({{"Style", "0|Classic|", SE_CHOICE},
                   {"Mouse X-Speed", "100|1|50|1000", SE_NUMBER},
                   {"Cursor from Engine", "1", SE_CHECK},
                   {"Cursor Blink Delay", "250|10|50|500", SE_NUMBER},
                   {"Key repeat speed", "5|1|5|50", SE_NUMBER},
                   {"Screen size", "1024x768", SE_PAIR | SE_AT_NEXT_START},
                   {"Mouse X Axis", "Mouse|X", SE_AXIS_BINDING},
                   {"Mouse Button 1", "Mouse|BUTTON1", SE_BUTTON_BINDING}}),
            nullptr);
  const float column = Rect(Control(0, 1)).x1;
  for (int row : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(Rect(Control(row, 1)).x1, column) << row;
  for (int row : {3, 4}) EXPECT_EQ(Rect(Control(row, 2)).x1, Rect(Control(1, 2)).x1) << row;
  EXPECT_GE(column, Rect(Control(3, 0)).x2 + 10) << "the widest name keeps its distance";
  EXPECT_EQ(page->rows[0].note, nullptr);
  GuiObject* note = page->rows[5].note;
  ASSERT_NE(note, nullptr) << "the pair is taken at the next start";
  EXPECT_EQ(Text(note), "at next start");
  EXPECT_GT(Rect(note).x1, Rect(Control(5, 4)).x2);
  std::vector<GuiObject*> all;
  for (int row = 0; row < page->rowCount; ++row) {
    for (GuiObject* control : page->rows[row].controls)
      if (control) all.push_back(control);
    if (page->rows[row].note) all.push_back(page->rows[row].note);
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const GuiRect a = Rect(all[i]);
      const GuiRect b = Rect(all[j]);
      // The combo box's rect holds its drop-down, which lies over the rows below.
      if (gui->GetType(all[i]) == GUI_COMBO || gui->GetType(all[j]) == GUI_COMBO) continue;
      EXPECT_TRUE(a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1)
          << "\"" << Text(all[i]) << "\" and \"" << Text(all[j]) << "\" overlap";
    }
  float right = 0;
  for (GuiObject* control : all) right = std::max(right, Rect(control).x2);
  EXPECT_EQ(gui->GetWidth(page->object), right + 2) << "the moved values and the note count";
}

TEST_F(SetupPageTest, AChoiceShowsOnlyOptionsFollowedByABar) {
  struct Case {
    const char* value;
    std::vector<std::string> options;
    int32_t selected;
  };
  const Case cases[] = {{"1|Alpha|Beta|", {"Alpha", "Beta"}, 1},
                        {"1|Alpha|Beta", {"Alpha"}, -1},
                        {"0|Alpha|", {"Alpha"}, 0},
                        {"7|Alpha|Beta|", {"Alpha", "Beta"}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    FreePage(page);
    ASSERT_NE(Build({{"Style", c.value, SE_CHOICE}}), nullptr);
    EXPECT_EQ(Text(Control(0, 0)), "Style:");
    GuiObject* combo = Control(0, 1);
    ASSERT_EQ(gui->GetType(combo), GUI_COMBO);
    std::vector<std::string> options;
    for (int32_t i = 0; const char* text = ComboTable(combo)->GetComboItemText(combo, i); ++i) options.push_back(text);
    EXPECT_EQ(options, c.options);
    EXPECT_EQ(ComboTable(combo)->GetComboSelection(combo), c.selected);
    EXPECT_EQ(Rect(combo).x1, Rect(Control(0, 0)).x2 + 10);
  }
  EXPECT_TRUE(FakeComponent::Get(0).Applied().empty());  // filling notifies, but applies nothing
}

TEST_F(SetupPageTest, AChoiceOfAnotherVariantHasNoComboBox) {
  ASSERT_NE(Build({{"Style", "0|A|B|", SE_CHOICE | (1 << 16)}}), nullptr);
  EXPECT_EQ(page->rows[0].controls[1], nullptr);
}

TEST_F(SetupPageTest, HiddenEntriesShowNothingButCountForTheSize) {
  ASSERT_NE(Build({{"Shown", "1", SE_CHECK}, {"Secret", "1", SE_CHECK, 1}}), nullptr);
  EXPECT_TRUE(gui->GetFlags(Control(0, 0)) & GF_VISIBLE);
  EXPECT_FALSE(gui->GetFlags(Control(1, 0)) & GF_VISIBLE);
  EXPECT_EQ(gui->GetHeight(page->object), Rect(Control(1, 0)).y2 + 1 + 100);
}

TEST_F(SetupPageTest, APairGetsTwoEditsAnXAndAConfirmBox) {
  ASSERT_NE(Build({{"Screen", "800x600", SE_PAIR}}), nullptr);
  EXPECT_EQ(Text(Control(0, 1)), "800");
  EXPECT_EQ(Text(Control(0, 2)), "x");
  EXPECT_EQ(Text(Control(0, 3)), "600");
  EXPECT_TRUE(Checked(Control(0, 4)));
  const float editWidth = 4 * 8 + 12;  // four digits, the edit's inset and its cursor
  EXPECT_EQ(Rect(Control(0, 1)).x1, Rect(Control(0, 0)).x2 + 10);
  EXPECT_EQ(Rect(Control(0, 1)).x2 - Rect(Control(0, 1)).x1 + 1, editWidth);
  // At least a space's width on each side of the "x" (the even look is
  // measured in SetupOnGuiTests).
  EXPECT_GE(Rect(Control(0, 2)).x1 - Rect(Control(0, 1)).x2, 8);
  EXPECT_GE(Rect(Control(0, 3)).x1 - Rect(Control(0, 2)).x2, 8);
  EXPECT_EQ(Rect(Control(0, 3)).x2 - Rect(Control(0, 3)).x1 + 1, editWidth);
  EXPECT_EQ(Rect(Control(0, 4)).x1, Rect(Control(0, 3)).x2 + 3);
}

TEST_F(SetupPageTest, APairWithoutAnXShowsOnlyItsLabelAndDoesNotCount) {
  ASSERT_NE(Build({{"Screen", "800", SE_PAIR}}), nullptr);
  EXPECT_EQ(Text(Control(0, 0)), "Screen");
  EXPECT_EQ(page->rows[0].controls[1], nullptr);
  EXPECT_EQ(gui->GetHeight(page->object), 1 + 100);
}

TEST_F(SetupPageTest, ACheckBoxWritesItsStateAndAppliesIt) {
  ASSERT_NE(Build({{"Fast", "1", SE_CHECK}}), nullptr);
  GuiObject* box = Control(0, 0);
  ASSERT_TRUE(Checked(box));
  // Left ticked on purpose: the component answers the entry back, and the
  // refresh sets the box from the value.
  gui->Notify(box, BUTTON_OFF, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "0");
  EXPECT_EQ(FakeComponent::Get(0).Applied(), std::vector<std::string>{"Fast=0"});
  EXPECT_FALSE(Checked(box));
}

TEST_F(SetupPageTest, AChosenOptionIsSelectedInTheValueAndApplied) {
  ASSERT_NE(Build({{"Style", "1|Alpha|Beta|", SE_CHOICE}}), nullptr);
  GuiObject* combo = Control(0, 1);
  gui->Notify(combo, kComboChosen, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "0|Alpha|Beta|");
  // The refill after applying notifies the selection again: ignored while busy.
  EXPECT_EQ(FakeComponent::Get(0).Applied(), std::vector<std::string>{"Style=0|Alpha|Beta|"});
  EXPECT_EQ(ComboTable(combo)->GetComboSelection(combo), 0);
}

TEST_F(SetupPageTest, ClearingThePairsBoxJoinsTheEditsAndTicksItAgain) {
  ASSERT_NE(Build({{"Screen", "800x600", SE_PAIR}}), nullptr);
  gui->SetText(Control(0, 1), "1024");
  gui->SetText(Control(0, 3), "768");
  SetChecked(Control(0, 4), false);
  gui->Notify(Control(0, 4), BUTTON_OFF, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "1024x768");
  EXPECT_TRUE(Checked(Control(0, 4)));
  EXPECT_EQ(FakeComponent::Get(0).Applied(), std::vector<std::string>{"Screen=1024x768"});
}

TEST_F(SetupPageTest, APairTooLongForTheValueIsRefusedAndTheEditsShowTheValue) {
  ASSERT_NE(Build({{"Screen", "800x600", SE_PAIR}}), nullptr);
  gui->SetText(Control(0, 1), std::string(40, '9').c_str());
  gui->Notify(Control(0, 4), BUTTON_OFF, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "800x600");
  EXPECT_EQ(Text(Control(0, 1)), "800");
  EXPECT_TRUE(FakeComponent::Get(0).Applied().empty());
}

TEST_F(SetupPageTest, ANumberSnapsToItsStepWhileDraggedAndIsAppliedWhenTheDragEnds) {
  ASSERT_NE(Build({{"Mouse X-Speed", "100|1|50|1000", SE_NUMBER | (2 << 16)}}), nullptr);
  GuiObject* range = Control(0, 1);
  IRange* table = RangeTable(range);
  ASSERT_NE(table, nullptr);
  table->SetValue(range, 263);
  gui->Notify(range, kRangeMoved, 0);
  EXPECT_EQ(table->GetValue(range), 251);
  EXPECT_EQ(Text(Control(0, 2)), "251");
  EXPECT_TRUE(FakeComponent::Get(0).Applied().empty());
  gui->Notify(range, kRangeReleased, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "251|1|50|1000");
  EXPECT_EQ(FakeComponent::Get(0).Applied(), std::vector<std::string>{"Mouse X-Speed=251|1|50|1000"});
  gui->Notify(range, kRangeReleased, 0);  // nothing changed since
  EXPECT_EQ(FakeComponent::Get(0).Applied().size(), 1u);
  FreePage(page);  // the watched range goes back to its class before it is destroyed
  page = nullptr;
}

TEST_F(SetupPageTest, ANullAnswerFromApplyEntriesRefreshesNothing) {
  ASSERT_NE(Build({{"Fast", "1", SE_CHECK}}), nullptr);
  FakeComponent::Get(0).SetEchoApplied(false);
  gui->Notify(Control(0, 0), BUTTON_OFF, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "0");
  EXPECT_TRUE(Checked(Control(0, 0)));
}

TEST_F(SetupPageTest, FreeingAPageDestroysItsControls) {
  ASSERT_NE(Build({{"Fast", "1", SE_CHECK}, {"Screen", "800x600", SE_PAIR}}), nullptr);
  FreePage(page);
  const int before = HeldBlocks();  // the component's entries stay
  page = BuildPage(FakeComponent::Get(0).Table());
  ASSERT_NE(page, nullptr);
  EXPECT_GT(HeldBlocks(), before + 5) << "the page, its six controls and their class data";
  FreePage(page);
  page = nullptr;
  EXPECT_EQ(HeldBlocks(), before);
}

}  // namespace
}  // namespace nvx::setup::test
