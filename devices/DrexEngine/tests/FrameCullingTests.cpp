// A frame draws its calls at the flush, each only where no later opaque
// call covers it. The pixels are exactly those of drawing every call at
// once (a flush after each call is that plain drawing); what is covered
// is not written at all, what is left of it is.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "devices/DrexEngine/render/Frame.h"

namespace nvx::drex {
namespace {

constexpr int kSize = 64;

// A 16 x 12 texture whose alpha runs through clear, solid and between.
struct TestTexture {
  std::vector<uint32_t> pixels;
  TextureLevel level;
  TestTexture() {
    for (uint32_t i = 0; i < 16 * 12; ++i) {
      const uint32_t alpha = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : (i * 37) & 0xFF;
      pixels.push_back(alpha << 24 | ((i * 0x3F1D2Bu) & 0xFFFFFF));
    }
    level = {16, 12, pixels.data()};
  }
};

// One drawing call, given to both frames.
struct Step {
  enum Kind { Fill, Image, Clip } kind;
  PixelRect rect;
  uint32_t rgb = 0, alpha = 255;
  PixelRect source;
  DrawMode mode = DrawMode::Opaque;
  uint32_t tint = 0xFFFFFFFF;
};

Step FillStep(const PixelRect& rect, uint32_t rgb, uint32_t alpha = 255) {
  Step s{Step::Fill, rect, rgb, alpha, {}};
  return s;
}
Step ImageStep(const PixelRect& rect, DrawMode mode) {
  Step s{Step::Image, rect, 0, 255, {0, 0, 15, 11}};
  s.mode = mode;
  return s;
}
Step ClipStep(const PixelRect& rect) { return Step{Step::Clip, rect, 0, 255, {}}; }

void Apply(Frame& frame, const Step& s, const TestTexture& texture) {
  if (s.kind == Step::Fill) frame.Fill(s.rect, s.rgb, s.alpha);
  if (s.kind == Step::Image) frame.DrawImage({&texture.level, s.source, s.rect, s.mode, s.tint, nullptr});
  if (s.kind == Step::Clip) frame.SetClip(&s.rect);
}

// The steps drawn with one flush at the end, and with a flush after each.
struct Drawn {
  std::vector<uint32_t> culled, plain;
  uint64_t culledWritten = 0, plainWritten = 0;
};

Drawn DrawBoth(const std::vector<Step>& steps) {
  static const TestTexture texture;
  Frame culled(kSize, kSize), plain(kSize, kSize);
  for (const Step& s : steps) {
    Apply(culled, s, texture);
    Apply(plain, s, texture);
    plain.Flush();
  }
  culled.Flush();
  return {culled.Pixels().pixels, plain.Pixels().pixels, culled.PixelsWritten(), plain.PixelsWritten()};
}

TEST(FrameCulling, RandomScenesGiveThePixelsOfPlainDrawing) {
  std::mt19937 random(25);
  auto rect = [&](int most) {
    const int x = int(random() % (kSize + 8)) - 4, y = int(random() % (kSize + 8)) - 4;
    return PixelRect{x, y, x + int(random() % most), y + int(random() % most)};
  };
  int savedSome = 0;
  for (int scene = 0; scene < 300; ++scene) {
    std::vector<Step> steps;
    const int count = 1 + int(random() % 40);
    for (int i = 0; i < count; ++i) {
      Step s{Step::Kind(random() % 3 == 0 ? 1 : random() % 8 == 0 ? 2 : 0), rect(48), 0, 255, {}};
      s.rgb = random() & 0xFFFFFF;
      s.alpha = random() % 3 == 0 ? random() % 256 : 255;
      const int sx = int(random() % 16), sy = int(random() % 12);
      s.source = {sx, sy, sx + int(random() % (16 - sx)), sy + int(random() % (12 - sy))};
      s.mode = DrawMode(random() % 3);
      s.tint = random();
      if (s.kind == Step::Image && random() % 2) {  // unscaled
        s.rect.x2 = s.rect.x1 + s.source.Width() - 1;
        s.rect.y2 = s.rect.y1 + s.source.Height() - 1;
      }
      steps.push_back(s);
    }
    const Drawn drawn = DrawBoth(steps);
    ASSERT_EQ(drawn.culled, drawn.plain) << "scene " << scene;
    EXPECT_LE(drawn.culledWritten, drawn.plainWritten) << "scene " << scene;
    savedSome += drawn.culledWritten < drawn.plainWritten;
  }
  EXPECT_GT(savedSome, 30);  // the scenes do cover calls
}

// A pane fully under an opaque window is not drawn, whatever it shows; a
// pane half under it is drawn where it shows; a translucent window covers
// nothing.
TEST(FrameCulling, WhatAnOpaqueCallCoversIsNotWritten) {
  const PixelRect screen{0, 0, kSize - 1, kSize - 1}, window{8, 8, 39, 39};
  const int64_t screenArea = kSize * kSize, windowArea = 32 * 32;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    uint64_t written;
  };
  const Case cases[] = {
      {"a covered pane",
       {FillStep(screen, 0x102030), FillStep({10, 10, 29, 29}, 0xFF0000), FillStep(window, 0x00FF00)},
       uint64_t(screenArea - windowArea + windowArea)},
      {"the same pane in another colour",
       {FillStep(screen, 0x102030), FillStep({10, 10, 29, 29}, 0x0000FF), FillStep(window, 0x00FF00)},
       uint64_t(screenArea - windowArea + windowArea)},
      {"a pane half under the window",
       {FillStep(screen, 0x102030), FillStep({30, 10, 59, 29}, 0xFF0000), FillStep(window, 0x00FF00)},
       uint64_t(screenArea - windowArea + 20 * 20 + windowArea)},
      {"a translucent window",
       {FillStep(screen, 0x102030), FillStep({10, 10, 29, 29}, 0xFF0000), FillStep(window, 0x00FF00, 128)},
       uint64_t(screenArea + 20 * 20 + windowArea)},
      {"an opaque image as the window",
       {FillStep(screen, 0x102030), ImageStep(window, DrawMode::Opaque)},
       uint64_t(screenArea - windowArea + windowArea)},
      {"a blended image as the window",
       {FillStep(screen, 0x102030), ImageStep(window, DrawMode::Alpha)},
       uint64_t(screenArea + windowArea)},
      {"the window cut by its clip covers only what it draws",
       {FillStep(screen, 0x102030), ClipStep({0, 0, 31, kSize - 1}), FillStep({8, 8, 55, 55}, 0x00FF00)},
       uint64_t(screenArea - 24 * 48 + 24 * 48)},
  };
  for (const Case& c : cases) {
    const Drawn drawn = DrawBoth(c.steps);
    EXPECT_EQ(drawn.culled, drawn.plain) << c.what;
    EXPECT_EQ(drawn.culledWritten, c.written) << c.what;
  }
  // The two panes under the window leave the same picture.
  EXPECT_EQ(DrawBoth(cases[0].steps).culled, DrawBoth(cases[1].steps).culled);
}

// A client that never ends its frame does not keep its calls without end:
// they are drawn once there are many.
TEST(FrameCulling, ManyCallsAreDrawnBeforeTheFlush) {
  Frame frame(kSize, kSize);
  int calls = 0;
  while (frame.PixelsWritten() == 0 && calls < (1 << 20)) {
    frame.Fill({calls % kSize, 0, calls % kSize, 0}, uint32_t(calls), 255);
    ++calls;
  }
  EXPECT_GT(frame.PixelsWritten(), 0u);
  EXPECT_LT(calls, 1 << 20);
  EXPECT_EQ(frame.Pixels().pixels[size_t((calls - 1) % kSize)], uint32_t(calls - 1));
}

}  // namespace
}  // namespace nvx::drex
