/*
 * Shows the levels in a scrolling viewer built from one window class used twice: an outer window
 * that handles sizes and scroll requests, and a canvas inside it, as large as the whole layout,
 * that only paints. Both carry the same ViewerState as user data, and ViewerProc compares handles
 * to tell which one a message is for. Scrolling slides the canvas to negative positions behind the
 * viewer's edges. Changes of size and scroll requests both end in ScrollTo, which keeps the stored
 * position, the bars and the canvas in step.
 */
#include "KVPICCreator/PreviewViewer.h"

#include <algorithm>

#include "KVPICCreator/logic/PreviewLayout.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/SystemColors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::kvpic {

using namespace nvx::platform;

namespace {

constexpr const char* kViewerClass = "KVP_SHOW_CLASS";
constexpr int kBar = 16;
constexpr int kLineStep = 10;

// Shared by the viewer and its canvas. The levels are borrowed from the caller of
// CreatePreviewViewer and must stay alive as long as the windows can paint.
struct ViewerState {
  const PictureLevels* levels = nullptr;
  PreviewLayout layout;
  WindowHandle canvas = kNoWindow;
  WindowHandle across = kNoWindow;  // horizontal bar
  WindowHandle down = kNoWindow;    // vertical bar
  WindowHandle corner = kNoWindow;  // covers the canvas between two bars
  int x = 0;
  int y = 0;
};

ViewerState* StateOf(WindowHandle window) { return reinterpret_cast<ViewerState*>(GetWindowUserData(window)); }

// Worked out from the client size at every call instead of being stored, so ViewArea and Resized
// cannot disagree about which bars are there.
PreviewBars BarsOf(WindowHandle viewer, const ViewerState& state) {
  Rect client = GetClientRect(viewer);
  return BarsFor(client.Width(), client.Height(), state.layout.canvasWidth, state.layout.canvasHeight, kBar);
}

// The client less the bars the canvas needs.
Rect ViewArea(WindowHandle viewer, const ViewerState& state) {
  Rect client = GetClientRect(viewer);
  PreviewBars bars = BarsOf(viewer, state);
  // With a client of 200 x 100 and a canvas of 85 x 150 only the vertical bar is needed, and the
  // view is 184 x 100.
  return Rect::FromSize(0, 0, std::max(0, client.Width() - (bars.down ? kBar : 0)),
                        std::max(0, client.Height() - (bars.across ? kBar : 0)));
}

void PaintLevels(WindowHandle canvas, const ViewerState& state) {
  PaintInfo paint;
  Canvas* c = BeginPaint(canvas, paint);
  if (c) {
    // The window class has no background of its own, so the gaps and the space beside the smaller
    // levels have to be filled here before the images are drawn.
    c->FillRect(paint.paintRect, GetSystemColor(SystemColor::ButtonFace));
    const PictureLevels& levels = *state.levels;
    // The layout and the images are separate lists, so the index is checked against both.
    for (size_t i = 0; i < state.layout.levels.size() && i < levels.colour.size(); ++i) {
      const PreviewPlace& place = state.layout.levels[i];
      c->Blit(0, place.y, levels.colour[i]);
      if (levels.HasAlpha() && i < levels.alpha.size()) c->Blit(place.alphaX, place.y, levels.alpha[i]);
    }
  }
  // Runs even when no canvas was given, so that each BeginPaint is matched by its EndPaint.
  EndPaint(canvas, paint);
}

// Positions stay within 0 ... canvas size - view size.
void ScrollTo(WindowHandle viewer, ViewerState& state, int x, int y) {
  Rect view = ViewArea(viewer, state);
  // A view larger than the canvas leaves less than no room to scroll; max makes that 0, as clamp
  // needs an upper bound no lower than its lower one. A canvas 300 wide in a view of 200 allows
  // positions 0 to 100.
  state.x = std::clamp(x, 0, std::max(0, state.layout.canvasWidth - view.Width()));
  state.y = std::clamp(y, 0, std::max(0, state.layout.canvasHeight - view.Height()));
  SendMessage(state.across, sbm::kSetPos, WParam(state.x), 1);
  SendMessage(state.down, sbm::kSetPos, WParam(state.y), 1);
  // At x = 30 the canvas starts at -30, which brings its column 30 to the left edge of the view.
  MoveWindow(state.canvas, -state.x, -state.y, state.layout.canvasWidth, state.layout.canvasHeight, true);
}

void Scrolled(WindowHandle viewer, ViewerState& state, bool vertical, WParam request) {
  Rect view = ViewArea(viewer, state);
  int page = vertical ? view.Height() : view.Width();
  int pos = vertical ? state.y : state.x;
  switch (LowWord(intptr_t(request))) {
    case kScrollLineUp: pos -= kLineStep; break;
    case kScrollLineDown: pos += kLineStep; break;
    case kScrollPageUp: pos -= page; break;
    case kScrollPageDown: pos += page; break;
    case kScrollThumbTrack:
    case kScrollThumbPosition: pos = HighWord(intptr_t(request)); break;
    default: return;
  }
  // The new position may lie beyond either end; ScrollTo brings it back into range. The other
  // direction keeps its stored value.
  if (vertical) ScrollTo(viewer, state, state.x, pos);
  else ScrollTo(viewer, state, pos, state.y);
}

// Sets the range and the page size only; the position follows from ScrollTo, so Resized has to
// call that last.
void SetRange(WindowHandle bar, int size, int page) {
  ScrollInfo info;
  info.min = 0;
  info.max = size;
  info.page = page;
  SendMessage(bar, sbm::kSetInfo, sif::kRange | sif::kPage, LParam(&info));
}

// A bar shows only when there is something to scroll that way.
void Resized(WindowHandle viewer, ViewerState& state) {
  Rect view = ViewArea(viewer, state);
  PreviewBars bars = BarsOf(viewer, state);
  // When a bar is not needed the view reaches the client's edge there, so the hidden bar is placed
  // just outside it.
  MoveWindow(state.across, 0, view.Height(), view.Width(), kBar, true);
  MoveWindow(state.down, view.Width(), 0, kBar, view.Height(), true);
  ShowWindow(state.across, bars.across ? ShowCommand::Show : ShowCommand::Hide);
  ShowWindow(state.down, bars.down ? ShowCommand::Show : ShowCommand::Hide);
  MoveWindow(state.corner, view.Width(), view.Height(), kBar, kBar, true);
  ShowWindow(state.corner, bars.across && bars.down ? ShowCommand::Show : ShowCommand::Hide);
  SetRange(state.across, state.layout.canvasWidth, view.Width());
  SetRange(state.down, state.layout.canvasHeight, view.Height());
  // A larger view can leave the old position past the end, so it is clamped anew: with a canvas
  // 300 high and y at 100, a view growing from 200 to 250 brings y down to 50.
  ScrollTo(viewer, state, state.x, state.y);
}

LResult ViewerProc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  ViewerState* state = StateOf(window);
  // During creation no user data is set yet, so those messages get the default handling.
  // CreatePreviewViewer calls Resized itself afterwards to do the first layout.
  if (!state) return DefWindowProc(window, code, wparam, lparam);
  // The canvas must be sorted out before the switch: its own size messages would otherwise run
  // Resized with the canvas taken for the viewer.
  if (window == state->canvas) {
    if (code != msg::kPaint) return DefWindowProc(window, code, wparam, lparam);
    PaintLevels(window, *state);
    return 0;
  }
  switch (code) {
    case msg::kSize: Resized(window, *state); return 0;
    case msg::kVScroll: Scrolled(window, *state, true, wparam); return 0;
    case msg::kHScroll: Scrolled(window, *state, false, wparam); return 0;
    case msg::kDestroy:
      SetWindowUserData(window, 0);
      delete state;
      return 0;
    default: return DefWindowProc(window, code, wparam, lparam);
  }
}

}  // namespace

bool RegisterViewerClass(void* instance) {
  return RegisterWindowClass({kViewerClass, ViewerProc, instance, kNoBackground, 0});
}

void UnregisterViewerClass(void* instance) { UnregisterWindowClass(kViewerClass, instance); }

unsigned CreatePreviewViewer(unsigned parent, int id, void* instance, const PictureLevels& levels, const Rect& place) {
  // Needs at least one colour image, since front() of an empty vector is undefined. The layout
  // derives the sizes of the smaller levels from this first one.
  const Bitmap& picture = levels.colour.front();
  auto* state = new ViewerState{
      .levels = &levels,
      .layout = LayOutPreview(picture.width, picture.height, levels.ImageCount(), levels.HasAlpha())};
  WindowHandle viewer = CreateWindow(
      kViewerClass, "", style::kChild | style::kVisible | style::kBorder | style::kClipChildren, 0, place.left,
      place.top, place.Width(), place.Height(), parent, id, instance, nullptr);
  if (!viewer) {
    // No window holds the state yet, so it has to be freed here.
    delete state;
    return kNoWindow;
  }
  state->canvas = CreateWindow(kViewerClass, "", style::kChild | style::kVisible, 0, 0, 0, state->layout.canvasWidth,
                               state->layout.canvasHeight, viewer, 0, instance, nullptr);
  state->across = CreateWindow(kScrollBarClass, "", style::kChild | style::kVisible | sbs::kHorizontal, 0, 0, 0, 0, 0,
                               viewer, 0, instance, nullptr);
  state->down = CreateWindow(kScrollBarClass, "", style::kChild | style::kVisible | sbs::kVertical, 0, 0, 0, 0, 0,
                             viewer, 0, instance, nullptr);
  state->corner = CreateWindow(kStaticClass, "", style::kChild, 0, 0, 0, 0, 0, viewer, 0, instance, nullptr);
  // Attached only after the four children have been created, because Resized moves and shows all
  // of them.
  SetWindowUserData(state->canvas, intptr_t(state));
  SetWindowUserData(viewer, intptr_t(state));
  Resized(viewer, *state);
  return viewer;
}

}  // namespace nvx::kvpic
