/*
 * Turns mouse, keyboard and timer messages into scroll requests for the parent window. A press
 * goes to OnDown, which takes the capture and either starts a thumb drag or sends one request and
 * arms the repeat timer; OnMove, OnRepeat and OnUp then act on pressed_ and dragging_ until the
 * release. Range, geometry and drawing are left to model_. A drag changes only the model's track
 * position, which is where the thumb is drawn.
 */
#include "platform/ui/controls/ScrollBar.h"

#include "platform/ui/controls/ControlSupport.h"

namespace nvx::platform {
namespace {

constexpr uintptr_t kRepeatTimer = 1;
// A held arrow or track waits 400 ms after its first request and then repeats every 60 ms, so a
// short press gives a single step.
constexpr uint32_t kFirstRepeatMs = 400;
constexpr uint32_t kRepeatMs = 60;

}  // namespace

LResult ScrollBar::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kCreate: model_.SetVertical(HasStyle(w, sbs::kVertical)); return 0;
    case sbm::kSetPos: return SetPos(w, int(intptr_t(wparam)), lparam != 0);
    case sbm::kGetPos: return model_.Pos();
    case sbm::kSetRange: return SetRange(w, int(intptr_t(wparam)), int(lparam));
    case sbm::kGetRange: return GetRange(wparam, lparam);
    case sbm::kSetInfo: return SetInfo(w, uint32_t(wparam), lparam);
    case sbm::kGetInfo: return GetInfo(lparam);
    case msg::kLeftDown: OnDown(w, LowSigned(lparam), HighSigned(lparam)); return 0;
    // Counts as a further press, so that quick clicks on an arrow each make a request.
    case msg::kLeftDoubleClick: OnDown(w, LowSigned(lparam), HighSigned(lparam)); return 0;
    case msg::kMouseMove: OnMove(w, LowSigned(lparam), HighSigned(lparam)); return 0;
    case msg::kLeftUp: OnUp(w); return 0;
    case msg::kCaptureChanged: OnCaptureLost(w, WindowHandle(lparam)); return 0;
    case msg::kTimer: OnRepeat(w, wparam); return 0;
    case msg::kKeyDown: OnKey(w, int(wparam)); return 0;
    case msg::kGetDialogCode: return dlgcode::kWantArrows;
    case msg::kPaint: Paint(w); return 0;
    default: return DefWindowProc(w, code, wparam, lparam);
  }
}

// ---- Scroll bar messages ------------------------------------------------------

// Answers the old position.
LResult ScrollBar::SetPos(WindowHandle w, int pos, bool redraw) {
  int old = model_.Pos();
  model_.SetPos(pos);
  if (redraw) InvalidateRect(w, nullptr, true);
  return old;
}

// Goes through SetInfo with only the range bit, so page stays as it was and the old position is
// clamped into the new range.
LResult ScrollBar::SetRange(WindowHandle w, int min, int max) {
  ScrollInfo in;
  in.min = min;
  in.max = max;
  model_.SetInfo(sif::kRange, in);
  InvalidateRect(w, nullptr, true);
  return 0;
}

// Both parameters carry int pointers; a null one is skipped.
LResult ScrollBar::GetRange(WParam min, LParam max) const {
  if (min) *reinterpret_cast<int*>(min) = model_.Info().min;
  if (max) *reinterpret_cast<int*>(max) = model_.Info().max;
  return 0;
}

// The answer is the position after clamping, which can differ from the one asked for: with range 0
// to 100 and page 10, asking for 95 answers 91.
LResult ScrollBar::SetInfo(WindowHandle w, uint32_t mask, LParam info) {
  if (info) model_.SetInfo(mask, *reinterpret_cast<const ScrollInfo*>(info));
  InvalidateRect(w, nullptr, true);
  return model_.Pos();
}

LResult ScrollBar::GetInfo(LParam info) const {
  if (info) *reinterpret_cast<ScrollInfo*>(info) = model_.Info();
  return 1;
}

// ---- Mouse and keyboard -------------------------------------------------------

void ScrollBar::Request(WindowHandle w, int request, int pos) {
  WindowHandle parent = GetParent(w);
  if (!parent) parent = GetOwner(w);
  if (!parent) return;
  uint32_t code = model_.Vertical() ? msg::kVScroll : msg::kHScroll;
  SendMessage(parent, code, WParam(MakeParam(request, pos)), LParam(w));
}

// A bar that cannot scroll ignores the press altogether, arrows included. The capture keeps moves
// and the release coming here when the mouse leaves the bar.
void ScrollBar::OnDown(WindowHandle w, int x, int y) {
  Rect r = GetClientRect(w);
  ScrollPart part = model_.HitTest(r, x, y);
  if (part == ScrollPart::None || !model_.CanScroll()) return;
  if (HasStyle(w, style::kTabStop)) SetFocus(w);
  SetCapture(w);
  pressed_ = part;
  if (part == ScrollPart::Thumb) {
    dragging_ = true;
    Rect thumb = model_.PartRect(r, ScrollPart::Thumb);
    // Remembering where the thumb was gripped keeps it from jumping to the mouse on the first
    // move.
    dragGrab_ = model_.Vertical() ? y - thumb.top : x - thumb.left;
  } else {
    Request(w, RequestForPart(part), model_.Pos());
    SetTimer(w, kRepeatTimer, kFirstRepeatMs);
  }
  InvalidateRect(w, nullptr, true);
}

void ScrollBar::OnMove(WindowHandle w, int x, int y) {
  if (!dragging_) return;
  Rect r = GetClientRect(w);
  // Must equal the arrow length PartRect uses, half the bar at most, since offsets are counted
  // from the end of the first arrow.
  int arrow = model_.Vertical() ? std::min(r.Width(), r.Height() / 2) : std::min(r.Height(), r.Width() / 2);
  // With the mouse at 100, a grip of 5 and a 16 pixel arrow, the thumb starts 79 pixels into the
  // track.
  int offset = (model_.Vertical() ? y : x) - dragGrab_ - arrow;
  int pos = model_.PosFromThumbOffset(r, offset);
  if (pos == model_.Info().trackPos) return;
  // Stored before the request, so a parent that asks for the info while handling it reads the new
  // track position.
  model_.SetTrack(pos);
  InvalidateRect(w, nullptr, true);
  Request(w, kScrollThumbTrack, pos);
}

// Another window taking the capture ends the press like a release; the bar taking it again does
// not.
void ScrollBar::OnCaptureLost(WindowHandle w, WindowHandle taker) {
  if (taker != w) OnUp(w);
}

// A held arrow or track repeats its request.
void ScrollBar::OnRepeat(WindowHandle w, uintptr_t timer) {
  if (timer != kRepeatTimer || pressed_ == ScrollPart::None || pressed_ == ScrollPart::Thumb) return;
  // Set again before the request: if handling the request ends the press, OnUp's KillTimer comes
  // last.
  SetTimer(w, kRepeatTimer, kRepeatMs);
  Request(w, RequestForPart(pressed_), model_.Pos());
}

// Ends a press once. pressed_ is cleared before the capture is released, so a capture message
// arriving from that call finds nothing left to end.
void ScrollBar::OnUp(WindowHandle w) {
  if (pressed_ == ScrollPart::None) return;
  KillTimer(w, kRepeatTimer);
  bool wasDragging = dragging_;
  pressed_ = ScrollPart::None;
  dragging_ = false;
  if (GetCapture() == w) ReleaseCapture();
  if (wasDragging) Request(w, kScrollThumbPosition, model_.Info().trackPos);
  Request(w, kScrollEnd, model_.Pos());
  // If the parent did not adopt the dragged position, the thumb goes back to the real one.
  model_.SetTrack(model_.Pos());
  InvalidateRect(w, nullptr, true);
}

// Arrow keys count only along the bar's own direction. Other keys leave early, without the closing
// end request.
void ScrollBar::OnKey(WindowHandle w, int k) {
  bool v = model_.Vertical();
  if ((v && k == key::kUp) || (!v && k == key::kLeft)) Request(w, kScrollLineUp, model_.Pos());
  else if ((v && k == key::kDown) || (!v && k == key::kRight)) Request(w, kScrollLineDown, model_.Pos());
  else if (k == key::kPageUp) Request(w, kScrollPageUp, model_.Pos());
  else if (k == key::kPageDown) Request(w, kScrollPageDown, model_.Pos());
  else if (k == key::kHome) Request(w, kScrollTop, model_.Pos());
  else if (k == key::kEnd) Request(w, kScrollBottom, model_.Pos());
  else return;
  // The position is read anew, as the parent may have set it during the request above.
  Request(w, kScrollEnd, model_.Pos());
}

void ScrollBar::Paint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return;
  model_.Paint(paint.canvas(), paint.Client(), IsWindowEnabled(w), pressed_);
}

}  // namespace nvx::platform
