/*
 * Describes the gallery's window and its template dialog as data, without creating anything.
 * GalleryWindow makes one control per row of GalleryControls, then fills the list box and combo
 * box from the two item arrays, and registers the dialog template under kDialogResource. The
 * control table and the arrays are built once and shared for the life of the process, while the
 * template is built afresh on each call.
 */
#include "tools/nvx-gallery/GalleryLayout.h"

#include "platform/ui/Controls.h"
#include "tools/nvx-gallery/GalleryIds.h"

namespace nvx::gallery {

using namespace nvx::platform;

namespace {
// Marks the controls that the Tab key stops at; group boxes, labels, up-downs and the scroll bar
// go without it.
constexpr uint32_t kTab = style::kTabStop;
constexpr uint32_t kSunken = exstyle::kClientEdge;
}  // namespace

// A row gives class, text, id, x, y, width, height, style and extended style, in client
// coordinates. The groups must fit kClientWidth by kClientHeight: the Dialogs group ends at 10 +
// 540 = 550 across and 294 + 70 = 364 down, inside 560 by 372. The id -1 marks labels that no code
// looks up.
const std::vector<ControlSpec>& GalleryControls() {
  // The order of the rows matters. An up-down with kAutoBuddy pairs with the control created
  // before it, so the kUpDown row has to stay directly after kEditDigits. It also sits against
  // that edit's right edge, at 200 + 60 = 260.
  static const std::vector<ControlSpec> controls = {
      {kButtonClass, "Buttons", kButtonsGroup, 10, 6, 170, 124, bs::kGroupBox, 0},
      {kButtonClass, "&OK", kOkButton, 20, 28, 70, 25, bs::kDefPushButton | kTab, 0},
      {kButtonClass, "&Cancel", kCancelButton, 100, 28, 70, 25, kTab, 0},
      {kButtonClass, "C&heck box", kCheckBox, 20, 64, 150, 20, bs::kAutoCheckBox | kTab, 0},
      {kStaticClass, "Default push button: OK", -1, 20, 94, 155, 28, 0, 0},

      {kButtonClass, "Statics", kStaticsGroup, 10, 136, 170, 152, bs::kGroupBox, 0},
      {kStaticClass, "Left text", kStaticLeft, 20, 158, 150, 18, ss::kLeft, 0},
      {kStaticClass, "Centred text", kStaticCentre, 20, 180, 150, 18, ss::kCenter, 0},
      {kStaticClass, "Right text", kStaticRight, 20, 202, 150, 18, ss::kRight, 0},
      {kStaticClass, "", kEtchedFrame, 20, 228, 150, 48, ss::kEtchedFrame, 0},
      {kStaticClass, "Etched frame", -1, 30, 244, 130, 18, ss::kCenter, 0},

      {kButtonClass, "Edits", kEditsGroup, 190, 6, 180, 282, bs::kGroupBox, 0},
      {kEditClass, "Type here", kEditPlain, 200, 28, 160, 22, es::kAutoHScroll | kTab, kSunken},
      {kEditClass, "Read only", kEditReadOnly, 200, 56, 160, 22, es::kReadOnly | es::kAutoHScroll | kTab, kSunken},
      {kEditClass, "", kEditUpper, 200, 84, 160, 22, es::kUpperCase | es::kAutoHScroll | kTab, kSunken},
      {kEditClass, "5", kEditDigits, 200, 112, 60, 22, es::kNumber | es::kCenter | kTab, kSunken},
      {kUpDownClass, "", kUpDown, 260, 112, 16, 22,
       uds::kAutoBuddy | uds::kSetBuddyInt | uds::kAlignRight | uds::kArrowKeys, 0},
      {kEditClass, "Centred", kEditCentred, 200, 140, 160, 22, es::kCenter | kTab, kSunken},
      {kEditClass, "Multi-line edit\r\nwith a vertical\r\nscroll bar.\r\nFour lines.", kEditMultiLine, 200, 168, 160,
       110, es::kMultiLine | es::kAutoVScroll | es::kWantReturn | style::kVScroll | kTab, kSunken},

      {kButtonClass, "Lists", kListsGroup, 380, 6, 170, 282, bs::kGroupBox, 0},
      {kListBoxClass, "", kListBox, 390, 28, 150, 150,
       lbs::kNotify | lbs::kSort | lbs::kExtendedSel | style::kVScroll | lbs::kNoIntegralHeight | kTab, kSunken},
      {kComboBoxClass, "", kComboBox, 390, 188, 150, 120, cbs::kDropDownList | cbs::kSort | style::kVScroll | kTab, 0},
      {kScrollBarClass, "", kScrollBar, 390, 222, 150, 17, sbs::kHorizontal, 0},
      {kStaticClass, "Scroll bar position: 0", kScrollLabel, 390, 246, 150, 36, 0, 0},

      {kButtonClass, "Dialogs", kDialogsGroup, 10, 294, 540, 70, bs::kGroupBox, 0},
      {kButtonClass, "&Message box", kMessageBoxButton, 20, 318, 90, 30, kTab, 0},
      {kButtonClass, "&Question", kQuestionButton, 115, 318, 70, 30, kTab, 0},
      {kButtonClass, "Open &file", kOpenFileButton, 190, 318, 75, 30, kTab, 0},
      {kButtonClass, "&Save file", kSaveFileButton, 270, 318, 70, 30, kTab, 0},
      {kButtonClass, "F&older", kFolderButton, 345, 318, 60, 30, kTab, 0},
      {kButtonClass, "&Dialog", kDialogButton, 410, 318, 60, 30, kTab, 0},
      {kButtonClass, "&Quit", kQuitButton, 475, 318, 65, 30, kTab, 0},
  };
  return controls;
}

// FillLists walks the array until it meets the null, so new items go before it.
const char* const* ListItems() {
  static const char* const items[] = {"Alpha", "Bravo", "Charlie", "Delta",   "Echo", "Foxtrot",
                                      "Golf",  "Hotel", "India",   "Juliett", nullptr};
  return items;
}

// The combo box has the sort style, so it shows Blue, Green, Red whatever the order here, and
// index 0 is Blue.
const char* const* ComboItems() {
  static const char* const items[] = {"Red", "Green", "Blue", nullptr};
  return items;
}

// Item rectangles here are left, top, right, bottom, unlike the x, y, width, height of the
// window's table. The OK button, 66 to 116 by 72 to 88, is thus 50 wide and 16 high. The right
// edge of 173 in a width of 180 leaves the same margin of 7 as on the left.
DialogTemplate GalleryDialogTemplate() {
  DialogTemplate t;
  t.caption = "Gallery Dialog";
  t.width = 180;
  t.height = 96;
  // Here too the up-down has to follow the number edit to become its partner. DialogProc looks for
  // the ids kIdOk and kIdCancel, so the two buttons must keep them.
  t.items = {
      {kStaticClass, "Name:", -1, Rect{7, 9, 50, 19}, 0, 0},
      {kEditClass, "", kDialogName, Rect{55, 7, 173, 20}, style::kTabStop | es::kAutoHScroll, kSunken},
      {kStaticClass, "Number:", -1, Rect{7, 29, 50, 39}, 0, 0},
      {kEditClass, "", kDialogNumber, Rect{55, 27, 95, 40}, style::kTabStop | es::kNumber | es::kCenter, kSunken},
      {kUpDownClass, "", kDialogUpDown, Rect{95, 27, 105, 40},
       uds::kAutoBuddy | uds::kSetBuddyInt | uds::kAlignRight | uds::kArrowKeys, 0},
      {kButtonClass, "&Remember me", kDialogCheck, Rect{55, 47, 173, 59}, style::kTabStop | bs::kAutoCheckBox, 0},
      {kButtonClass, "OK", kIdOk, Rect{66, 72, 116, 88}, style::kTabStop | bs::kDefPushButton, 0},
      {kButtonClass, "Cancel", kIdCancel, Rect{123, 72, 173, 88}, style::kTabStop, 0},
  };
  return t;
}

}  // namespace nvx::gallery
