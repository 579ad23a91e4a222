/*
 * Runs a table of string pairs through CompareIgnoringCase and checks the sign of each result,
 * then holds SameIgnoringCase to the same expectation.
 */
#include "shared/TextCompare.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCompareTest, IgnoresTheCaseOfAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    size_t length;
    int sign;
  } cases[] = {
      {"WAD", "wad", size_t(-1), 0},
      {"Startup", "STARTUP", size_t(-1), 0},
      {"", "", size_t(-1), 0},
      {"a", "", size_t(-1), 1},
      {"", "a", size_t(-1), -1},
      {"abc", "abd", size_t(-1), -1},
      {"ABD", "abc", size_t(-1), 1},
      {"[", "a", size_t(-1), -1},  // '[' sorts below the lower-case letters, as with strcmp of lower case
      {"_", "A", size_t(-1), -1},
      {"\xC4", "\xE4", size_t(-1), -1},  // bytes above ASCII are compared as they are
      {"RUN Server", "run ", 4, 0},
      {"RU", "run ", 4, -1},
      {"CDx", "cd", 2, 0},
      {"abc", "abd", 0, 0},
  };
  for (const Case& c : cases) {
    int result = CompareIgnoringCase(c.a, c.b, c.length);
    // Reduces the result to -1, 0 or 1, so that a case does not depend on how large a nonzero
    // result is.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b << " / " << c.length;
    // SameIgnoringCase is called without a length, so cases with a limit are left out.
    if (c.length == size_t(-1)) {
      EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.sign == 0) << c.a << " / " << c.b;
    }
  }
  // Compiles only while SameIgnoringCase can run in a constant expression.
  static_assert(SameIgnoringCase("Programs", "PROGRAMS"));
}

}  // namespace
