/*
 * Runs push buttons, check boxes, radio buttons and group boxes from one message handler, with the
 * type bits of the window style choosing the behaviour and the painting. Mouse and Space presses
 * first set pressed_, and a completed press goes through Click, which updates check_ for the
 * automatic types and then notifies the parent. A click sent by program takes the same path, while
 * setting the check or the pressed look by message notifies nobody. State changes invalidate the
 * window, and Paint later draws from the stored flags.
 */
#include "platform/ui/controls/Button.h"

#include <algorithm>

#include "platform/ui/controls/ControlSupport.h"

namespace nvx::platform {
namespace {

uint32_t TypeOf(WindowHandle w) { return GetWindowStyle(w) & bs::kTypeMask; }
bool IsPush(uint32_t type) { return type == bs::kPushButton || type == bs::kDefPushButton; }
bool IsRadio(uint32_t type) { return type == bs::kRadioButton || type == bs::kAutoRadioButton; }

// Clears the other automatic radio buttons of w's group (up to the next
// window with style::kGroup).
void UncheckGroupSiblings(WindowHandle w) {
  // Siblings are searched in the order GetChildWindows returns them, so that order decides which
  // buttons form a group.
  auto siblings = GetChildWindows(GetParent(w));
  auto at = std::find(siblings.begin(), siblings.end(), w);
  if (at == siblings.end()) return;
  // Walk back to the window that starts the group, or to the first child if none is marked. With A
  // (group), B, C, D (group) and w = C, this stops at A, and the loop below clears A and B and
  // ends at D.
  auto first = at;
  while (first != siblings.begin() && !(GetWindowStyle(*first) & style::kGroup)) --first;
  for (auto it = first; it != siblings.end(); ++it) {
    // The starting window normally carries kGroup itself, so the flag ends the group only on later
    // windows.
    if (it != first && (GetWindowStyle(*it) & style::kGroup)) break;
    // The class is checked first because other window classes may use the same style bits for
    // something else.
    bool radio = GetClassName(*it) == kButtonClass && (GetWindowStyle(*it) & bs::kTypeMask) == bs::kAutoRadioButton;
    if (*it != w && radio) SendMessage(*it, bm::kSetCheck, 0);
  }
}

// kCenter serves as the mask for the alignment bits as well as being one of the values; with none
// of them set, the caller's fallback applies.
unsigned HorizontalAlign(uint32_t styles, unsigned fallback) {
  switch (styles & bs::kCenter) {
    case bs::kLeft: return kTextLeft;
    case bs::kRight: return kTextRight;
    case bs::kCenter: return kTextCenter;
    default: return fallback;
  }
}

void DrawLabel(Canvas& c, const Rect& r, const std::string& text, unsigned flags, bool enabled) {
  c.SetBackMode(BackMode::Transparent);
  // Disabled text looks engraved: a highlight copy one pixel down and right, then the gray text
  // over it.
  if (!enabled) {
    c.SetTextColor(Sys(SystemColor::ButtonHighlight));
    c.DrawText(r.Offset(1, 1), text, flags);
    c.SetTextColor(Sys(SystemColor::GrayText));
  } else {
    c.SetTextColor(Sys(SystemColor::ButtonText));
  }
  c.DrawText(r, text, flags);
}

}  // namespace

// Leaving early when nothing changes saves a repaint on every mouse move during a press.
void Button::SetPressed(WindowHandle w, bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  InvalidateRect(w, nullptr, true);
}

// The check state changes before the parent is told, so a parent that asks for bm::kGetCheck from
// its handler gets the new value. The non-automatic check and radio types only notify, and leave
// it to the parent to set the check.
void Button::Click(WindowHandle w) {
  uint32_t type = TypeOf(w);
  if (type == bs::kGroupBox) return;
  if (type == bs::kAutoCheckBox) {
    check_ = check_ ? 0 : 1;
    InvalidateRect(w, nullptr, true);
  }
  if (type == bs::kAutoRadioButton) {
    check_ = 1;
    UncheckGroupSiblings(w);
    InvalidateRect(w, nullptr, true);
  }
  NotifyParent(w, notify::kButtonClicked);
}

LResult Button::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kGetDialogCode: return DialogCode(w);
    case msg::kLeftDown: return OnLeftDown(w);
    // The second press of a quick pair arrives as a double click; treated as a plain press, it
    // still gives a click of its own.
    case msg::kLeftDoubleClick: return OnLeftDown(w);
    case msg::kMouseMove: return OnMouseMove(w, lparam);
    case msg::kLeftUp: return OnLeftUp(w, lparam);
    case msg::kCaptureChanged: return OnCaptureChanged(w, lparam);
    case msg::kKeyDown: return OnKeyDown(w, int(wparam));
    case msg::kKeyUp: return OnKeyUp(w, int(wparam));
    // Space already acts through key down and key up, so its character is swallowed here.
    case msg::kChar: return 0;
    case msg::kSetFocus: return OnFocus(w, true);
    case msg::kKillFocus: return OnFocus(w, false);
    case bm::kClick: return OnClickMessage(w);
    case bm::kGetCheck: return check_;
    case bm::kSetCheck: return SetCheck(w, int(wparam));
    // The check is 0 or 1 and leaves the higher bits free: checked and focused gives 1 | 8 = 9.
    case bm::kGetState: return check_ | (pressed_ ? kStatePressed : 0) | (focused_ ? kStateFocused : 0);
    // Changes the look only; no click follows when it is set back to 0.
    case bm::kSetState: SetPressed(w, wparam != 0); return 0;
    case bm::kSetStyle: return SetType(w, uint32_t(wparam));
    case msg::kPaint: Paint(w); return 0;
    default: return DefWindowProc(w, code, wparam, lparam);
  }
}

LResult Button::DialogCode(WindowHandle w) const {
  uint32_t type = TypeOf(w);
  if (type == bs::kGroupBox) return dlgcode::kStatic;
  if (type == bs::kDefPushButton) return dlgcode::kButton | dlgcode::kDefaultButton;
  if (type == bs::kPushButton) return dlgcode::kButton | dlgcode::kPushButton;
  if (IsRadio(type)) return dlgcode::kButton | dlgcode::kRadioButton;
  return dlgcode::kButton;
}

// The button is pressed while the mouse stays on it; a group box takes no
// clicks.
LResult Button::OnLeftDown(WindowHandle w) {
  if (TypeOf(w) == bs::kGroupBox) return 0;
  SetFocus(w);
  // With the capture held, moves and the release arrive here even when the pointer has left the
  // button.
  SetCapture(w);
  tracking_ = true;
  SetPressed(w, true);
  return 0;
}

LResult Button::OnMouseMove(WindowHandle w, LParam at) {
  // Sliding off raises the button and sliding back pushes it in again, as long as tracking_ lasts.
  // The signed halves matter, since positions left of or above the window are negative.
  if (tracking_) SetPressed(w, GetClientRect(w).Contains(LowSigned(at), HighSigned(at)));
  return 0;
}

// Released on the button: a click. Where the release happens decides, not
// the moves before it: pointer moves reach the queue from the display and
// from automation alike, and a stale one (the pointer resting where a window
// has just been mapped) may land between a press and its release.
LResult Button::OnLeftUp(WindowHandle w, LParam at) {
  if (!tracking_) return 0;
  // Cleared before the capture is released, so that the capture-changed message finds no press to
  // cancel.
  tracking_ = false;
  ReleaseCapture();
  // The button is raised before Click, so the parent's handler runs with the press already over.
  SetPressed(w, false);
  if (GetClientRect(w).Contains(LowSigned(at), HighSigned(at))) Click(w);
  return 0;
}

LResult Button::OnCaptureChanged(WindowHandle w, LParam taker) {
  // Losing the capture to another window cancels the press without a click; taking it again
  // ourselves does not count as a loss.
  if (!tracking_ || WindowHandle(taker) == w) return 0;
  tracking_ = false;
  SetPressed(w, false);
  return 0;
}

// Space presses the button and clicks it when it comes up.
LResult Button::OnKeyDown(WindowHandle w, int k) {
  if (k != key::kSpace || TypeOf(w) == bs::kGroupBox) return 0;
  spaceDown_ = true;
  SetPressed(w, true);
  return 0;
}

LResult Button::OnKeyUp(WindowHandle w, int k) {
  // A Space released here but pressed elsewhere must not click, hence the check of spaceDown_.
  if (k != key::kSpace || !spaceDown_) return 0;
  spaceDown_ = false;
  SetPressed(w, false);
  Click(w);
  return 0;
}

LResult Button::OnFocus(WindowHandle w, bool focused) {
  focused_ = focused;
  // Losing the focus drops a pending Space press, so its later release does nothing.
  if (!focused_) {
    spaceDown_ = false;
    SetPressed(w, false);
  }
  // Needed even when pressed_ did not change, because the focus rectangle and a push button's dark
  // frame depend on focused_.
  InvalidateRect(w, nullptr, true);
  return 0;
}

// A click by program, ignored while disabled.
LResult Button::OnClickMessage(WindowHandle w) {
  if (IsWindowEnabled(w)) Click(w);
  return 0;
}

LResult Button::SetCheck(WindowHandle w, int check) {
  // Any non-zero value is stored as 1, which keeps the answer to kGetState from running into the
  // flag bits.
  check_ = check ? 1 : 0;
  InvalidateRect(w, nullptr, true);
  return 0;
}

LResult Button::SetType(WindowHandle w, uint32_t type) {
  // Style bits outside the type mask, such as alignment and kGroup, are kept.
  SetWindowStyle(w, (GetWindowStyle(w) & ~bs::kTypeMask) | (type & bs::kTypeMask));
  return 0;
}

void Button::Paint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return;
  Canvas& c = paint.canvas();
  Rect r = paint.Client();
  bool enabled = IsWindowEnabled(w);
  uint32_t type = TypeOf(w);
  if (IsPush(type)) PaintPush(w, c, r, enabled);
  else if (type == bs::kGroupBox) PaintGroup(w, c, r, enabled);
  else PaintCheck(w, c, r, enabled);
}

void Button::PaintPush(WindowHandle w, Canvas& c, const Rect& client, bool enabled) {
  Rect r = client;
  c.FillRect(r, Sys(SystemColor::ButtonFace));
  // A focused push button gets the default button's frame even if its style is not kDefPushButton.
  bool isDefault = TypeOf(w) == bs::kDefPushButton || focused_;
  if (isDefault) {
    c.FrameRect(r, Sys(SystemColor::WindowFrame));
    r = r.Inflate(-1, -1);
  }
  if (pressed_) {
    c.FrameRect(r, Sys(SystemColor::ButtonShadow));
    r = r.Inflate(-1, -1);
  } else {
    r = c.DrawEdge(r, Edge::Raised);
  }
  // The label moves one pixel down and right with the pressed face.
  Rect text = pressed_ ? r.Offset(1, 1) : r;
  unsigned flags = HorizontalAlign(GetWindowStyle(w), kTextCenter) | kTextVCenter | kTextMnemonic;
  if (!(GetWindowStyle(w) & bs::kMultiLine)) flags |= kTextSingleLine;
  else flags |= kTextWordBreak;
  DrawLabel(c, text, GetWindowText(w), flags, enabled);
  if (focused_) c.DrawFocusRect(client.Inflate(-4, -4));
}

void Button::PaintCheck(WindowHandle w, Canvas& c, const Rect& r, bool enabled) {
  c.FillRect(r, Sys(SystemColor::ButtonFace));
  constexpr int kBox = 13;
  bool leftText = (GetWindowStyle(w) & bs::kLeftText) != 0;
  // kLeftText puts the box at the right edge and the label before it. The box is centred
  // vertically: in a height of 21 it starts 4 pixels down.
  int boxX = leftText ? r.right - kBox : r.left;
  int boxY = r.top + (r.Height() - kBox) / 2;
  Rect box = Rect::FromSize(boxX, boxY, kBox, kBox);
  Rect inner = c.DrawEdge(box, Edge::Sunken);
  c.FillRect(inner, (pressed_ || !enabled) ? Sys(SystemColor::ButtonFace) : Sys(SystemColor::Window));
  uint32_t mark = enabled ? Sys(SystemColor::WindowText) : Sys(SystemColor::GrayText);
  if (IsRadio(TypeOf(w))) {
    // A round box: the square's corners are given back to the face.
    uint32_t face = Sys(SystemColor::ButtonFace);
    for (int i = 0; i < 3; ++i) {
      // The runs shrink from 3 to 2 to 1 pixel going inward from the top and bottom edges, cutting
      // a small triangle off each corner.
      int n = 3 - i;
      c.HLine(box.left, box.left + n, box.top + i, face);
      c.HLine(box.right - n, box.right, box.top + i, face);
      c.HLine(box.left, box.left + n, box.bottom - 1 - i, face);
      c.HLine(box.right - n, box.right, box.bottom - 1 - i, face);
    }
    // The 5-pixel dot sits 4 pixels in, which centres it in the 13-pixel box (4 + 5 + 4).
    if (check_) c.FillRect(Rect::FromSize(box.left + 4, box.top + 4, 5, 5), mark);
  } else if (check_) {
    for (int i = 0; i < 3; ++i) {
      // The tick is drawn three times, one pixel lower each time, to make its strokes thicker.
      c.Line(inner.left + 1, inner.top + 3 + i, inner.left + 3, inner.top + 5 + i, mark);
      c.Line(inner.left + 3, inner.top + 5 + i, inner.left + 8, inner.top + i, mark);
    }
  }
  Rect text = leftText ? Rect{r.left, r.top, box.left - 4, r.bottom} : Rect{box.right + 4, r.top, r.right, r.bottom};
  unsigned flags = HorizontalAlign(GetWindowStyle(w), leftText ? kTextRight : kTextLeft) | kTextVCenter |
                   kTextSingleLine | kTextMnemonic;
  DrawLabel(c, text, GetWindowText(w), flags, enabled);
  if (focused_) {
    // The focus rectangle surrounds the measured text, not the whole label area, so it must follow
    // the side the text is drawn on.
    Rect m = c.MeasureTextRect(text, GetWindowText(w), flags | kTextCalcRect);
    int h = c.CurrentFont().LineHeight();
    int top = r.top + (r.Height() - h) / 2;
    int left = leftText ? text.right - m.Width() : text.left;
    c.DrawFocusRect(Rect{left - 1, top - 1, left + m.Width() + 1, top + h + 1});
  }
}

void Button::PaintGroup(WindowHandle w, Canvas& c, const Rect& r, bool enabled) {
  std::string text = GetWindowText(w);
  int h = c.CurrentFont().LineHeight();
  // The frame starts half a text line down, so its top edge runs through the middle of the label.
  c.DrawEdge(Rect{r.left, r.top + h / 2, r.right, r.bottom}, Edge::Etched);
  if (text.empty()) return;
  Rect label{r.left + 8, r.top, r.right - 8, r.top + h};
  Rect m = c.MeasureTextRect(label, text, kTextSingleLine | kTextMnemonic | kTextCalcRect);
  // Clears the stretch of frame behind the label, with 2 pixels to spare on either side. The rest
  // of the box's interior is not filled.
  c.FillRect(Rect{label.left - 2, label.top, label.left + m.Width() + 2, label.bottom}, Sys(SystemColor::ButtonFace));
  DrawLabel(c, label, text, kTextSingleLine | kTextMnemonic | kTextLeft, enabled);
}

}  // namespace nvx::platform
