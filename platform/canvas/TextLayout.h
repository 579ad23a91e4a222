#pragma once
// Breaks a text into the lines DrawText draws: at line breaks (unless
// single-line) and, with word wrapping, at blanks so each line fits the
// width. Mnemonic ampersands are resolved first. Internal to the canvas.
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/Font.h"

namespace nvx::platform {

struct LaidOutLine {
  size_t begin = 0;  // byte range in TextLayout::Text()
  size_t end = 0;
  int width = 0;
};

class TextLayout {
 public:
  TextLayout(const Font& font, std::string_view text, int maxWidth, unsigned flags);

  const std::string& Text() const { return text_; }
  const std::vector<LaidOutLine>& Lines() const { return lines_; }
  // Byte offset in Text() of the underlined mnemonic letter, or npos.
  size_t Underline() const { return underline_; }
  int Width() const;
  int Height() const { return int(lines_.size()) * font_.LineHeight(); }
  // Width of a piece of Text() starting a line (tabs expand from its start).
  int Measure(size_t begin, size_t end) const;
  int TabWidth() const { return tabs_ ? 8 * font_.AverageCharWidth() : 0; }

 private:
  void StripMnemonics(std::string_view text);
  void BreakParagraph(size_t begin, size_t end, int maxWidth);
  void AddLine(size_t begin, size_t end);

  const Font& font_;
  bool tabs_;
  std::string text_;
  size_t underline_ = std::string::npos;
  std::vector<LaidOutLine> lines_;
};

}  // namespace nvx::platform
