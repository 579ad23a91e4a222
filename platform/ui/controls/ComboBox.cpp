#include "platform/ui/controls/ComboBox.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/ItemTexts.h"
#include "platform/ui/controls/ComboList.h"

namespace nvx::platform {
namespace {

constexpr int kButtonWidth = 16;

}  // namespace

// The height given at creation is that of the field and the open list.
void ComboBox::OnCreate(WindowHandle w) {
  font_ = GetWindowFont(w);
  droppedHeight_ = GetClientRect(w).Height();
  Rect r = GetWindowRect(w);
  Point p = GetParent(w) ? ScreenToClient(GetParent(w), {r.left, r.top}) : Point{r.left, r.top};
  MoveWindow(w, p.x, p.y, r.Width(), FieldHeight(), true);
}

int ComboBox::FieldHeight() const { return fieldHeight_ > 0 ? fieldHeight_ + 6 : font_.LineHeight() + 8; }

Rect ComboBox::ButtonRect(WindowHandle w) const {
  Rect r = GetClientRect(w).Inflate(-2, -2);
  return Rect{std::max(r.left, r.right - kButtonWidth), r.top, r.right, r.bottom};
}

LResult ComboBox::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kCreate: OnCreate(w); return 0;
    case msg::kSetFont:
      font_ = wparam ? *reinterpret_cast<const Font*>(wparam) : Font::DefaultGui();
      return DefWindowProc(w, code, wparam, lparam);
    case msg::kGetDialogCode: return popup_ ? dlgcode::kWantAllKeys : dlgcode::kWantArrows | dlgcode::kWantChars;
    case msg::kLeftDown:
    case msg::kLeftDoubleClick:
      SetFocus(w);
      if (popup_) Close(w, false);
      else Open(w);
      return 0;
    case msg::kKeyDown: OnKey(w, int(wparam), int(lparam)); return 0;
    case msg::kSysKeyDown:
      if (int(wparam) == key::kDown || int(wparam) == key::kUp) {
        if (popup_) Close(w, true);
        else Open(w);
        return 0;
      }
      return DefWindowProc(w, code, wparam, lparam);
    case msg::kChar: OnChar(w, uint32_t(wparam)); return 0;
    case msg::kSetFocus:
    case msg::kKillFocus:
      focused_ = code == msg::kSetFocus;
      if (!focused_ && popup_) PostMessage(w, combolist::kCancel);
      InvalidateRect(w, nullptr, true);
      NotifyParent(w, focused_ ? notify::kComboSetFocus : notify::kComboKillFocus);
      return 0;
    case combolist::kChoose:
      if (popup_) {
        int index = int(intptr_t(wparam));
        Close(w, false);
        if (index >= 0 && index != selection_) Select(w, index, true);
      }
      return 0;
    case combolist::kCancel:
      if (popup_) Close(w, false);
      return 0;
    case msg::kDestroy:
      if (popup_) DestroyWindow(popup_);
      popup_ = kNoWindow;
      return 0;
    case msg::kPaint: Paint(w); return 0;
    default:
      if (code >= cb::kGetEditSel && code <= cb::kFindStringExact) return HandleComboMessage(w, code, wparam, lparam);
      return DefWindowProc(w, code, wparam, lparam);
  }
}

LResult ComboBox::HandleComboMessage(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  int count = int(items_.size());
  int index = int(intptr_t(wparam));
  bool valid = index >= 0 && index < count;
  switch (code) {
    case cb::kAddString:
      return Insert(w, HasStyle(w, cbs::kSort) ? kSortedPosition : kEndPosition, reinterpret_cast<const char*>(lparam));
    case cb::kInsertString:
      return Insert(w, index < 0 ? -1 : std::min(index, count), reinterpret_cast<const char*>(lparam));
    case cb::kDeleteString:
      if (!valid) return kListError;
      items_.erase(items_.begin() + index);
      if (selection_ == index) Select(w, -1, false);
      else if (selection_ > index) --selection_;
      return LResult(items_.size());
    case cb::kResetContent:
      items_.clear();
      Select(w, -1, false);
      return 0;
    case cb::kGetCount: return count;
    case cb::kGetCurSel: return selection_;
    case cb::kSetCurSel: Select(w, valid ? index : -1, false); return valid ? index : kListError;
    case cb::kGetLbText:
      if (!valid || !lparam) return kListError;
      std::memcpy(reinterpret_cast<char*>(lparam), items_[size_t(index)].text.c_str(),
                  items_[size_t(index)].text.size() + 1);
      return LResult(items_[size_t(index)].text.size());
    case cb::kGetLbTextLen: return valid ? LResult(items_[size_t(index)].text.size()) : kListError;
    case cb::kFindString: return Find(reinterpret_cast<const char*>(lparam), index, false);
    case cb::kFindStringExact: return Find(reinterpret_cast<const char*>(lparam), index, true);
    case cb::kSelectString: {
      int found = Find(reinterpret_cast<const char*>(lparam), index, false);
      if (found >= 0) Select(w, found, false);
      return found;
    }
    case cb::kShowDropDown:
      if (wparam && !popup_) Open(w);
      if (!wparam && popup_) Close(w, false);
      return 1;
    case cb::kGetDroppedState: return popup_ ? 1 : 0;
    case cb::kGetItemData: return valid ? items_[size_t(index)].data : kListError;
    case cb::kSetItemData:
      if (!valid) return kListError;
      items_[size_t(index)].data = lparam;
      return 0;
    case cb::kSetItemHeight:
      if (index == -1 && lparam > 0) {
        fieldHeight_ = int(lparam);
        Rect r = GetWindowRect(w);
        Point p = GetParent(w) ? ScreenToClient(GetParent(w), {r.left, r.top}) : Point{r.left, r.top};
        MoveWindow(w, p.x, p.y, r.Width(), FieldHeight(), true);
      }
      return 0;
    case cb::kGetItemHeight: return index == -1 ? FieldHeight() - 6 : font_.LineHeight() + 1;
    default: return 0;
  }
}

int ComboBox::Insert(WindowHandle w, int index, const char* text) {
  Item item{text ? text : "", 0};
  index = InsertPosition(items_, index, item.text);
  items_.insert(items_.begin() + index, std::move(item));
  if (selection_ >= index) ++selection_;
  return index;
}

int ComboBox::Find(const char* prefix, int after, bool exact) const {
  return FindItemText(items_, prefix, after, exact);
}

void ComboBox::Select(WindowHandle w, int index, bool notify) {
  selection_ = index;
  std::string text = index >= 0 ? items_[size_t(index)].text : "";
  {
    std::lock_guard lock(WindowTable::Lock());
    if (Window* win = WindowTable::Get(w)) win->text = text;
  }
  InvalidateRect(w, nullptr, true);
  if (notify) NotifyParent(w, notify::kComboSelectionChange);
}

void ComboBox::OnKey(WindowHandle w, int k, int mods) {
  if (popup_) {
    if (k == key::kReturn) Close(w, true);
    else if (k == key::kEscape) Close(w, false);
    else if (k == key::kF4) Close(w, true);
    else SendMessage(popup_, msg::kKeyDown, WParam(k), mods);
    return;
  }
  if (k == key::kF4) {
    Open(w);
    return;
  }
  int last = int(items_.size()) - 1;
  if (last < 0) return;
  int target = selection_;
  switch (k) {
    case key::kUp:
    case key::kLeft: target = std::max(0, selection_ - 1); break;
    case key::kDown:
    case key::kRight: target = std::min(last, selection_ + 1); break;
    case key::kHome: target = 0; break;
    case key::kEnd: target = last; break;
    case key::kPageUp: target = std::max(0, selection_ - 8); break;
    case key::kPageDown: target = std::min(last, selection_ + 8); break;
    default: return;
  }
  if (target != selection_) Select(w, target, true);
}

void ComboBox::OnChar(WindowHandle w, uint32_t ch) {
  if (ch < 32 || ch > 126) return;
  char prefix[2] = {char(ch), 0};
  int found = Find(prefix, selection_, false);
  if (found >= 0 && found != selection_) Select(w, found, true);
}

void ComboBox::Open(WindowHandle w) {
  if (popup_ || !IsWindowEnabled(w)) return;
  Rect r = GetWindowRect(w);
  int itemHeight = font_.LineHeight() + 1;
  int listHeight = std::max(droppedHeight_ - FieldHeight(), itemHeight + 2);
  listHeight = std::min(listHeight, int(std::max<size_t>(items_.size(), 1)) * itemHeight + 2);
  popup_ = CreateWindow(kComboListClass, "", style::kPopup | style::kBorder | style::kVScroll, 0, r.left, r.bottom,
                        r.Width(), listHeight, w, GetControlId(w), nullptr, reinterpret_cast<void*>(uintptr_t(w)));
  if (!popup_) return;
  SetWindowFont(popup_, font_, false);
  for (const Item& item : items_) SendMessage(popup_, lb::kAddString, 0, LParam(item.text.c_str()));
  if (selection_ >= 0) SendMessage(popup_, lb::kSetCurSel, WParam(selection_));
  ShowWindow(popup_, ShowCommand::ShowNoActivate);
  InvalidateRect(w, nullptr, true);
  NotifyParent(w, notify::kComboDropDown);
}

void ComboBox::Close(WindowHandle w, bool accept) {
  if (!popup_) return;
  int index = int(SendMessage(popup_, lb::kGetCurSel));
  WindowHandle popup = popup_;
  popup_ = kNoWindow;
  DestroyWindow(popup);
  InvalidateRect(w, nullptr, true);
  NotifyParent(w, notify::kComboCloseUp);
  if (accept && index >= 0 && index != selection_) Select(w, index, true);
}

void ComboBox::Paint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return;
  Canvas& c = paint.canvas();
  Rect r = paint.Client();
  bool enabled = IsWindowEnabled(w);
  Rect inner = c.DrawEdge(r, Edge::Sunken);
  c.FillRect(inner, enabled ? Sys(SystemColor::Window) : Sys(SystemColor::ButtonFace));
  Rect button = ButtonRect(w);
  c.FillRect(button, Sys(SystemColor::ButtonFace));
  Rect face = popup_ ? (c.FrameRect(button, Sys(SystemColor::ButtonShadow)), button.Offset(1, 1))
                     : (c.DrawEdge(button, Edge::Raised), button);
  int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2 - 1;
  for (int i = 0; i < 4; ++i)
    c.HLine(cx - 3 + i, cx + 4 - i, cy + i, enabled ? Sys(SystemColor::ButtonText) : Sys(SystemColor::GrayText));
  Rect field{inner.left + 1, inner.top + 1, button.left - 1, inner.bottom - 1};
  bool highlight = focused_ && !popup_ && enabled;
  if (highlight) c.FillRect(field, Sys(SystemColor::Highlight));
  c.SetFont(font_);
  c.SetBackMode(BackMode::Transparent);
  c.SetTextColor(!enabled    ? Sys(SystemColor::GrayText)
                 : highlight ? Sys(SystemColor::HighlightText)
                             : Sys(SystemColor::WindowText));
  if (selection_ >= 0)
    c.DrawText(Rect{field.left + 2, field.top, field.right, field.bottom}, items_[size_t(selection_)].text,
               kTextLeft | kTextVCenter | kTextSingleLine);
  if (highlight) c.DrawFocusRect(field);
}

}  // namespace nvx::platform
