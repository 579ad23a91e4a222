// The fast ways of drawing images (stretched texels as spans, the letters
// of a text as one row) give exactly the pixels of the plain
// definition: each target pixel takes the source texel its position maps
// to, copied, blended by its alpha or tinted and blended. Random textures
// of clear, solid, white and translucent stretches, random draws, clips and
// tints, over random frame pixels.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "devices/DrexEngine/render/Blend.h"
#include "devices/DrexEngine/render/Frame.h"
#include "devices/DrexEngine/render/Painter.h"

namespace nvx::drex {
namespace {

constexpr int kWidth = 96, kHeight = 64;

// Stretches of one kind, as sprites and letters have them.
std::vector<uint32_t> RandomTexels(std::mt19937& random, int count) {
  std::vector<uint32_t> texels;
  while (int(texels.size()) < count) {
    const int length = 1 + int(random() % 9);
    const int kind = int(random() % 5);
    for (int i = 0; i < length; ++i) {
      const uint32_t rgb = random() & 0xFFFFFF;
      const uint32_t alpha = 1 + random() % 254;
      texels.push_back(kind == 0   ? rgb
                       : kind == 1 ? 0xFF000000u | rgb
                       : kind == 2 ? 0xFFFFFFFFu
                       : kind == 3 ? alpha << 24 | 0xFFFFFF
                                   : alpha << 24 | rgb);
    }
  }
  texels.resize(size_t(count));
  return texels;
}

// A texture of one level with alpha, converted.
std::shared_ptr<Texture> RandomTexture(std::mt19937& random, int width, int height) {
  std::vector<uint32_t> texels = RandomTexels(random, width * height);
  kvpic::TextureWords words(texels.size());
  // The file's bytes are R, G, B, A; conversion makes them 0xAARRGGBB.
  for (size_t i = 0; i < texels.size(); ++i) {
    const uint32_t t = texels[i];
    words[i] = (t & 0xFF00FF00u) | (t >> 16 & 0xFF) | (t & 0xFF) << 16;
  }
  auto texture = std::make_shared<Texture>();
  texture->Assign(true, {TextureLevel{width, height, nullptr}}, std::move(words));
  EXPECT_EQ(texture->Level(0).At(0, 0), texels[0]);
  return texture;
}

int MapTo(int start, int size, int targetStart, int targetSize, int d) {
  return start + int(int64_t(d - targetStart) * size / targetSize);
}

// The plain definition of a draw.
void DrawPlain(std::vector<uint32_t>& frame, const PixelRect& clip, const TextureLevel& level, const PixelRect& source,
               const PixelRect& target, DrawMode mode, uint32_t tint) {
  const PixelRect visible = target.Intersect(clip).Intersect({0, 0, kWidth - 1, kHeight - 1});
  for (int y = visible.y1; y <= visible.y2; ++y)
    for (int x = visible.x1; x <= visible.x2; ++x) {
      const uint32_t texel = level.At(MapTo(source.x1, source.Width(), target.x1, target.Width(), x),
                                      MapTo(source.y1, source.Height(), target.y1, target.Height(), y));
      uint32_t& pixel = frame[size_t(y) * kWidth + size_t(x)];
      if (mode == DrawMode::Opaque) pixel = texel & 0xFFFFFF;
      else if (mode == DrawMode::Alpha) pixel = BlendPixel(pixel, texel, texel >> 24);
      else if (texel >> 24) {
        const uint32_t tinted = TintPixel(texel, tint);
        pixel = BlendPixel(pixel, tinted, tinted >> 24);
      }
    }
}

// A frame whose pixels are random, and the same pixels for the plain drawing.
struct Scene {
  Frame frame{kWidth, kHeight};
  std::vector<uint32_t> plain;
  PixelRect clip{0, 0, kWidth - 1, kHeight - 1};

  explicit Scene(std::mt19937& random) {
    frame.Fill(frame.Screen(), 0, 255);
    frame.Flush();
    for (uint32_t& p : frame.Pixels().pixels) p = random() & 0xFFFFFF;
    plain = frame.Pixels().pixels;
  }
  void SetClip(const PixelRect& r) {
    frame.SetClip(&r);
    clip = r.Intersect(frame.Screen());
  }
};

// An opaque fill large enough to cut the calls before it.
void CoverPart(Scene& scene, std::mt19937& random) {
  const int x = int(random() % kWidth) - 16, y = int(random() % kHeight) - 16;
  const PixelRect cover{x, y, x + 32 + int(random() % 30), y + 32 + int(random() % 30)};
  const uint32_t rgb = random() & 0xFFFFFF;
  scene.frame.Fill(cover, rgb, 255);
  const PixelRect r = cover.Intersect(scene.clip);
  for (int py = r.y1; py <= r.y2; ++py)
    for (int px = r.x1; px <= r.x2; ++px) scene.plain[size_t(py) * kWidth + size_t(px)] = rgb;
}

uint32_t RandomTint(std::mt19937& random) {
  switch (random() % 4) {
    case 0: return 0xFFFFFFFFu;
    case 1: return 0xFF000000u | (random() & 0xFFFFFF);
    default: return random();
  }
}

TEST(FrameRuns, RandomDrawsGiveThePlainPixels) {
  std::mt19937 random(2025);
  for (int round = 0; round < 300; ++round) {
    Scene scene(random);
    const int w = 1 + int(random() % 40), h = 1 + int(random() % 24);
    auto texture = RandomTexture(random, w, h);
    const TextureLevel& level = texture->Level(0);
    std::vector<PixelRect> earlier;  // source and target of each draw
    for (int call = 0; call < 6; ++call) {
      if (random() % 3 == 0) {
        const int x = int(random() % kWidth) - 8, y = int(random() % kHeight) - 8;
        scene.SetClip({x, y, x + int(random() % 80), y + int(random() % 60)});
      }
      const int sx = int(random() % uint32_t(w)), sy = int(random() % uint32_t(h));
      PixelRect source{sx, sy, sx + int(random() % uint32_t(w - sx)), sy + int(random() % uint32_t(h - sy))};
      // As large, stretched either way or both, or shrunk.
      const int shape = int(random() % 4);
      int tw = shape == 0 || shape == 2 ? source.Width() : 1 + int(random() % 70);
      int th = shape == 0 || shape == 1 ? source.Height() : 1 + int(random() % 50);
      // A draw again, elsewhere (its stretched texels are kept).
      if (!earlier.empty() && random() % 3 == 0) {
        const PixelRect* again = &earlier[2 * (random() % (earlier.size() / 2))];
        source = again[0];
        // Or the same size from texels beside.
        if (random() % 2 && source.x2 + 1 < w) source = {source.x1 + 1, source.y1, source.x2 + 1, source.y2};
        tw = again[1].Width();
        th = again[1].Height();
      }
      const int tx = int(random() % (kWidth + 20)) - 10, ty = int(random() % (kHeight + 20)) - 10;
      const PixelRect target{tx, ty, tx + tw - 1, ty + th - 1};
      earlier.push_back(source);
      earlier.push_back(target);
      if (random() % 5 == 0) scene.frame.Flush();
      const DrawMode mode = DrawMode(random() % 3);
      const uint32_t tint = RandomTint(random);
      scene.frame.DrawImage({&level, source, target, mode, tint, texture});
      DrawPlain(scene.plain, scene.clip, level, source, target, mode, tint);
      if (random() % 4 == 0) CoverPart(scene, random);
    }
    scene.frame.Flush();
    ASSERT_EQ(scene.frame.Pixels().pixels, scene.plain) << "round " << round;
  }
}

// Letters of random widths and spacings over random frame pixels: a text
// drawn as rows gives the pixels of its letters drawn one after the other.
TEST(FrameRuns, TextGivesThePixelsOfItsLettersOneByOne) {
  std::mt19937 random(1221);
  for (int round = 0; round < 200; ++round) {
    Scene scene(random);
    Font font;
    font.file.letterHeight = 1 + int(random() % 14);
    font.file.spaceWidth = int(random() % 5);
    font.file.letterSpacing = int(random() % 4) - (round % 5 == 0 ? 2 : 0);  // some overlap
    auto texture = RandomTexture(random, 64, font.file.letterHeight + 4);
    font.texture = texture;
    for (unsigned c = 'a'; c <= 'z'; ++c) {
      kvbf::FontLetter& letter = font.file.letters[c];
      letter.present = c != 'q';
      letter.width = uint16_t(random() % 9);  // also empty letters
      letter.x = uint16_t(random() % (64 - letter.width + 1));
      letter.y = uint16_t(random() % 5);
    }
    const TextureLevel& level = texture->Level(0);
    std::string text;
    uint32_t tint = 0;
    for (int call = 0; call < 6; ++call) {
      if (random() % 2) {
        const int x = int(random() % kWidth) - 8, y = int(random() % kHeight) - 8;
        scene.SetClip({x, y, x + int(random() % 90), y + int(random() % 60)});
      }
      // Now and then the text before again (it is kept laid out), in its
      // colour or another, elsewhere or after a flush.
      const bool again = call > 0 && random() % 2;
      if (!again) {
        text.clear();
        for (int i = int(random() % 12); i > 0; --i) text += char(random() % 4 == 0 ? ' ' : 'a' + random() % 26);
      }
      if (!again || random() % 2) tint = RandomTint(random);
      if (again && random() % 3 == 0) scene.frame.Flush();
      const int x = int(random() % kWidth) - 20, y = int(random() % kHeight) - 6;
      DrawText(scene.frame, font, text, x, y, tint);
      int at = x;
      for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const kvbf::FontLetter& letter = font.file.letters[c];
        const bool drawn = c != ' ' && letter.present && letter.width > 0;
        if (drawn) {
          const int h = font.file.letterHeight;
          DrawPlain(scene.plain, scene.clip, level, {letter.x, letter.y, letter.x + letter.width - 1, letter.y + h - 1},
                    {at, y, at + letter.width - 1, y + h - 1}, DrawMode::Tint, tint);
        }
        at += (drawn || (c != ' ' && letter.present) ? letter.width : font.file.spaceWidth) + font.file.letterSpacing;
      }
      if (random() % 3 == 0) CoverPart(scene, random);
    }
    scene.frame.Flush();
    ASSERT_EQ(scene.frame.Pixels().pixels, scene.plain) << "round " << round;
  }
}

}  // namespace
}  // namespace nvx::drex
