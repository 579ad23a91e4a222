// Where the edit's text, caret and scroll bar lie, and how it is painted.
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/Edit.h"

namespace nvx::platform {

// These three tests read the window style afresh on each call, so a style change takes effect at
// the next paint or scroll.
bool Edit::MultiLine(WindowHandle w) const { return HasStyle(w, es::kMultiLine); }
bool Edit::ReadOnly(WindowHandle w) const { return HasStyle(w, es::kReadOnly); }
// A single-line edit has no bar even when the scroll style is set.
bool Edit::HasBar(WindowHandle w) const { return MultiLine(w) && HasStyle(w, style::kVScroll); }

Rect Edit::TextRect(WindowHandle w) const {
  Rect client = GetClientRect(w);
  return HasBar(w) ? EmbeddedScrollBar::Beside(client) : client;
}

Rect Edit::BarRect(WindowHandle w) const { return EmbeddedScrollBar::Strip(GetClientRect(w)); }

ScrollLines Edit::Lines(WindowHandle w) const { return {int(buffer_.LineCount()), VisibleLines(w), int(firstLine_)}; }

// The last allowed top line keeps the final page full: with 50 lines and 12 visible it is 38. When
// everything fits it is 0. An unchanged top line skips the repaint.
void Edit::ScrollTo(WindowHandle w, long first) {
  long maxFirst = std::max(0L, long(buffer_.LineCount()) - VisibleLines(w));
  size_t next = size_t(std::clamp(first, 0L, maxFirst));
  if (next == firstLine_) return;
  firstLine_ = next;
  InvalidateRect(w, nullptr, false);
}

// Both lower limits of 1 matter: the first prevents a division by zero, the second keeps the page
// size positive in a very low window. A partly visible last line is not counted, though OnPaint
// still draws it.
int Edit::VisibleLines(WindowHandle w) const {
  int lh = std::max(1, font_.LineHeight());
  return std::max(1, (TextRect(w).Height() - kMargin) / lh);
}

// Centring and right alignment apply only while the line is narrower than the space between the
// margins. With 100 pixels available and a width of 40, a centred line starts 30 past the margin.
// A longer line starts at the left and moves with scrollX_.
int Edit::LineX(WindowHandle w, size_t line) const {
  Rect r = TextRect(w);
  int width = font_.TextWidth(buffer_.Line(line));
  uint32_t align = GetWindowStyle(w) & (es::kCenter | es::kRight);
  int avail = r.Width() - 2 * kMargin;
  if (align == es::kCenter && width < avail) return kMargin + (avail - width) / 2;
  if (align == es::kRight && width < avail) return r.Width() - kMargin - width;
  return kMargin - scrollX_;
}

int Edit::XOfPos(WindowHandle w, size_t line, size_t pos) const {
  size_t start = buffer_.LineStart(line);
  // A position before the line counts as its start, as the subtraction below would otherwise wrap
  // round.
  pos = std::max(pos, start);
  return LineX(w, line) + font_.TextWidth(std::string_view(buffer_.Text()).substr(start, pos - start));
}

// The character boundary nearest to a point.
size_t Edit::PosFromPoint(WindowHandle w, int x, int y) const {
  size_t line = 0;
  if (MultiLine(w)) {
    int lh = std::max(1, font_.LineHeight());
    // Above the margin the line before the top one is meant. It needs its own case because integer
    // division would round a small negative offset to 0.
    long l = long(firstLine_) + (y < kMargin ? -1 : (y - kMargin) / lh);
    line = size_t(std::max(0L, std::min(l, long(buffer_.LineCount()) - 1)));
  }
  size_t start = buffer_.LineStart(line), end = buffer_.LineEnd(line);
  int left = LineX(w, line);
  size_t best = start;
  int bestDistance = std::abs(x - left);
  // Next steps over whole characters, so the result never splits a UTF-8 sequence. The walk stops
  // at the line's end, before its line break, and p > start ends it if Next cannot advance.
  for (size_t p = buffer_.Next(start); p <= end && p > start; p = buffer_.Next(p)) {
    int px = left + font_.TextWidth(std::string_view(buffer_.Text()).substr(start, p - start));
    // On a tie the earlier boundary stays.
    if (std::abs(x - px) < bestDistance) {
      bestDistance = std::abs(x - px);
      best = p;
    }
    if (p == end) break;
  }
  return best;
}

// This only sets scrollX_ and firstLine_ and does not invalidate the window.
void Edit::ScrollToCaret(WindowHandle w) {
  Rect r = TextRect(w);
  size_t line = buffer_.LineOf(buffer_.Caret());
  size_t start = buffer_.LineStart(line);
  int caretX = font_.TextWidth(std::string_view(buffer_.Text()).substr(start, buffer_.Caret() - start));
  int avail = std::max(1, r.Width() - 2 * kMargin - 1);
  // A quarter of the width is left as room beyond the caret. With avail 100 and the caret at 130,
  // scrollX_ becomes 55 and the caret shows at 75.
  if (caretX - scrollX_ > avail) scrollX_ = caretX - avail + avail / 4;
  if (caretX < scrollX_) scrollX_ = std::max(0, caretX - avail / 4);
  // A line that fits is shown from its start, whatever the two steps above chose.
  if (font_.TextWidth(buffer_.Line(line)) <= avail) scrollX_ = 0;
  if (!MultiLine(w)) return;
  size_t visible = size_t(VisibleLines(w));
  if (line < firstLine_) firstLine_ = line;
  if (line >= firstLine_ + visible) firstLine_ = line - visible + 1;
}

LResult Edit::OnPaint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return 0;
  Canvas& c = paint.canvas();
  Rect r = TextRect(w);
  bool enabled = IsWindowEnabled(w);
  // The bar must be painted before the clip below, which shuts out its strip.
  if (HasBar(w)) bar_.Paint(c, BarRect(w), enabled, Lines(w));
  c.FillRect(r, enabled && !ReadOnly(w) ? Sys(SystemColor::Window) : Sys(SystemColor::ButtonFace));
  c.SetFont(font_);
  c.SetBackMode(BackMode::Transparent);
  c.IntersectClip(r.Inflate(-1, -1));
  bool showSelection = focused_ || HasStyle(w, es::kNoHideSel);
  int lh = font_.LineHeight();
  if (!MultiLine(w)) {
    PaintLine(w, c, 0, std::max(0, (r.Height() - lh) / 2), showSelection);
    return 0;
  }
  // One declaration gives both variables the type size_t, hence the casts of y.
  for (size_t line = firstLine_, y = kMargin; line < buffer_.LineCount() && int(y) < r.bottom; ++line, y += size_t(lh))
    PaintLine(w, c, line, int(y), showSelection);
  return 0;
}

// The line's text, its selected part highlighted, and the caret.
void Edit::PaintLine(WindowHandle w, Canvas& c, size_t line, int y, bool showSelection) {
  bool enabled = IsWindowEnabled(w);
  size_t start = buffer_.LineStart(line), end = buffer_.LineEnd(line);
  c.SetTextColor(enabled ? Sys(SystemColor::WindowText) : Sys(SystemColor::GrayText));
  c.TextOut(LineX(w, line), y, buffer_.Line(line));
  // The selection is cut to this line. Bytes 5 to 20 on a line from 10 to 15 give 10 to 15, and a
  // line outside the selection gives s >= e.
  size_t s = std::max(buffer_.SelStart(), start), e = std::min(buffer_.SelEnd(), end);
  if (showSelection && buffer_.HasSelection() && s < e) {
    int sx = XOfPos(w, line, s), ex = XOfPos(w, line, e);
    // The selected part is already drawn in the normal colour, so the fill covers it before it is
    // drawn again.
    c.FillRect(Rect{sx, y, ex, y + font_.LineHeight()}, Sys(SystemColor::Highlight));
    c.SetTextColor(Sys(SystemColor::HighlightText));
    c.TextOut(sx, y, std::string_view(buffer_.Text()).substr(s, e - s));
  }
  if (focused_ && buffer_.LineOf(buffer_.Caret()) == line) {
    int cx = XOfPos(w, line, buffer_.Caret());
    c.VLine(cx, y, y + font_.LineHeight(), Sys(SystemColor::WindowText));
  }
}

}  // namespace nvx::platform
