/*
 * Turns a text into measured lines, all in the constructor: ampersands are resolved first, then
 * the text is cut at line breaks, and each piece becomes one line or is wrapped into several.
 * Lines are byte ranges into the stripped copy of the text, not into the caller's string.
 */
#include "platform/canvas/TextLayout.h"

#include <algorithm>

#include "platform/canvas/Canvas.h"

namespace nvx::platform {

TextLayout::TextLayout(const Font& font, std::string_view text, int maxWidth, unsigned flags)
    : font_(font), tabs_(flags & kTextExpandTabs) {
  if (flags & kTextMnemonic) StripMnemonics(text);
  else text_ = text;
  bool single = flags & kTextSingleLine;
  bool wrap = (flags & kTextWordBreak) && !single && maxWidth > 0;
  size_t start = 0;
  // Runs at least once, so an empty text still has one line, and "a\n" has two, the second empty.
  for (;;) {
    size_t nl = single ? std::string::npos : text_.find('\n', start);
    size_t end = nl == std::string::npos ? text_.size() : nl;
    size_t trimmed = end > start && text_[end - 1] == '\r' ? end - 1 : end;
    if (wrap) BreakParagraph(start, trimmed, maxWidth);
    else AddLine(start, trimmed);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

// "&File" gives "File" with underline 0, "&&" gives one plain ampersand, and an ampersand at the
// very end disappears. Only the first marked letter is underlined.
void TextLayout::StripMnemonics(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && underline_ == std::string::npos) underline_ = text_.size();
    } else if (text[i] == '&') {
      continue;
    }
    text_ += text[i];
  }
}

int TextLayout::Measure(size_t begin, size_t end) const {
  int x = 0, tab = TabWidth();
  std::string_view s(text_);
  for (size_t i = begin; i < end;) {
    uint32_t cp = NextCodepoint(s.substr(0, end), &i);
    // A tab moves to the next stop even from a stop: with stops every 48 pixels, 48 and 50 both go
    // to 96.
    if (cp == '\t' && tab > 0) x = (x / tab + 1) * tab;
    else x += font_.CharWidth(cp);
  }
  return x;
}

// Greedy filling: words go on the line while they fit; a word wider than
// the whole line stands alone on its line. Blanks at a break are dropped.
void TextLayout::BreakParagraph(size_t begin, size_t end, int maxWidth) {
  size_t lineStart = begin;
  bool any = false;
  for (;;) {
    while (lineStart < end && text_[lineStart] == ' ') ++lineStart;
    if (lineStart >= end) break;
    size_t lineEnd = lineStart, pos = lineStart;
    while (pos < end) {
      size_t wordEnd = std::min(text_.find(' ', pos), end);
      // The first word of a line is taken unmeasured, which guarantees progress when it is too
      // wide.
      if (lineEnd > lineStart && Measure(lineStart, wordEnd) > maxWidth) break;
      lineEnd = wordEnd;
      pos = wordEnd;
      while (pos < end && text_[pos] == ' ') ++pos;
    }
    AddLine(lineStart, lineEnd);
    any = true;
    lineStart = lineEnd;
  }
  // A paragraph that is empty or all blanks keeps its height as one empty line.
  if (!any) AddLine(begin, begin);
}

void TextLayout::AddLine(size_t begin, size_t end) { lines_.push_back({begin, end, Measure(begin, end)}); }

int TextLayout::Width() const {
  int w = 0;
  for (const auto& line : lines_) w = std::max(w, line.width);
  return w;
}

}  // namespace nvx::platform
