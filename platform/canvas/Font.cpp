#include "platform/canvas/Font.h"

#include <cctype>
#include <cstdlib>

#include "platform/canvas/FontFace.h"

namespace nvx::platform {
namespace {

constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kDefaultGuiName = "MS Sans Serif";
constexpr int kDefaultGuiHeight = 13;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(uint8_t(c)));
  return out;
}

bool IsMonospaceName(std::string_view name) {
  std::string n = Lower(name);
  for (const char* word : {"mono", "courier", "console", "fixed", "terminal"})
    if (n.find(word) != std::string::npos) return true;
  return false;
}

// NVX_FONT_DIR lets a machine without the usual font folder point elsewhere.
std::string FontFile(std::string_view name, bool bold) {
  const char* dir = std::getenv("NVX_FONT_DIR");
  std::string path = dir && *dir ? dir : kDefaultFontDir;
  if (IsMonospaceName(name)) path += bold ? "/DejaVuSansMono-Bold.ttf" : "/DejaVuSansMono.ttf";
  else path += bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf";
  return path;
}

// Code points of Windows-1252 bytes 0x80 to 0x9F; 0 where the byte is unused.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t FromCp1252(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80] ? kCp1252High[byte - 0x80] : byte;
  return byte;
}

}  // namespace

uint32_t NextCodepoint(std::string_view text, size_t* pos) {
  size_t i = *pos;
  uint8_t b = uint8_t(text[i]);
  *pos = i + 1;
  int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
  if (extra == 0 || text.size() - i <= size_t(extra)) return FromCp1252(b);
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t c = uint8_t(text[i + k]);
    if ((c & 0xC0) != 0x80) return FromCp1252(b);
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return FromCp1252(b);
  *pos = i + 1 + extra;
  return cp;
}

Font::Font() : Font(kDefaultGuiName, kDefaultGuiHeight) {}

Font::Font(std::string_view name, int height, int weight)
    : name_(name), face_(FontFace::Get(FontFile(name, weight >= 600), height, weight >= 600)) {}

Font Font::DefaultGui() { return Font(); }

int Font::Height() const { return face_->Metrics().height; }
bool Font::Bold() const { return face_->Bold(); }
bool Font::Valid() const { return face_->Valid(); }
int Font::LineHeight() const { return face_->Metrics().lineHeight; }
int Font::Ascent() const { return face_->Metrics().ascent; }
int Font::Descent() const { return face_->Metrics().descent; }
int Font::AverageCharWidth() const { return face_->Metrics().averageCharWidth; }
int Font::MaxCharWidth() const { return face_->Metrics().maxCharWidth; }
int Font::CharWidth(uint32_t codepoint) const { return codepoint < 32 ? 0 : face_->Advance(codepoint); }
const Glyph* Font::GlyphFor(uint32_t codepoint) const { return face_->GlyphFor(codepoint); }

int Font::TextWidth(std::string_view text) const {
  int width = 0;
  for (size_t i = 0; i < text.size();) width += CharWidth(NextCodepoint(text, &i));
  return width;
}

}  // namespace nvx::platform
