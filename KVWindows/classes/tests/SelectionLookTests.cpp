// Selected rows on the installed look stay readable whether their list has
// the focus or not, measured on the frame the real devices draw; the open
// combo list shows no bar that has nothing to scroll.
#include <gtest/gtest.h>

#include <string>

#include "testing/gui/InstalledGui.h"
#include "shared/gui/GuiWidgets.h"
#include "testing/Contrast.h"

namespace nvx::kvwindows::test {
namespace {

// Draws with the installed look and reads the colours back from the frame that is shown, so the
// tests judge pixels and not settings. The desktop belongs to the fixture, and what a test creates
// hangs below it.
class SelectionLook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(installed.Ready()) << installed.Printed();
    gui = installed.gui;
    float width = 0, height = 0;
    installed.engine->GetScreenSize(&width, &height);
    const PanelParams picture{.fill = 0, .background = 1, .sprite = -1};
    // Rectangles include their last pixel, hence the minus one on both sides.
    const GuiRect screen{0, 0, width - 1, height - 1};
    desktop = gui->CreateObject(GUI_PANEL, nullptr, &screen, &picture);
    ASSERT_NE(desktop, nullptr) << installed.Printed();
    gui->SetDesktop(desktop);
  }
  void TearDown() override {
    // gtest runs TearDown even when an assertion in SetUp has failed, so the desktop may still be
    // null here.
    if (desktop) gui->DestroyObject(desktop);
  }
  platform::Bitmap Draw() {
    // This draws one frame more than there are buffers, so that the shown one cannot be left over
    // from before the last change.
    for (int i = 0; i <= installed.engine->GetBufferCount(); ++i) installed.Frame();
    return installed.Shown();
  }
  // The text of row `row` of a list against the row's own background.
  nvx::test::TextContrast RowContrast(GuiObject* list, int row, int rows) {
    const platform::Bitmap shown = Draw();
    GuiRect r{};
    gui->GetScreenRect(list, &r);
    // The row height is the list's height divided by the row count, so the count passed in must be
    // exactly the number of rows that make up the list's height.
    const float rowHeight = (r.y2 - r.y1 + 1) / float(rows);
    const int top = int(r.y1 + rowHeight * float(row));
    // The measured area stays a pixel away from the row's edges, so that neighbouring rows do not
    // mix into the contrast.
    return nvx::test::MeasureTextContrast(shown, int(r.x1) + 1, top + 1, int(r.x1) + 50, int(top + rowHeight) - 1);
  }

  InstalledGui installed;
  IGui* gui = nullptr;
  GuiObject* desktop = nullptr;
};

// The component list of the setup desktop: a list that fills nothing itself,
// in a framed scroll pane over the scheme background.
TEST_F(SelectionLook, ASelectedRowIsReadableWithAndWithoutTheFocus) {
  const ListParams params{.sortMode = LIST_ASCENDING, .capacity = 15, .multiSelect = 0, .opaque = 0};
  const GuiRect small{0, 0, 1, 1};
  GuiObject* list = gui->CreateObject(GUI_LIST, nullptr, &small, &params);
  ASSERT_NE(list, nullptr);
  const ScrollPaneParams paneParams{.bars = 3, .content = list, .repeatDelay = 100, .arrowSpeed = 14.0f};
  const GuiRect paneRect{140, 20, 460, 220};
  GuiObject* pane = gui->CreateObject(GUI_SCROLL_PANE, desktop, &paneRect, &paneParams);
  ASSERT_NE(pane, nullptr);
  const IListBox* rows = static_cast<const IListBox*>(gui->GetClassI(list));
  // The list sorts ascending and the titles are added in that order already, so index 1 is the
  // middle one.
  for (const char* title : {"Drex-Engine", "KV Windows", "Mouse"}) rows->AddItem(list, title, -1);
  rows->SetSelection(list, 1);
  const nvx::test::TextContrast unfocused = RowContrast(list, 1, 3);
  EXPECT_GE(unfocused.ratio, 4.5) << std::hex << unfocused.text << " on " << unfocused.background;
  // The look without focus has to be measured before this call. The two backgrounds are compared
  // below, and they must differ for the focus to be visible.
  ASSERT_TRUE(gui->SetFocus(list));
  const nvx::test::TextContrast focused = RowContrast(list, 1, 3);
  EXPECT_GE(focused.ratio, 4.5) << std::hex << focused.text << " on " << focused.background;
  EXPECT_NE(focused.background, unfocused.background) << "the focus shows on the selected row";
  // Row 0 is measured while the list has the focus. It fills nothing itself, so its text stands
  // against whatever is drawn behind the list.
  const nvx::test::TextContrast plain = RowContrast(list, 0, 3);
  EXPECT_GE(plain.ratio, 4.5) << "a row that is not selected";
}

TEST_F(SelectionLook, TheOpenComboListIsReadableAndHasNoBarWithNothingToScroll) {
  const ComboParams params{.sortMode = LIST_UNSORTED, .capacity = 8, .readOnly = 1, .opaque = 1};
  const GuiRect rect{40, 40, 199, 143};
  GuiObject* combo = gui->CreateObject(GUI_COMBO, desktop, &rect, &params);
  ASSERT_NE(combo, nullptr);
  const IComboBox* items = static_cast<const IComboBox*>(gui->GetClassI(combo));
  for (const char* colour : {"Red", "Green", "Blue"}) items->AddComboItem(combo, colour);
  items->SetComboSelection(combo, 1);
  GuiRect r{};
  gui->GetScreenRect(combo, &r);
  // The click goes 6 pixels in from the right and upper edges of the combo, which is where it
  // opens its list.
  const std::string at = std::to_string(int(r.x2) - 6) + " " + std::to_string(int(r.y1) + 6);
  // Each step gets its own frames, so that the move, the press and the release are handled one
  // after the other.
  for (const std::string& step : {"mouse-move " + at, "mouse-down " + at, "mouse-up " + at}) {
    std::string error;
    ASSERT_TRUE(installed.Input(step, &error)) << error;
    installed.FrameAfterInput();
  }
  GuiObject* pane = nullptr;
  // The list's pane is found by its type among the combo's children, so the test does not depend
  // on their order. The loop ends at the first null child.
  for (int n = 0; GuiObject* child = gui->GetChild(combo, n); ++n)
    if (gui->GetType(child) == GUI_SCROLL_PANE) pane = child;
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(gui->GetFlags(pane) & GF_VISIBLE) << "the list did not open";
  GuiObject* list = gui->GetChild(pane, 0);
  ASSERT_NE(list, nullptr);
  const nvx::test::TextContrast chosen = RowContrast(list, 1, 3);
  EXPECT_GE(chosen.ratio, 4.5) << std::hex << chosen.text << " on " << chosen.background;
  // Three short rows fit the open list: no bar takes room from its view.
  GuiRect outer{}, view{};
  gui->GetScreenRect(pane, &outer);
  gui->GetClientScreenRect(pane, &view);
  // A bar would pull the view's edge in from the pane's edge by its thickness. One pixel of
  // difference is tolerated.
  EXPECT_GE(view.y2, outer.y2 - 1) << "a horizontal bar with nothing to scroll";
  EXPECT_GE(view.x2, outer.x2 - 1) << "a vertical bar with nothing to scroll";
}

}  // namespace
}  // namespace nvx::kvwindows::test
