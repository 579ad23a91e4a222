#include "platform/ui/controls/Edit.h"

#include <cctype>
#include <cstring>

#include "platform/Clipboard.h"
#include "platform/canvas/Utf8.h"
#include "platform/ui/controls/ControlSupport.h"

namespace nvx::platform {
namespace {

constexpr size_t kNoLimit = 0x7FFFFFFE;
constexpr uint32_t kCtrlA = 1, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kBackspace = 8, kReturn = 13, kDelete = 127;
constexpr uint32_t kTab = 9;

// The clipboard holds line breaks as single line feeds, as the desktop's
// other programs write them.
std::string WithLineFeeds(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

}  // namespace

LResult Edit::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kCreate: return OnCreate(w);
    case msg::kSetText: return OnSetText(w, wparam, lparam);
    case msg::kSetFont: font_ = FontOf(wparam); return DefWindowProc(w, code, wparam, lparam);
    case msg::kGetDialogCode: return DialogCode(w);
    case msg::kChar: return OnChar(w, uint32_t(wparam));
    case msg::kKeyDown: return OnKeyDown(w, int(wparam), int(lparam));
    case msg::kLeftDown: return OnLeftDown(w, wparam, lparam);
    case msg::kLeftDoubleClick: return OnDoubleClick(w);
    case msg::kMouseMove: return OnMouseMove(w, lparam);
    case msg::kLeftUp: return OnLeftUp(w);
    case msg::kCaptureChanged: return OnCaptureChanged(w, lparam);
    case msg::kTimer: ScrollTo(w, bar_.Repeat(w, Lines(w))); return 0;
    case msg::kMouseWheel: return OnWheel(w, wparam, lparam);
    case msg::kSetFocus: return OnFocus(w, true);
    case msg::kKillFocus: return OnFocus(w, false);
    case msg::kSize: ScrollToCaret(w); return 0;
    case msg::kPaint: return OnPaint(w);
    case em::kGetSel: return GetSelection(wparam, lparam);
    case em::kSetSel: return SetSelection(w, long(intptr_t(wparam)), long(lparam));
    case em::kReplaceSel: Insert(w, lparam ? TextOf(lparam) : "", false); return 0;
    case em::kScrollCaret: return ShowCaretLine(w);
    case em::kGetModify: return modified_;
    case em::kSetModify: modified_ = wparam != 0; return 0;
    case em::kGetLineCount: return LResult(buffer_.LineCount());
    case em::kLineIndex: return LineIndex(long(intptr_t(wparam)));
    case em::kLineLength: return LResult(buffer_.Line(buffer_.LineOf(size_t(wparam))).size());
    case em::kLineFromChar: return LResult(buffer_.LineOf(intptr_t(wparam) < 0 ? buffer_.Caret() : size_t(wparam)));
    case em::kGetLine: return CopyLine(size_t(wparam), lparam);
    case em::kLimitText: limit_ = wparam == 0 ? kNoLimit : size_t(wparam); return 0;
    case em::kGetLimitText: return LResult(limit_);
    case em::kGetFirstVisibleLine: return LResult(firstLine_);
    case em::kSetReadOnly: return SetReadOnly(w, wparam != 0);
    default: return DefWindowProc(w, code, wparam, lparam);
  }
}

// ---- Window messages --------------------------------------------------------

LResult Edit::OnCreate(WindowHandle w) {
  font_ = GetWindowFont(w);
  buffer_.SetText(GetWindowText(w));
  return 0;
}

LResult Edit::OnSetText(WindowHandle w, WParam wparam, LParam lparam) {
  buffer_.SetText(lparam ? TextOf(lparam) : "");
  scrollX_ = 0;
  firstLine_ = 0;
  DefWindowProc(w, msg::kSetText, wparam, lparam);
  modified_ = false;
  NotifyParent(w, notify::kEditChange);
  return 1;
}

LResult Edit::DialogCode(WindowHandle w) const {
  LResult c = dlgcode::kWantChars | dlgcode::kHasSetSel | dlgcode::kWantArrows;
  return MultiLine(w) ? c | dlgcode::kWantAllKeys : c;
}

LResult Edit::OnChar(WindowHandle w, uint32_t ch) {
  bool writable = !ReadOnly(w);
  switch (ch) {
    case kCtrlA:
      buffer_.Select(0, buffer_.Text().size());
      InvalidateRect(w, nullptr, false);
      return 0;
    case kCtrlC: Copy(); return 0;
    case kCtrlX: Cut(w); return 0;
    case kCtrlV: Paste(w); return 0;
    case kBackspace:
      if (writable && buffer_.DeleteBackward()) Changed(w);
      return 0;
    case kReturn:
      if (writable && MultiLine(w)) Insert(w, "\r\n", false);
      return 0;
    default:
      if (writable && ch >= 32 && ch != kDelete) Insert(w, EncodeUtf8(ch), true);
      return 0;
  }
}

LResult Edit::OnKeyDown(WindowHandle w, int k, int mods) {
  bool shift = (mods & keymod::kShift) != 0, ctrl = (mods & keymod::kControl) != 0;
  if (k == key::kInsert && ctrl && !shift) Copy();
  else if (k == key::kInsert && shift && !ctrl) Paste(w);
  else if (k == key::kDelete && shift && !ctrl) Cut(w);
  else if (k == key::kDelete && !ReadOnly(w) && buffer_.DeleteForward()) Changed(w);
  else if (!MultiLine(w) && (k == key::kUp || k == key::kDown)) PassToUpDown(w, k, mods);
  else if (std::optional<size_t> pos = KeyTarget(w, k, ctrl, shift)) PlaceCaret(w, *pos, shift);
  return 0;
}

// A press on the scroll bar scrolls; elsewhere it places the caret and
// starts a selection.
LResult Edit::OnLeftDown(WindowHandle w, WParam keys, LParam at) {
  int x = LowSigned(at), y = HighSigned(at);
  if (HasBar(w) && BarRect(w).Contains(x, y)) {
    ScrollTo(w, bar_.Press(w, BarRect(w), x, y, Lines(w)));
    return 0;
  }
  SetFocus(w);
  SetCapture(w);
  selecting_ = true;
  PlaceCaret(w, PosFromPoint(w, x, y), ShiftHeld(keys));
  return 0;
}

// Selects the word at the caret.
LResult Edit::OnDoubleClick(WindowHandle w) {
  SetFocus(w);
  buffer_.Select(buffer_.WordStart(buffer_.Caret()), buffer_.WordEnd(buffer_.Caret()));
  InvalidateRect(w, nullptr, false);
  return 0;
}

LResult Edit::OnMouseMove(WindowHandle w, LParam at) {
  if (bar_.Dragging()) ScrollTo(w, bar_.DragTo(BarRect(w), HighSigned(at), Lines(w)));
  else if (selecting_) PlaceCaret(w, PosFromPoint(w, LowSigned(at), HighSigned(at)), true);
  return 0;
}

LResult Edit::OnLeftUp(WindowHandle w) {
  bar_.Release(w, BarRect(w));
  if (selecting_) ReleaseCapture();
  selecting_ = false;
  return 0;
}

LResult Edit::OnCaptureChanged(WindowHandle w, LParam taker) {
  if (WindowHandle(taker) == w) return 0;
  selecting_ = false;
  bar_.Release(w, BarRect(w));
  return 0;
}

LResult Edit::OnWheel(WindowHandle w, WParam wparam, LParam lparam) {
  if (!MultiLine(w)) return DefWindowProc(w, msg::kMouseWheel, wparam, lparam);
  ScrollTo(w, long(firstLine_) - WheelLines(wparam));
  return 0;
}

LResult Edit::OnFocus(WindowHandle w, bool focused) {
  focused_ = focused;
  InvalidateRect(w, nullptr, false);
  NotifyParent(w, focused_ ? notify::kEditSetFocus : notify::kEditKillFocus);
  return 0;
}

// ---- Edit messages ------------------------------------------------------------

// Both ends also go to the places start and end point to, when given.
LResult Edit::GetSelection(WParam start, LParam end) const {
  if (start) *reinterpret_cast<uint32_t*>(start) = uint32_t(buffer_.SelStart());
  if (end) *reinterpret_cast<uint32_t*>(end) = uint32_t(buffer_.SelEnd());
  return MakeParam(int(buffer_.SelStart()), int(buffer_.SelEnd()));
}

// start -1: no selection; end -1: to the end.
LResult Edit::SetSelection(WindowHandle w, long start, long end) {
  if (start < 0) buffer_.MoveCaret(buffer_.Caret(), false);
  else buffer_.Select(size_t(start), end < 0 ? buffer_.Text().size() : size_t(end));
  return ShowCaretLine(w);
}

LResult Edit::ShowCaretLine(WindowHandle w) {
  ScrollToCaret(w);
  InvalidateRect(w, nullptr, false);
  return 1;
}

// line -1: the caret's line.
LResult Edit::LineIndex(long line) const {
  size_t l = line < 0 ? buffer_.LineOf(buffer_.Caret()) : size_t(line);
  return l >= buffer_.LineCount() ? -1 : LResult(buffer_.LineStart(l));
}

// The buffer's first two bytes hold its size; the line is not terminated.
LResult Edit::CopyLine(size_t line, LParam buffer) const {
  if (!buffer || line >= buffer_.LineCount()) return 0;
  char* out = reinterpret_cast<char*>(buffer);
  uint16_t size;
  std::memcpy(&size, out, sizeof size);
  std::string_view text = buffer_.Line(line);
  size_t n = std::min<size_t>(text.size(), size);
  std::memcpy(out, text.data(), n);
  return LResult(n);
}

LResult Edit::SetReadOnly(WindowHandle w, bool readOnly) {
  uint32_t s = GetWindowStyle(w);
  SetWindowStyle(w, readOnly ? (s | es::kReadOnly) : (s & ~es::kReadOnly));
  return 1;
}

// ---- Typing ---------------------------------------------------------------------

// Typed or pasted text (filtered) follows the styles; all text keeps to
// the length limit, which the parent hears of when it cuts.
void Edit::Insert(WindowHandle w, std::string text, bool filtered) {
  if (filtered) text = Filtered(w, text);
  FitLimit(w, text);
  if (text.empty() && !buffer_.HasSelection()) return;
  buffer_.ReplaceSelection(text);
  Changed(w);
}

std::string Edit::Filtered(WindowHandle w, const std::string& text) const {
  uint32_t styles = GetWindowStyle(w);
  std::string kept;
  for (unsigned char c : text) {
    if ((styles & es::kNumber) && !std::isdigit(c)) continue;
    if (!MultiLine(w) && (c == '\r' || c == '\n')) continue;
    kept += (styles & es::kUpperCase)   ? char(std::toupper(c))
            : (styles & es::kLowerCase) ? char(std::tolower(c))
                                        : char(c);
  }
  return kept;
}

void Edit::FitLimit(WindowHandle w, std::string& text) {
  size_t current = CodepointCount(buffer_.Text()) - CodepointCount(buffer_.Selected());
  size_t room = current >= limit_ ? 0 : limit_ - current;
  if (CodepointCount(text) <= room) return;
  size_t keep = 0;
  for (size_t count = 0; keep < text.size() && count < room; ++count) {
    ++keep;
    while (keep < text.size() && IsUtf8Continuation(text[keep])) ++keep;
  }
  text.resize(keep);
  NotifyParent(w, notify::kEditMaxText);
}

void Edit::Copy() {
  if (buffer_.HasSelection()) SetClipboardText(WithLineFeeds(buffer_.Selected()));
}

// Copies the selection; without one the character before the caret goes.
void Edit::Cut(WindowHandle w) {
  Copy();
  if (!ReadOnly(w) && buffer_.DeleteBackward()) Changed(w);
}

void Edit::Paste(WindowHandle w) {
  if (!ReadOnly(w)) Insert(w, Pasted(w, GetClipboardText()), true);
}

// What the clipboard's text gives when pasted: a single-line field takes
// its first line, a multi-line one the lines with its own breaks; the
// characters are those the field shows for the bytes (a byte that is no
// UTF-8 is its Windows-1252 character), without control characters.
std::string Edit::Pasted(WindowHandle w, std::string_view text) const {
  bool multi = MultiLine(w);
  std::string kept;
  for (size_t pos = 0; pos < text.size();) {
    uint32_t c = NextCodepoint(text, &pos);
    bool lineBreak = c == '\n' || c == kReturn;
    if (lineBreak && !multi) break;
    if (c == kReturn && pos < text.size() && text[pos] == '\n') ++pos;
    if (lineBreak) kept += "\r\n";
    else if (c == kTab || (c >= 32 && c != kDelete)) kept += EncodeUtf8(c);
  }
  return kept;
}

void Edit::Changed(WindowHandle w) {
  modified_ = true;
  StoreWindowText(w, buffer_.Text());
  ScrollToCaret(w);
  InvalidateRect(w, nullptr, false);
  NotifyParent(w, notify::kEditChange);
}

// ---- Caret movement ---------------------------------------------------------------

// Where a caret key takes the caret: none for other keys, and for the line
// keys of a single-line field. Left and Right without Shift first collapse
// a selection to its end in that direction.
std::optional<size_t> Edit::KeyTarget(WindowHandle w, int k, bool ctrl, bool shift) const {
  bool multi = MultiLine(w), collapse = !shift && buffer_.HasSelection();
  size_t line = buffer_.LineOf(buffer_.Caret());
  long page = std::max(1, VisibleLines(w));
  switch (k) {
    case key::kLeft: return collapse ? buffer_.SelStart() : CharLeft(ctrl);
    case key::kRight: return collapse ? buffer_.SelEnd() : CharRight(ctrl);
    case key::kHome: return ctrl || !multi ? 0 : buffer_.LineStart(line);
    case key::kEnd: return ctrl || !multi ? buffer_.Text().size() : buffer_.LineEnd(line);
    case key::kUp: return LineTarget(w, -1);
    case key::kDown: return LineTarget(w, 1);
    case key::kPageUp: return multi ? std::optional<size_t>(LineTarget(w, -page)) : std::nullopt;
    case key::kPageDown: return multi ? std::optional<size_t>(LineTarget(w, page)) : std::nullopt;
    default: return std::nullopt;
  }
}

// A line break of "\r\n" is stepped over as one character.
size_t Edit::CharLeft(bool ctrl) const {
  size_t caret = buffer_.Caret();
  if (ctrl) return buffer_.WordStart(caret);
  size_t p = buffer_.Prev(caret);
  if (p > 0 && buffer_.Text()[p] == '\n' && buffer_.Text()[p - 1] == '\r') --p;
  return p;
}

size_t Edit::CharRight(bool ctrl) const {
  size_t caret = buffer_.Caret();
  if (ctrl) return buffer_.WordEnd(caret);
  size_t p = buffer_.Next(caret);
  if (caret < buffer_.Text().size() && buffer_.Text()[caret] == '\r') p = buffer_.Next(p);
  return p;
}

// The place `delta` lines away that lies nearest below the caret.
size_t Edit::LineTarget(WindowHandle w, long delta) const {
  size_t caret = buffer_.Caret(), line = buffer_.LineOf(caret);
  long target = std::clamp(long(line) + delta, 0L, long(buffer_.LineCount()) - 1);
  int y = (int(target) - int(firstLine_)) * font_.LineHeight() + font_.LineHeight() / 2;
  return PosFromPoint(w, XOfPos(w, line, caret), y + kMargin - 1);
}

void Edit::PlaceCaret(WindowHandle w, size_t pos, bool extend) {
  buffer_.MoveCaret(pos, extend);
  ScrollToCaret(w);
  InvalidateRect(w, nullptr, false);
}

// An up-down control bound to this field with arrow keys takes them.
void Edit::PassToUpDown(WindowHandle w, int k, int mods) {
  for (WindowHandle sibling : GetChildWindows(GetParent(w)))
    if (GetClassName(sibling) == kUpDownClass && HasStyle(sibling, uds::kArrowKeys) &&
        WindowHandle(SendMessage(sibling, udm::kGetBuddy)) == w)
      SendMessage(sibling, msg::kKeyDown, WParam(k), mods);
}

}  // namespace nvx::platform
