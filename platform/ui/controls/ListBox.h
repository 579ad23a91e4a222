#pragma once
// The list box: sorted or in insertion order; single, multiple (a click
// toggles) or extended (Shift and Ctrl) selection; item data; its own
// vertical scroll bar. The drop-down list of a combo box is one as well.
#include "platform/canvas/Font.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/EmbeddedScrollBar.h"
#include "platform/ui/controls/ListItems.h"

namespace nvx::platform {

class ListBox : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 protected:
  void SetTakesFocus(bool v) { takesFocus_ = v; }
  // A frame of its own drawn inside the client area, for a list that is a
  // window of its own.
  void SetFramed(bool v) { framed_ = v; }
  // The item shown at y, or -1 where there is none.
  int ItemUnder(WindowHandle w, int y) const;
  LResult Current(WindowHandle w) const;
  LResult SetCurrent(WindowHandle w, int index);

 private:
  enum class Mode { Single, Multiple, Extended };

  // Window messages.
  LResult OnSetFont(WindowHandle w, WParam wparam, LParam lparam);
  LResult OnLeftDown(WindowHandle w, WParam keys, LParam at);
  LResult OnDoubleClick(WindowHandle w, WParam keys, LParam at);
  LResult OnMouseMove(WindowHandle w, LParam at);
  LResult OnLeftUp(WindowHandle w);
  LResult OnCaptureChanged(WindowHandle w, LParam taker);
  LResult OnKeyDown(WindowHandle w, int k, int mods);
  LResult OnChar(WindowHandle w, WParam ch);
  LResult OnFocus(WindowHandle w, bool focused);
  LResult OnPaint(WindowHandle w);
  // List messages.
  LResult Inserted(WindowHandle w, int index);
  LResult Delete(WindowHandle w, int index);
  LResult Reset(WindowHandle w);
  LResult Mark(WindowHandle w, bool selected, int index);
  LResult MarkRange(WindowHandle w, bool selected, int first, int last);
  LResult SelectText(WindowHandle w, int after, const char* prefix);
  LResult SelectedIndexes(WindowHandle w, int capacity, LParam out) const;
  LResult SetCaretIndex(WindowHandle w, int index);

  void ClickItem(WindowHandle w, int index, bool shift, bool ctrl);
  void DragSelection(WindowHandle w, int y);
  void SetCaret(WindowHandle w, int index);
  void Notify(WindowHandle w, int code);
  void Changed(WindowHandle w);
  Mode SelectionMode(WindowHandle w) const;
  bool MultiSelect(WindowHandle w) const { return SelectionMode(w) != Mode::Single; }
  int ItemHeight() const;
  int VisibleCount(WindowHandle w) const;
  int ItemAt(WindowHandle w, int y) const;
  bool ScrollBarShown(WindowHandle w) const;
  bool OnScrollBar(WindowHandle w, int x, int y) const;
  ScrollLines Lines(WindowHandle w) const;
  Rect Inner(WindowHandle w) const;
  Rect ItemArea(WindowHandle w) const;
  Rect BarStrip(WindowHandle w) const;
  void ScrollTo(WindowHandle w, int top);
  void EnsureVisible(WindowHandle w, int index);

  ListItems items_;
  Font font_;
  int top_ = 0;
  int caret_ = -1;
  int anchor_ = -1;
  bool focused_ = false;
  bool dragging_ = false;  // selecting with the button held
  EmbeddedScrollBar bar_;
  bool takesFocus_ = true;
  bool framed_ = false;
};

}  // namespace nvx::platform
