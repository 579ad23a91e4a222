#pragma once
// Basic types of the window system: handles, messages, procedures, styles.
#include <cstdint>

#include "platform/canvas/Rect.h"

namespace nvx::platform {

// A window handle is a small non-zero number, unique for the life of the
// process; 0 means "no window". It fits in 32 bits so it can be stored in
// files and passed through pipes.
using WindowHandle = uint32_t;
constexpr WindowHandle kNoWindow = 0;

// The first parameter is wide enough for a pointer; the second is signed.
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

struct Message {
  WindowHandle window = kNoWindow;  // kNoWindow for a thread message
  uint32_t code = 0;
  WParam wparam = 0;
  LParam lparam = 0;
  uint32_t time = 0;  // milliseconds of a monotonic clock at posting
};

using WindowProc = LResult (*)(WindowHandle window, uint32_t code, WParam wparam, LParam lparam);

// Two 16-bit halves in one parameter, as used by commands, scroll requests
// and mouse positions.
constexpr LParam MakeParam(int low, int high) {
  return LParam(int32_t((uint32_t(uint16_t(low))) | (uint32_t(uint16_t(high)) << 16)));
}
constexpr int LowWord(intptr_t v) { return int(uint16_t(uintptr_t(v) & 0xFFFF)); }
constexpr int HighWord(intptr_t v) { return int(uint16_t((uintptr_t(v) >> 16) & 0xFFFF)); }
// Signed halves, for coordinates that may be negative.
constexpr int LowSigned(intptr_t v) { return int(int16_t(uint16_t(uintptr_t(v) & 0xFFFF))); }
constexpr int HighSigned(intptr_t v) { return int(int16_t(uint16_t((uintptr_t(v) >> 16) & 0xFFFF))); }

// Window styles.
namespace style {
constexpr uint32_t kChild = 0x40000000u;
constexpr uint32_t kPopup = 0x80000000u;
constexpr uint32_t kVisible = 0x10000000u;
constexpr uint32_t kDisabled = 0x08000000u;
constexpr uint32_t kCaption = 0x00C00000u;      // title bar (implies a border)
constexpr uint32_t kBorder = 0x00800000u;       // thin line
constexpr uint32_t kSystemMenu = 0x00080000u;   // close box; without it a captioned window has none
constexpr uint32_t kSizingFrame = 0x00040000u;  // the user may resize it
constexpr uint32_t kMinimizeBox = 0x00020000u;
constexpr uint32_t kMaximizeBox = 0x00010000u;
constexpr uint32_t kGroup = 0x00020000u;    // first control of a group (children only)
constexpr uint32_t kTabStop = 0x00010000u;  // reached with Tab (children only)
constexpr uint32_t kVScroll = 0x00200000u;
constexpr uint32_t kHScroll = 0x00100000u;
constexpr uint32_t kClipChildren = 0x02000000u;
constexpr uint32_t kOverlappedWindow = kCaption | kSystemMenu | kSizingFrame | kMinimizeBox | kMaximizeBox;
}  // namespace style

// Extended window styles.
namespace exstyle {
constexpr uint32_t kAcceptFiles = 0x00000010u;    // receives dropped files
constexpr uint32_t kClientEdge = 0x00000200u;     // sunken 3-D edge
constexpr uint32_t kStaticEdge = 0x00020000u;     // thin sunken edge
constexpr uint32_t kControlParent = 0x00010000u;  // Tab moves between its children
constexpr uint32_t kToolWindow = 0x00000080u;
constexpr uint32_t kTopMost = 0x00000008u;
constexpr uint32_t kDialogModalFrame = 0x00000001u;
}  // namespace exstyle

// Class styles.
namespace classstyle {
constexpr uint32_t kRedrawOnHorizontalSize = 0x0002u;
constexpr uint32_t kRedrawOnVerticalSize = 0x0001u;
constexpr uint32_t kDoubleClicks = 0x0008u;
}  // namespace classstyle

// ShowWindow commands.
enum class ShowCommand { Hide, Show, ShowNoActivate, Minimize, Maximize, Restore };

// Creation parameters, as the create message carries them (lparam points
// to this structure for the duration of that message).
struct CreateParams {
  void* createParam = nullptr;
  void* instance = nullptr;
  WindowHandle parent = kNoWindow;
  int id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  uint32_t styles = 0;
  uint32_t exStyles = 0;
  const char* title = "";
  const char* className = "";
};

}  // namespace nvx::platform
