/*
 * Carries out, on a window's own thread, calls that were forwarded to it as messages. A case
 * unpacks wparam and lparam, calls the ordinary function, which now runs on the owning thread, and
 * turns its outcome into the result. Pointers in lparam are used in place, so the sender's object
 * must live until the result is back.
 */
#include "platform/ui/PrivateMessages.h"

#include "platform/ui/Painting.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {

LResult HandlePrivateMessage(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case privmsg::kMoveWindow: {
      const Rect& r = *reinterpret_cast<const Rect*>(lparam);
      return MoveWindow(window, r.left, r.top, r.Width(), r.Height(), wparam != 0) ? 1 : 0;
    }
    case privmsg::kShowWindow: return ShowWindow(window, ShowCommand(wparam)) ? 1 : 0;
    case privmsg::kDestroyWindow: return DestroyWindow(window) ? 1 : 0;
    case privmsg::kUpdateWindow: return UpdateWindow(window) ? 1 : 0;
    case privmsg::kEnableWindow: EnableWindow(window, wparam != 0); return 1;
    case privmsg::kSetFocus: return LResult(SetFocus(window));
    case privmsg::kUserMoveSize: {
      // The position is signed, since a window can lie left of or above the origin: a low word of
      // 0xFFF6 is x = -10.
      int x = LowSigned(LParam(wparam)), y = HighSigned(LParam(wparam));
      ApplyUserMoveSize(window, Rect::FromSize(x, y, LowWord(lparam), HighWord(lparam)));
      return 1;
    }
    case privmsg::kActivate: return SendMessage(window, msg::kActivate, wparam, 0);
    case privmsg::kRepaintAll: {
      std::lock_guard lock(WindowTable::Lock());
      if (Window* w = WindowTable::Get(window)) {
        InvalidateLocked(*w, WindowTable::ClientRectOf(*w), true);
        // Presents the whole surface again, including parts that no window repaints.
        if (w->surface) w->dirty = Rect{0, 0, w->surface->width, w->surface->height};
      }
      return 1;
    }
    case privmsg::kCopyPresented: return CopyPresented(window, *reinterpret_cast<Bitmap*>(lparam)) ? 1 : 0;
    default: return 0;
  }
}

}  // namespace nvx::platform
