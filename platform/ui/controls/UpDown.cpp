/*
 * Steps a number by mouse, held press or arrow key, and keeps it in step with a buddy window's
 * text. Every step runs through Step, which reads the current value with ReadPos, lets the parent
 * refuse or alter the change, stores it with SetPos and then reports it as a scroll message. With
 * the buddy-integer style the buddy's text takes precedence over pos_, so typed numbers count.
 * pressed_ holds the direction from press to release and drives both the repeat timer and the
 * drawing.
 */
#include "platform/ui/controls/UpDown.h"

#include <cstdlib>
#include <string>

#include "platform/ui/controls/ControlSupport.h"

namespace nvx::platform {
namespace {

constexpr uintptr_t kRepeatTimer = 1;
constexpr uint32_t kFirstRepeatMs = 400;
constexpr uint32_t kRepeatMs = 80;

}  // namespace

bool UpDown::Horizontal(WindowHandle w) const { return HasStyle(w, uds::kHorizontal); }

// Picks the sibling listed directly before this control, so the buddy has to exist by then. A
// control that comes first in the list gets none.
void UpDown::OnCreate(WindowHandle w) {
  if (!HasStyle(w, uds::kAutoBuddy)) return;
  WindowHandle previous = kNoWindow;
  for (WindowHandle c : GetChildWindows(GetParent(w))) {
    if (c == w) break;
    previous = c;
  }
  if (previous) AttachBuddy(w, previous);
}

// The control sits against the buddy's edge, which gives up that width.
void UpDown::AttachBuddy(WindowHandle w, WindowHandle buddy) {
  buddy_ = buddy;
  // A null buddy just detaches, and without an alignment style neither window is moved.
  if (!buddy || !(GetWindowStyle(w) & (uds::kAlignRight | uds::kAlignLeft))) return;
  WindowHandle parent = GetParent(w);
  Rect br = GetWindowRect(buddy);
  // The buddy's rectangle is in screen coordinates, while the moves below are relative to the
  // parent.
  Point p = ScreenToClient(parent, {br.left, br.top});
  int width = GetWindowRect(w).Width();
  // A control with no width, or one as wide as its buddy or wider, gets 16 pixels instead.
  if (width <= 0 || width >= br.Width()) width = 16;
  if (HasStyle(w, uds::kAlignRight)) {
    // A buddy at x 10, 100 wide, with a control 20 wide shrinks to 80, and the control goes to x
    // 90.
    MoveWindow(buddy, p.x, p.y, br.Width() - width, br.Height(), true);
    MoveWindow(w, p.x + br.Width() - width, p.y, width, br.Height(), true);
  } else {
    MoveWindow(w, p.x, p.y, width, br.Height(), true);
    MoveWindow(buddy, p.x + width, p.y, br.Width() - width, br.Height(), true);
  }
}

// Takes in what the user typed, dropping thousands separators: "1,234" reads as 1234. Text that
// does not start with a number leaves pos_ as it was. The value is not clamped here; Step and
// SetRange do that.
int UpDown::ReadPos(WindowHandle w) {
  if (buddy_ && HasStyle(w, uds::kSetBuddyInt)) {
    std::string text = GetWindowText(buddy_);
    std::string digits;
    for (char c : text)
      if (c != ',' && c != '.') digits += c;
    char* end = nullptr;
    long v = std::strtol(digits.c_str(), &end, 10);
    if (end != digits.c_str()) pos_ = int(v);
  }
  return pos_;
}

void UpDown::SetPos(WindowHandle w, int pos) {
  // The range may run backwards, with min_ above max_, and std::clamp needs its bounds in order.
  int lo = std::min(min_, max_), hi = std::max(min_, max_);
  pos_ = std::clamp(pos, lo, hi);
  if (buddy_ && HasStyle(w, uds::kSetBuddyInt)) SetWindowText(buddy_, std::to_string(pos_).c_str());
}

void UpDown::Step(WindowHandle w, int direction) {
  int current = ReadPos(w);
  // In a backward range, say 100 to 0, stepping up moves towards max_ and so subtracts.
  int delta = min_ <= max_ ? direction : -direction;
  UpDownDelta change{w, GetControlId(w), current, delta};
  WindowHandle parent = GetParent(w);
  // The parent sees the change before it happens: a non-zero answer cancels it, and it may rewrite
  // change.delta, which is why the sum below uses that field and not delta.
  if (parent && SendMessage(parent, msg::kUpDownDelta, WParam(GetControlId(w)), LParam(&change)) != 0) return;
  int lo = std::min(min_, max_), hi = std::max(min_, max_);
  int next = current + change.delta;
  if (next < lo || next > hi) {
    // At 98 in 0 to 100 with a delta of 5, the sum of 103 becomes 100, or 0 with the wrap style;
    // the overshoot is not carried over.
    if (!HasStyle(w, uds::kWrap)) next = std::clamp(next, lo, hi);
    else next = next < lo ? hi : lo;
  }
  // At the end of the range nothing changes and nothing is reported. The value is read again
  // because the parent's handler may have altered the buddy's text.
  if (next == current && ReadPos(w) == current) return;
  SetPos(w, next);
  if (parent) {
    uint32_t code = Horizontal(w) ? msg::kHScroll : msg::kVScroll;
    SendMessage(parent, code, WParam(MakeParam(kScrollThumbPosition, pos_)), LParam(w));
  }
}

LResult UpDown::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kCreate: OnCreate(w); return 0;
    case udm::kSetRange: return SetRange(w, int(intptr_t(wparam)), int(lparam));
    case udm::kGetRange: return MakeParam(max_, min_);
    case udm::kSetPos: return SetPosMessage(w, int(lparam));
    case udm::kGetPos: return ReadPos(w);
    case udm::kSetBuddy: return SetBuddy(w, WindowHandle(wparam));
    case udm::kGetBuddy: return LResult(buddy_);
    case msg::kLeftDown: return OnLeftDown(w, lparam);
    case msg::kLeftDoubleClick: return OnLeftDown(w, lparam);
    case msg::kTimer: return OnRepeat(w);
    case msg::kLeftUp: return OnRelease(w);
    // The control taking the capture again does not end the press.
    case msg::kCaptureChanged: return WindowHandle(lparam) == w ? 0 : OnRelease(w);
    case msg::kKeyDown: return OnKeyDown(w, int(wparam));
    case msg::kPaint: Paint(w); return 0;
    default: return DefWindowProc(w, code, wparam, lparam);
  }
}

LResult UpDown::SetRange(WindowHandle w, int min, int max) {
  min_ = min;
  max_ = max;
  // ReadPos comes first so that a number typed into the buddy is what gets clamped.
  pos_ = std::clamp(ReadPos(w), std::min(min_, max_), std::max(min_, max_));
  return 0;
}

// Answers the old position.
LResult UpDown::SetPosMessage(WindowHandle w, int pos) {
  int old = ReadPos(w);
  SetPos(w, pos);
  return old;
}

// Answers the old buddy.
LResult UpDown::SetBuddy(WindowHandle w, WindowHandle buddy) {
  WindowHandle old = buddy_;
  AttachBuddy(w, buddy);
  return LResult(old);
}

// A press on either half steps that way, and again while held; the buddy
// takes the keyboard.
LResult UpDown::OnLeftDown(WindowHandle w, LParam at) {
  Rect r = GetClientRect(w);
  bool first = Horizontal(w) ? LowSigned(at) < r.Width() / 2 : HighSigned(at) < r.Height() / 2;
  // The left half steps down and the right half up, but when stacked the top half steps up. Paint
  // uses the same mapping.
  pressed_ = Horizontal(w) ? (first ? -1 : 1) : (first ? 1 : -1);
  if (buddy_) SetFocus(buddy_);
  SetCapture(w);
  // The first step comes at once, the next after 400 ms and then one every 80 ms.
  Step(w, pressed_);
  SetTimer(w, kRepeatTimer, kFirstRepeatMs);
  InvalidateRect(w, nullptr, true);
  return 0;
}

LResult UpDown::OnRepeat(WindowHandle w) {
  // A timer message arriving after the release finds no direction and does nothing.
  if (!pressed_) return 0;
  Step(w, pressed_);
  SetTimer(w, kRepeatTimer, kRepeatMs);
  return 0;
}

LResult UpDown::OnRelease(WindowHandle w) {
  if (!pressed_) return 0;
  // Cleared before the capture is released, so a capture message caused by that call returns at
  // the check above.
  pressed_ = 0;
  KillTimer(w, kRepeatTimer);
  if (GetCapture() == w) ReleaseCapture();
  InvalidateRect(w, nullptr, true);
  return 0;
}

LResult UpDown::OnKeyDown(WindowHandle w, int k) {
  if (k == key::kUp || k == key::kRight) Step(w, 1);
  if (k == key::kDown || k == key::kLeft) Step(w, -1);
  return 0;
}

void UpDown::Paint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return;
  Canvas& c = paint.canvas();
  Rect r = paint.Client();
  bool horizontal = Horizontal(w);
  // Split at the same point as in OnLeftDown; an odd pixel goes to the second half, so a height of
  // 21 gives 10 and 11.
  Rect halves[2] = {horizontal ? Rect{r.left, r.top, r.left + r.Width() / 2, r.bottom}
                               : Rect{r.left, r.top, r.right, r.top + r.Height() / 2},
                    horizontal ? Rect{r.left + r.Width() / 2, r.top, r.right, r.bottom}
                               : Rect{r.left, r.top + r.Height() / 2, r.right, r.bottom}};
  uint32_t color = IsWindowEnabled(w) ? Sys(SystemColor::ButtonText) : Sys(SystemColor::GrayText);
  for (int i = 0; i < 2; ++i) {
    int dir = horizontal ? (i == 0 ? -1 : 1) : (i == 0 ? 1 : -1);
    Rect b = halves[i];
    c.FillRect(b, Sys(SystemColor::ButtonFace));
    bool down = pressed_ == dir;
    if (down) c.FrameRect(b, Sys(SystemColor::ButtonShadow));
    else c.DrawEdge(b, Edge::Raised);
    // The arrow of a pressed half shifts by one pixel right and down.
    int cx = (b.left + b.right) / 2 + (down ? 1 : 0), cy = (b.top + b.bottom) / 2 + (down ? 1 : 0);
    // Three lines widening from the tip, which points left or right for -1 and +1, or up for +1
    // and down for -1 when stacked.
    for (int k = 0; k < 3; ++k) {
      if (horizontal) c.VLine(cx + (dir < 0 ? k - 1 : 1 - k), cy - k, cy + k + 1, color);
      else c.HLine(cx - k, cx + k + 1, cy + (dir > 0 ? k - 1 : 1 - k), color);
    }
  }
}

}  // namespace nvx::platform
