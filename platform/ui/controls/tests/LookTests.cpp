// Captions that fit their controls at the real font, and selected rows that
// stay readable whether their control has the focus or not.
#include <gtest/gtest.h>

#include "platform/automation/WindowPicture.h"
#include "platform/canvas/SystemColors.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/controls/tests/ControlTest.h"
#include "testing/Contrast.h"

namespace nvx::platform::test {
namespace {

TEST(TextFit, CaptionsAreMeasuredWithTheFontAgainstTheRoomTheirControlGives) {
  Font arial("Arial", 15);
  const int loadBitmap = arial.TextWidth("Load Bitmap");
  ASSERT_GT(loadBitmap, 60) << "the font was not found";
  struct Case {
    const char* cls;
    uint32_t styles;
    const char* text;
    int width, height;
    bool fits;
  } cases[] = {
      // A push button keeps 6 pixels on each side, inside its focus frame.
      {kButtonClass, 0, "Load Bitmap", loadBitmap + 12, 25, true},
      {kButtonClass, 0, "Load Bitmap", loadBitmap + 11, 25, false},
      {kButtonClass, bs::kDefPushButton, "Load Bitmap", 80, 25, false},
      {kButtonClass, 0, "Load Bitmap", loadBitmap + 12, arial.LineHeight() + 3, false},
      // The mnemonic sign takes no room; "&&" shows one.
      {kButtonClass, 0, "&Load Bitmap", loadBitmap + 12, 25, true},
      // A check box's text starts right of its box.
      {kButtonClass, bs::kAutoCheckBox, "Load Bitmap", loadBitmap + 19, 20, true},
      {kButtonClass, bs::kAutoCheckBox, "Load Bitmap", loadBitmap + 18, 20, false},
      {kButtonClass, bs::kGroupBox, "Load Bitmap", loadBitmap + 20, 80, true},
      {kButtonClass, bs::kGroupBox, "Load Bitmap", loadBitmap + 19, 80, false},
      // A static wraps at blanks: two words on two lines need two lines of height.
      {kStaticClass, 0, "Load Bitmap", loadBitmap, arial.LineHeight(), true},
      {kStaticClass, 0, "Load Bitmap", loadBitmap - 1, arial.LineHeight() * 2, true},
      {kStaticClass, 0, "Load Bitmap", loadBitmap - 1, arial.LineHeight() * 2 - 1, false},
      {kStaticClass, ss::kCenter | ss::kCenterImage, "Load Bitmap", loadBitmap - 1, 40, false},
      // Frames have no text; edits and lists hold content, not captions.
      {kStaticClass, ss::kEtchedFrame, "Load Bitmap", 5, 5, true},
      {kEditClass, 0, "Load Bitmap", 5, 5, true},
      {kButtonClass, 0, "", 0, 0, true},
  };
  for (const Case& c : cases) {
    TextOverflow o;
    EXPECT_EQ(CaptionFits(c.cls, c.styles, c.text, c.width, c.height, arial, &o), c.fits)
        << c.cls << " " << c.styles << " " << c.text << " " << c.width << " x " << c.height << ": "
        << DescribeOverflow(o);
  }
}

TEST_F(ControlTest, EveryClippedCaptionOfAWindowIsFoundAndNamed) {
  SetWindowText(top_, "Looks");
  Font arial("Arial", 15);
  WindowHandle clipped = MakeControl(top_, kButtonClass, "Load Bitmap", style::kTabStop, 10, 10, 80, 25, 71);
  WindowHandle fine = MakeControl(top_, kButtonClass, "Quit", style::kTabStop, 10, 40, 80, 25, 72);
  WindowHandle hidden = MakeControl(top_, kStaticClass, "Archive Contents", ss::kCenter, 10, 70, 60, 16, 73);
  ShowWindow(hidden, ShowCommand::Hide);  // a hidden control may be shown later: it counts
  for (WindowHandle w : {clipped, fine, hidden}) SetWindowFont(w, arial, false);
  std::vector<TextOverflow> found = FindTextOverflows(top_);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(DescribeOverflow(found[0]), "Looks: BUTTON \"Load Bitmap\" needs " +
                                            std::to_string(arial.TextWidth("Load Bitmap")) + " pixels across, has 68");
  EXPECT_EQ(found[1].text, "Archive Contents");
  EXPECT_TRUE(found[1].down) << "a static wraps: its second line falls out of it";
}

// A selected row's text against its own background, from the window's picture.
double SelectedRowContrast(WindowHandle top, WindowHandle list, int row, int rowHeight) {
  Pump();
  Bitmap picture;
  EXPECT_TRUE(automation::WindowPicture(top, picture));
  Rect r = GetWindowRect(list);
  Point at = ScreenToClient(top, {r.left, r.top});
  int top0 = at.y + 2 + row * rowHeight;
  nvx::test::TextContrast c = nvx::test::MeasureTextContrast(picture, at.x + 3, top0 + 1, at.x + 60,
                                                             top0 + rowHeight - 1);
  EXPECT_NE(c.background, GetSystemColor(SystemColor::Window)) << "the row is not drawn selected";
  return c.ratio;
}

TEST_F(ControlTest, SelectedRowsAreReadableWithAndWithoutTheFocus) {
  WindowHandle list = MakeControl(top_, kListBoxClass, "", lbs::kNotify, 10, 10, 150, 100, 81, exstyle::kClientEdge);
  WindowHandle other = MakeControl(top_, kButtonClass, "Other", style::kTabStop, 200, 10, 80, 25, 82);
  for (const char* item : {"Alpha", "Bravo", "Charlie"}) SendMessage(list, lb::kAddString, 0, LParam(item));
  SendMessage(list, lb::kSetCurSel, 1);
  int rowHeight = int(SendMessage(list, lb::kGetItemHeight, 0));
  ASSERT_GT(rowHeight, 0);
  SetFocus(list);
  EXPECT_GE(SelectedRowContrast(top_, list, 1, rowHeight), 4.5) << "focused";
  SetFocus(other);
  EXPECT_GE(SelectedRowContrast(top_, list, 1, rowHeight), 4.5) << "not focused";
}

}  // namespace
}  // namespace nvx::platform::test
