/*
 * Checks what windows draw by reading pixels from the frame store, and when they draw by counting
 * paint messages. The test window procedures fill their area with one plain colour, and some count
 * their paints per window in gPaints. A typical test invalidates or moves a window, lets Pump or
 * UpdateWindow carry out the painting, then copies the top-level window's frame and compares it.
 * The counts and the fill colour are globals without a lock, so painting has to stay on the main
 * thread, and tests reset them before relying on them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/SystemColors.h"
#include "platform/display/FrameStore.h"
#include "platform/ui/tests/UiTestSupport.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

namespace {

constexpr uint32_t kBlack = 0x000000;

// Paints its whole client area black, whatever it is asked to paint.
LResult BlackProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  if (code != msg::kPaint) return DefWindowProc(w, code, wparam, lparam);
  PaintInfo info;
  // The fill reaches far beyond the window on every side, so black pixels elsewhere would reveal
  // missing clipping.
  if (Canvas* c = BeginPaint(w, info)) c->FillRect(Rect{-50, -50, 1000, 1000}, kBlack);
  // Runs even when BeginPaint gave no canvas, so every begun paint is ended.
  EndPaint(w, info);
  return 0;
}

std::map<WindowHandle, int> gPaints;  // main thread only
uint32_t gColour = 0;                 // main thread only

// Counts its paints and fills its client area with gColour.
LResult ColourProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  if (code != msg::kPaint) return DefWindowProc(w, code, wparam, lparam);
  ++gPaints[w];
  PaintInfo info;
  if (Canvas* c = BeginPaint(w, info)) c->FillRect(GetClientRect(w), gColour);
  EndPaint(w, info);
  return 0;
}

WindowHandle MakeColourWindow() {
  // Registers once per process, because more than one test makes this window; later calls reuse
  // the stored result.
  static const bool registered = [] {
    WindowClassInfo info;
    info.name = "PaintColour";
    info.proc = ColourProc;
    return RegisterWindowClass(info);
  }();
  EXPECT_TRUE(registered);
  return CreateWindow("PaintColour", "Colour", style::kOverlappedWindow | style::kVisible, 0, 10, 10, 160, 120,
                      kNoWindow, 0, nullptr, nullptr);
}

bool AllOf(const Bitmap& frame, uint32_t colour) {
  for (uint32_t pixel : frame.pixels)
    if (pixel != colour) return false;
  // An empty frame has no wrong pixel, so without this check it would pass as a match.
  return !frame.pixels.empty();
}

// Counts its paints and paints itself black.
LResult CountingProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  if (code != msg::kPaint) return DefWindowProc(w, code, wparam, lparam);
  ++gPaints[w];
  // BlackProc makes the BeginPaint and EndPaint pair, so this procedure must not make one as well.
  return BlackProc(w, code, wparam, lparam);
}

Bitmap Frame(WindowHandle top) {
  // Pending paints are carried out before the copy; otherwise the frame could show the state
  // before the test's last change. If the copy fails, the test is marked failed but goes on with
  // the bitmap as it is.
  UpdateWindow(top);
  Pump();
  Bitmap frame;
  EXPECT_TRUE(FrameStore::Instance().Copy(top, frame));
  return frame;
}

Point In(WindowHandle top, WindowHandle control, int x, int y) {
  // Frame pixels are counted from the top-level window's client origin, so a control's point goes
  // by way of the screen. For a button at (20, 20), its point (6, 20) becomes (26, 40).
  return ScreenToClient(top, ClientToScreen(control, {x, y}));
}

}  // namespace

TEST(Paint, ButtonShowsItsFaceEdgesAndText) {
  WindowHandle top = MakeTopLevel(200, 100);
  WindowHandle button = MakeControl(top, kButtonClass, "Quit", 0, 20, 20, 90, 40, 1);
  Bitmap frame = Frame(top);
  ASSERT_EQ(frame.width, GetClientRect(top).Width());
  Point face = In(top, button, 6, 20);
  EXPECT_EQ(frame.GetPixel(face.x, face.y), GetSystemColor(SystemColor::ButtonFace));
  Point topLeft = In(top, button, 0, 0);
  EXPECT_EQ(frame.GetPixel(topLeft.x, topLeft.y), GetSystemColor(SystemColor::ButtonHighlight));
  // The button is 90 by 40, so (89, 39) is its last pixel.
  Point bottomRight = In(top, button, 89, 39);
  EXPECT_EQ(frame.GetPixel(bottomRight.x, bottomRight.y), GetSystemColor(SystemColor::DarkShadow3D));
  // Scans a block in the middle of the button and counts pixels that differ from the face colour.
  // The low threshold keeps the check independent of the exact glyph shapes.
  int textPixels = 0;
  for (int x = 30; x < 60; ++x)
    for (int y = 12; y < 28; ++y)
      if (Point p = In(top, button, x, y); frame.GetPixel(p.x, p.y) != GetSystemColor(SystemColor::ButtonFace))
        ++textPixels;
  EXPECT_GT(textPixels, 10) << "the caption is drawn in the middle";
  Point outside = In(top, button, -5, 20);
  EXPECT_EQ(frame.GetPixel(outside.x, outside.y), 0xC0C0C0u) << "the parent's background around it";
  DestroyWindow(top);
}

TEST(Paint, ChildPaintingIsClippedToItsRegionAndParents) {
  WindowClassInfo info;
  info.name = "PaintBlack";
  info.proc = BlackProc;
  ASSERT_TRUE(RegisterWindowClass(info));
  WindowHandle top = MakeTopLevel(200, 120);
  WindowHandle panel = MakeControl(top, RecorderClass(), "", 0, 10, 10, 100, 60, 1);
  WindowHandle black = MakeControl(panel, "PaintBlack", "", 0, 50, 20, 100, 100, 2);  // reaches past the panel
  Bitmap frame = Frame(top);
  Point inside = In(top, black, 5, 5);
  EXPECT_EQ(frame.GetPixel(inside.x, inside.y), kBlack);
  // The child covers x 60 to 159 and y 30 to 129 in the top window, so this point lies inside the
  // child but beyond the panel's right edge at 110. Only clipping to the parent keeps it
  // unpainted.
  EXPECT_EQ(frame.GetPixel(150, 50), 0xC0C0C0u) << "outside the panel nothing is painted";
  // The child's oversized fill starts 50 pixels left of and above its corner at (60, 30), so it
  // would cover this point if it were not clipped to the child itself.
  EXPECT_EQ(frame.GetPixel(40, 20), 0xC0C0C0u) << "the panel's own area left of the child";

  // A sibling created later lies above; repainting the lower one keeps it on top.
  WindowHandle above = MakeControl(top, kButtonClass, "Top", 0, 60, 30, 40, 20, 3);
  // Settles the new button's first paint, so the next frame shows the effect of repainting the
  // panel alone.
  Frame(top);
  InvalidateRect(panel, nullptr, true);
  frame = Frame(top);
  // Three pixels down is inside the button's edge and above its caption, where the plain face
  // shows.
  Point onAbove = In(top, above, 10, 3);
  EXPECT_EQ(frame.GetPixel(onAbove.x, onAbove.y), GetSystemColor(SystemColor::ButtonFace));
  DestroyWindow(top);
  EXPECT_TRUE(UnregisterWindowClass("PaintBlack", nullptr));
}

TEST(Paint, InvalidationLeadsToOnePaintAndValidates) {
  WindowHandle top = MakeTopLevel(100, 100);
  Pump();
  // Drops the paint that came with making the window, so only the two invalidations below can
  // count.
  Recorder::Instance().Clear();
  InvalidateRect(top, nullptr, true);
  InvalidateRect(top, nullptr, true);
  Pump();
  int paints = 0;
  for (const Logged& m : Recorder::Instance().Take())
    if (m.code == msg::kPaint && m.window == top) ++paints;
  EXPECT_EQ(paints, 1);
  ShowWindow(top, ShowCommand::Hide);
  InvalidateRect(top, nullptr, true);
  Pump();
  for (const Logged& m : Recorder::Instance().Take()) EXPECT_NE(m.code, msg::kPaint) << "hidden windows do not paint";
  DestroyWindow(top);
}

// An area made invalid while the window paints (by another thread, as the
// engine's frames are) is painted next; the end of the paint message does
// not wipe it out. Through the message loop and through UpdateWindow.
int gInvalidateWhilePainting = 0;
LResult InvalidatingProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  if (code != msg::kPaint) return DefWindowProc(w, code, wparam, lparam);
  ++gPaints[w];
  PaintInfo info;
  BeginPaint(w, info);
  if (gInvalidateWhilePainting > 0) {
    // Counted down first, so the repaint this causes does not ask for another and the painting
    // comes to an end.
    --gInvalidateWhilePainting;
    Rect part{5, 5, 20, 20};
    InvalidateRect(w, &part, false);
  }
  EndPaint(w, info);
  return 0;
}

TEST(Paint, AnAreaMadeInvalidDuringAPaintIsPaintedNext) {
  WindowClassInfo info;
  info.name = "PaintInvalidating";
  info.proc = InvalidatingProc;
  ASSERT_TRUE(RegisterWindowClass(info));
  WindowHandle top = MakeTopLevel(100, 100);
  WindowHandle child = MakeControl(top, "PaintInvalidating", "", 0, 10, 10, 50, 50, 1);
  Pump();
  for (bool throughUpdate : {false, true}) {
    SCOPED_TRACE(throughUpdate ? "UpdateWindow" : "message loop");
    gPaints[child] = 0;
    gInvalidateWhilePainting = 1;
    InvalidateRect(child, nullptr, false);
    // The child is updated through its top-level window; Pump then takes whatever is still
    // invalid.
    if (throughUpdate) UpdateWindow(top);
    Pump();
    // One paint for the test's invalidation and one for the area invalidated during it.
    EXPECT_EQ(gPaints[child], 2);
  }
  DestroyWindow(top);
}

// A long column of children in one pane: only the rows in view are painted,
// and the rows that scrolling brings into view are painted then.
TEST(Paint, OnlyChildrenInViewArePainted) {
  WindowClassInfo info;
  info.name = "PaintCounting";
  info.proc = CountingProc;
  ASSERT_TRUE(RegisterWindowClass(info));
  // Row i spans i * 25 to i * 25 + 20 in the pane, leaving a gap of 5 before the next; the pane is
  // 10000 high.
  constexpr int kRows = 400, kPitch = 25, kRowHeight = 20;
  WindowHandle top = MakeTopLevel(200, 120);
  const int height = 60;
  WindowHandle view = MakeControl(top, RecorderClass(), "", 0, 0, 10, 200, height, 1);
  WindowHandle pane = MakeControl(view, RecorderClass(), "", 0, 0, 0, 200, kRows * kPitch, 2);
  std::vector<WindowHandle> rows;
  for (int i = 0; i < kRows; ++i)
    rows.push_back(MakeControl(pane, "PaintCounting", "", 0, 0, i * kPitch, 200, kRowHeight, 100 + i));
  gPaints.clear();
  // Covers the start, a far jump, a small step that cuts into a row, and the way back to rows
  // painted before.
  for (int scroll : {0, 5000, 5010, 0}) {
    SCOPED_TRACE(scroll);
    MoveWindow(pane, 0, -scroll, 200, kRows * kPitch, true);
    Bitmap frame = Frame(top);
    for (int i = 0; i < kRows; ++i) {
      // A row that merely touches an edge of the view is not in view. At scroll 5010 the view
      // spans 5010 to 5070, so rows 200 to 202 count, row 200 only in part.
      bool inView = i * kPitch < scroll + height && i * kPitch + kRowHeight > scroll;
      // Looking up a row that was never painted adds it to the map with 0, which is the count
      // expected for it.
      EXPECT_EQ(gPaints[rows[i]], inView ? 1 : 0) << "row " << i;
    }
    // Rounds up to the first row whose top is not cut off. At 5010 this is 5034 / 25 = 201, which
    // starts at 5025, so both sample points below lie within the view.
    int first = (scroll + kPitch - 1) / kPitch;
    Point row = In(top, rows[first], 5, 5), gap = In(top, rows[first], 5, kRowHeight + 2);
    EXPECT_EQ(frame.GetPixel(row.x, row.y), kBlack);
    EXPECT_EQ(frame.GetPixel(gap.x, gap.y), 0xC0C0C0u) << "the pane between two rows";
    gPaints.clear();
  }
  DestroyWindow(top);
  EXPECT_TRUE(UnregisterWindowClass("PaintCounting", nullptr));
}

// Where nobody sees the windows the frame store keeps no pixels of its own:
// a reader gets the frame presented last from the window, on the window's
// thread; what was painted but not presented yet is presented first, as one
// frame.
TEST(Paint, AFrameNobodySeesIsCopiedFromItsWindow) {
  // The test rests on running without a visible display; the frame store's behaviour described
  // above applies only then.
  ASSERT_FALSE(DisplayShowsWindows());
  gColour = 0x112233;
  WindowHandle top = MakeColourWindow();
  Pump();
  const unsigned first = FrameStore::Instance().Serial(top);
  ASSERT_GT(first, 0u);
  Bitmap frame;
  ASSERT_TRUE(FrameStore::Instance().Copy(top, frame));
  EXPECT_EQ(frame.width, GetClientRect(top).Width());
  EXPECT_EQ(frame.height, GetClientRect(top).Height());
  EXPECT_TRUE(AllOf(frame, 0x112233));

  gColour = 0x445566;
  InvalidateRect(top, nullptr, false);
  Message paint;
  // Takes a single message by hand instead of calling Pump, which would also present the frame.
  ASSERT_TRUE(PeekMessage(paint));
  ASSERT_EQ(paint.code, msg::kPaint);
  DispatchMessage(paint);  // painted, not presented yet
  std::atomic<bool> read{false};
  Bitmap fromThread;
  bool copied = false;
  unsigned serialAtRead = 0;
  std::thread reader([&] {
    copied = FrameStore::Instance().Copy(top, fromThread);
    serialAtRead = FrameStore::Instance().Serial(top);
    // Set last, after the plain variables are written; the main thread reads those only after the
    // join.
    read = true;
  });
  while (!read) Pump();  // the copy is made here, on the window's thread
  reader.join();
  Pump();
  ASSERT_TRUE(copied);
  EXPECT_TRUE(AllOf(fromThread, 0x445566));
  EXPECT_EQ(serialAtRead, first + 1) << "what the reader got was presented";
  // Pumping once more must not raise the serial, since the reader's copy already presented this
  // paint.
  EXPECT_EQ(FrameStore::Instance().Serial(top), first + 1) << "the paint is presented once, not again";
  DestroyWindow(top);
  EXPECT_FALSE(FrameStore::Instance().Copy(top, frame));
}

// A window painted on demand waits, invalid, until it is updated: the loop
// neither paints nor presents it.
TEST(Paint, AWindowPaintedOnDemandWaitsForUpdateWindow) {
  gColour = 0x0000FF;
  WindowHandle top = MakeColourWindow();
  Pump();
  ASSERT_TRUE(SetPaintOnDemand(top, true));
  gPaints.clear();
  const unsigned shown = FrameStore::Instance().Serial(top);
  // The new colour differs from the presented one, so an early paint would show in the frame as
  // well as in the count.
  gColour = 0x00FF00;
  InvalidateRect(top, nullptr, true);
  Pump();
  EXPECT_EQ(gPaints[top], 0);
  EXPECT_EQ(FrameStore::Instance().Serial(top), shown);
  Bitmap frame;
  ASSERT_TRUE(FrameStore::Instance().Copy(top, frame));
  EXPECT_TRUE(AllOf(frame, 0x0000FF)) << "the frame presented last";

  // No Pump follows, so the paint and the presented frame checked below both come from this call.
  EXPECT_TRUE(UpdateWindow(top));
  EXPECT_EQ(gPaints[top], 1);
  EXPECT_EQ(FrameStore::Instance().Serial(top), shown + 1);
  ASSERT_TRUE(FrameStore::Instance().Copy(top, frame));
  EXPECT_TRUE(AllOf(frame, 0x00FF00));

  gColour = 0xFF0000;
  InvalidateRect(top, nullptr, true);
  // The window is already invalid when the mode ends; no further invalidation is needed for the
  // loop to paint it.
  ASSERT_TRUE(SetPaintOnDemand(top, false));
  Pump();
  EXPECT_EQ(gPaints[top], 2) << "painted by the loop again";
  ASSERT_TRUE(FrameStore::Instance().Copy(top, frame));
  EXPECT_TRUE(AllOf(frame, 0xFF0000));
  EXPECT_FALSE(SetPaintOnDemand(MakeControl(top, RecorderClass(), "", 0, 0, 0, 10, 10, 1), true))
      << "only a top-level window";
  DestroyWindow(top);
}
