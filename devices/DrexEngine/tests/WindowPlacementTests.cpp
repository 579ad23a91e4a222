// Where the engine window opens beside the kernel's console.
#include "devices/DrexEngine/window/WindowPlacement.h"

#include <gtest/gtest.h>

namespace nvx::drex {
namespace {

using platform::Point;
using platform::Rect;

TEST(WindowPlacement, BesideTheConsoleNeverOverIt) {
  const Rect desktop{0, 0, 1920, 1080};
  const Rect console = Rect::FromSize(40, 40, 500, 400);
  const Rect programs = Rect::FromSize(0, 0, 300, 300);
  struct Case {
    const char* what;
    PlacementInput input;
    Point expected;
  } cases[] = {
      {"right of the console", {desktop, console, programs, 806, 630, false, {}}, {548, 40}},
      {"right of it, slid up onto a low desktop",
       {{0, 0, 1920, 500}, Rect::FromSize(40, 300, 500, 190), {}, 806, 400, false, {}},
       {548, 100}},
      {"below it when the right has no room", {{0, 0, 1000, 1200}, console, {}, 806, 630, false, {}}, {40, 448}},
      {"left of it", {desktop, Rect::FromSize(1000, 40, 900, 1000), {}, 806, 630, false, {}}, {186, 40}},
      {"where it was last", {desktop, console, programs, 806, 630, true, {900, 300}}, {900, 300}},
      {"not where it was last when that covers the console",
       {desktop, console, programs, 806, 630, true, {100, 100}},
       {548, 40}},
      {"not where it was last when that is off the desktop",
       {desktop, console, {}, 806, 630, true, {1500, 900}},
       {548, 40}},
      {"no console", {desktop, {}, {}, 806, 630, false, {}}, {40, 40}},
      {"a desktop too small for both: the corner that covers least",
       {{0, 0, 1024, 768}, Rect::FromSize(100, 100, 500, 400), {}, 806, 630, false, {}},
       {218, 138}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Point placed = PlaceEngineWindow(c.input);
    EXPECT_EQ(placed.x, c.expected.x);
    EXPECT_EQ(placed.y, c.expected.y);
  }
}

// Wherever the console lies: when the desktop has a place clear of it
// (found by trying every place on an 8-pixel grid), the window gets one,
// and FitsClearOfConsole says whether there is one.
TEST(WindowPlacement, AClearPlaceIsFoundWhereverThereIsOne) {
  const Rect desktop{0, 0, 1920, 1080};
  const int w = 806, h = 630;
  int clear = 0;
  for (int x = -100; x < 1920; x += 97)
    for (int y = -20; y < 1080; y += 61) {
      PlacementInput input{desktop, Rect::FromSize(x, y, 500, 400), Rect::FromSize(0, 0, 300, 300), w, h, false, {}};
      bool exists = false;
      for (int px = 0; px + w <= 1920 && !exists; px += 8)
        for (int py = 0; py + h <= 1080 && !exists; py += 8)
          exists = Rect::FromSize(px, py, w, h).Intersect(input.console).IsEmpty();
      EXPECT_EQ(FitsClearOfConsole(input), exists) << x << ", " << y;
      Point p = PlaceEngineWindow(input);
      Rect window = Rect::FromSize(p.x, p.y, w, h);
      EXPECT_TRUE(window.left >= 0 && window.top >= 0 && window.right <= 1920 && window.bottom <= 1080)
          << x << ", " << y;
      if (!exists) continue;
      ++clear;
      EXPECT_TRUE(window.Intersect(input.console).IsEmpty()) << x << ", " << y;
    }
  EXPECT_GT(clear, 100) << "the grid of consoles tries enough places with room";
}

long long Covered(const Rect& a, const Rect& b) {
  Rect both = a.Intersect(b);
  return both.IsEmpty() ? 0 : static_cast<long long>(both.Width()) * both.Height();
}

// The kernel's windows where the installed settings put them: the console
// at 40,40 and the program handler right beside it.
TEST(WindowPlacement, ClearOfTheProgramHandlerAndLeastOverTheConsole) {
  const Rect console = Rect::FromSize(40, 40, 500, 400);
  const Rect programs = Rect::FromSize(560, 40, 300, 300);
  const int w = 806, h = 630;
  // Right of the console covers the handler; below it is clear of both.
  Point p = PlaceEngineWindow({{0, 0, 1920, 1080}, console, programs, w, h, false, {}});
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.y, 448);
  // No place clear of the console: the corner that covers least of it
  // (66 x 46 pixels), not its whole bottom edge.
  p = PlaceEngineWindow({{0, 0, 1280, 1024}, console, programs, w, h, false, {}});
  EXPECT_EQ(p.x, 1280 - w);
  EXPECT_EQ(p.y, 1024 - h);
  EXPECT_EQ(Covered(Rect::FromSize(p.x, p.y, w, h), console), 66 * 46);
}

// Over many desktop sizes, against every place on a 4-pixel grid: clear of
// both kernel windows when any place is, clear of the console when any
// place is, and never more over the console than the best grid place.
TEST(WindowPlacement, TheBestPlaceOnEveryDesktopSize) {
  const int w = 806, h = 630;
  for (int dw = 800; dw <= 2560; dw += 160)
    for (int dh = 600; dh <= 1440; dh += 120)
      for (const Rect& programs : {Rect::FromSize(560, 40, 300, 300), Rect::FromSize(0, 0, 300, 300)}) {
        const Rect desktop{0, 0, dw, dh};
        const Rect console = Rect::FromSize(40, 40, 500, 400);
        bool clearOfBoth = false, clearOfConsole = false;
        long long least = -1;
        for (int x = 0; x + w <= dw; x += 4)
          for (int y = 0; y + h <= dh; y += 4) {
            const Rect r = Rect::FromSize(x, y, w, h);
            const long long covered = Covered(r, console);
            if (least < 0 || covered < least) least = covered;
            clearOfConsole |= covered == 0;
            clearOfBoth |= covered == 0 && Covered(r, programs) == 0;
          }
        SCOPED_TRACE(std::to_string(dw) + "x" + std::to_string(dh) + ", handler at " + std::to_string(programs.left));
        const Point p = PlaceEngineWindow({desktop, console, programs, w, h, false, {}});
        const Rect window = Rect::FromSize(p.x, p.y, w, h);
        if (w <= dw && h <= dh) {
          EXPECT_TRUE(window.left >= 0 && window.top >= 0 && window.right <= dw && window.bottom <= dh);
          EXPECT_LE(Covered(window, console), least);
        }
        if (clearOfConsole) {
          EXPECT_EQ(Covered(window, console), 0);
        }
        if (clearOfBoth) {
          EXPECT_EQ(Covered(window, programs), 0);
        }
      }
}

}  // namespace
}  // namespace nvx::drex
