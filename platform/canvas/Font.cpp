/*
 * Turns a font name, height and weight into a handle on a shared FontFace. The name and weight
 * choose one of four DejaVu files, and FontFace::Get supplies the face for that file and height.
 * Measuring and glyph calls are then passed on to the face, so a Font itself holds just its name
 * and a pointer.
 */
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
  // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : out) c = char(std::tolower(uint8_t(c)));
  return out;
}

// Matches anywhere in the name and ignores case, so "Courier New" is monospace and "Arial" is not.
bool IsMonospaceName(std::string_view name) {
  std::string n = Lower(name);
  for (const char* word : {"mono", "courier", "console", "fixed", "terminal"})
    if (n.find(word) != std::string::npos) return true;
  return false;
}

// NVX_FONT_DIR lets a machine without the usual font folder point elsewhere.
std::string FontFile(std::string_view name, bool bold) {
  const char* dir = std::getenv("NVX_FONT_DIR");
  // An empty variable counts as unset.
  std::string path = dir && *dir ? dir : kDefaultFontDir;
  if (IsMonospaceName(name)) path += bold ? "/DejaVuSansMono-Bold.ttf" : "/DejaVuSansMono.ttf";
  else path += bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf";
  return path;
}

}  // namespace

Font::Font() : Font(kDefaultGuiName, kDefaultGuiHeight) {}

// Weights from 600 up select the bold file: 700 is bold, 500 is regular.
Font::Font(std::string_view name, int height, int weight)
    : name_(name), face_(FontFace::Get(FontFile(name, weight >= 600), height, weight >= 600)) {}

Font Font::DefaultGui() { return Font(); }

int Font::Height() const { return face_->Sizes().height; }
bool Font::Bold() const { return face_->Bold(); }
bool Font::Valid() const { return face_->Valid(); }
int Font::LineHeight() const { return face_->Sizes().lineHeight; }
int Font::Ascent() const { return face_->Sizes().ascent; }
int Font::Descent() const { return face_->Sizes().descent; }
int Font::AverageCharWidth() const { return face_->Metrics().averageCharWidth; }
int Font::MaxCharWidth() const { return face_->Sizes().maxCharWidth; }
// Zero width for control characters matches TextLine, which does not move the pen for them unless
// it expands tabs.
int Font::CharWidth(uint32_t codepoint) const { return codepoint < 32 ? 0 : face_->Advance(codepoint); }
const Glyph* Font::GlyphFor(uint32_t codepoint) const { return face_->GlyphFor(codepoint); }

int Font::TextWidth(std::string_view text) const {
  int width = 0;
  // NextCodepoint moves i forward; the loop has no other step.
  for (size_t i = 0; i < text.size();) width += CharWidth(NextCodepoint(text, &i));
  return width;
}

}  // namespace nvx::platform
