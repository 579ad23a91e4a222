#pragma once
// Message codes of the window system and the notification codes carried by
// command messages.
#include <cstdint>

namespace nvx::platform {

namespace msg {
constexpr uint32_t kNull = 0x0000;
constexpr uint32_t kCreate = 0x0001;  // lparam: const CreateParams*; return -1 to refuse
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kMove = 0x0003;       // lparam: MakeParam(x, y) of the client origin
constexpr uint32_t kSize = 0x0005;       // wparam: SizeKind; lparam: MakeParam(client w, h)
constexpr uint32_t kActivate = 0x0006;   // wparam: 1 active, 0 inactive
constexpr uint32_t kSetFocus = 0x0007;   // wparam: the window that lost the focus
constexpr uint32_t kKillFocus = 0x0008;  // wparam: the window that gets the focus
constexpr uint32_t kEnable = 0x000A;     // wparam: 1 enabled
constexpr uint32_t kSetText = 0x000C;    // lparam: const char*
constexpr uint32_t kGetText = 0x000D;    // wparam: buffer size; lparam: char*; returns length
constexpr uint32_t kGetTextLength = 0x000E;
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t kClose = 0x0010;  // close request; the default destroys the window
constexpr uint32_t kQuit = 0x0012;   // wparam: exit code; GetMessage returns 0
constexpr uint32_t kEraseBackground = 0x0014;
constexpr uint32_t kShowWindow = 0x0018;     // wparam: 1 shown, 0 hidden
constexpr uint32_t kSetFont = 0x0030;        // wparam: const Font* (copied); lparam: 1 to redraw
constexpr uint32_t kGetFont = 0x0031;        // returns const Font* or 0
constexpr uint32_t kGetDialogCode = 0x0087;  // returns dlgcode:: bits
constexpr uint32_t kKeyDown = 0x0100;        // wparam: key code; lparam: modifier bits
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;        // wparam: character (Unicode); lparam: modifier bits
constexpr uint32_t kSysKeyDown = 0x0104;  // key with Alt held
constexpr uint32_t kSysKeyUp = 0x0105;
constexpr uint32_t kInitDialog = 0x0110;
constexpr uint32_t kCommand = 0x0111;  // wparam: MakeParam(control id, notification); lparam: control
constexpr uint32_t kTimer = 0x0113;    // wparam: timer id
constexpr uint32_t kHScroll = 0x0114;  // wparam: MakeParam(ScrollRequest, position); lparam: scroll bar
constexpr uint32_t kVScroll = 0x0115;
constexpr uint32_t kMouseMove = 0x0200;  // wparam: mousekey:: bits; lparam: MakeParam(x, y) client
constexpr uint32_t kLeftDown = 0x0201;
constexpr uint32_t kLeftUp = 0x0202;
constexpr uint32_t kLeftDoubleClick = 0x0203;
constexpr uint32_t kRightDown = 0x0204;
constexpr uint32_t kRightUp = 0x0205;
constexpr uint32_t kMiddleDown = 0x0207;
constexpr uint32_t kMiddleUp = 0x0208;
constexpr uint32_t kMouseWheel = 0x020A;  // wparam: MakeParam(mousekey bits, delta: +120 per notch away)
constexpr uint32_t kCaptureChanged = 0x0215;
constexpr uint32_t kDropFiles = 0x0233;    // lparam: const DroppedFiles*, valid while handled
constexpr uint32_t kUpDownDelta = 0x004E;  // to the parent; lparam: UpDownDelta*; return 1 to refuse
constexpr uint32_t kUser = 0x0400;         // first code free for windows of a program
constexpr uint32_t kPrivate = 0x7F00;      // the window system's own codes follow; programs keep below
}  // namespace msg

enum SizeKind : int { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };

// Scroll requests of kHScroll/kVScroll (LowWord of wparam).
enum ScrollRequest : int {
  kScrollLineUp = 0,  // also line left
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,  // thumb released at the position
  kScrollThumbTrack = 5,     // thumb being dragged to the position
  kScrollTop = 6,
  kScrollBottom = 7,
  kScrollEnd = 8,
};

// Notification codes (HighWord of a command's wparam).
namespace notify {
constexpr int kButtonClicked = 0;
constexpr int kListSelectionChange = 1;
constexpr int kListDoubleClick = 2;
constexpr int kListSelectionCancel = 3;
constexpr int kListSetFocus = 4;
constexpr int kListKillFocus = 5;
constexpr int kComboSelectionChange = 1;
constexpr int kComboSetFocus = 3;
constexpr int kComboKillFocus = 4;
constexpr int kComboDropDown = 7;
constexpr int kComboCloseUp = 8;
constexpr int kEditSetFocus = 0x0100;
constexpr int kEditKillFocus = 0x0200;
constexpr int kEditChange = 0x0300;
constexpr int kEditMaxText = 0x0501;
}  // namespace notify

// Bits answered to kGetDialogCode: which keys a control keeps for itself.
namespace dlgcode {
constexpr int kWantArrows = 0x0001;
constexpr int kWantTab = 0x0002;
constexpr int kWantAllKeys = 0x0004;  // including Enter and Escape
constexpr int kWantChars = 0x0080;
constexpr int kHasSetSel = 0x0008;  // an edit field: its text is selected when tabbed into
constexpr int kDefaultButton = 0x0010;
constexpr int kPushButton = 0x0020;
constexpr int kRadioButton = 0x0040;
constexpr int kStatic = 0x0100;
constexpr int kButton = 0x2000;
}  // namespace dlgcode

// Modifier bits of mouse messages (wparam).
namespace mousekey {
constexpr int kLeft = 0x0001;
constexpr int kRight = 0x0002;
constexpr int kShift = 0x0004;
constexpr int kControl = 0x0008;
constexpr int kMiddle = 0x0010;
}  // namespace mousekey

}  // namespace nvx::platform
