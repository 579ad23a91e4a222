#pragma once
// Fonts by name, cell height in pixels and weight, rendered with anti-aliased
// glyphs. "Arial" and "MS Sans Serif" (and any other proportional name) use
// DejaVu Sans; "Lucida Console" (and names with "Mono", "Courier", "Console",
// "Fixed") use DejaVu Sans Mono.
//
// The height is the cell height: ascent + descent == LineHeight() == height,
// so a 12-pixel font puts lines 12 pixels apart. A negative height asks for
// a character (em) size of -height instead; 0 gives the default GUI height.
//
// Font is a cheap, copyable handle. Fonts with the same face and height share
// one glyph cache; fonts may be used from any thread.
//
// Text is UTF-8, read as Utf8.h describes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/canvas/Utf8.h"

namespace nvx::platform {

class FontFace;
struct Glyph;

constexpr int kFontWeightNormal = 400;
constexpr int kFontWeightBold = 700;

class Font {
 public:
  Font();  // the default GUI font
  Font(std::string_view name, int height, int weight = kFontWeightNormal);
  static Font DefaultGui();

  const std::string& Name() const { return name_; }
  int Height() const;
  bool Bold() const;
  // False when no font file could be loaded; such a font measures with
  // estimated metrics and draws nothing.
  bool Valid() const;

  int LineHeight() const;
  int Ascent() const;
  int Descent() const;
  int AverageCharWidth() const;
  int MaxCharWidth() const;
  int CharWidth(uint32_t codepoint) const;
  // Sum of the advances of the characters; line breaks and other control
  // characters are not counted.
  int TextWidth(std::string_view text) const;

  // The rendered glyph (cached), or null when the font is not valid.
  const Glyph* GlyphFor(uint32_t codepoint) const;

  friend bool operator==(const Font& a, const Font& b) { return a.face_ == b.face_; }

 private:
  std::string name_;
  std::shared_ptr<FontFace> face_;
};

}  // namespace nvx::platform
