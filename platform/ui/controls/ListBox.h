#pragma once
// The list box: sorted or in insertion order; single, multiple (a click
// toggles) or extended (Shift and Ctrl) selection; item data; its own
// vertical scroll bar. The drop-down list of a combo box is one as well.
#include <string>
#include <vector>

#include "platform/canvas/Font.h"
#include "platform/ui/controls/ScrollBarModel.h"
#include "platform/ui/Window.h"

namespace nvx::platform {

class ListBox : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
  // The window that gets the notifications (the parent when none is set).
  void SetNotifyTarget(WindowHandle target) { notifyTarget_ = target; }
  void SetAlwaysNotify(bool v) { alwaysNotify_ = v; }
  void SetTakesFocus(bool v) { takesFocus_ = v; }

 private:
  struct Item {
    std::string text;
    intptr_t data = 0;
    bool selected = false;
  };
  enum class Mode { Single, Multiple, Extended };

  LResult HandleListMessage(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
  int Insert(WindowHandle w, int index, const char* text);
  int Find(const char* prefix, int after, bool exact) const;
  void OnMouseDown(WindowHandle w, int x, int y, WParam keys);
  void OnMouseDrag(WindowHandle w, int x, int y);
  void OnKey(WindowHandle w, int k, int mods);
  void ClickItem(WindowHandle w, int index, bool shift, bool ctrl);
  void SelectOnly(int index);
  void SelectRange(int from, int to);
  void SetCaret(WindowHandle w, int index);
  void Notify(WindowHandle w, int code);
  void Changed(WindowHandle w);
  Mode SelectionMode(WindowHandle w) const;
  int ItemHeight() const;
  int VisibleCount(WindowHandle w) const;
  int ItemAt(WindowHandle w, int y) const;
  bool ScrollBarShown(WindowHandle w) const;
  Rect ItemArea(WindowHandle w) const;
  Rect ScrollArea(WindowHandle w) const;
  void ScrollTo(WindowHandle w, int top);
  void EnsureVisible(WindowHandle w, int index);
  void SyncScrollBar(WindowHandle w);
  void Paint(WindowHandle w);

  std::vector<Item> items_;
  Font font_;
  int top_ = 0;
  int caret_ = -1;
  int anchor_ = -1;
  bool focused_ = false;
  bool dragging_ = false;
  bool scrolling_ = false;
  int scrollGrab_ = 0;
  ScrollPart scrollPressed_ = ScrollPart::None;
  ScrollBarModel bar_{true};
  WindowHandle notifyTarget_ = kNoWindow;
  bool alwaysNotify_ = false;
  bool takesFocus_ = true;
};

}  // namespace nvx::platform
