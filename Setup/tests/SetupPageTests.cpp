// Pages: the rows every entry kind gets, the page's size, and the way a
// changed control goes through ApplyEntries and back.
#include "Setup/RangeRelease.h"
#include "Setup/SetupPage.h"
#include "Setup/tests/SetupFixture.h"

namespace nvx::setup::test {
namespace {

class SetupPageTest : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    Dialog().gui = FakeGui::Gui();
    Dialog().dialogs = FakeGui::Dialogs();
    Dialog().engine = FakeGui::Engine();
  }
  void TearDown() override {
    FreePage(page);
    Dialog() = DialogState{};
    SetupFixture::TearDown();
  }

  SetupPage* Build(const std::vector<EntryText>& rows) {
    auto entries = Heading("System", "Test");
    entries.insert(entries.end(), rows.begin(), rows.end());
    FakeComponent::Get(0).SetEntries(entries);
    page = BuildPage(FakeComponent::Get(0).Table());
    return page;
  }
  FakeObject* PageObject() { return FakeGui::Of(page->object); }
  FakeObject* Control(int row, int n) { return FakeGui::Of(page->rows[row].controls[n]); }
  SetupEntry& EntryOfRow(int row) { return *page->rows[row].entry; }

  SetupPage* page = nullptr;
};

TEST_F(SetupPageTest, APageWithoutRowsKeepsTheSizeItWasCreatedWith) {
  ASSERT_NE(Build({}), nullptr);
  EXPECT_EQ(page->rowCount, 0);
  EXPECT_EQ(FakeGui::Gui()->GetWidth(page->object), 1);
  EXPECT_EQ(FakeGui::Gui()->GetHeight(page->object), 1);
}

TEST_F(SetupPageTest, APageIsTwoWiderThanItsWidestRowAndAHundredTallerThanItsLast) {
  // Check box "Fullscreen": 10 x 8 + 20 wide, 16 high, from (1, 1); the info
  // label "Mode: Fast" 80 wide, 2 pixels below it from y = 20.
  ASSERT_NE(Build({{"Fullscreen", "1", SE_CHECK}, {"Mode", "Fast", SE_INFO}}), nullptr);
  ASSERT_EQ(page->rowCount, 2);
  EXPECT_EQ(Control(0, 0)->rect.x2, 101);
  EXPECT_EQ(Control(1, 0)->text, "Mode: Fast");
  EXPECT_EQ(Control(1, 0)->rect.y1, 20);
  const float widest = 101, lastBottom = Control(1, 0)->rect.y2;
  EXPECT_EQ(FakeGui::Gui()->GetWidth(page->object), widest + 2);
  EXPECT_EQ(FakeGui::Gui()->GetHeight(page->object), lastBottom + 1 + 100);
}

TEST_F(SetupPageTest, EveryKindGetsItsRow) {
  ASSERT_NE(Build({{"Fast", "1", SE_CHECK},
                   {"Slow", "0", SE_CHECK},
                   {"Version", "2.1", SE_INFO},
                   {"Rate", "60|1|5|120", SE_NUMBER},
                   {"Jump", "Keyboard|SPACE", SE_BUTTON_BINDING},
                   {"Reset", "OK", SE_ACTION}}),
            nullptr);
  EXPECT_TRUE(Control(0, 0)->checked);
  EXPECT_EQ(Control(0, 0)->buttonMode, BUTTON_CHECK);
  EXPECT_FALSE(Control(1, 0)->checked);
  EXPECT_EQ(Control(2, 0)->text, "Version: 2.1");
  EXPECT_EQ(Control(3, 0)->text, "Rate");
  EXPECT_EQ(Control(3, 1)->type, GUI_RANGE);
  EXPECT_EQ(Control(3, 1)->a, 1);
  EXPECT_EQ(Control(3, 1)->b, 120);
  EXPECT_EQ(Control(3, 1)->value, 60);
  EXPECT_EQ(Control(3, 2)->text, "60");
  EXPECT_EQ(Control(4, 0)->text, "Jump");
  EXPECT_EQ(Control(4, 1)->text, "Keyboard.SPACE");
  // Values stand in one column 10 pixels right of the widest name.
  const float column = std::max(Control(3, 0)->rect.x2, Control(4, 0)->rect.x2) + 10;
  EXPECT_EQ(Control(3, 1)->rect.x1, column);
  EXPECT_EQ(Control(4, 1)->rect.x1, column);
  EXPECT_EQ(Control(5, 0)->namedButton, "OK");
  for (int row = 1; row < page->rowCount; ++row)
    EXPECT_GT(Control(row, 0)->rect.y1, Control(row - 1, 0)->rect.y1) << row;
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
  const float column = Control(0, 1)->rect.x1;
  for (int row : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(Control(row, 1)->rect.x1, column) << row;
  for (int row : {3, 4}) EXPECT_EQ(Control(row, 2)->rect.x1, Control(1, 2)->rect.x1) << row;
  EXPECT_GE(column, Control(3, 0)->rect.x2 + 10) << "the widest name keeps its distance";
  EXPECT_EQ(page->rows[0].note, nullptr);
  FakeObject* note = FakeGui::Of(page->rows[5].note);
  ASSERT_NE(note, nullptr) << "the pair is taken at the next start";
  EXPECT_EQ(note->text, "at next start");
  EXPECT_GT(note->rect.x1, Control(5, 4)->rect.x2);
  std::vector<FakeObject*> all;
  for (int row = 0; row < page->rowCount; ++row) {
    for (GuiObject* control : page->rows[row].controls)
      if (control) all.push_back(FakeGui::Of(control));
    if (page->rows[row].note) all.push_back(FakeGui::Of(page->rows[row].note));
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const GuiRect& a = all[i]->rect;
      const GuiRect& b = all[j]->rect;
      if (all[i]->type == GUI_COMBO || all[j]->type == GUI_COMBO) continue;  // its drop-down lies over the rows below
      EXPECT_TRUE(a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1)
          << "\"" << all[i]->text << "\" and \"" << all[j]->text << "\" overlap";
    }
  float right = 0;
  for (FakeObject* control : all) right = std::max(right, control->rect.x2);
  EXPECT_EQ(FakeGui::Gui()->GetWidth(page->object), right + 2) << "the moved values and the note count";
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
    EXPECT_EQ(Control(0, 0)->text, "Style:");
    FakeObject* combo = Control(0, 1);
    ASSERT_EQ(combo->type, GUI_COMBO);
    std::vector<std::string> options;
    for (const FakeItem& item : combo->items) options.push_back(item.text);
    EXPECT_EQ(options, c.options);
    EXPECT_EQ(combo->selection, c.selected);
    EXPECT_EQ(combo->rect.x1, Control(0, 0)->rect.x2 + 10);
  }
  EXPECT_TRUE(FakeComponent::Get(0).Applied().empty());  // filling notifies, but applies nothing
}

TEST_F(SetupPageTest, AChoiceOfAnotherVariantHasNoComboBox) {
  ASSERT_NE(Build({{"Style", "0|A|B|", SE_CHOICE | (1 << 16)}}), nullptr);
  EXPECT_EQ(page->rows[0].controls[1], nullptr);
}

TEST_F(SetupPageTest, HiddenEntriesShowNothingButCountForTheSize) {
  ASSERT_NE(Build({{"Shown", "1", SE_CHECK}, {"Secret", "1", SE_CHECK, 1}}), nullptr);
  EXPECT_TRUE(Control(0, 0)->flags & GF_VISIBLE);
  EXPECT_FALSE(Control(1, 0)->flags & GF_VISIBLE);
  EXPECT_EQ(FakeGui::Gui()->GetHeight(page->object), Control(1, 0)->rect.y2 + 1 + 100);
}

TEST_F(SetupPageTest, APairGetsTwoEditsAnXAndAConfirmBox) {
  ASSERT_NE(Build({{"Screen", "800x600", SE_PAIR}}), nullptr);
  EXPECT_EQ(Control(0, 1)->text, "800");
  EXPECT_EQ(Control(0, 2)->text, "x");
  EXPECT_EQ(Control(0, 3)->text, "600");
  EXPECT_TRUE(Control(0, 4)->checked);
  const float editWidth = 4 * 8 + 12;  // four digits, the edit's inset and its cursor
  EXPECT_EQ(Control(0, 1)->rect.x1, Control(0, 0)->rect.x2 + 10);
  EXPECT_EQ(Control(0, 1)->rect.x2 - Control(0, 1)->rect.x1 + 1, editWidth);
  // At least a space's width on each side of the "x" (the even look is
  // measured on the real classes).
  EXPECT_GE(Control(0, 2)->rect.x1 - Control(0, 1)->rect.x2, 8);
  EXPECT_GE(Control(0, 3)->rect.x1 - Control(0, 2)->rect.x2, 8);
  EXPECT_EQ(Control(0, 3)->rect.x2 - Control(0, 3)->rect.x1 + 1, editWidth);
  EXPECT_EQ(Control(0, 4)->rect.x1, Control(0, 3)->rect.x2 + 3);
}

TEST_F(SetupPageTest, APairWithoutAnXShowsOnlyItsLabelAndDoesNotCount) {
  ASSERT_NE(Build({{"Screen", "800", SE_PAIR}}), nullptr);
  EXPECT_EQ(Control(0, 0)->text, "Screen");
  EXPECT_EQ(page->rows[0].controls[1], nullptr);
  EXPECT_EQ(FakeGui::Gui()->GetHeight(page->object), 1 + 100);
}

TEST_F(SetupPageTest, ACheckBoxWritesItsStateAndAppliesIt) {
  ASSERT_NE(Build({{"Fast", "1", SE_CHECK}}), nullptr);
  FakeObject* box = Control(0, 0);
  ASSERT_TRUE(box->checked);
  // Left ticked on purpose: the component answers the entry back, and the
  // refresh sets the box from the value.
  FakeGui::Notify(box, BUTTON_OFF, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "0");
  EXPECT_EQ(FakeComponent::Get(0).Applied(), std::vector<std::string>{"Fast=0"});
  EXPECT_FALSE(box->checked);
}

TEST_F(SetupPageTest, AChosenOptionIsSelectedInTheValueAndApplied) {
  ASSERT_NE(Build({{"Style", "1|Alpha|Beta|", SE_CHOICE}}), nullptr);
  FakeGui::Notify(Control(0, 1), kComboChosen, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "0|Alpha|Beta|");
  // The refill after applying notifies the selection again: ignored while busy.
  EXPECT_EQ(FakeComponent::Get(0).Applied(), std::vector<std::string>{"Style=0|Alpha|Beta|"});
  EXPECT_EQ(Control(0, 1)->selection, 0);
}

TEST_F(SetupPageTest, ClearingThePairsBoxJoinsTheEditsAndTicksItAgain) {
  ASSERT_NE(Build({{"Screen", "800x600", SE_PAIR}}), nullptr);
  Control(0, 1)->text = "1024";
  Control(0, 3)->text = "768";
  Control(0, 4)->checked = false;
  FakeGui::Notify(Control(0, 4), BUTTON_OFF, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "1024x768");
  EXPECT_TRUE(Control(0, 4)->checked);
  EXPECT_EQ(FakeComponent::Get(0).Applied(), std::vector<std::string>{"Screen=1024x768"});
}

TEST_F(SetupPageTest, APairTooLongForTheValueIsRefusedAndTheEditsShowTheValue) {
  ASSERT_NE(Build({{"Screen", "800x600", SE_PAIR}}), nullptr);
  Control(0, 1)->text = std::string(40, '9');
  FakeGui::Notify(Control(0, 4), BUTTON_OFF, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "800x600");
  EXPECT_EQ(Control(0, 1)->text, "800");
  EXPECT_TRUE(FakeComponent::Get(0).Applied().empty());
}

TEST_F(SetupPageTest, ANumberSnapsToItsStepWhileDraggedAndIsAppliedWhenTheDragEnds) {
  ASSERT_NE(Build({{"Mouse X-Speed", "100|1|50|1000", SE_NUMBER | (2 << 16)}}), nullptr);
  FakeObject* range = Control(0, 1);
  range->value = 263;
  FakeGui::Notify(range, kRangeMoved, 0);
  EXPECT_EQ(range->value, 251);
  EXPECT_EQ(Control(0, 2)->text, "251");
  EXPECT_TRUE(FakeComponent::Get(0).Applied().empty());
  FakeGui::Notify(range, kRangeReleased, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "251|1|50|1000");
  EXPECT_EQ(FakeComponent::Get(0).Applied(), std::vector<std::string>{"Mouse X-Speed=251|1|50|1000"});
  FakeGui::Notify(range, kRangeReleased, 0);  // nothing changed since
  EXPECT_EQ(FakeComponent::Get(0).Applied().size(), 1u);
}

TEST_F(SetupPageTest, ANullAnswerFromApplyEntriesRefreshesNothing) {
  ASSERT_NE(Build({{"Fast", "1", SE_CHECK}}), nullptr);
  FakeComponent::Get(0).SetEchoApplied(false);
  FakeGui::Notify(Control(0, 0), BUTTON_OFF, 0);
  EXPECT_STREQ(EntryOfRow(0).value, "0");
  EXPECT_TRUE(Control(0, 0)->checked);
}

TEST_F(SetupPageTest, FreeingAPageDestroysItsControls) {
  ASSERT_NE(Build({{"Fast", "1", SE_CHECK}, {"Screen", "800x600", SE_PAIR}}), nullptr);
  EXPECT_GT(FakeGui::LiveObjects(), 5);
  FreePage(page);
  page = nullptr;
  EXPECT_EQ(FakeGui::LiveObjects(), 0);
}

}  // namespace
}  // namespace nvx::setup::test
