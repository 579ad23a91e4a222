// Pages on the real object model and the GUI's own classes (drawn through
// the recording engine): sizes from real labels and boxes, a choice in a
// real combo box, and a slider that applies its value when the drag ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "Setup/SetupDesktop.h"
#include "Setup/SetupGui.h"
#include "Setup/tests/SetupOnGui.h"

namespace nvx::setup::test {
namespace {

TEST_F(SetupOnGuiTest, RowsOfRealControlsSizeThePage) {
  ASSERT_NE(Build({{"Fast", "1", SE_CHECK}, {"Version", "2.1", SE_INFO}, {"Secret", "0", SE_CHECK, 1}}), nullptr);
  float right = 0, bottom = 0;
  for (int row = 0; row < page->rowCount; ++row) {
    const GuiRect rect = Rect(Control(row, 0));
    right = std::max(right, rect.x2);
    bottom = std::max(bottom, rect.y2);
    if (row > 0) {
      EXPECT_GT(rect.y1, Rect(Control(row - 1, 0)).y2) << row;
    }
  }
  EXPECT_EQ(gui->GetText(Control(1, 0)), std::string("Version: 2.1"));
  EXPECT_FALSE(gui->GetFlags(Control(2, 0)) & GF_VISIBLE);
  EXPECT_TRUE(gui->GetFlags(Control(0, 0)) & GF_VISIBLE);
  EXPECT_EQ(gui->GetWidth(page->object), right + 2);
  EXPECT_EQ(gui->GetHeight(page->object), bottom + 1 + 100);
  auto* box = static_cast<IButton*>(gui->GetClassI(Control(0, 0)));
  EXPECT_TRUE(box->IsChecked(Control(0, 0)));
}

TEST_F(SetupOnGuiTest, AChoiceFillsARealComboBox) {
  ASSERT_NE(Build({{"Style", "1|Alpha|Beta|", SE_CHOICE}, {"Mode", "1|Alpha|Beta", SE_CHOICE}}), nullptr);
  for (auto [row, count, selected] : {std::tuple{0, 2, 1}, {1, 1, -1}}) {
    SCOPED_TRACE(row);
    GuiObject* combo = Control(row, 1);
    ASSERT_EQ(gui->GetType(combo), GUI_COMBO);
    auto* table = static_cast<IComboBox*>(gui->GetClassI(combo));
    EXPECT_STREQ(table->GetComboItemText(combo, 0), "Alpha");
    EXPECT_EQ(table->GetComboItemText(combo, count), nullptr);
    EXPECT_EQ(table->GetComboSelection(combo), selected);
    // Both combo boxes start 10 pixels right of the wider name.
    EXPECT_EQ(Rect(combo).x1, std::max(Rect(Control(0, 0)).x2, Rect(Control(1, 0)).x2) + 10);
  }
  EXPECT_TRUE(FakeComponent::Get(0).Applied().empty());
}

TEST_F(SetupOnGuiTest, ASliderAppliesItsSnappedValueWhenTheDragEnds) {
  ASSERT_NE(Build({{"Speed", "100|1|50|1000", SE_NUMBER | (2 << 16)}}), nullptr);
  GuiObject* range = Control(0, 1);
  ASSERT_EQ(gui->GetType(range), GUI_RANGE);
  auto* table = static_cast<IRange*>(gui->GetClassI(range));
  ASSERT_NE(table, nullptr);  // the watching class hands out the range's own table
  GuiRect screen{};
  gui->GetScreenRect(range, &screen);
  const float thumb = kvwindows::test::TestSpriteWidth(SpriteIndex("SLIDER_HOR"));
  const float track = screen.x2 - screen.x1 - thumb;
  Pointer(range, EvMouseDown, screen.x1 + thumb / 2, screen.y1);
  Pointer(range, EvMouseMove, screen.x1 + thumb / 2 + track / 4, screen.y1);
  Pointer(range, EvMouseMove, screen.x1 + thumb / 2 + track / 2, screen.y1);  // about 500
  const int32_t shown = table->GetValue(range);
  EXPECT_EQ((shown - 1) % 50, 0) << shown;
  EXPECT_NEAR(shown, 500, 50);
  EXPECT_EQ(gui->GetText(Control(0, 2)), std::to_string(shown));
  EXPECT_TRUE(FakeComponent::Get(0).Applied().empty());
  Pointer(range, EvMouseUp, screen.x1 + thumb / 2 + track / 2, screen.y1);
  EXPECT_EQ(FakeComponent::Get(0).Applied(), std::vector<std::string>{"Speed=" + std::to_string(shown) + "|1|50|1000"});
  FreePage(page);  // the watched range goes back to its class before it is destroyed
  page = nullptr;
}

// Where an object of the GUI's classes draws its first text, as the frame
// would draw it.
float TextX(IGui* gui, GuiObject* object) {
  kvwindows::test::RecordingEngine::ClearCalls();
  DrawInfo info{gui->GetFlags(object),
                gui->GetText(object),
                gui->GetWidth(object),
                gui->GetHeight(object),
                gui->GetFont(object),
                {},
                &kvwindows::test::kTestTextColor,
                &kvwindows::test::kTestPaneColor};
  gui->GetScreenRect(object, &info.screenRect);
  object->guiClass->Draw(&info, gui->GetClassData(object));
  const auto texts = kvwindows::test::RecordingEngine::Calls({"DrawText"});
  return texts.empty() ? -1.0f : texts[0].numbers[1];
}

// The screen size reads "800 x 600": the same room on both sides of the
// "x", measured from the drawn numbers, and at least a space's width.
TEST_F(SetupOnGuiTest, ThePairsXStandsEvenlyBetweenTheTwoNumbers) {
  constexpr float kChar = 8;  // the recording engine's width of every character
  const struct {
    const char* value;
    float difference;  // of the two gaps: half the width the second number lacks
  } cases[] = {{"800x600", 0}, {"640x480", 0}, {"1024x768", -kChar / 2}, {"9999x1", -3 * kChar / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_NE(Build({{"Screen size", c.value, SE_PAIR}}), nullptr);
    const std::string value = c.value;
    const std::string first = value.substr(0, value.find('x')), second = value.substr(value.find('x') + 1);
    ASSERT_EQ(gui->GetText(Control(0, 2)), std::string("x"));
    const float firstEnd = TextX(gui, Control(0, 1)) + kChar * float(first.size());
    const float xStart = TextX(gui, Control(0, 2));
    const float xEnd = xStart + kChar;
    const float secondStart = TextX(gui, Control(0, 3));
    const float before = xStart - firstEnd, after = secondStart - xEnd;
    EXPECT_GE(before, kChar);
    EXPECT_GE(after, kChar);
    EXPECT_NEAR(before - after, c.difference, 1.0f) << before << " before, " << after << " after";
    EXPECT_LT(Rect(Control(0, 1)).x2, Rect(Control(0, 2)).x1);
    EXPECT_LT(Rect(Control(0, 2)).x2, Rect(Control(0, 3)).x1);
    FreePage(page);
    page = nullptr;
  }
}

// At rest the panes show no scroll bar that has nothing to scroll: the
// bars come with content larger than the pane and go with it.
TEST_F(SetupOnGuiTest, ThePanesShowScrollBarsOnlyForContentThatDoesNotFit) {
  Dialog().guiDevice = kvwindows::test::TestGuiDevice();
  ASSERT_TRUE(CreateDesktop());
  CreateControls();
  DialogState& dialog = Dialog();
  const GuiRect desk{0, 0, 799, 599};
  gui->SetRect(dialog.desktop, &desk);
  LayoutDesktop();
  auto barsOf = [&](GuiObject* pane) {
    GuiRect whole{}, client{};
    gui->GetScreenRect(pane, &whole);
    gui->GetClientScreenRect(pane, &client);
    return std::make_pair(client.x2 < whole.x2, client.y2 < whole.y2);  // vertical, horizontal
  };
  const auto none = std::make_pair(false, false);
  IListBox* list = ListOf(dialog.componentList);
  ASSERT_NE(list, nullptr);
  list->AddItem(dialog.componentList, "Drex-Engine", -1);
  list->AddItem(dialog.componentList, "KV Windows", -1);
  PaneOf(dialog.componentPane)->UpdateScrollPane(dialog.componentPane);
  gui->SetText(dialog.description, "The software graphics engine.");
  PaneOf(dialog.descriptionPane)->UpdateScrollPane(dialog.descriptionPane);
  ASSERT_TRUE(Build({{"Fast", "1", SE_CHECK}, {"Screen size", "800x600", SE_PAIR}}));
  PaneOf(dialog.pagePane)->SetContent(dialog.pagePane, page->object);
  for (GuiObject* pane : {dialog.componentPane, dialog.descriptionPane, dialog.pagePane})
    EXPECT_EQ(barsOf(pane), none) << "pane " << (pane == dialog.pagePane ? "page" : "");

  std::string tall;
  for (int line = 0; line < 40; ++line) tall += "line " + std::to_string(line) + "\n";
  gui->SetText(dialog.description, tall.c_str());
  PaneOf(dialog.descriptionPane)->UpdateScrollPane(dialog.descriptionPane);
  EXPECT_TRUE(barsOf(dialog.descriptionPane).first) << "forty lines need the vertical bar";
  gui->SetText(dialog.description, "Short again.");
  PaneOf(dialog.descriptionPane)->UpdateScrollPane(dialog.descriptionPane);
  EXPECT_EQ(barsOf(dialog.descriptionPane), none);

  PaneOf(dialog.pagePane)->SetContent(dialog.pagePane, nullptr);
  DestroyDesktop();
}

// A line of information wider than the page pane (a pad's list of buttons)
// is broken into lines the pane shows whole; the next row stands below it.
TEST_F(SetupOnGuiTest, ALongInfoLineIsBrokenToThePagePane) {
  Dialog().guiDevice = kvwindows::test::TestGuiDevice();
  ASSERT_TRUE(CreateDesktop());
  CreateControls();
  DialogState& dialog = Dialog();
  const GuiRect desk{0, 0, 799, 599};
  gui->SetRect(dialog.desktop, &desk);
  LayoutDesktop();
  std::string buttons;
  for (int i = 0; i < 20; ++i) buttons += (i ? ", BUTTON" : "BUTTON") + std::to_string(i);
  ASSERT_TRUE(Build({{"Short", "one line", SE_INFO}, {"Buttons", buttons.c_str(), SE_INFO}, {"Fast", "1", SE_CHECK}}));
  PaneOf(dialog.pagePane)->SetContent(dialog.pagePane, page->object);
  EXPECT_EQ(gui->GetText(Control(0, 0)), std::string("Short: one line"));
  std::string shown = gui->GetText(Control(1, 0));
  EXPECT_NE(shown.find('\n'), std::string::npos) << shown;
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  EXPECT_EQ(shown, "Buttons: " + buttons) << "the words and their order stay";
  EXPECT_GT(Rect(Control(2, 0)).y1, Rect(Control(1, 0)).y2);
  GuiRect whole{}, client{};
  gui->GetScreenRect(dialog.pagePane, &whole);
  gui->GetClientScreenRect(dialog.pagePane, &client);
  EXPECT_EQ(client.y2, whole.y2) << "no horizontal bar";
  PaneOf(dialog.pagePane)->SetContent(dialog.pagePane, nullptr);
  DestroyDesktop();
}

// The setup desktop at widths from narrow to wide: the headings stand whole
// above the frames of their panes, and no two frames overlap.
// A description is broken into lines the Info pane shows whole, also when
// it is tall enough for the vertical bar and after the desktop narrows;
// only a word wider than the pane is left for the horizontal bar.
TEST_F(SetupOnGuiTest, TheDescriptionIsWrappedToTheInfoPane) {
  Dialog().guiDevice = kvwindows::test::TestGuiDevice();
  ASSERT_TRUE(CreateDesktop());
  CreateControls();
  DialogState& dialog = Dialog();
  auto layOut = [&](float width, float height) {
    const GuiRect desk{0, 0, width - 1, height - 1};
    gui->SetRect(dialog.desktop, &desk);
    LayoutDesktop();
  };
  auto horizontalBar = [&] {
    GuiRect whole{}, client{};
    gui->GetScreenRect(dialog.descriptionPane, &whole);
    gui->GetClientScreenRect(dialog.descriptionPane, &client);
    return client.y2 < whole.y2;
  };
  auto shown = [&] { return std::string(gui->GetText(dialog.description)); };
  auto asOneLine = [](std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
  };
  std::string sentence;
  for (int word = 0; word < 12; ++word) sentence += (word ? " word" : "word") + std::to_string(word);
  struct Case {
    const char* what;
    int sentences;
    float width, height;
  };
  const Case cases[] = {{"a paragraph", 1, 800, 600}, {"a tall text", 8, 800, 600}, {"narrower", 8, 500, 400}};
  for (const Case& c : cases) {
    std::string text = sentence;
    for (int i = 1; i < c.sentences; ++i) text += "\n" + sentence;
    FakeComponent::Get(0).SetEntries(
        {{nullptr, "System", SE_GROUP}, {nullptr, "Test", SE_TITLE}, {nullptr, text.c_str(), SE_DESCRIPTION}});
    SetupComponent component{nullptr, FakeComponent::Get(0).Table(), "Test", text.c_str(), 1};
    layOut(c.width, c.height);
    SelectComponent(&component);
    EXPECT_NE(shown(), text) << c.what;
    EXPECT_EQ(asOneLine(shown()), asOneLine(text)) << c.what << ": the words and their order stay";
    EXPECT_FALSE(horizontalBar()) << c.what;
    dialog.selectedComponent = nullptr;
    FreeCurrentPage();
  }
  const std::string wide(200, 'w');
  SetupComponent component{nullptr, FakeComponent::Get(0).Table(), "Test", wide.c_str(), 1};
  SelectComponent(&component);
  EXPECT_EQ(shown(), wide);
  EXPECT_TRUE(horizontalBar()) << "a word wider than the pane can be scrolled to";
  dialog.selectedComponent = nullptr;
  FreeCurrentPage();
  DestroyDesktop();
}

TEST_F(SetupOnGuiTest, TheDesktopKeepsHeadingsAndFramesApartAtEveryWidth) {
  Dialog().guiDevice = kvwindows::test::TestGuiDevice();
  ASSERT_TRUE(CreateDesktop());
  CreateControls();
  DialogState& dialog = Dialog();
  auto frameOf = [&](GuiObject* object) {
    GuiRect screen{};
    gui->GetScreenRect(object, &screen);  // lays the object out first
    return object->decorationRect;
  };
  auto apart = [](const GuiRect& a, const GuiRect& b) {
    return a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1;
  };
  for (float width : {320.0f, 640.0f, 800.0f, 1024.0f, 1920.0f}) {
    SCOPED_TRACE(width);
    const GuiRect desk{0, 0, width - 1, 599};
    gui->SetRect(dialog.desktop, &desk);
    LayoutDesktop();
    const GuiRect components = frameOf(dialog.componentPane), info = frameOf(dialog.descriptionPane),
                  pageFrame = frameOf(dialog.pagePane);
    EXPECT_LT(components.y1, Rect(dialog.componentPane).y1) << "the pane has a frame";
    for (GuiObject* heading : {dialog.componentsLabel, dialog.infoLabel}) {
      for (const GuiRect& frame : {components, info, pageFrame})
        EXPECT_TRUE(apart(Rect(heading), frame)) << gui->GetText(heading);
    }
    EXPECT_TRUE(apart(Rect(dialog.componentsLabel), Rect(dialog.infoLabel)));
    EXPECT_TRUE(apart(components, info));
    EXPECT_TRUE(apart(components, pageFrame));
    EXPECT_TRUE(apart(info, pageFrame));
  }
  DestroyDesktop();
}

}  // namespace
}  // namespace nvx::setup::test
