#include "platform/ui/controls/ListBox.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/ItemTexts.h"

namespace nvx::platform {
namespace {

constexpr int kBarWidth = 16;
constexpr uintptr_t kRepeatTimer = 1;

}  // namespace

ListBox::Mode ListBox::SelectionMode(WindowHandle w) const {
  uint32_t s = GetWindowStyle(w);
  if (s & lbs::kExtendedSel) return Mode::Extended;
  if (s & lbs::kMultipleSel) return Mode::Multiple;
  return Mode::Single;
}

int ListBox::ItemHeight() const { return std::max(1, font_.LineHeight() + 1); }

Rect ListBox::ItemArea(WindowHandle w) const {
  Rect r = GetClientRect(w);
  if (ScrollBarShown(w)) r.right = std::max(r.left, r.right - kBarWidth);
  return r;
}

Rect ListBox::ScrollArea(WindowHandle w) const {
  Rect r = GetClientRect(w);
  return Rect{std::max(r.left, r.right - kBarWidth), r.top, r.right, r.bottom};
}

int ListBox::VisibleCount(WindowHandle w) const { return std::max(1, GetClientRect(w).Height() / ItemHeight()); }

bool ListBox::ScrollBarShown(WindowHandle w) const {
  return HasStyle(w, style::kVScroll) && int(items_.size()) > VisibleCount(w);
}

int ListBox::ItemAt(WindowHandle w, int y) const {
  int index = top_ + (y < 0 ? -1 : y / ItemHeight());
  return std::clamp(index, 0, int(items_.size()) - 1);
}

void ListBox::Notify(WindowHandle w, int code) {
  if (!alwaysNotify_ && !HasStyle(w, lbs::kNotify)) return;
  WindowHandle target = notifyTarget_ ? notifyTarget_ : GetParent(w);
  if (!target) return;
  SendMessage(target, msg::kCommand, WParam(MakeParam(GetControlId(w), code)), LParam(w));
}

void ListBox::Changed(WindowHandle w) {
  SyncScrollBar(w);
  InvalidateRect(w, nullptr, true);
}

LResult ListBox::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kCreate: font_ = GetWindowFont(w); return 0;
    case msg::kSetFont:
      font_ = wparam ? *reinterpret_cast<const Font*>(wparam) : Font::DefaultGui();
      Changed(w);
      return DefWindowProc(w, code, wparam, lparam);
    case msg::kGetDialogCode: return dlgcode::kWantArrows | dlgcode::kWantChars;
    case msg::kLeftDown: OnMouseDown(w, LowSigned(lparam), HighSigned(lparam), wparam); return 0;
    case msg::kLeftDoubleClick: {
      Point p{LowSigned(lparam), HighSigned(lparam)};
      if (ItemArea(w).Contains(p.x, p.y) && !items_.empty()) Notify(w, notify::kListDoubleClick);
      else OnMouseDown(w, p.x, p.y, wparam);
      return 0;
    }
    case msg::kMouseMove: OnMouseDrag(w, LowSigned(lparam), HighSigned(lparam)); return 0;
    case msg::kLeftUp:
      if (scrollPressed_ != ScrollPart::None) KillTimer(w, kRepeatTimer);
      dragging_ = scrolling_ = false;
      scrollPressed_ = ScrollPart::None;
      if (GetCapture() == w) ReleaseCapture();
      InvalidateRect(w, nullptr, true);
      return 0;
    case msg::kTimer:
      if (scrollPressed_ != ScrollPart::None && scrollPressed_ != ScrollPart::Thumb) {
        int step = scrollPressed_ == ScrollPart::LineUp     ? -1
                   : scrollPressed_ == ScrollPart::LineDown ? 1
                   : scrollPressed_ == ScrollPart::PageUp   ? -VisibleCount(w)
                                                            : VisibleCount(w);
        ScrollTo(w, top_ + step);
        SetTimer(w, kRepeatTimer, 60);
      }
      return 0;
    case msg::kMouseWheel: ScrollTo(w, top_ - 3 * int(int16_t(HighWord(LParam(wparam)))) / 120); return 0;
    case msg::kKeyDown: OnKey(w, int(wparam), int(lparam)); return 0;
    case msg::kChar:
      if (wparam == ' ' && caret_ >= 0 && SelectionMode(w) != Mode::Single) {
        items_[size_t(caret_)].selected = !items_[size_t(caret_)].selected;
        anchor_ = caret_;
        Changed(w);
        Notify(w, notify::kListSelectionChange);
      }
      return 0;
    case msg::kSetFocus:
    case msg::kKillFocus:
      focused_ = code == msg::kSetFocus;
      InvalidateRect(w, nullptr, true);
      Notify(w, focused_ ? notify::kListSetFocus : notify::kListKillFocus);
      return 0;
    case msg::kSize: ScrollTo(w, top_); return 0;
    case msg::kPaint: Paint(w); return 0;
    default:
      if (code >= lb::kAddString && code <= lb::kFindStringExact) return HandleListMessage(w, code, wparam, lparam);
      return DefWindowProc(w, code, wparam, lparam);
  }
}

LResult ListBox::HandleListMessage(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  int count = int(items_.size());
  int index = int(intptr_t(wparam));
  bool valid = index >= 0 && index < count;
  switch (code) {
    case lb::kAddString:
      return Insert(w, HasStyle(w, lbs::kSort) ? kSortedPosition : kEndPosition, reinterpret_cast<const char*>(lparam));
    case lb::kInsertString:
      return Insert(w, index < 0 ? -1 : std::min(index, count), reinterpret_cast<const char*>(lparam));
    case lb::kDeleteString:
      if (!valid) return kListError;
      items_.erase(items_.begin() + index);
      if (caret_ >= int(items_.size())) caret_ = int(items_.size()) - 1;
      if (anchor_ >= int(items_.size())) anchor_ = caret_;
      Changed(w);
      return LResult(items_.size());
    case lb::kResetContent:
      items_.clear();
      top_ = 0;
      caret_ = anchor_ = -1;
      Changed(w);
      return 0;
    case lb::kSetSel: {  // wparam: select; lparam: index or -1 for all
      if (SelectionMode(w) == Mode::Single) return kListError;
      int i = int(lparam);
      if (i < -1 || i >= count) return kListError;
      for (int k = 0; k < count; ++k)
        if (i == -1 || k == i) items_[size_t(k)].selected = wparam != 0;
      if (i >= 0) caret_ = anchor_ = i;
      Changed(w);
      return 0;
    }
    case lb::kSetCurSel:
      if (SelectionMode(w) != Mode::Single) return kListError;
      SelectOnly(valid ? index : -1);
      if (valid) {
        caret_ = anchor_ = index;
        EnsureVisible(w, index);
      }
      Changed(w);
      return valid ? index : (index == -1 ? kListError : kListError);
    case lb::kGetSel: return valid ? (items_[size_t(index)].selected ? 1 : 0) : kListError;
    case lb::kGetCurSel:
      if (SelectionMode(w) != Mode::Single) return caret_;
      for (int k = 0; k < count; ++k)
        if (items_[size_t(k)].selected) return k;
      return kListError;
    case lb::kGetText:
      if (!valid || !lparam) return kListError;
      std::memcpy(reinterpret_cast<char*>(lparam), items_[size_t(index)].text.c_str(),
                  items_[size_t(index)].text.size() + 1);
      return LResult(items_[size_t(index)].text.size());
    case lb::kGetTextLen: return valid ? LResult(items_[size_t(index)].text.size()) : kListError;
    case lb::kGetCount: return count;
    case lb::kSelectString: {
      int found = Find(reinterpret_cast<const char*>(lparam), index, false);
      if (found < 0 || SelectionMode(w) != Mode::Single) return kListError;
      SelectOnly(found);
      caret_ = anchor_ = found;
      EnsureVisible(w, found);
      Changed(w);
      return found;
    }
    case lb::kGetTopIndex: return top_;
    case lb::kSetTopIndex: ScrollTo(w, index); return 0;
    case lb::kFindString: return Find(reinterpret_cast<const char*>(lparam), index, false);
    case lb::kFindStringExact: return Find(reinterpret_cast<const char*>(lparam), index, true);
    case lb::kGetSelCount:
      if (SelectionMode(w) == Mode::Single) return kListError;
      return LResult(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; }));
    case lb::kGetSelItems: {
      if (SelectionMode(w) == Mode::Single || !lparam) return kListError;
      int* out = reinterpret_cast<int*>(lparam);
      int n = 0;
      for (int k = 0; k < count && n < index; ++k)
        if (items_[size_t(k)].selected) out[n++] = k;
      return n;
    }
    case lb::kGetItemData: return valid ? items_[size_t(index)].data : kListError;
    case lb::kSetItemData:
      if (!valid) return kListError;
      items_[size_t(index)].data = lparam;
      return 0;
    case lb::kSelItemRange: {
      if (SelectionMode(w) == Mode::Single) return kListError;
      int first = std::max(0, LowWord(lparam)), last = std::min(count - 1, HighWord(lparam));
      for (int k = first; k <= last; ++k) items_[size_t(k)].selected = wparam != 0;
      Changed(w);
      return 0;
    }
    case lb::kSetCaretIndex:
      if (!valid) return kListError;
      SetCaret(w, index);
      return 0;
    case lb::kGetCaretIndex: return caret_;
    case lb::kGetItemHeight: return ItemHeight();
    default: return 0;
  }
}

// index kSortedPosition: the sorted place; kEndPosition: the end.
int ListBox::Insert(WindowHandle w, int index, const char* text) {
  Item item;
  item.text = text ? text : "";
  index = InsertPosition(items_, index, item.text);
  items_.insert(items_.begin() + index, std::move(item));
  if (caret_ >= index) ++caret_;
  if (anchor_ >= index) ++anchor_;
  Changed(w);
  return index;
}

int ListBox::Find(const char* prefix, int after, bool exact) const {
  return FindItemText(items_, prefix, after, exact);
}

void ListBox::SelectOnly(int index) {
  for (size_t k = 0; k < items_.size(); ++k) items_[k].selected = int(k) == index;
}

void ListBox::SelectRange(int from, int to) {
  if (from > to) std::swap(from, to);
  for (size_t k = 0; k < items_.size(); ++k) items_[k].selected = int(k) >= from && int(k) <= to;
}

void ListBox::SetCaret(WindowHandle w, int index) {
  caret_ = index;
  EnsureVisible(w, index);
  InvalidateRect(w, nullptr, true);
}

void ListBox::ClickItem(WindowHandle w, int index, bool shift, bool ctrl) {
  switch (SelectionMode(w)) {
    case Mode::Single:
      SelectOnly(index);
      anchor_ = index;
      break;
    case Mode::Multiple:
      items_[size_t(index)].selected = !items_[size_t(index)].selected;
      anchor_ = index;
      break;
    case Mode::Extended:
      if (shift && anchor_ >= 0) {
        SelectRange(anchor_, index);
      } else if (ctrl) {
        items_[size_t(index)].selected = !items_[size_t(index)].selected;
        anchor_ = index;
      } else {
        SelectOnly(index);
        anchor_ = index;
      }
      break;
  }
  SetCaret(w, index);
  Changed(w);
  Notify(w, notify::kListSelectionChange);
}

void ListBox::OnMouseDown(WindowHandle w, int x, int y, WParam keys) {
  if (takesFocus_) SetFocus(w);
  if (ScrollBarShown(w) && ScrollArea(w).Contains(x, y)) {
    Rect bar = ScrollArea(w);
    ScrollPart part = bar_.HitTest(bar, x, y);
    if (part == ScrollPart::None) return;
    SetCapture(w);
    scrollPressed_ = part;
    if (part == ScrollPart::Thumb) {
      scrolling_ = true;
      scrollGrab_ = y - bar_.PartRect(bar, ScrollPart::Thumb).top;
    } else {
      int step = part == ScrollPart::LineUp     ? -1
                 : part == ScrollPart::LineDown ? 1
                 : part == ScrollPart::PageUp   ? -VisibleCount(w)
                                                : VisibleCount(w);
      ScrollTo(w, top_ + step);
      SetTimer(w, kRepeatTimer, 400);
    }
    InvalidateRect(w, nullptr, true);
    return;
  }
  if (items_.empty()) return;
  SetCapture(w);
  dragging_ = true;
  ClickItem(w, ItemAt(w, y), ShiftHeld(keys), ControlHeld(keys));
}

void ListBox::OnMouseDrag(WindowHandle w, int x, int y) {
  if (scrolling_) {
    Rect bar = ScrollArea(w);
    int arrow = std::min(bar.Width(), bar.Height() / 2);
    ScrollTo(w, bar_.PosFromThumbOffset(bar, y - scrollGrab_ - arrow));
    return;
  }
  if (!dragging_ || items_.empty()) return;
  if (y < 0) ScrollTo(w, top_ - 1);
  if (y >= ItemArea(w).Height()) ScrollTo(w, top_ + 1);
  int index = ItemAt(w, y);
  if (index == caret_) return;
  Mode mode = SelectionMode(w);
  if (mode == Mode::Multiple) return;
  if (mode == Mode::Single) SelectOnly(index);
  else SelectRange(anchor_ < 0 ? index : anchor_, index);
  SetCaret(w, index);
  Changed(w);
  Notify(w, notify::kListSelectionChange);
}

void ListBox::OnKey(WindowHandle w, int k, int mods) {
  if (items_.empty()) return;
  int last = int(items_.size()) - 1, page = std::max(1, VisibleCount(w) - 1);
  int from = caret_ < 0 ? 0 : caret_;
  int target;
  switch (k) {
    case key::kUp: target = from - 1; break;
    case key::kDown: target = caret_ < 0 ? 0 : from + 1; break;
    case key::kHome: target = 0; break;
    case key::kEnd: target = last; break;
    case key::kPageUp: target = from - page; break;
    case key::kPageDown: target = from + page; break;
    default: return;
  }
  target = std::clamp(target, 0, last);
  bool shift = (mods & keymod::kShift) != 0, ctrl = (mods & keymod::kControl) != 0;
  Mode mode = SelectionMode(w);
  if (mode == Mode::Multiple || (mode == Mode::Extended && ctrl && !shift)) {
    SetCaret(w, target);
    return;
  }
  if (target == caret_ && items_[size_t(target)].selected && !shift) return;
  ClickItem(w, target, shift && mode == Mode::Extended, false);
}

void ListBox::ScrollTo(WindowHandle w, int top) {
  int maxTop = std::max(0, int(items_.size()) - VisibleCount(w));
  top = std::clamp(top, 0, maxTop);
  if (top != top_) {
    top_ = top;
    InvalidateRect(w, nullptr, true);
  }
  SyncScrollBar(w);
}

void ListBox::EnsureVisible(WindowHandle w, int index) {
  if (index < 0) return;
  if (index < top_) ScrollTo(w, index);
  else if (index >= top_ + VisibleCount(w)) ScrollTo(w, index - VisibleCount(w) + 1);
}

void ListBox::SyncScrollBar(WindowHandle w) {
  ScrollInfo info;
  info.min = 0;
  info.max = std::max(0, int(items_.size()) - 1);
  info.page = VisibleCount(w);
  info.pos = top_;
  bar_.SetInfo(sif::kRange | sif::kPage | sif::kPos, info);
}

void ListBox::Paint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return;
  Canvas& c = paint.canvas();
  Rect area = ItemArea(w);
  bool enabled = IsWindowEnabled(w);
  c.FillRect(area, Sys(SystemColor::Window));
  c.SetFont(font_);
  c.SetBackMode(BackMode::Transparent);
  int h = ItemHeight();
  for (int i = top_, y = area.top; i < int(items_.size()) && y < area.bottom; ++i, y += h) {
    Rect row{area.left, y, area.right, y + h};
    bool selected = items_[size_t(i)].selected;
    if (selected) c.FillRect(row, Sys(SystemColor::Highlight));
    c.SetTextColor(!enabled   ? Sys(SystemColor::GrayText)
                   : selected ? Sys(SystemColor::HighlightText)
                              : Sys(SystemColor::WindowText));
    c.TextOut(row.left + 2, y, items_[size_t(i)].text);
    if (focused_ && i == caret_) c.DrawFocusRect(row);
  }
  if (ScrollBarShown(w)) {
    SyncScrollBar(w);
    bar_.Paint(c, ScrollArea(w), enabled, scrollPressed_);
  }
}

}  // namespace nvx::platform
