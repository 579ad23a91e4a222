#pragma once
// The edit control: single line with horizontal scrolling or multi-line
// with vertical scrolling; read-only, upper case, digits only, centred,
// length limit; caret and selection by mouse and keyboard.
#include <string>

#include "platform/canvas/Font.h"
#include "platform/ui/controls/EditBuffer.h"
#include "platform/ui/controls/ScrollBarModel.h"
#include "platform/ui/Window.h"

namespace nvx::platform {

class Edit : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  void OnCreate(WindowHandle w);
  LResult HandleEditMessage(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
  void OnChar(WindowHandle w, uint32_t ch);
  void OnKey(WindowHandle w, int key, int mods);
  void OnMouseDown(WindowHandle w, int x, int y, bool shift);
  void Insert(WindowHandle w, std::string text, bool filtered);
  void Changed(WindowHandle w);
  void SyncWindowText(WindowHandle w);
  void ScrollToCaret(WindowHandle w);
  size_t PosFromPoint(WindowHandle w, int x, int y) const;
  int XOfPos(WindowHandle w, size_t line, size_t pos) const;  // in client coordinates
  int LineX(WindowHandle w, size_t line) const;               // left of the line's text
  int VisibleLines(WindowHandle w) const;
  bool MultiLine(WindowHandle w) const;
  bool HasBar(WindowHandle w) const;  // a vertical scroll bar of its own
  Rect TextRect(WindowHandle w) const;
  Rect BarRect(WindowHandle w) const;
  void SyncBar(WindowHandle w);
  void ScrollLines(WindowHandle w, long first);
  bool OnBarDown(WindowHandle w, int x, int y);
  void Paint(WindowHandle w);
  void PaintLine(WindowHandle w, Canvas& c, size_t line, int y, bool showSelection);

  EditBuffer buffer_;
  Font font_;
  size_t limit_ = 30000;
  int scrollX_ = 0;
  size_t firstLine_ = 0;
  bool focused_ = false;
  bool selecting_ = false;
  bool modified_ = false;
  ScrollBarModel bar_{true};
  bool barDragging_ = false;
  int barGrab_ = 0;
};

}  // namespace nvx::platform
