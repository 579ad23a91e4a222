// Invalid areas, painting into the top-level surface, and presenting.
#include "platform/ui/Painting.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Thread.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/SystemColors.h"
#include "platform/display/DisplayBackend.h"
#include "platform/ui/PrivateMessages.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {
namespace {

// Owns the canvases BeginPaint hands out until EndPaint removes them. It is a list because one
// paint can begin inside another, and thread-local, so it needs no lock.
thread_local std::vector<std::unique_ptr<Canvas>> t_paintCanvases;

// The whole window, frame included, in its client coordinates.
Rect FullRectInClient(const Window& w) {
  // Client coordinates start inside the frame, so the frame's corner is negative: a 100 by 50
  // window with insets of 2 gives (-2, -2, 98, 48).
  Insets in = FrameInsets(w.styles, w.exStyles);
  return Rect{-in.left, -in.top, w.rect.Width() - in.left, w.rect.Height() - in.top};
}

// From the parent's client coordinates to the child's: a child at left 10 with an inset of 2 sees
// the parent's x 15 as 3.
Rect ChildAreaInClient(const Window& child, const Rect& parentArea) {
  Insets in = FrameInsets(child.styles, child.exStyles);
  return parentArea.Offset(-child.rect.left - in.left, -child.rect.top - in.top);
}

// Adds the area to w and to the visible descendants it overlaps, clipped again at each level. The
// caller holds the table lock.
void MarkDown(Window& w, Rect area, bool erase) {
  area = area.Intersect(FullRectInClient(w));
  if (area.IsEmpty()) return;
  w.invalid = w.invalid.Union(area);
  w.erase = w.erase || erase;
  for (WindowHandle h : w.children) {
    Window* c = WindowTable::Get(h);
    if (!c || !c->Visible()) continue;
    Rect overlap = area.Intersect(c->rect);
    // Children are always marked for erasing: they share one surface with the parent, whose clip
    // does not leave them out, so its background goes over their pixels.
    if (!overlap.IsEmpty()) MarkDown(*c, ChildAreaInClient(*c, overlap), true);
  }
}

// Siblings share the surface too, so what is painted in w would cover those above it. The climb
// repeats this for each ancestor, since a sibling of the parent can also lie over w.
void MarkSiblingsAbove(Window& w, Rect area) {
  Window* cur = &w;
  area = area.Intersect(FullRectInClient(w));
  while (cur->IsChild() && !area.IsEmpty()) {
    Window* parent = WindowTable::Get(cur->parent);
    if (!parent) return;
    Insets in = FrameInsets(cur->styles, cur->exStyles);
    Rect inParent = area.Offset(cur->rect.left + in.left, cur->rect.top + in.top);
    // Only the siblings after cur lie above it: walk back to it from the top.
    const std::vector<WindowHandle>& siblings = parent->children;
    // With children A, B, C and cur being B, this marks C and stops at B; A lies below and keeps
    // its pixels.
    for (auto it = siblings.rbegin(); it != siblings.rend() && *it != cur->handle; ++it) {
      Window* s = WindowTable::Get(*it);
      if (!s || !s->Visible()) continue;
      Rect overlap = inParent.Intersect(s->rect);
      if (!overlap.IsEmpty()) MarkDown(*s, ChildAreaInClient(*s, overlap), true);
    }
    // What the parent's client area clips away cannot reach the windows further up.
    area = inParent.Intersect(WindowTable::ClientRectOf(*parent));
    cur = parent;
  }
}

// A hidden window rules out its whole subtree, while one that the filter rejects is passed over
// and its children are still searched.
Window* FirstToPaint(Window& w, const std::unordered_set<WindowHandle>* filter) {
  if (!w.Visible()) return nullptr;
  if (!w.invalid.IsEmpty() && (!filter || filter->count(w.handle))) return &w;
  for (WindowHandle h : w.children)
    if (Window* c = WindowTable::Get(h))
      if (Window* found = FirstToPaint(*c, filter)) return found;
  return nullptr;
}

// The visible part of w's frame in surface coordinates: clipped by every ancestor's client area.
Rect VisibleInSurface(const Window& w, bool clientOnly) {
  // clientOnly leaves out w's own frame; ancestors clip by their client areas either way. The
  // result is empty when w is clipped away completely.
  Point origin = WindowTable::ClientOriginInTop(w);
  Rect r = (clientOnly ? WindowTable::ClientRectOf(w) : FullRectInClient(w)).Offset(origin.x, origin.y);
  for (const Window* p = w.IsChild() ? WindowTable::Get(w.parent) : nullptr; p;
       p = p->IsChild() ? WindowTable::Get(p->parent) : nullptr) {
    Point po = WindowTable::ClientOriginInTop(*p);
    r = r.Intersect(WindowTable::ClientRectOf(*p).Offset(po.x, po.y));
  }
  return r;
}

// Replaces the surface when the client size has changed; the old pixels are dropped and the whole
// new bitmap is due for presenting. An empty client area still gets one pixel, so painting has a
// bitmap to draw into.
void EnsureSurface(Window& top) {
  Rect client = WindowTable::ClientRectOf(top);
  int width = std::max(1, client.Width()), height = std::max(1, client.Height());
  if (top.surface && top.surface->width == width && top.surface->height == height) return;
  uint32_t fill = top.cls->Background() == kNoBackground ? GetSystemColor(SystemColor::ButtonFace)
                                                         : top.cls->Background();
  top.surface = std::make_unique<Bitmap>(width, height, fill);
  top.dirty = Rect{0, 0, width, height};
}

void DrawFrame(Canvas& canvas, const Window& w) {
  // A top-level surface holds just the client area, so there is no frame to draw in it.
  if (!w.IsChild()) return;
  Insets in = FrameInsets(w.styles, w.exStyles);
  if (in.left == 0) return;
  Rect r = FullRectInClient(w);
  // From the outside in: the border takes one pixel, and the edges go inside what is left.
  if (w.styles & style::kBorder) {
    canvas.FrameRect(r, GetSystemColor(SystemColor::WindowFrame));
    r = r.Inflate(-1, -1);
  }
  if (w.exStyles & exstyle::kClientEdge) r = canvas.DrawEdge(r, Edge::Sunken);
  if (w.exStyles & exstyle::kStaticEdge) canvas.DrawEdge(r, Edge::SunkenThin);
}

}  // namespace

// Only what can be seen is marked: a window that is hidden, or the part of
// it that its ancestors clip away, is marked when something brings it into
// view (showing, moving or sizing an ancestor invalidates that ancestor).
// So a list of thousands of children costs only its visible part.
void InvalidateLocked(Window& w, const Rect& area, bool erase) {
  if (!WindowTable::IsReallyVisible(w)) return;
  Point origin = WindowTable::ClientOriginInTop(w);
  // The visible part comes in surface coordinates and is moved back to w's. With origin (30, 40),
  // a visible part (30, 40, 130, 90) becomes (0, 0, 100, 50), so an area (80, 0, 200, 50) shrinks
  // to (80, 0, 100, 50).
  Rect shown = area.Intersect(VisibleInSurface(w, false).Offset(-origin.x, -origin.y));
  MarkDown(w, shown, erase);
  MarkSiblingsAbove(w, shown);
}

// Clears this window alone; its children keep their invalid areas, and the surface's dirty area
// stays to be presented. Lock held.
void ValidateLocked(Window& w) {
  w.invalid = Rect{};
  w.erase = false;
}

uint64_t PaintsBegun(WindowHandle window) {
  std::lock_guard lock(WindowTable::Lock());
  Window* w = WindowTable::Get(window);
  return w ? w->paintsBegun : 0;
}

// BeginPaint validates and raises the count. An unchanged count means it did not run, so the area
// is dropped here; after a raised one, whatever is invalid now arrived later and must stay.
void ValidateIfUnpainted(WindowHandle window, uint64_t paintsBefore) {
  std::lock_guard lock(WindowTable::Lock());
  Window* w = WindowTable::Get(window);
  if (w && w->paintsBegun == paintsBefore) ValidateLocked(*w);
}

// A null rect means the whole window with its frame. True says that the window exists, even if
// nothing visible was marked.
bool InvalidateRect(WindowHandle window, const Rect* rect, bool erase) {
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(window);
    if (!w) return false;
    InvalidateLocked(*w, rect ? *rect : FullRectInClient(*w), erase);
    const Window* top = WindowTable::TopOf(w);
    // FindWindowToPaint skips on-demand windows, so waking their thread would gain nothing. The
    // shared pointer keeps the queue alive for the wake after the lock is released.
    if (!top || !top->paintOnDemand) queue = w->queue;
  }
  if (queue) queue->Wake();
  return true;
}

bool SetPaintOnDemand(WindowHandle topLevel, bool onDemand) {
  std::shared_ptr<MessageQueue> queue;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* w = WindowTable::Get(topLevel);
    if (!w || w->IsChild()) return false;
    w->paintOnDemand = onDemand;
    queue = w->queue;
  }
  if (queue && !onDemand) queue->Wake();  // what waited is painted now
  return true;
}

// Reports one window per call and leaves out untouched when there is none. On-demand windows wait
// for an explicit PaintNow or PresentNow.
bool FindWindowToPaint(uint32_t threadId, const std::unordered_set<WindowHandle>* filter, WindowHandle& out) {
  std::lock_guard lock(WindowTable::Lock());
  for (WindowHandle h : WindowTable::TopLevels()) {
    Window* top = WindowTable::Get(h);
    if (!top || top->threadId != threadId || top->paintOnDemand) continue;
    if (Window* found = FirstToPaint(*top, filter)) {
      out = found->handle;
      return true;
    }
  }
  return false;
}

void PresentPaintedWindows(uint32_t threadId) {
  struct Frame {
    WindowHandle handle;
    const Bitmap* surface;
    Rect dirty;
  };
  std::vector<Frame> frames;
  {
    std::lock_guard lock(WindowTable::Lock());
    for (WindowHandle h : WindowTable::TopLevels()) {
      Window* top = WindowTable::Get(h);
      if (!top || top->threadId != threadId || top->dirty.IsEmpty() || !top->surface) continue;
      frames.push_back({h, top->surface.get(), top->dirty});
      // Cleared as it is collected, so each painted area is presented once and later painting
      // starts a new one.
      top->dirty = Rect{};
    }
  }
  // The surfaces belong to this thread, so they stay put without the lock.
  for (const Frame& f : frames) Display().Present(f.handle, *f.surface, f.dirty);
}

namespace {

void PaintTree(WindowHandle window) {
  // Parents before children, lower siblings before higher ones.
  std::vector<WindowHandle> order, stack{window};
  while (!stack.empty()) {
    WindowHandle h = stack.back();
    stack.pop_back();
    order.push_back(h);
    auto children = GetChildWindows(h);
    // Pushed in reverse so that the lowest child is popped first: for A below B, A and its whole
    // subtree come before B.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  for (WindowHandle h : order) {
    bool needs = WithWindow(h, false,
                            [](Window& w) { return !w.invalid.IsEmpty() && WindowTable::IsReallyVisible(w); });
    if (!needs) continue;
    const uint64_t paints = PaintsBegun(h);
    SendMessage(h, msg::kPaint);
    ValidateIfUnpainted(h, paints);
  }
}

// The top-level window's surface and the area painted since it was last
// presented, which is cleared; null without a surface.
const Bitmap* TakeDirtySurface(WindowHandle topLevel, Rect& dirty) {
  // The pointer is used after the lock is released, so callers first make sure they are on the
  // owning thread.
  std::lock_guard lock(WindowTable::Lock());
  Window* top = WindowTable::Get(topLevel);
  if (!top || !top->surface) return nullptr;
  dirty = top->dirty;
  top->dirty = Rect{};
  return top->surface.get();
}

}  // namespace

// Presents all dirty top-level windows of this thread, not just the one holding this window.
void PaintNow(WindowHandle window) {
  PaintTree(window);
  PresentPaintedWindows(CurrentThreadId());
}

bool PresentNow(WindowHandle topLevel) {
  // A child and a missing window both give 0 and are refused.
  const uint32_t thread = WithWindow(topLevel, 0u, [](Window& w) { return w.IsChild() ? 0u : w.threadId; });
  if (!thread || thread != CurrentThreadId()) return false;
  PaintTree(topLevel);
  Rect dirty;
  const Bitmap* surface = TakeDirtySurface(topLevel, dirty);
  if (!surface) return false;
  // Presented even when the dirty area is empty, so a successful call always hands the display a
  // frame.
  Display().Present(topLevel, *surface, dirty);
  return true;
}

// What was painted but not presented yet is presented first, so that the
// copy is the frame presented last.
bool CopyPresented(WindowHandle topLevel, Bitmap& out) {
  const uint32_t thread = WithWindow(topLevel, 0u, [](Window& w) { return w.IsChild() ? 0u : w.threadId; });
  if (!thread) return false;
  // The owning thread runs this function again through HandlePrivateMessage. The address of out
  // can travel in the message because the sender waits for the result.
  if (thread != CurrentThreadId()) return SendMessage(topLevel, privmsg::kCopyPresented, 0, LParam(&out)) != 0;
  Rect dirty;
  const Bitmap* surface = TakeDirtySurface(topLevel, dirty);
  if (!surface) return false;
  // The surface belongs to this thread: it stays put without the lock.
  if (!dirty.IsEmpty()) Display().Present(topLevel, *surface, dirty);
  out = *surface;
  return true;
}

bool UpdateWindow(WindowHandle window) {
  uint32_t thread = WithWindow(window, 0u, [](Window& w) { return w.threadId; });
  if (!thread) return false;
  if (thread != CurrentThreadId()) return SendMessage(window, privmsg::kUpdateWindow) != 0;
  PaintNow(window);
  return true;
}

Canvas* BeginPaint(WindowHandle window, PaintInfo& info) {
  info = PaintInfo{};
  std::lock_guard lock(WindowTable::Lock());
  Window* w = WindowTable::Get(window);
  Window* top = w ? WindowTable::TopOf(w) : nullptr;
  // Null when the window is gone or the caller is not its owning thread; the invalid area is then
  // left as it was.
  if (!top || w->threadId != CurrentThreadId()) return nullptr;
  EnsureSurface(*top);
  Rect client = WindowTable::ClientRectOf(*w);
  info.paintRect = w->invalid.Intersect(client);
  info.erase = w->erase;
  // Kept with its frame part, because ValidateLocked clears the original and paintRect covers the
  // client area alone.
  Rect frameArea = w->invalid;
  // Validated before the procedure draws, so an area invalidated during the paint survives for the
  // next one.
  ValidateLocked(*w);
  ++w->paintsBegun;

  auto canvas = std::make_unique<Canvas>(*top->surface);
  Point origin = WindowTable::ClientOriginInTop(*w);
  canvas->SetOrigin(origin.x, origin.y);
  // The frame needs the wider clip; it is narrowed to the client area before the procedure gets
  // the canvas. With origin (30, 40), an invalid area (-2, -2, 10, 10) allows (28, 38, 40, 50)
  // here and (30, 40, 40, 50) afterwards.
  canvas->SetClip(VisibleInSurface(*w, false).Intersect(frameArea.Offset(origin.x, origin.y)));
  DrawFrame(*canvas, *w);
  Rect clip = VisibleInSurface(*w, true).Intersect(info.paintRect.Offset(origin.x, origin.y));
  canvas->SetClip(clip);
  canvas->SetFont(w->font ? *w->font : Font::DefaultGui());
  // Without a background colour, info.erase stays set and tells the procedure that erasing is left
  // to it.
  if (info.erase && w->cls->Background() != kNoBackground) {
    canvas->FillRect(info.paintRect, w->cls->Background());
    info.erase = false;
  }
  // Only the invalid part can change: the canvas is clipped to it.
  top->dirty = top->dirty.Union(VisibleInSurface(*w, false).Intersect(frameArea.Offset(origin.x, origin.y)));
  info.canvas = canvas.get();
  t_paintCanvases.push_back(std::move(canvas));
  return info.canvas;
}

void EndPaint(WindowHandle window, PaintInfo& info) {
  auto& stack = t_paintCanvases;
  // Found by address, so nested paints may end in any order, and a second call with the same info
  // does nothing. Presenting is left to the functions above.
  auto it = std::find_if(stack.begin(), stack.end(), [&](auto& c) { return c.get() == info.canvas; });
  if (it != stack.end()) stack.erase(it);
  info.canvas = nullptr;
}

}  // namespace nvx::platform
