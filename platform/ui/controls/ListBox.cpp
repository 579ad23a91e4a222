/*
 * Runs a list control from a single message switch: input and list messages change the items, the
 * selection, the caret or the top row, and painting draws from that state. Mouse and keyboard
 * selection meet in ClickItem, which applies the selection mode, moves the caret and notifies the
 * parent. Changes of the top row go through ScrollTo, which keeps it in range, except for the
 * reset to 0 when the list is emptied. The caret is the item with the focus rectangle, the anchor
 * is the fixed end of a range, and both are -1 when there is none.
 */
#include "platform/ui/controls/ListBox.h"

#include <algorithm>

#include "platform/ui/controls/ControlSupport.h"

namespace nvx::platform {

LResult ListBox::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kCreate: font_ = GetWindowFont(w); return 0;
    case msg::kSetFont: return OnSetFont(w, wparam, lparam);
    case msg::kGetDialogCode: return dlgcode::kWantArrows | dlgcode::kWantChars;
    case msg::kLeftDown: return OnLeftDown(w, wparam, lparam);
    case msg::kLeftDoubleClick: return OnDoubleClick(w, wparam, lparam);
    case msg::kMouseMove: return OnMouseMove(w, lparam);
    case msg::kLeftUp: return OnLeftUp(w);
    case msg::kCaptureChanged: return OnCaptureChanged(w, lparam);
    // With no arrow or track held, Repeat returns the current top row and ScrollTo does nothing.
    case msg::kTimer: ScrollTo(w, bar_.Repeat(w, Lines(w))); return 0;
    case msg::kMouseWheel: ScrollTo(w, top_ - WheelLines(wparam)); return 0;
    case msg::kKeyDown: return OnKeyDown(w, int(wparam), int(lparam));
    case msg::kChar: return OnChar(w, wparam);
    case msg::kSetFocus: return OnFocus(w, true);
    case msg::kKillFocus: return OnFocus(w, false);
    // A taller window can show more rows, so the old top row may now be too far down and is
    // clamped again.
    case msg::kSize: ScrollTo(w, top_); return 0;
    case msg::kPaint: return OnPaint(w);
    // Only adding respects the sort style; inserting uses the given index even in a sorted list.
    case lb::kAddString: return Inserted(w, items_.Add(TextOf(lparam), HasStyle(w, lbs::kSort)));
    case lb::kInsertString: return Inserted(w, items_.InsertAt(IndexOf(wparam), TextOf(lparam)));
    case lb::kDeleteString: return Delete(w, IndexOf(wparam));
    case lb::kResetContent: return Reset(w);
    case lb::kSetSel: return Mark(w, wparam != 0, int(lparam));
    case lb::kSetCurSel: return SetCurrent(w, IndexOf(wparam));
    case lb::kGetSel: return items_.Valid(IndexOf(wparam)) ? items_[IndexOf(wparam)].selected : kListError;
    case lb::kGetCurSel: return Current(w);
    case lb::kGetText: return items_.CopyText(IndexOf(wparam), lparam);
    case lb::kGetTextLen: return items_.TextLength(IndexOf(wparam));
    case lb::kGetCount: return items_.Count();
    case lb::kSelectString: return SelectText(w, IndexOf(wparam), TextOf(lparam));
    case lb::kGetTopIndex: return top_;
    case lb::kSetTopIndex: ScrollTo(w, IndexOf(wparam)); return 0;
    case lb::kFindString: return items_.Find(TextOf(lparam), IndexOf(wparam), false);
    case lb::kFindStringExact: return items_.Find(TextOf(lparam), IndexOf(wparam), true);
    case lb::kGetSelCount: return MultiSelect(w) ? items_.SelectedCount() : kListError;
    case lb::kGetSelItems: return SelectedIndexes(w, IndexOf(wparam), lparam);
    case lb::kGetItemData: return items_.Data(IndexOf(wparam));
    case lb::kSetItemData: return items_.SetData(IndexOf(wparam), lparam);
    // Both ends of the range are packed into one parameter as 16-bit words.
    case lb::kSelItemRange: return MarkRange(w, wparam != 0, LowWord(lparam), HighWord(lparam));
    case lb::kSetCaretIndex: return SetCaretIndex(w, IndexOf(wparam));
    case lb::kGetCaretIndex: return caret_;
    case lb::kGetItemHeight: return ItemHeight();
    default: return DefWindowProc(w, code, wparam, lparam);
  }
}

// ---- Geometry ---------------------------------------------------------------

ListBox::Mode ListBox::SelectionMode(WindowHandle w) const {
  // Extended is tested first and wins when both style bits are set.
  uint32_t s = GetWindowStyle(w);
  if (s & lbs::kExtendedSel) return Mode::Extended;
  if (s & lbs::kMultipleSel) return Mode::Multiple;
  return Mode::Single;
}

// The lower limit of 1 protects the divisions by this height.
int ListBox::ItemHeight() const { return std::max(1, font_.LineHeight() + 1); }

// Inside the frame, when the list draws one of its own.
Rect ListBox::Inner(WindowHandle w) const {
  Rect client = GetClientRect(w);
  return framed_ ? client.Inflate(-1, -1) : client;
}

Rect ListBox::BarStrip(WindowHandle w) const { return EmbeddedScrollBar::Strip(Inner(w)); }

// Only whole rows count: a height of 100 with rows of 17 gives 5. The minimum of 1 keeps paging
// and scrolling working in a very low window.
int ListBox::VisibleCount(WindowHandle w) const { return std::max(1, Inner(w).Height() / ItemHeight()); }

// The item nearest to y.
int ListBox::ItemAt(WindowHandle w, int y) const {
  // A y above the list means the row before the top one, which lets a drag move upwards. The list
  // must not be empty, or the upper limit of the clamp would be -1, below its lower one; callers
  // check this first. ItemUnder, in contrast, returns -1 off the items.
  int first = Inner(w).top;
  int index = top_ + (y < first ? -1 : (y - first) / ItemHeight());
  return std::clamp(index, 0, items_.Count() - 1);
}

bool ListBox::ScrollBarShown(WindowHandle w) const {
  // The bar takes up room only when the items overflow, so ItemArea widens again once they fit.
  return HasStyle(w, style::kVScroll) && items_.Count() > VisibleCount(w);
}

bool ListBox::OnScrollBar(WindowHandle w, int x, int y) const {
  return ScrollBarShown(w) && BarStrip(w).Contains(x, y);
}

ScrollLines ListBox::Lines(WindowHandle w) const { return {items_.Count(), VisibleCount(w), top_}; }

Rect ListBox::ItemArea(WindowHandle w) const {
  Rect inner = Inner(w);
  return ScrollBarShown(w) ? EmbeddedScrollBar::Beside(inner) : inner;
}

int ListBox::ItemUnder(WindowHandle w, int y) const {
  Rect area = ItemArea(w);
  if (y < area.top || y >= area.bottom) return -1;
  int index = top_ + (y - area.top) / ItemHeight();
  return index < items_.Count() ? index : -1;
}

void ListBox::ScrollTo(WindowHandle w, int top) {
  // The last page stays full: 30 items with 10 visible allow a top row of at most 20. A list that
  // fits stays at 0.
  top = std::clamp(top, 0, std::max(0, items_.Count() - VisibleCount(w)));
  if (top == top_) return;
  top_ = top;
  InvalidateRect(w, nullptr, true);
}

void ListBox::EnsureVisible(WindowHandle w, int index) {
  if (index < 0) return;
  // Scrolls no further than needed. With 5 rows visible from 0, item 12 gives a top row of 8, so
  // it becomes the last whole row.
  if (index < top_) ScrollTo(w, index);
  else if (index >= top_ + VisibleCount(w)) ScrollTo(w, index - VisibleCount(w) + 1);
}

void ListBox::Notify(WindowHandle w, int code) {
  if (HasStyle(w, lbs::kNotify) && GetParent(w)) NotifyParent(w, code);
}

void ListBox::Changed(WindowHandle w) { InvalidateRect(w, nullptr, true); }

// ---- Mouse and keyboard -------------------------------------------------------

LResult ListBox::OnSetFont(WindowHandle w, WParam wparam, LParam lparam) {
  font_ = FontOf(wparam);
  Changed(w);
  return DefWindowProc(w, msg::kSetFont, wparam, lparam);
}

LResult ListBox::OnLeftDown(WindowHandle w, WParam keys, LParam at) {
  int x = LowSigned(at), y = HighSigned(at);
  if (takesFocus_) SetFocus(w);
  if (OnScrollBar(w, x, y)) {
    // Press takes the capture itself and returns the line to show, so a press on the bar leaves
    // the selection alone.
    ScrollTo(w, bar_.Press(w, BarStrip(w), x, y, Lines(w)));
    return 0;
  }
  if (items_.Empty()) return 0;
  // The capture keeps mouse moves coming when the pointer leaves the window, which DragSelection
  // needs for scrolling at the edges.
  SetCapture(w);
  dragging_ = true;
  ClickItem(w, ItemAt(w, y), ShiftHeld(keys), ControlHeld(keys));
  return 0;
}

LResult ListBox::OnDoubleClick(WindowHandle w, WParam keys, LParam at) {
  // A double click on the bar counts as another press, so fast clicks on an arrow all scroll. On
  // the items only the notification is sent and the selection stays as it is.
  if (!ItemArea(w).Contains(LowSigned(at), HighSigned(at)) || items_.Empty()) return OnLeftDown(w, keys, at);
  Notify(w, notify::kListDoubleClick);
  return 0;
}

LResult ListBox::OnMouseMove(WindowHandle w, LParam at) {
  if (bar_.Dragging()) ScrollTo(w, bar_.DragTo(BarStrip(w), HighSigned(at), Lines(w)));
  else if (dragging_ && !items_.Empty()) DragSelection(w, HighSigned(at));
  return 0;
}

LResult ListBox::OnLeftUp(WindowHandle w) {
  bar_.Release(w, BarStrip(w));
  dragging_ = false;
  // The bar gives up the capture only if it was pressed; this ends the capture of a selection
  // drag.
  if (GetCapture() == w) ReleaseCapture();
  InvalidateRect(w, nullptr, true);
  return 0;
}

LResult ListBox::OnCaptureChanged(WindowHandle w, LParam taker) {
  // A capture change that names this window as the taker must not end its own drag.
  if (WindowHandle(taker) == w) return 0;
  bar_.Release(w, BarStrip(w));
  dragging_ = false;
  return 0;
}

LResult ListBox::OnKeyDown(WindowHandle w, int k, int mods) {
  if (items_.Empty()) return 0;
  // A page step is one row less than the window shows, so one row stays in view for orientation.
  int last = items_.Count() - 1, page = std::max(1, VisibleCount(w) - 1);
  int from = caret_ < 0 ? 0 : caret_;
  int target;
  switch (k) {
    case key::kUp: target = from - 1; break;
    // Without a caret, Down goes to the first item; from + 1 would skip it.
    case key::kDown: target = caret_ < 0 ? 0 : from + 1; break;
    case key::kHome: target = 0; break;
    case key::kEnd: target = last; break;
    case key::kPageUp: target = from - page; break;
    case key::kPageDown: target = from + page; break;
    default: return 0;
  }
  target = std::clamp(target, 0, last);
  bool shift = (mods & keymod::kShift) != 0, ctrl = (mods & keymod::kControl) != 0;
  Mode mode = SelectionMode(w);
  // Here the keys move only the caret and leave the marks alone; Space then toggles the item. In
  // the other cases moving also selects, unless the target is already the selected caret item and
  // Shift is up.
  if (mode == Mode::Multiple || (mode == Mode::Extended && ctrl && !shift)) SetCaret(w, target);
  else if (target != caret_ || !items_[target].selected || shift)
    ClickItem(w, target, shift && mode == Mode::Extended, false);
  return 0;
}

// Space toggles the caret's item where more than one can be selected.
LResult ListBox::OnChar(WindowHandle w, WParam ch) {
  if (ch != ' ' || caret_ < 0 || !MultiSelect(w)) return 0;
  items_.Toggle(caret_);
  anchor_ = caret_;
  Changed(w);
  Notify(w, notify::kListSelectionChange);
  return 0;
}

LResult ListBox::OnFocus(WindowHandle w, bool focused) {
  focused_ = focused;
  InvalidateRect(w, nullptr, true);
  Notify(w, focused_ ? notify::kListSetFocus : notify::kListKillFocus);
  return 0;
}

// A Shift click leaves the anchor in place, so the range can be changed again. With the anchor at
// 3, a Shift click on 7 selects 3 to 7, and one on 5 then selects 3 to 5. The other two branches
// move the anchor to the clicked item.
void ListBox::ClickItem(WindowHandle w, int index, bool shift, bool ctrl) {
  Mode mode = SelectionMode(w);
  if (mode == Mode::Extended && shift && anchor_ >= 0) {
    items_.SelectRange(anchor_, index);
  } else if (mode == Mode::Multiple || (mode == Mode::Extended && ctrl)) {
    items_.Toggle(index);
    anchor_ = index;
  } else {
    items_.SelectOnly(index);
    anchor_ = index;
  }
  SetCaret(w, index);
  Changed(w);
  Notify(w, notify::kListSelectionChange);
}

// With the button held the list scrolls at its edges and the selection
// follows the mouse (a multiple-selection list keeps its marks).
void ListBox::DragSelection(WindowHandle w, int y) {
  // The list scrolls before ItemAt is asked, since the item under the mouse depends on the top
  // row. Mouse moves drive this scrolling, not the timer.
  if (y < ItemArea(w).top) ScrollTo(w, top_ - 1);
  if (y >= ItemArea(w).bottom) ScrollTo(w, top_ + 1);
  int index = ItemAt(w, y);
  Mode mode = SelectionMode(w);
  // Moves within the same row stop here, so the parent is not notified again for an unchanged
  // item.
  if (index == caret_ || mode == Mode::Multiple) return;
  if (mode == Mode::Single) items_.SelectOnly(index);
  else items_.SelectRange(anchor_ < 0 ? index : anchor_, index);
  SetCaret(w, index);
  Changed(w);
  Notify(w, notify::kListSelectionChange);
}

void ListBox::SetCaret(WindowHandle w, int index) {
  caret_ = index;
  EnsureVisible(w, index);
  // Needed even when nothing scrolled, because the focus rectangle moves to another row.
  InvalidateRect(w, nullptr, true);
}

// ---- List messages --------------------------------------------------------------

LResult ListBox::Inserted(WindowHandle w, int index) {
  // Caret and anchor stay on their items when one is inserted at or before them: a caret at 4
  // becomes 5 after an insertion at 2. A value of -1 is below any index and stays.
  if (caret_ >= index) ++caret_;
  if (anchor_ >= index) ++anchor_;
  Changed(w);
  return index;
}

LResult ListBox::Delete(WindowHandle w, int index) {
  if (!items_.Valid(index)) return kListError;
  items_.Erase(index);
  // A caret past the end moves to the last item, and to -1 when the list has become empty.
  caret_ = std::min(caret_, items_.Count() - 1);
  if (anchor_ >= items_.Count()) anchor_ = caret_;
  Changed(w);
  return items_.Count();
}

LResult ListBox::Reset(WindowHandle w) {
  items_.Clear();
  top_ = 0;
  caret_ = anchor_ = -1;
  Changed(w);
  return 0;
}

// index -1: every item.
LResult ListBox::Mark(WindowHandle w, bool selected, int index) {
  if (!MultiSelect(w) || index < -1 || index >= items_.Count()) return kListError;
  // In an empty list this range runs from 0 to -1 and marks nothing.
  if (index == -1) items_.Mark(0, items_.Count() - 1, selected);
  else items_.Mark(index, index, selected);
  // Marking one item also moves caret and anchor there; marking all leaves them.
  if (index >= 0) caret_ = anchor_ = index;
  Changed(w);
  return 0;
}

LResult ListBox::MarkRange(WindowHandle w, bool selected, int first, int last) {
  if (!MultiSelect(w)) return kListError;
  // Ends outside the list are cut off by the items' Mark. Caret and anchor do not move.
  items_.Mark(first, last, selected);
  Changed(w);
  return 0;
}

// index -1 (or out of range): no selection.
LResult ListBox::SetCurrent(WindowHandle w, int index) {
  if (MultiSelect(w)) return kListError;
  bool valid = items_.Valid(index);
  items_.SelectOnly(valid ? index : -1);
  if (valid) {
    caret_ = anchor_ = index;
    EnsureVisible(w, index);
  }
  Changed(w);
  return valid ? index : kListError;
}

// A multiple-selection list answers with its caret.
LResult ListBox::Current(WindowHandle w) const { return MultiSelect(w) ? caret_ : items_.FirstSelected(); }

LResult ListBox::SelectText(WindowHandle w, int after, const char* prefix) {
  // The search starts after the given item and wraps round. In a list with multiple selection
  // SetCurrent refuses, so a match still ends in kListError.
  int found = items_.Find(prefix, after, false);
  return found < 0 ? kListError : SetCurrent(w, found);
}

LResult ListBox::SelectedIndexes(WindowHandle w, int capacity, LParam out) const {
  if (!MultiSelect(w) || !out) return kListError;
  return items_.SelectedIndexes(reinterpret_cast<int*>(out), capacity);
}

LResult ListBox::SetCaretIndex(WindowHandle w, int index) {
  if (!items_.Valid(index)) return kListError;
  // Moves the caret and scrolls to it without changing the selection or the anchor.
  SetCaret(w, index);
  return 0;
}

// ---- Painting ---------------------------------------------------------------------

LResult ListBox::OnPaint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return 0;
  Canvas& c = paint.canvas();
  Rect area = ItemArea(w);
  bool enabled = IsWindowEnabled(w);
  if (framed_) c.FrameRect(GetClientRect(w), Sys(SystemColor::WindowFrame));
  c.FillRect(area, Sys(SystemColor::Window));
  c.SetFont(font_);
  c.SetBackMode(BackMode::Transparent);
  int h = ItemHeight();
  // Starts at the top row and goes on until a row begins below the area, so a partly visible last
  // row is drawn too.
  for (int i = top_, y = area.top; i < items_.Count() && y < area.bottom; ++i, y += h) {
    Rect row{area.left, y, area.right, y + h};
    bool selected = items_[i].selected;
    if (selected) c.FillRect(row, Sys(SystemColor::Highlight));
    // The disabled colour takes precedence over the selected one.
    c.SetTextColor(!enabled   ? Sys(SystemColor::GrayText)
                   : selected ? Sys(SystemColor::HighlightText)
                              : Sys(SystemColor::WindowText));
    c.TextOut(row.left + 2, y, items_[i].text);
    // Drawn last, so the row's fill and text do not cover it.
    if (focused_ && i == caret_) c.DrawFocusRect(row);
  }
  if (ScrollBarShown(w)) bar_.Paint(c, BarStrip(w), enabled, Lines(w));
  return 0;
}

}  // namespace nvx::platform
