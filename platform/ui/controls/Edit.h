#pragma once
// The edit control: single line with horizontal scrolling or multi-line
// with vertical scrolling; read-only, upper case, digits only, centred,
// length limit; caret and selection by mouse and keyboard.
#include <optional>
#include <string>
#include <string_view>

#include "platform/canvas/Font.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/EditBuffer.h"
#include "platform/ui/controls/EmbeddedScrollBar.h"

namespace nvx::platform {

class Edit : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  static constexpr int kMargin = 2;  // around the text

  // Window messages.
  LResult OnCreate(WindowHandle w);
  LResult OnSetText(WindowHandle w, WParam wparam, LParam lparam);
  LResult DialogCode(WindowHandle w) const;
  LResult OnChar(WindowHandle w, uint32_t ch);
  LResult OnKeyDown(WindowHandle w, int k, int mods);
  LResult OnLeftDown(WindowHandle w, WParam keys, LParam at);
  LResult OnDoubleClick(WindowHandle w);
  LResult OnMouseMove(WindowHandle w, LParam at);
  LResult OnLeftUp(WindowHandle w);
  LResult OnCaptureChanged(WindowHandle w, LParam taker);
  LResult OnWheel(WindowHandle w, WParam wparam, LParam lparam);
  LResult OnFocus(WindowHandle w, bool focused);
  LResult OnPaint(WindowHandle w);
  // Edit messages.
  LResult GetSelection(WParam start, LParam end) const;
  LResult SetSelection(WindowHandle w, long start, long end);
  LResult LineIndex(long line) const;
  LResult CopyLine(size_t line, LParam buffer) const;
  LResult SetReadOnly(WindowHandle w, bool readOnly);
  LResult ShowCaretLine(WindowHandle w);

  // Typing.
  void Insert(WindowHandle w, std::string text, bool filtered);
  std::string Filtered(WindowHandle w, const std::string& text) const;
  void FitLimit(WindowHandle w, std::string& text);
  void Copy();
  void Cut(WindowHandle w);
  void Paste(WindowHandle w);
  std::string Pasted(WindowHandle w, std::string_view text) const;
  void Changed(WindowHandle w);
  // Caret movement.
  std::optional<size_t> KeyTarget(WindowHandle w, int k, bool ctrl, bool shift) const;
  size_t CharLeft(bool ctrl) const;
  size_t CharRight(bool ctrl) const;
  size_t LineTarget(WindowHandle w, long delta) const;
  void PlaceCaret(WindowHandle w, size_t pos, bool extend);
  void PassToUpDown(WindowHandle w, int k, int mods);

  // Layout (EditLayout.cpp).
  size_t PosFromPoint(WindowHandle w, int x, int y) const;
  int XOfPos(WindowHandle w, size_t line, size_t pos) const;  // in client coordinates
  int LineX(WindowHandle w, size_t line) const;               // left of the line's text
  int VisibleLines(WindowHandle w) const;
  bool MultiLine(WindowHandle w) const;
  bool ReadOnly(WindowHandle w) const;
  bool HasBar(WindowHandle w) const;  // a vertical scroll bar of its own
  Rect TextRect(WindowHandle w) const;
  Rect BarRect(WindowHandle w) const;
  ScrollLines Lines(WindowHandle w) const;
  void ScrollTo(WindowHandle w, long first);
  void ScrollToCaret(WindowHandle w);
  void PaintLine(WindowHandle w, Canvas& c, size_t line, int y, bool showSelection);

  EditBuffer buffer_;
  Font font_;
  size_t limit_ = 30000;
  int scrollX_ = 0;
  size_t firstLine_ = 0;
  bool focused_ = false;
  bool selecting_ = false;
  bool modified_ = false;
  EmbeddedScrollBar bar_;
};

}  // namespace nvx::platform
