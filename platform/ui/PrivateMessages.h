#pragma once
// Messages the window system sends to itself, mostly to carry out a call
// made on another thread on the window's own thread. They never reach a
// window procedure.
#include <cstdint>

#include "platform/ui/MessageCodes.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

namespace privmsg {
constexpr uint32_t kMoveWindow = msg::kPrivate + 1;  // lparam: const Rect*; wparam: repaint
constexpr uint32_t kShowWindow = msg::kPrivate + 2;  // wparam: ShowCommand
constexpr uint32_t kDestroyWindow = msg::kPrivate + 3;
constexpr uint32_t kUpdateWindow = msg::kPrivate + 4;
constexpr uint32_t kEnableWindow = msg::kPrivate + 5;  // wparam: 1 enable
constexpr uint32_t kSetFocus = msg::kPrivate + 6;
constexpr uint32_t kUserMoveSize = msg::kPrivate + 7;  // wparam: MakeParam(x, y); lparam: MakeParam(w, h)
constexpr uint32_t kActivate = msg::kPrivate + 8;      // wparam: 1 active
constexpr uint32_t kRepaintAll = msg::kPrivate + 9;
constexpr uint32_t kCopyPresented = msg::kPrivate + 10;  // lparam: Bitmap*
constexpr uint32_t kLast = msg::kPrivate + 0xFF;
}  // namespace privmsg

inline bool IsPrivateMessage(uint32_t code) { return code > msg::kPrivate && code <= privmsg::kLast; }

// Carries out a private message on the owning thread.
void ApplyUserMoveSize(WindowHandle window, const Rect& windowRect);
LResult HandlePrivateMessage(WindowHandle window, uint32_t code, WParam wparam, LParam lparam);

}  // namespace nvx::platform
