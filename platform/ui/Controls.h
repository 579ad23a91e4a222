#pragma once
// The standard controls: class names, styles and messages. Class names are
// matched ignoring case ("Static" and "STATIC" are the same class).
#include <cstdint>

#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

constexpr const char* kButtonClass = "BUTTON";
constexpr const char* kEditClass = "EDIT";
constexpr const char* kListBoxClass = "LISTBOX";
constexpr const char* kComboBoxClass = "COMBOBOX";
constexpr const char* kComboListClass = "COMBOLBOX";  // the drop-down list pop-up
constexpr const char* kScrollBarClass = "SCROLLBAR";
constexpr const char* kStaticClass = "STATIC";
constexpr const char* kUpDownClass = "UPDOWN";

// Command ids that dialogs and Enter/Escape use.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// ---- Button -----------------------------------------------------------
namespace bs {
constexpr uint32_t kPushButton = 0x0;
constexpr uint32_t kDefPushButton = 0x1;
constexpr uint32_t kCheckBox = 0x2;
constexpr uint32_t kAutoCheckBox = 0x3;
constexpr uint32_t kRadioButton = 0x4;
constexpr uint32_t kGroupBox = 0x7;
constexpr uint32_t kAutoRadioButton = 0x9;
constexpr uint32_t kTypeMask = 0xF;
constexpr uint32_t kLeftText = 0x20;  // check box with its box on the right
constexpr uint32_t kLeft = 0x100;
constexpr uint32_t kRight = 0x200;
constexpr uint32_t kCenter = 0x300;
constexpr uint32_t kTop = 0x400;
constexpr uint32_t kBottom = 0x800;
constexpr uint32_t kVCenter = 0xC00;
constexpr uint32_t kMultiLine = 0x2000;
}  // namespace bs
namespace bm {
constexpr uint32_t kGetCheck = 0x00F0;  // returns 0 unchecked, 1 checked
constexpr uint32_t kSetCheck = 0x00F1;  // wparam: 0 or 1
constexpr uint32_t kGetState = 0x00F2;  // returns check state | 4 when pressed
constexpr uint32_t kSetState = 0x00F3;  // wparam: 1 pressed look
constexpr uint32_t kSetStyle = 0x00F4;  // wparam: new bs:: type; lparam: 1 redraw
constexpr uint32_t kClick = 0x00F5;     // as a mouse click
}  // namespace bm

// ---- Static -----------------------------------------------------------
namespace ss {
constexpr uint32_t kLeft = 0x0;
constexpr uint32_t kCenter = 0x1;
constexpr uint32_t kRight = 0x2;
constexpr uint32_t kEtchedFrame = 0x12;
constexpr uint32_t kEtchedHorizontal = 0x10;
constexpr uint32_t kEtchedVertical = 0x11;
constexpr uint32_t kTypeMask = 0x1F;
constexpr uint32_t kNoPrefix = 0x80;      // '&' is shown, not taken as mnemonic
constexpr uint32_t kCenterImage = 0x200;  // text vertically centred
constexpr uint32_t kSunken = 0x1000;
}  // namespace ss

// ---- Edit -------------------------------------------------------------
namespace es {
constexpr uint32_t kLeft = 0x0;
constexpr uint32_t kCenter = 0x1;
constexpr uint32_t kRight = 0x2;
constexpr uint32_t kMultiLine = 0x4;
constexpr uint32_t kUpperCase = 0x8;
constexpr uint32_t kLowerCase = 0x10;
constexpr uint32_t kAutoVScroll = 0x40;
constexpr uint32_t kAutoHScroll = 0x80;
constexpr uint32_t kNoHideSel = 0x100;
constexpr uint32_t kReadOnly = 0x800;
constexpr uint32_t kWantReturn = 0x1000;
constexpr uint32_t kNumber = 0x2000;  // digits only
}  // namespace es
namespace em {
constexpr uint32_t kGetSel = 0x00B0;  // returns MakeParam(start, end); wparam/lparam: int* or 0
constexpr uint32_t kSetSel = 0x00B1;  // wparam: start, lparam: end (-1: to the end; start -1: none)
constexpr uint32_t kScrollCaret = 0x00B7;
constexpr uint32_t kGetModify = 0x00B8;
constexpr uint32_t kSetModify = 0x00B9;
constexpr uint32_t kGetLineCount = 0x00BA;
constexpr uint32_t kLineIndex = 0x00BB;   // wparam: line (-1: caret's); returns char index
constexpr uint32_t kLineLength = 0x00C1;  // wparam: char index; returns its line's length
constexpr uint32_t kReplaceSel = 0x00C2;  // lparam: const char*
constexpr uint32_t kGetLine = 0x00C4;     // wparam: line; lparam: char* whose first 2 bytes hold the size
constexpr uint32_t kLimitText = 0x00C5;   // wparam: max characters (0: no limit)
constexpr uint32_t kLineFromChar = 0x00C9;
constexpr uint32_t kGetFirstVisibleLine = 0x00CE;
constexpr uint32_t kSetReadOnly = 0x00CF;  // wparam: 1 read-only
constexpr uint32_t kGetLimitText = 0x00D5;
}  // namespace em

// ---- List box ---------------------------------------------------------
namespace lbs {
constexpr uint32_t kNotify = 0x1;
constexpr uint32_t kSort = 0x2;
constexpr uint32_t kNoRedraw = 0x4;
constexpr uint32_t kMultipleSel = 0x8;  // a click toggles an item
constexpr uint32_t kNoIntegralHeight = 0x100;
constexpr uint32_t kExtendedSel = 0x800;  // Shift and Ctrl extend the selection
constexpr uint32_t kStandard = kNotify | kSort | style::kVScroll | style::kBorder;
}  // namespace lbs
constexpr LResult kListError = -1;
namespace lb {
constexpr uint32_t kAddString = 0x0180;     // lparam: const char*; returns index
constexpr uint32_t kInsertString = 0x0181;  // wparam: index (-1 end)
constexpr uint32_t kDeleteString = 0x0182;  // wparam: index; returns count left
constexpr uint32_t kResetContent = 0x0184;
constexpr uint32_t kSetSel = 0x0185;     // multiple selection: wparam 1 select/0 deselect, lparam index (-1 all)
constexpr uint32_t kSetCurSel = 0x0186;  // single selection: wparam index (-1 none)
constexpr uint32_t kGetSel = 0x0187;     // wparam: index; returns 1 selected
constexpr uint32_t kGetCurSel = 0x0188;  // returns the selection (single) or caret item (multiple)
constexpr uint32_t kGetText = 0x0189;    // wparam: index; lparam: char* (large enough); returns length
constexpr uint32_t kGetTextLen = 0x018A;
constexpr uint32_t kGetCount = 0x018B;
constexpr uint32_t kSelectString = 0x018C;  // wparam: start after (-1 all); lparam: prefix
constexpr uint32_t kGetTopIndex = 0x018E;
constexpr uint32_t kFindString = 0x018F;  // prefix, ignoring case
constexpr uint32_t kGetSelCount = 0x0190;
constexpr uint32_t kGetSelItems = 0x0191;  // wparam: capacity; lparam: int*; returns number stored
constexpr uint32_t kSetTopIndex = 0x0197;
constexpr uint32_t kGetItemData = 0x0199;
constexpr uint32_t kSetItemData = 0x019A;   // wparam: index; lparam: data
constexpr uint32_t kSelItemRange = 0x019B;  // wparam 1 select; lparam MakeParam(first, last)
constexpr uint32_t kSetCaretIndex = 0x019E;
constexpr uint32_t kGetCaretIndex = 0x019F;
constexpr uint32_t kGetItemHeight = 0x01A1;
constexpr uint32_t kFindStringExact = 0x01A2;
}  // namespace lb

// ---- Combo box (drop-down list) ---------------------------------------
namespace cbs {
constexpr uint32_t kSimple = 0x1;
constexpr uint32_t kDropDown = 0x2;
constexpr uint32_t kDropDownList = 0x3;
constexpr uint32_t kSort = 0x100;
constexpr uint32_t kHasStrings = 0x200;
}  // namespace cbs
namespace cb {
constexpr uint32_t kGetEditSel = 0x0140;
constexpr uint32_t kAddString = 0x0143;
constexpr uint32_t kDeleteString = 0x0144;
constexpr uint32_t kGetCount = 0x0146;
constexpr uint32_t kGetCurSel = 0x0147;
constexpr uint32_t kGetLbText = 0x0148;  // wparam: index; lparam: char*
constexpr uint32_t kGetLbTextLen = 0x0149;
constexpr uint32_t kInsertString = 0x014A;
constexpr uint32_t kResetContent = 0x014B;
constexpr uint32_t kFindString = 0x014C;
constexpr uint32_t kSelectString = 0x014D;
constexpr uint32_t kSetCurSel = 0x014E;     // wparam: index (-1 none); no notification
constexpr uint32_t kShowDropDown = 0x014F;  // wparam: 1 open
constexpr uint32_t kGetItemData = 0x0150;
constexpr uint32_t kSetItemData = 0x0151;
constexpr uint32_t kSetItemHeight = 0x0153;  // wparam: -1 for the selection field; lparam: height
constexpr uint32_t kGetItemHeight = 0x0154;
constexpr uint32_t kGetDroppedState = 0x0157;
constexpr uint32_t kFindStringExact = 0x0158;
}  // namespace cb

// ---- Scroll bar ---------------------------------------------------------
namespace sbs {
constexpr uint32_t kHorizontal = 0x0;
constexpr uint32_t kVertical = 0x1;
}  // namespace sbs
struct ScrollInfo {
  int min = 0;
  int max = 0;  // inclusive
  int page = 0;
  int pos = 0;
  int trackPos = 0;  // while the thumb is dragged
};
namespace sbm {
constexpr uint32_t kSetPos = 0x00E0;  // wparam: pos; lparam: 1 redraw; returns old pos
constexpr uint32_t kGetPos = 0x00E1;
constexpr uint32_t kSetRange = 0x00E2;  // wparam: min; lparam: max
constexpr uint32_t kGetRange = 0x00E3;  // wparam: int* min; lparam: int* max
constexpr uint32_t kSetInfo = 0x00E9;   // wparam: sif:: mask; lparam: const ScrollInfo*; returns pos
constexpr uint32_t kGetInfo = 0x00EA;   // lparam: ScrollInfo*
}  // namespace sbm
namespace sif {
constexpr uint32_t kRange = 0x1;
constexpr uint32_t kPage = 0x2;
constexpr uint32_t kPos = 0x4;
constexpr uint32_t kDisableNoScroll = 0x8;  // shown disabled when nothing scrolls
constexpr uint32_t kTrackPos = 0x10;
constexpr uint32_t kAll = kRange | kPage | kPos | kTrackPos;
}  // namespace sif

// ---- Up-down ------------------------------------------------------------
namespace uds {
constexpr uint32_t kWrap = 0x1;
constexpr uint32_t kSetBuddyInt = 0x2;  // writes the position into the buddy as a number
constexpr uint32_t kAlignRight = 0x4;   // placed at the buddy's right edge
constexpr uint32_t kAlignLeft = 0x8;
constexpr uint32_t kAutoBuddy = 0x10;  // the previous sibling becomes the buddy
constexpr uint32_t kArrowKeys = 0x20;
constexpr uint32_t kHorizontal = 0x40;
constexpr uint32_t kNoThousands = 0x80;
}  // namespace uds
namespace udm {
constexpr uint32_t kSetRange = 0x0465;  // wparam: min; lparam: max
constexpr uint32_t kGetRange = 0x0466;  // returns MakeParam(max, min)
constexpr uint32_t kSetPos = 0x0467;    // lparam: pos; returns old
constexpr uint32_t kGetPos = 0x0468;
constexpr uint32_t kSetBuddy = 0x0469;  // wparam: buddy window; returns the old one
constexpr uint32_t kGetBuddy = 0x046A;
}  // namespace udm
// Sent to the parent as msg::kUpDownDelta before the position changes; the
// parent may change delta or return 1 to refuse.
struct UpDownDelta {
  WindowHandle control = kNoWindow;
  int id = 0;
  int pos = 0;
  int delta = 0;
};

}  // namespace nvx::platform
