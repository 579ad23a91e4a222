// Repainting a console-sized surface: 500 x 400 pixels, 40 lines of 12-pixel
// monospace text, glyphs already cached.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/SystemColors.h"

using namespace nvx::platform;

namespace {

std::vector<std::string> ConsoleLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 40; ++i)
    lines.push_back("-> <kernel> line " + std::to_string(i) + ": Device KVWindows loaded, level 1, 0123456789 ABCDEF");
  return lines;
}

// Draws one whole frame in the order a window would: the background first, which wipes the
// previous frame, then the text from the top down, each line one line height below the last.
void Repaint(Canvas& c, const Font& font, const std::vector<std::string>& lines) {
  c.FillRect({0, 0, c.Width(), c.Height()}, GetSystemColor(SystemColor::Window));
  c.SetFont(font);
  c.SetTextColor(GetSystemColor(SystemColor::WindowText));
  // The fill has already painted the background, so the text need not paint its own behind each
  // glyph.
  c.SetBackMode(BackMode::Transparent);
  int y = 0;
  for (const std::string& line : lines) {
    c.TextOut(1, y, line);
    y += font.LineHeight();
  }
}

void BM_RepaintConsole(benchmark::State& state) {
  Canvas c(500, 400);
  Font font("Lucida Console", 12);
  auto lines = ConsoleLines();
  Repaint(c, font, lines);  // fills the glyph cache
  for (auto _ : state) {
    Repaint(c, font, lines);
    // Handing the pixels to the benchmark library keeps the compiler from treating the drawing as
    // unused work.
    benchmark::DoNotOptimize(c.Target().pixels.data());
  }
}
BENCHMARK(BM_RepaintConsole)->Unit(benchmark::kMillisecond);

// Nothing is drawn before the loop here, so the first pass also bears the cost of any glyphs not
// yet cached.
void BM_DrawTextProportional(benchmark::State& state) {
  Canvas c(500, 400);
  c.SetFont(Font("Arial", 15));
  for (auto _ : state) {
    c.Clear(0xF0F0F0);
    // Twenty rows of 20 pixels fill the canvas exactly: the last one runs from 380 to 400.
    for (int i = 0; i < 20; ++i)
      c.DrawText({0, i * 20, 500, i * 20 + 20}, "Drop files here to &convert/show them", kTextCenter | kTextMnemonic);
  }
}
BENCHMARK(BM_DrawTextProportional)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
