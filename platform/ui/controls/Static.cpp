/*
 * Draws a static control from its style bits and window text, and leaves messages other than paint
 * and dialog code to the default procedure. The etched types draw just their edge and return; the
 * others fill the background, then lay out the text with flags built from the styles.
 */
#include "platform/ui/controls/Static.h"

#include "platform/ui/controls/ControlSupport.h"

namespace nvx::platform {

LResult Static::Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kPaint: Paint(w); return 0;
    case msg::kGetDialogCode: return dlgcode::kStatic;
    default: return DefWindowProc(w, code, wparam, lparam);
  }
}

void Static::Paint(WindowHandle w) {
  ScopedPaint paint(w);
  if (!paint.Ok()) return;
  Canvas& c = paint.canvas();
  Rect r = paint.Client();
  uint32_t styles = GetWindowStyle(w);
  uint32_t type = styles & ss::kTypeMask;
  switch (type) {
    case ss::kEtchedFrame: c.DrawEdge(r, Edge::Etched); return;
    case ss::kEtchedHorizontal: c.DrawEdge(Rect{r.left, r.top, r.right, r.top + 2}, Edge::Etched); return;
    case ss::kEtchedVertical: c.DrawEdge(Rect{r.left, r.top, r.left + 2, r.bottom}, Edge::Etched); return;
    default: break;
  }
  c.FillRect(r, Sys(SystemColor::ButtonFace));
  // DrawEdge hands back the area to use inside the border, so the text keeps clear of it.
  if (styles & ss::kSunken) r = c.DrawEdge(r, Edge::SunkenThin);
  // A type that is neither centred nor right falls back to left.
  unsigned flags = type == ss::kCenter ? kTextCenter : type == ss::kRight ? kTextRight : kTextLeft;
  if (!(styles & ss::kNoPrefix)) flags |= kTextMnemonic;
  // Vertical centring goes with a single line; otherwise long text wraps.
  if (styles & ss::kCenterImage) flags |= kTextVCenter | kTextSingleLine;
  else flags |= kTextWordBreak;
  c.SetBackMode(BackMode::Transparent);
  c.SetTextColor(IsWindowEnabled(w) ? Sys(SystemColor::WindowText) : Sys(SystemColor::GrayText));
  c.DrawText(r, GetWindowText(w), flags);
}

}  // namespace nvx::platform
