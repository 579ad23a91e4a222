/*
 * Breaks a text into lines at its blanks, with the caller's measure as the only judge of width, so
 * it needs no font or engine.
 */
#include "Setup/TextWrap.h"

namespace nvx::setup {
namespace {

void WrapLine(std::string_view line, float width, const std::function<float(std::string_view)>& measure,
              std::string& out) {
  std::string current;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    std::string_view word = line.substr(at, end - at);
    at = end + 1;
    // Runs of blanks give empty words; skipping them leaves one blank between words in a broken
    // line.
    if (word.empty()) continue;
    std::string longer = current.empty() ? std::string(word) : current + " " + std::string(word);
    // The joined line is measured as a whole, not as a sum of word widths.
    if (!current.empty() && measure(longer) > width) {
      out += current + "\n";
      current = std::string(word);
    } else {
      current = std::move(longer);
    }
  }
  out += current;
}

}  // namespace

std::string WrapLines(std::string_view text, float width, const std::function<float(std::string_view)>& measure) {
  std::string out;
  size_t at = 0;
  for (;;) {
    size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    // A line that fits keeps its own blanks.
    if (measure(line) <= width) out += line;
    else WrapLine(line, width, measure, out);
    // Tested before the break is added, so the result ends in a line break only if the text does.
    if (end == std::string_view::npos) break;
    out += "\n";
    at = end + 1;
  }
  return out;
}

}  // namespace nvx::setup
