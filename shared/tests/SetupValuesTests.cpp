/*
 * Checks the helpers that read and change setup values kept as text with '|' between the fields. A
 * choice holds the index of the selected option followed by the options, counted from 0; a number
 * holds value, minimum, step and maximum. The tables pin down which bars are required, and the
 * buffer tests check that results are cut or refused rather than written too far.
 */
#include "shared/SetupValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(SetupValuesTest, ChoiceTextIsTheSelectedOptionFollowedByABar) {
  struct Case {
    const char* value;
    const char* text;
  } cases[] = {
      {"1|Alpha|Beta|", "Beta"},
      {"1|Alpha|Beta", ""},  // The option must end in '|'.
      {"0|Alpha", "Alpha"},  // Except option 0 running to the end.
      {"0|Alpha|Beta|", "Alpha"},
      {"2|Alpha|Beta|", ""},
      {"0|", ""},
      {"0||x|", ""},
      {"1||x|", "x"},
      {"Alpha", ""},  // No '|' at all.
      {"", ""},
      {"-1|A|", ""},
      {"10|a|b|c|d|e|f|g|h|i|j|k|", "k"},
      {"99999999999999|a|", ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that an empty result must really be written to the buffer.
    char text[32] = "garbage";
    EXPECT_STREQ(SetupValues::ChoiceText(c.value, text, sizeof text), c.text) << c.value;
  }
}

TEST(SetupValuesTest, ChoiceTextIsCutToTheBuffer) {
  char text[4];
  EXPECT_STREQ(SetupValues::ChoiceText("0|Alphabet|", text, sizeof text), "Alp");
  EXPECT_STREQ(SetupValues::ChoiceText(nullptr, text, sizeof text), "");
  // The index is returned as written, although the value has only one option.
  EXPECT_EQ(SetupValues::ChoiceIndex("12|a|"), 12);
}

// Unknown text is appended behind a new '|'. In "0|A|" the closing bar already opens an empty
// option 1, so C becomes option 2; "0|A" has no closing bar and C becomes option 1.
TEST(SetupValuesTest, SelectChoiceSetsTheIndexOrAppendsTheText) {
  struct Case {
    const char* value;
    const char* text;
    const char* result;
  } cases[] = {
      {"0|A|", "C", "2|A||C"},
      {"0|A|B|C|", "c", "2|A|B|C|"},  // Case is ignored; the option keeps its case.
      {"2|A|B|C|", "A", "0|A|B|C|"},
      {"0|A", "C", "1|A|C"},
      {"1|A|B|", "B", "1|A|B|"},
      {"9|a|b|c|d|e|f|g|h|i|j|", "k", "11|a|b|c|d|e|f|g|h|i|j||k"},
      {"9|a|b|c|d|e|f|g|h|i|j|k|", "k", "10|a|b|c|d|e|f|g|h|i|j|k|"},
      {"10|a|b|c|d|e|f|g|h|i|j|k|", "b", "1|a|b|c|d|e|f|g|h|i|j|k|"},
      {"", "X", "0|X"},
      {"junk|A|", "A", "0|A|"},
  };
  for (const Case& c : cases) {
    char value[64];
    std::strcpy(value, c.value);
    EXPECT_EQ(SetupValues::SelectChoice(value, sizeof value, c.text), 1) << c.value;
    EXPECT_STREQ(value, c.result) << c.value << " <- " << c.text;
  }
}

TEST(SetupValuesTest, SelectChoiceNeverWritesPastTheBuffer) {
  // "9|...j|" plus one more digit is exactly the capacity: it fits with the
  // terminator; one byte less is refused and leaves the value unchanged.
  const std::string start = "9|a|b|c|d|e|f|g|h|i|j|k|";
  // Going from index 9 to 10 adds one character, so the result needs size + 1 characters and a
  // terminator.
  for (size_t capacity : {start.size() + 2, start.size() + 1}) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    std::strcpy(buffer, start.c_str());
    NvxFlag done = SetupValues::SelectChoice(buffer, capacity, "k");
    EXPECT_EQ(done, capacity == start.size() + 2 ? 1 : 0);
    EXPECT_STREQ(buffer, done ? "10|a|b|c|d|e|f|g|h|i|j|k|" : start.c_str());
    EXPECT_EQ(buffer[capacity], '#') << "written past the capacity";
  }
  char small[8] = "0|A|";
  // The result would be "2|A||Longer", 11 characters and a terminator, against 8 bytes.
  EXPECT_EQ(SetupValues::SelectChoice(small, sizeof small, "Longer"), 0);
  EXPECT_STREQ(small, "0|A|");
  EXPECT_EQ(SetupValues::SelectChoice(nullptr, 8, "A"), 0);
  char bar[16] = "0|A|";
  EXPECT_EQ(SetupValues::SelectChoice(bar, sizeof bar, "B|C"), 0) << "a '|' would make two options";
  EXPECT_STREQ(bar, "0|A|");
}

// The value counts only with a '|' after it and the minimum only with a second one. Digits are
// read up to the first other character, so "7x" gives 7, and a number too large for an int stops
// at its maximum.
TEST(SetupValuesTest, NumberFieldsNeedTheirBars) {
  struct Case {
    const char* value;
    SetupNumber number;
  } cases[] = {
      {"50|10|5", {50, 10, 0, 0}},  // Step and maximum need the third '|'.
      {"50|10|5|100", {50, 10, 5, 100}},
      {"50|10|5|", {50, 10, 5, 0}},
      {"50", {0, 0, 0, 0}},
      {"50|", {50, 0, 0, 0}},
      {"50|10", {50, 0, 0, 0}},
      {"-5|-10|1|10", {-5, -10, 1, 10}},
      {"7x|1y|2|3z", {7, 1, 2, 3}},
      {"|||", {0, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"99999999999|0|1|2", {2147483647, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SetupNumber n = SetupValues::ReadNumber(c.value);
    EXPECT_EQ(n.value, c.number.value) << c.value;
    EXPECT_EQ(n.minimum, c.number.minimum) << c.value;
    EXPECT_EQ(n.step, c.number.step) << c.value;
    EXPECT_EQ(n.maximum, c.number.maximum) << c.value;
  }
}

}  // namespace
