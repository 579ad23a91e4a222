/*
 * Shows the chosen item in a field and opens a separate popup window for the list, which is
 * created on opening and destroyed on closing. items_ and selection_ hold the lasting state; the
 * popup is filled with copies of the texts, and popup_ also serves as the open flag. While the
 * list is open, most keys are passed on to it, and its selection is taken over only when it is
 * closed with acceptance or a kChoose message arrives. New choices go through Select, which keeps
 * the index, the window text and the painting in step and notifies the parent only for choices by
 * the user.
 */
#include "platform/ui/controls/ComboBox.h"

#include <algorithm>

#include "platform/ui/controls/ComboList.h"
#include "platform/ui/controls/ControlSupport.h"

namespace nvx::platform {
namespace {

constexpr int kButtonWidth = 16;
// Rows that Page Up and Page Down move while the list is closed.
constexpr int kPageStep = 8;

}  // namespace

LResult ComboBox::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kCreate: return OnCreate(w);
    // The font is kept here for measuring and painting, and passed on to a list opened later.
    case msg::kSetFont: font_ = FontOf(wparam); return DefWindowProc(w, code, wparam, lparam);
    // An open list asks for all keys, so that Return and Escape reach OnKeyDown and close the list
    // instead of being handled by a dialog.
    case msg::kGetDialogCode: return popup_ ? dlgcode::kWantAllKeys : dlgcode::kWantArrows | dlgcode::kWantChars;
    case msg::kLeftDown: return OnLeftDown(w);
    case msg::kLeftDoubleClick: return OnLeftDown(w);
    case msg::kKeyDown: return OnKeyDown(w, int(wparam), int(lparam));
    case msg::kSysKeyDown: return OnSysKeyDown(w, wparam, lparam);
    case msg::kChar: return OnChar(w, uint32_t(wparam));
    case msg::kSetFocus: return OnFocus(w, true);
    case msg::kKillFocus: return OnFocus(w, false);
    case combolist::kChoose: return OnChoose(w, IndexOf(wparam));
    case combolist::kCancel: Close(w, false); return 0;
    case msg::kDestroy: return OnDestroy();
    case msg::kPaint: return OnPaint(w);
    case cb::kAddString: return Inserted(items_.Add(TextOf(lparam), HasStyle(w, cbs::kSort)));
    case cb::kInsertString: return Inserted(items_.InsertAt(IndexOf(wparam), TextOf(lparam)));
    case cb::kDeleteString: return Delete(w, IndexOf(wparam));
    case cb::kResetContent: return Reset(w);
    case cb::kGetCount: return items_.Count();
    case cb::kGetCurSel: return selection_;
    case cb::kSetCurSel: return SetCurrent(w, IndexOf(wparam));
    case cb::kGetLbText: return items_.CopyText(IndexOf(wparam), lparam);
    case cb::kGetLbTextLen: return items_.TextLength(IndexOf(wparam));
    case cb::kFindString: return items_.Find(TextOf(lparam), IndexOf(wparam), false);
    case cb::kFindStringExact: return items_.Find(TextOf(lparam), IndexOf(wparam), true);
    case cb::kSelectString: return SelectText(w, IndexOf(wparam), TextOf(lparam));
    case cb::kShowDropDown: return ShowDropDown(w, wparam != 0);
    case cb::kGetDroppedState: return popup_ ? 1 : 0;
    case cb::kGetItemData: return items_.Data(IndexOf(wparam));
    case cb::kSetItemData: return items_.SetData(IndexOf(wparam), lparam);
    case cb::kSetItemHeight: return SetItemHeight(w, IndexOf(wparam), int(lparam));
    // Index -1 means the field. Subtracting 6 undoes the margin added by FieldHeight: a height set
    // to 20 makes the window 26 high and reads back as 20.
    case cb::kGetItemHeight: return IndexOf(wparam) == -1 ? FieldHeight() - 6 : ItemHeight();
    default: return DefWindowProc(w, code, wparam, lparam);
  }
}

// ---- Geometry ---------------------------------------------------------------

// The height given at creation is that of the field and the open list; the
// window keeps the field's.
LResult ComboBox::OnCreate(WindowHandle w) {
  font_ = GetWindowFont(w);
  // Must be read before FitField shrinks the window, since ListHeight later works out the room for
  // the list from it. The font comes first because the field's height may depend on it.
  droppedHeight_ = GetClientRect(w).Height();
  FitField(w);
  return 0;
}

void ComboBox::FitField(WindowHandle w) {
  Rect r = GetWindowRect(w);
  // A child is moved in its parent's client coordinates, so the screen position is converted
  // first; the window then keeps its place and only its height changes.
  Point p = GetParent(w) ? ScreenToClient(GetParent(w), {r.left, r.top}) : Point{r.left, r.top};
  MoveWindow(w, p.x, p.y, r.Width(), FieldHeight(), true);
}

int ComboBox::FieldHeight() const { return fieldHeight_ > 0 ? fieldHeight_ + 6 : font_.LineHeight() + 8; }

Rect ComboBox::ButtonRect(WindowHandle w) const {
  // The inset leaves out the sunken edge. A client 100 wide gives a button from 82 to 98; one
  // narrower than the button is cut off at the left edge by the max.
  Rect r = GetClientRect(w).Inflate(-2, -2);
  return Rect{std::max(r.left, r.right - kButtonWidth), r.top, r.right, r.bottom};
}

// ---- Mouse and keyboard -------------------------------------------------------

LResult ComboBox::OnLeftDown(WindowHandle w) {
  SetFocus(w);
  // Pressing the field again closes the list without taking its item.
  if (popup_) Close(w, false);
  else Open(w);
  return 0;
}

LResult ComboBox::OnKeyDown(WindowHandle w, int k, int mods) {
  if (!popup_ && k == key::kF4) Open(w);
  else if (!popup_) Step(w, k);
  else if (k == key::kReturn || k == key::kF4) Close(w, true);
  else if (k == key::kEscape) Close(w, false);
  else SendMessage(popup_, msg::kKeyDown, WParam(k), mods);
  return 0;
}

// Alt+Down and Alt+Up open the list, and close it taking its item.
LResult ComboBox::OnSysKeyDown(WindowHandle w, WParam wparam, LParam lparam) {
  if (int(wparam) != key::kDown && int(wparam) != key::kUp) return DefWindowProc(w, msg::kSysKeyDown, wparam, lparam);
  if (popup_) Close(w, true);
  else Open(w);
  return 0;
}

// A letter selects the next item that begins with it.
LResult ComboBox::OnChar(WindowHandle w, uint32_t ch) {
  // Printable ASCII only; control characters such as Return and Escape also arrive as characters
  // and must not start a search.
  if (ch < 32 || ch > 126) return 0;
  char prefix[2] = {char(ch), 0};
  int found = items_.Find(prefix, selection_, false);
  if (found >= 0 && found != selection_) Select(w, found, true);
  return 0;
}

LResult ComboBox::OnFocus(WindowHandle w, bool focused) {
  focused_ = focused;
  // Posted, not sent, so the list is destroyed after the focus change has run its course. If it
  // has been closed by then, Close does nothing.
  if (!focused_ && popup_) PostMessage(w, combolist::kCancel);
  InvalidateRect(w, nullptr, true);
  NotifyParent(w, focused_ ? notify::kComboSetFocus : notify::kComboKillFocus);
  return 0;
}

LResult ComboBox::OnChoose(WindowHandle w, int index) {
  // A choice that arrives after the list has closed is ignored.
  if (!popup_) return 0;
  // Closed without acceptance because the index in the message decides, not the list's own current
  // item.
  Close(w, false);
  if (index >= 0 && index != selection_) Select(w, index, true);
  return 0;
}

LResult ComboBox::OnDestroy() {
  // The popup goes with its combo box, without the close-up notification that Close would send.
  if (popup_) DestroyWindow(popup_);
  popup_ = kNoWindow;
  return 0;
}

// The arrow keys, Home, End and the page keys move the selection.
void ComboBox::Step(WindowHandle w, int k) {
  int last = items_.Count() - 1;
  if (last < 0) return;
  // With nothing selected the index is -1, and the clamping still lands on an item: Down gives 0,
  // Up gives 0, and Page Down gives 7 or the last item if there are fewer.
  int target = selection_;
  switch (k) {
    case key::kUp:
    case key::kLeft: target = std::max(0, selection_ - 1); break;
    case key::kDown:
    case key::kRight: target = std::min(last, selection_ + 1); break;
    case key::kHome: target = 0; break;
    case key::kEnd: target = last; break;
    case key::kPageUp: target = std::max(0, selection_ - kPageStep); break;
    case key::kPageDown: target = std::min(last, selection_ + kPageStep); break;
    default: return;
  }
  // At either end the target equals the selection, and the parent hears nothing.
  if (target != selection_) Select(w, target, true);
}

// The index must be valid or -1, which clears the selection and the window text.
void ComboBox::Select(WindowHandle w, int index, bool notify) {
  selection_ = index;
  StoreWindowText(w, index >= 0 ? items_[index].text : "");
  InvalidateRect(w, nullptr, true);
  if (notify) NotifyParent(w, notify::kComboSelectionChange);
}

// ---- The drop-down list ---------------------------------------------------------

void ComboBox::Open(WindowHandle w) {
  if (popup_ || !IsWindowEnabled(w)) return;
  Rect r = GetWindowRect(w);
  // The list hangs from the field's bottom edge in screen coordinates and receives the combo box's
  // handle as its creation parameter.
  popup_ = CreateWindow(kComboListClass, "", style::kPopup | style::kVScroll, 0, r.left, r.bottom, r.Width(),
                        ListHeight(), w, GetControlId(w), nullptr, reinterpret_cast<void*>(uintptr_t(w)));
  // If creation fails, popup_ stays 0 and the combo box simply remains closed.
  if (!popup_) return;
  SetWindowFont(popup_, font_, false);
  // Items go in before the selection, which refers to them by index, and the list is shown once
  // both are in place.
  for (const ListItem& item : items_) SendMessage(popup_, lb::kAddString, 0, LParam(item.text.c_str()));
  if (selection_ >= 0) SendMessage(popup_, lb::kSetCurSel, WParam(selection_));
  // Shown without activation: if the combo box lost the focus here, OnFocus would post a cancel
  // and close the list at once.
  ShowWindow(popup_, ShowCommand::ShowNoActivate);
  InvalidateRect(w, nullptr, true);
  NotifyParent(w, notify::kComboDropDown);
}

// Whole rows inside the list's frame, as many as the items or as the height
// given at creation leaves below the field, and at least one.
int ComboBox::ListHeight() const {
  // With a height of 120 at creation, a field of 22 and rows of 16, the room is 96 / 16 = 6 rows.
  // Ten items then give 6 * 16 + 2 = 98, three give 50, and an empty list gives one row, 18.
  int room = (droppedHeight_ - FieldHeight() - 2) / ItemHeight();
  int rows = std::max(1, std::min(std::max(items_.Count(), 1), room));
  return rows * ItemHeight() + 2;
}

void ComboBox::Close(WindowHandle w, bool accept) {
  if (!popup_) return;
  // The list's current item has to be read while its window still exists.
  int index = int(SendMessage(popup_, lb::kGetCurSel));
  WindowHandle popup = popup_;
  // Cleared before the window is destroyed, so that messages arriving during the destruction see a
  // closed list and cannot close it a second time.
  popup_ = kNoWindow;
  DestroyWindow(popup);
  InvalidateRect(w, nullptr, true);
  NotifyParent(w, notify::kComboCloseUp);
  // The parent hears of the closing first and of the new selection after it, and of the latter
  // only if the item really differs.
  if (accept && index >= 0 && index != selection_) Select(w, index, true);
}

// ---- Combo box messages -----------------------------------------------------------

LResult ComboBox::Inserted(int index) {
  // Keeps the same item selected: with item 2 selected, an insertion at 1 moves the selection to
  // 3, while one at 3 leaves it alone.
  if (selection_ >= index) ++selection_;
  return index;
}

LResult ComboBox::Delete(WindowHandle w, int index) {
  if (!items_.Valid(index)) return kListError;
  items_.Erase(index);
  // Deleting the selected item leaves nothing selected and clears the field. Deleting item 1 while
  // 3 is selected moves the selection to 2, the same item as before.
  if (selection_ == index) Select(w, -1, false);
  else if (selection_ > index) --selection_;
  return items_.Count();
}

LResult ComboBox::Reset(WindowHandle w) {
  items_.Clear();
  Select(w, -1, false);
  return 0;
}

// By program: no notification.
LResult ComboBox::SetCurrent(WindowHandle w, int index) {
  bool valid = items_.Valid(index);
  // An index out of range, -1 included, clears the selection and is answered with kListError.
  Select(w, valid ? index : -1, false);
  return valid ? index : kListError;
}

LResult ComboBox::SelectText(WindowHandle w, int after, const char* prefix) {
  int found = items_.Find(prefix, after, false);
  // When nothing matches, the selection stays as it was.
  if (found >= 0) Select(w, found, false);
  return found;
}

LResult ComboBox::ShowDropDown(WindowHandle w, bool open) {
  if (open) Open(w);
  else Close(w, false);
  return 1;
}

// Only the selection field's height (which -1) can be set.
LResult ComboBox::SetItemHeight(WindowHandle w, int which, int height) {
  if (which != -1 || height <= 0) return 0;
  // Stored without the margin of 6 that FieldHeight adds; until a height is set, the font decides.
  fieldHeight_ = height;
  FitField(w);
  return 0;
}

// ---- Painting ---------------------------------------------------------------------

LResult ComboBox::OnPaint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return 0;
  Canvas& c = paint.canvas();
  bool enabled = IsWindowEnabled(w);
  Rect inner = c.DrawEdge(paint.Client(), Edge::Sunken);
  c.FillRect(inner, enabled ? Sys(SystemColor::Window) : Sys(SystemColor::ButtonFace));
  Rect button = ButtonRect(w);
  PaintButton(c, button, enabled);
  Rect field{inner.left + 1, inner.top + 1, button.left - 1, inner.bottom - 1};
  // The highlight marks the field as the place where keys act, so it is dropped while the list is
  // open.
  bool highlight = focused_ && !popup_ && enabled;
  if (highlight) c.FillRect(field, Sys(SystemColor::Highlight));
  c.SetFont(font_);
  c.SetBackMode(BackMode::Transparent);
  c.SetTextColor(!enabled    ? Sys(SystemColor::GrayText)
                 : highlight ? Sys(SystemColor::HighlightText)
                             : Sys(SystemColor::WindowText));
  if (selection_ >= 0)
    c.DrawText(Rect{field.left + 2, field.top, field.right, field.bottom}, items_[selection_].text,
               kTextLeft | kTextVCenter | kTextSingleLine);
  if (highlight) c.DrawFocusRect(field);
  return 0;
}

// The button with its arrow, pushed in while the list is open.
void ComboBox::PaintButton(Canvas& c, const Rect& button, bool enabled) const {
  c.FillRect(button, Sys(SystemColor::ButtonFace));
  // Each branch draws the frame and then yields the rectangle for the arrow, which moves one pixel
  // down and right while pushed in.
  Rect face = popup_ ? (c.FrameRect(button, Sys(SystemColor::ButtonShadow)), button.Offset(1, 1))
                     : (c.DrawEdge(button, Edge::Raised), button);
  int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2 - 1;
  // Four rows of 7, 5, 3 and 1 pixels form an arrow pointing down, centred on cx.
  for (int i = 0; i < 4; ++i)
    c.HLine(cx - 3 + i, cx + 4 - i, cy + i, enabled ? Sys(SystemColor::ButtonText) : Sys(SystemColor::GrayText));
}

}  // namespace nvx::platform
