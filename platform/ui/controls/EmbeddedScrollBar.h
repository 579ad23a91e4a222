#pragma once
// The vertical scroll bar that the multi-line edit and the list box draw
// along their right edge. It counts in lines: the control tells it how many
// there are, how many a page shows and which is on top, and it answers with
// the line to put on top. A press on an arrow or the track steps by a line
// or a page and repeats while held; the thumb follows the mouse.
#include "platform/ui/WindowTypes.h"
#include "platform/ui/controls/ScrollBarModel.h"

namespace nvx::platform {

struct ScrollLines {
  int count = 0;
  int page = 1;
  int top = 0;
};

class EmbeddedScrollBar {
 public:
  static constexpr int kWidth = 16;
  static constexpr uintptr_t kRepeatTimer = 1;

  // The bar's strip of the client area, and the client beside it.
  static Rect Strip(const Rect& client);
  static Rect Beside(const Rect& client);

  // A press at (x, y) in the strip of window w: holds the mouse until the
  // release and returns the line to put on top.
  int Press(WindowHandle w, const Rect& strip, int x, int y, const ScrollLines& lines);
  bool Dragging() const { return pressed_ == ScrollPart::Thumb; }
  int DragTo(const Rect& strip, int y, const ScrollLines& lines);
  // On the repeat timer: the next step of a held arrow or track.
  int Repeat(WindowHandle w, const ScrollLines& lines);
  // The button went up or the mouse was taken away.
  void Release(WindowHandle w, const Rect& strip);
  void Paint(Canvas& c, const Rect& strip, bool enabled, const ScrollLines& lines);

 private:
  void Sync(const ScrollLines& lines);
  int Step(const ScrollLines& lines) const;

  ScrollBarModel model_{true};
  ScrollPart pressed_ = ScrollPart::None;
  int grab_ = 0;  // pixels from the thumb's top to the mouse
};

}  // namespace nvx::platform
