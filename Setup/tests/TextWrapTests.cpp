/*
 * Runs WrapLines over a table of texts, widths and expected results, with a measure that counts
 * characters, so each expectation can be checked by counting.
 */
#include "Setup/TextWrap.h"

#include <gtest/gtest.h>

namespace nvx::setup {
namespace {

// Every character 1 wide: widths read as lengths.
float Length(std::string_view text) { return float(text.size()); }

TEST(TextWrap, LinesBreakAtBlanksToFitAndKeepTheirOwnBreaks) {
  struct Case {
    const char* text;
    float width;
    const char* wrapped;
  };
  // "one two" is 7 wide and fits at 8 and, exactly, at 7; at 6 it breaks too. A word wider than
  // the limit gets its own line.
  const Case cases[] = {
      {"", 10, ""},
      {"fits as it is", 13, "fits as it is"},
      {"one two three", 8, "one two\nthree"},
      {"one two three", 7, "one two\nthree"},
      {"one two three", 6, "one\ntwo\nthree"},
      {"first line\nand a second one", 10, "first line\nand a\nsecond one"},
      {"a\n\nb", 1, "a\n\nb"},
      {"an overlongword stays whole", 6, "an\noverlongword\nstays\nwhole"},
      {"many   blanks  between", 8, "many\nblanks\nbetween"},
      {"trailing line break\n", 8, "trailing\nline\nbreak\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapLines(c.text, c.width, Length), c.wrapped) << "\"" << c.text << "\" in " << c.width;
  }
}

}  // namespace
}  // namespace nvx::setup
