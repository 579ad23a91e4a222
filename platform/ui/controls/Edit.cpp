#include "platform/ui/controls/Edit.h"

#include <cctype>
#include <cstring>

#include "platform/canvas/Utf8.h"
#include "platform/ui/controls/ControlSupport.h"

namespace nvx::platform {
namespace {

constexpr int kMargin = 2;
constexpr int kBarWidth = 16;
std::string gClipboard;  // a process-local clipboard; only the UI threads touch it

}  // namespace

bool Edit::MultiLine(WindowHandle w) const { return HasStyle(w, es::kMultiLine); }
bool Edit::HasBar(WindowHandle w) const { return MultiLine(w) && HasStyle(w, style::kVScroll); }

Rect Edit::TextRect(WindowHandle w) const {
  Rect r = GetClientRect(w);
  if (HasBar(w)) r.right = std::max(r.left, r.right - kBarWidth);
  return r;
}

Rect Edit::BarRect(WindowHandle w) const {
  Rect r = GetClientRect(w);
  return Rect{std::max(r.left, r.right - kBarWidth), r.top, r.right, r.bottom};
}

void Edit::SyncBar(WindowHandle w) {
  ScrollInfo info;
  info.max = int(buffer_.LineCount()) - 1;
  info.page = VisibleLines(w);
  info.pos = int(firstLine_);
  bar_.SetInfo(sif::kRange | sif::kPage | sif::kPos, info);
}

void Edit::ScrollLines(WindowHandle w, long first) {
  long maxFirst = std::max(0L, long(buffer_.LineCount()) - VisibleLines(w));
  size_t next = size_t(std::clamp(first, 0L, maxFirst));
  if (next == firstLine_) return;
  firstLine_ = next;
  InvalidateRect(w, nullptr, false);
}

// A press on the scroll bar; false when the press is elsewhere.
bool Edit::OnBarDown(WindowHandle w, int x, int y) {
  if (!HasBar(w) || !BarRect(w).Contains(x, y)) return false;
  SyncBar(w);
  Rect bar = BarRect(w);
  long visible = VisibleLines(w);
  switch (bar_.HitTest(bar, x, y)) {
    case ScrollPart::LineUp: ScrollLines(w, long(firstLine_) - 1); break;
    case ScrollPart::LineDown: ScrollLines(w, long(firstLine_) + 1); break;
    case ScrollPart::PageUp: ScrollLines(w, long(firstLine_) - visible); break;
    case ScrollPart::PageDown: ScrollLines(w, long(firstLine_) + visible); break;
    case ScrollPart::Thumb:
      barDragging_ = true;
      barGrab_ = y - bar_.PartRect(bar, ScrollPart::Thumb).top;
      SetCapture(w);
      break;
    default: break;
  }
  return true;
}

void Edit::OnCreate(WindowHandle w) {
  font_ = GetWindowFont(w);
  buffer_.SetText(GetWindowText(w));
}

LResult Edit::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kCreate: OnCreate(w); return 0;
    case msg::kSetText:
      buffer_.SetText(lparam ? reinterpret_cast<const char*>(lparam) : "");
      scrollX_ = 0;
      firstLine_ = 0;
      DefWindowProc(w, code, wparam, lparam);
      modified_ = false;
      NotifyParent(w, notify::kEditChange);
      return 1;
    case msg::kSetFont:
      font_ = wparam ? *reinterpret_cast<const Font*>(wparam) : Font::DefaultGui();
      return DefWindowProc(w, code, wparam, lparam);
    case msg::kGetDialogCode: {
      LResult c = dlgcode::kWantChars | dlgcode::kHasSetSel | dlgcode::kWantArrows;
      return MultiLine(w) ? c | dlgcode::kWantAllKeys : c;
    }
    case msg::kChar: OnChar(w, uint32_t(wparam)); return 0;
    case msg::kKeyDown: OnKey(w, int(wparam), int(lparam)); return 0;
    case msg::kLeftDown:
      if (!OnBarDown(w, LowSigned(lparam), HighSigned(lparam)))
        OnMouseDown(w, LowSigned(lparam), HighSigned(lparam), ShiftHeld(wparam));
      return 0;
    case msg::kMouseWheel:
      if (!MultiLine(w)) return DefWindowProc(w, code, wparam, lparam);
      ScrollLines(w, long(firstLine_) - 3L * int16_t(HighWord(LParam(wparam))) / 120);
      return 0;
    case msg::kLeftDoubleClick:
      SetFocus(w);
      buffer_.Select(buffer_.WordStart(buffer_.Caret()), buffer_.WordEnd(buffer_.Caret()));
      InvalidateRect(w, nullptr, false);
      return 0;
    case msg::kMouseMove:
      if (barDragging_) {
        Rect bar = BarRect(w);
        int arrow = std::min(bar.Width(), bar.Height() / 2);
        SyncBar(w);
        ScrollLines(w, bar_.PosFromThumbOffset(bar, HighSigned(lparam) - barGrab_ - arrow));
        return 0;
      }
      if (selecting_) {
        buffer_.MoveCaret(PosFromPoint(w, LowSigned(lparam), HighSigned(lparam)), true);
        ScrollToCaret(w);
        InvalidateRect(w, nullptr, false);
      }
      return 0;
    case msg::kLeftUp:
      if (selecting_ || barDragging_) ReleaseCapture();
      selecting_ = barDragging_ = false;
      return 0;
    case msg::kCaptureChanged:
      if (WindowHandle(lparam) != w) selecting_ = barDragging_ = false;
      return 0;
    case msg::kSetFocus:
    case msg::kKillFocus:
      focused_ = code == msg::kSetFocus;
      InvalidateRect(w, nullptr, false);
      NotifyParent(w, focused_ ? notify::kEditSetFocus : notify::kEditKillFocus);
      return 0;
    case msg::kSize: ScrollToCaret(w); return 0;
    case msg::kPaint: Paint(w); return 0;
    default:
      if (code >= em::kGetSel && code <= em::kGetLimitText) return HandleEditMessage(w, code, wparam, lparam);
      return DefWindowProc(w, code, wparam, lparam);
  }
}

LResult Edit::HandleEditMessage(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case em::kGetSel:
      if (wparam) *reinterpret_cast<uint32_t*>(wparam) = uint32_t(buffer_.SelStart());
      if (lparam) *reinterpret_cast<uint32_t*>(lparam) = uint32_t(buffer_.SelEnd());
      return MakeParam(int(buffer_.SelStart()), int(buffer_.SelEnd()));
    case em::kSetSel: {
      long start = long(intptr_t(wparam)), end = long(lparam);
      size_t size = buffer_.Text().size();
      if (start < 0) buffer_.MoveCaret(buffer_.Caret(), false);
      else buffer_.Select(size_t(start), end < 0 ? size : size_t(end));
      ScrollToCaret(w);
      InvalidateRect(w, nullptr, false);
      return 1;
    }
    case em::kReplaceSel: Insert(w, lparam ? reinterpret_cast<const char*>(lparam) : "", false); return 0;
    case em::kScrollCaret:
      ScrollToCaret(w);
      InvalidateRect(w, nullptr, false);
      return 1;
    case em::kGetModify: return modified_;
    case em::kSetModify: modified_ = wparam != 0; return 0;
    case em::kGetLineCount: return LResult(buffer_.LineCount());
    case em::kLineIndex: {
      long line = long(intptr_t(wparam));
      size_t l = line < 0 ? buffer_.LineOf(buffer_.Caret()) : size_t(line);
      return l >= buffer_.LineCount() ? -1 : LResult(buffer_.LineStart(l));
    }
    case em::kLineLength: return LResult(buffer_.Line(buffer_.LineOf(size_t(wparam))).size());
    case em::kLineFromChar: return LResult(buffer_.LineOf(intptr_t(wparam) < 0 ? buffer_.Caret() : size_t(wparam)));
    case em::kGetLine: {
      if (!lparam || wparam >= buffer_.LineCount()) return 0;
      char* out = reinterpret_cast<char*>(lparam);
      uint16_t size;
      std::memcpy(&size, out, sizeof size);
      std::string_view line = buffer_.Line(size_t(wparam));
      size_t n = std::min<size_t>(line.size(), size);
      std::memcpy(out, line.data(), n);
      return LResult(n);
    }
    case em::kLimitText: limit_ = wparam == 0 ? 0x7FFFFFFE : size_t(wparam); return 0;
    case em::kGetLimitText: return LResult(limit_);
    case em::kGetFirstVisibleLine: return LResult(firstLine_);
    case em::kSetReadOnly: {
      uint32_t s = GetWindowStyle(w);
      SetWindowStyle(w, wparam ? (s | es::kReadOnly) : (s & ~es::kReadOnly));
      return 1;
    }
    default: return 0;
  }
}

void Edit::OnChar(WindowHandle w, uint32_t ch) {
  bool readOnly = HasStyle(w, es::kReadOnly);
  if (ch == 1) {  // Ctrl+A
    buffer_.Select(0, buffer_.Text().size());
    InvalidateRect(w, nullptr, false);
    return;
  }
  if (ch == 3 || ch == 24) {  // Ctrl+C, Ctrl+X
    if (buffer_.HasSelection()) gClipboard = buffer_.Selected();
    if (ch == 24 && !readOnly && buffer_.DeleteBackward()) Changed(w);
    return;
  }
  if (readOnly) return;
  if (ch == 22) {  // Ctrl+V
    Insert(w, gClipboard, true);
    return;
  }
  if (ch == 8) {
    if (buffer_.DeleteBackward()) Changed(w);
    return;
  }
  if (ch == 13) {
    if (MultiLine(w)) Insert(w, "\r\n", false);
    return;
  }
  if (ch < 32 || ch == 127) return;
  Insert(w, EncodeUtf8(ch), true);
}

void Edit::Insert(WindowHandle w, std::string text, bool filtered) {
  uint32_t styles = GetWindowStyle(w);
  if (filtered) {
    std::string kept;
    for (unsigned char c : text) {
      if ((styles & es::kNumber) && !std::isdigit(c)) continue;
      if (!MultiLine(w) && (c == '\r' || c == '\n')) continue;
      kept += (styles & es::kUpperCase)   ? char(std::toupper(c))
              : (styles & es::kLowerCase) ? char(std::tolower(c))
                                          : char(c);
    }
    text = kept;
  }
  size_t current = CodepointCount(buffer_.Text()) - CodepointCount(buffer_.Selected());
  size_t room = current >= limit_ ? 0 : limit_ - current;
  if (CodepointCount(text) > room) {
    size_t keep = 0, count = 0;
    while (keep < text.size() && count < room) {
      ++keep;
      while (keep < text.size() && IsUtf8Continuation(text[keep])) ++keep;
      ++count;
    }
    text.resize(keep);
    NotifyParent(w, notify::kEditMaxText);
  }
  if (text.empty() && !buffer_.HasSelection()) return;
  buffer_.ReplaceSelection(text);
  Changed(w);
}

void Edit::Changed(WindowHandle w) {
  modified_ = true;
  SyncWindowText(w);
  ScrollToCaret(w);
  InvalidateRect(w, nullptr, false);
  NotifyParent(w, notify::kEditChange);
}

void Edit::SyncWindowText(WindowHandle w) {
  std::lock_guard lock(WindowTable::Lock());
  if (Window* win = WindowTable::Get(w)) win->text = buffer_.Text();
}

void Edit::OnKey(WindowHandle w, int k, int mods) {
  bool shift = (mods & keymod::kShift) != 0, ctrl = (mods & keymod::kControl) != 0;
  size_t caret = buffer_.Caret();
  size_t line = buffer_.LineOf(caret);
  auto moveTo = [&](size_t pos) {
    if (!shift && buffer_.HasSelection() && (k == key::kLeft || k == key::kRight))
      pos = k == key::kLeft ? buffer_.SelStart() : buffer_.SelEnd();
    buffer_.MoveCaret(pos, shift);
    ScrollToCaret(w);
    InvalidateRect(w, nullptr, false);
  };
  auto lineMove = [&](long delta) {
    long target = long(line) + delta;
    target = std::max(0L, std::min(target, long(buffer_.LineCount()) - 1));
    int x = XOfPos(w, line, caret);
    int y = (int(target) - int(firstLine_)) * font_.LineHeight() + font_.LineHeight() / 2;
    moveTo(PosFromPoint(w, x, y + kMargin - 1));
  };
  if ((k == key::kUp || k == key::kDown) && !MultiLine(w)) {
    // An up-down control bound to this field with arrow keys takes them.
    for (WindowHandle sibling : GetChildWindows(GetParent(w)))
      if (GetClassName(sibling) == kUpDownClass && HasStyle(sibling, uds::kArrowKeys) &&
          WindowHandle(SendMessage(sibling, udm::kGetBuddy)) == w)
        SendMessage(sibling, msg::kKeyDown, WParam(k), mods);
    return;
  }
  switch (k) {
    case key::kLeft: {
      size_t p = ctrl ? buffer_.WordStart(caret) : buffer_.Prev(caret);
      if (!ctrl && p > 0 && buffer_.Text()[p] == '\n' && buffer_.Text()[p - 1] == '\r') --p;
      moveTo(p);
      return;
    }
    case key::kRight: {
      size_t p = ctrl ? buffer_.WordEnd(caret) : buffer_.Next(caret);
      if (!ctrl && caret < buffer_.Text().size() && buffer_.Text()[caret] == '\r') p = buffer_.Next(p);
      moveTo(p);
      return;
    }
    case key::kHome: moveTo(ctrl || !MultiLine(w) ? 0 : buffer_.LineStart(line)); return;
    case key::kEnd: moveTo(ctrl || !MultiLine(w) ? buffer_.Text().size() : buffer_.LineEnd(line)); return;
    case key::kUp:
      if (MultiLine(w)) lineMove(-1);
      return;
    case key::kDown:
      if (MultiLine(w)) lineMove(1);
      return;
    case key::kPageUp:
      if (MultiLine(w)) lineMove(-std::max(1, VisibleLines(w)));
      return;
    case key::kPageDown:
      if (MultiLine(w)) lineMove(std::max(1, VisibleLines(w)));
      return;
    case key::kDelete:
      if (!HasStyle(w, es::kReadOnly) && buffer_.DeleteForward()) Changed(w);
      return;
    default: return;
  }
}

void Edit::OnMouseDown(WindowHandle w, int x, int y, bool shift) {
  SetFocus(w);
  SetCapture(w);
  selecting_ = true;
  buffer_.MoveCaret(PosFromPoint(w, x, y), shift);
  ScrollToCaret(w);
  InvalidateRect(w, nullptr, false);
}

int Edit::VisibleLines(WindowHandle w) const {
  int lh = std::max(1, font_.LineHeight());
  return std::max(1, (TextRect(w).Height() - kMargin) / lh);
}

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
  pos = std::max(pos, start);
  return LineX(w, line) + font_.TextWidth(std::string_view(buffer_.Text()).substr(start, pos - start));
}

size_t Edit::PosFromPoint(WindowHandle w, int x, int y) const {
  size_t line = 0;
  if (MultiLine(w)) {
    int lh = std::max(1, font_.LineHeight());
    long l = long(firstLine_) + (y < kMargin ? -1 : (y - kMargin) / lh);
    line = size_t(std::max(0L, std::min(l, long(buffer_.LineCount()) - 1)));
  }
  size_t start = buffer_.LineStart(line), end = buffer_.LineEnd(line);
  int left = LineX(w, line);
  size_t best = start;
  int bestDistance = std::abs(x - left);
  for (size_t p = buffer_.Next(start); p <= end && p > start; p = buffer_.Next(p)) {
    int px = left + font_.TextWidth(std::string_view(buffer_.Text()).substr(start, p - start));
    if (std::abs(x - px) < bestDistance) {
      bestDistance = std::abs(x - px);
      best = p;
    }
    if (p == end) break;
  }
  return best;
}

void Edit::ScrollToCaret(WindowHandle w) {
  Rect r = TextRect(w);
  size_t line = buffer_.LineOf(buffer_.Caret());
  size_t start = buffer_.LineStart(line);
  int caretX = font_.TextWidth(std::string_view(buffer_.Text()).substr(start, buffer_.Caret() - start));
  int avail = std::max(1, r.Width() - 2 * kMargin - 1);
  if (caretX - scrollX_ > avail) scrollX_ = caretX - avail + avail / 4;
  if (caretX < scrollX_) scrollX_ = std::max(0, caretX - avail / 4);
  if (font_.TextWidth(buffer_.Line(line)) <= avail) scrollX_ = 0;
  if (!MultiLine(w)) return;
  size_t visible = size_t(VisibleLines(w));
  if (line < firstLine_) firstLine_ = line;
  if (line >= firstLine_ + visible) firstLine_ = line - visible + 1;
}

void Edit::Paint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return;
  Canvas& c = paint.canvas();
  Rect r = TextRect(w);
  bool enabled = IsWindowEnabled(w);
  bool plain = enabled && !HasStyle(w, es::kReadOnly);
  if (HasBar(w)) {
    SyncBar(w);
    bar_.Paint(c, BarRect(w), enabled, ScrollPart::None);
  }
  c.FillRect(r, plain ? Sys(SystemColor::Window) : Sys(SystemColor::ButtonFace));
  c.SetFont(font_);
  c.SetBackMode(BackMode::Transparent);
  c.IntersectClip(r.Inflate(-1, -1));
  bool showSelection = focused_ || HasStyle(w, es::kNoHideSel);
  int lh = font_.LineHeight();
  if (MultiLine(w)) {
    for (size_t line = firstLine_, y = kMargin; line < buffer_.LineCount() && int(y) < r.bottom;
         ++line, y += size_t(lh))
      PaintLine(w, c, line, int(y), showSelection);
  } else {
    PaintLine(w, c, 0, std::max(0, (r.Height() - lh) / 2), showSelection);
  }
}

void Edit::PaintLine(WindowHandle w, Canvas& c, size_t line, int y, bool showSelection) {
  bool enabled = IsWindowEnabled(w);
  size_t start = buffer_.LineStart(line), end = buffer_.LineEnd(line);
  std::string_view text = buffer_.Line(line);
  int x = LineX(w, line);
  c.SetTextColor(enabled ? Sys(SystemColor::WindowText) : Sys(SystemColor::GrayText));
  c.TextOut(x, y, text);
  size_t s = std::max(buffer_.SelStart(), start), e = std::min(buffer_.SelEnd(), end);
  if (showSelection && buffer_.HasSelection() && s < e) {
    int sx = XOfPos(w, line, s), ex = XOfPos(w, line, e);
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
