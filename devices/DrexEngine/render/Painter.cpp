/*
 * Turns sprites, pictures and text into draw calls on a Frame, each pairing a texture level with a
 * source rect in that level and a target rect in the frame. Unscaled sprites and text read level 0
 * directly. Stretched sprites and pictures first ask NearestLevel for the level closest to the
 * target size. Text goes out as one glyph batch where letters cannot overlap, otherwise letter by
 * letter. Rects have inclusive corners, hence the many "- 1" terms.
 */
#include "devices/DrexEngine/render/Painter.h"

#include <cmath>

namespace nvx::drex {
namespace {

DrawMode ModeOf(const Sprite& sprite) {
  return sprite.alphaBlending && sprite.texture->hasAlpha ? DrawMode::Alpha : DrawMode::Opaque;
}

// The source rect of level 0 mapped into a smaller level.
PixelRect ScaleSource(const PixelRect& s, const TextureLevel& level, const Texture& texture) {
  // The start is rounded down and the end up, so texels only partly covered still count. With a
  // 256 wide texture and a 64 wide level, columns 10 to 20 become 10*64/256 = 2 and
  // ceil(21*64/256) - 1 = 5.
  const int64_t w0 = texture.Width(), h0 = texture.Height();
  PixelRect r{int(s.x1 * level.width / w0), int(s.y1 * level.height / h0),
              int(((s.x2 + 1) * level.width + w0 - 1) / w0) - 1, int(((s.y2 + 1) * level.height + h0 - 1) / h0) - 1};
  // Keeps at least one texel per axis, so the area whose logarithm NearestLevel takes is not zero.
  r.x2 = std::max(r.x1, std::min(r.x2, level.width - 1));
  r.y2 = std::max(r.y1, std::min(r.y2, level.height - 1));
  return r;
}

int LetterAdvance(const Font& font, unsigned char c) {
  const FontLetter& letter = font.file.letters[c];
  const int width = c != ' ' && letter.present ? letter.width : font.file.spaceWidth;
  return width + font.file.letterSpacing;
}

}  // namespace

const TextureLevel& NearestLevel(const Texture& texture, const PixelRect& source, int targetWidth, int targetHeight,
                                 PixelRect& levelSource) {
  // The floor of 1 keeps the logarithm finite for an empty target.
  const double target = std::log(std::max(1.0, double(targetWidth) * targetHeight));
  size_t best = 0;
  double bestDistance = 1e300;
  // Only the level chosen is converted.
  for (size_t i = 0; i < texture.LevelCount(); ++i) {
    PixelRect r = i == 0 ? source : ScaleSource(source, texture.SizeOf(i), texture);
    double distance = std::fabs(std::log(double(r.Width()) * r.Height()) - target);
    // Levels that tie keep the earlier index. For a 100x100 target and levels of 256, 128 and 64
    // squared, the distances are about 1.88, 0.49 and 0.89, so 128 wins.
    if (distance < bestDistance - 1e-9) {
      bestDistance = distance;
      best = i;
      levelSource = r;
    }
  }
  return texture.Level(best);
}

void DrawSprite(Frame& frame, const Sprite& sprite, int x, int y) {
  const PixelRect& s = sprite.source;
  frame.DrawImage({&sprite.texture->Level(0),
                   s,
                   {x, y, x + s.Width() - 1, y + s.Height() - 1},
                   ModeOf(sprite),
                   0xFFFFFFFF,
                   sprite.texture});
}

void DrawSpriteStretched(Frame& frame, const Sprite& sprite, int x, int y, int width, int height) {
  // Past this check the inclusive target rect holds at least one pixel.
  if (width <= 0 || height <= 0) return;
  PixelRect source;
  const TextureLevel& level = NearestLevel(*sprite.texture, sprite.source, width, height, source);
  frame.DrawImage({&level, source, {x, y, x + width - 1, y + height - 1}, ModeOf(sprite), 0xFFFFFFFF, sprite.texture});
}

void DrawPicture(Frame& frame, const Picture& picture, const PixelRect& target) {
  if (target.Empty()) return;
  const Texture& texture = *picture.texture;
  PixelRect whole{0, 0, texture.Width() - 1, texture.Height() - 1};
  PixelRect source;
  const TextureLevel& level = NearestLevel(texture, whole, target.Width(), target.Height(), source);
  frame.DrawImage(
      {&level, source, target, texture.hasAlpha ? DrawMode::Alpha : DrawMode::Opaque, 0xFFFFFFFF, picture.texture});
}

int TextWidth(const Font& font, std::string_view text) {
  int width = 0;
  for (char c : text) width += LetterAdvance(font, static_cast<unsigned char>(c));
  // Letters 5 and 7 wide with spacing 1 add up to 6 + 8 = 14, less the last spacing 13. Empty text
  // has no spacing to take back.
  return text.empty() ? 0 : width - font.file.letterSpacing;
}

void DrawText(Frame& frame, const Font& font, std::string_view text, int x, int y, uint32_t tint) {
  const TextureLevel& level = font.texture->Level(0);
  const int height = font.file.letterHeight;
  const DrawMode mode = font.texture->hasAlpha ? DrawMode::Tint : DrawMode::Opaque;
  // Tinted letters that never overlap are one call, drawn a whole row at a time.
  if (mode == DrawMode::Tint && font.file.letterSpacing >= 0) {
    std::vector<Glyph> glyphs;
    int right = x - 1;
    for (char ch : text) {
      const auto c = static_cast<unsigned char>(ch);
      const FontLetter& letter = font.file.letters[c];
      if (c != ' ' && letter.present && letter.width > 0) {
        glyphs.push_back({x, letter.x, letter.y, letter.width});
        // Only visible letters move the right edge, so trailing spaces do not widen the box.
        right = x + letter.width - 1;
      }
      x += LetterAdvance(font, c);
    }
    if (glyphs.empty() || height <= 0) return;
    const PixelRect box{glyphs.front().x, y, right, y + height - 1};
    // The source rect stays zero because each glyph carries its own place in the font picture.
    frame.DrawGlyphs({&level, {0, 0, 0, 0}, box, mode, tint, font.texture}, glyphs);
    return;
  }
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const FontLetter& letter = font.file.letters[c];
    if (c != ' ' && letter.present && letter.width > 0) {
      PixelRect source{letter.x, letter.y, letter.x + letter.width - 1, letter.y + height - 1};
      frame.DrawImage({&level, source, {x, y, x + letter.width - 1, y + height - 1}, mode, tint, font.texture});
    }
    x += LetterAdvance(font, c);
  }
}

}  // namespace nvx::drex
