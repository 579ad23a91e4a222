/*
 * Reads and rewrites setup values, which are texts with fields separated by '|'. A choice is an
 * index followed by its options; a number is value, minimum, step and maximum. ReadInt stops at
 * the first non-digit, so it can be pointed at any field without cutting the text first, and
 * AfterBar finds where a field begins.
 */
#include "shared/SetupValues.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "shared/TextCompare.h"
namespace {

// A decimal integer read as far as its digits go; 0 when there is none.
// Out-of-range numbers are clamped instead of overflowing.
int ReadInt(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long number = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + (*p - '0');
    // Stopping at INT_MAX + 1 keeps the next multiplication in range and still lets a negative
    // number reach INT_MIN.
    if (number > static_cast<long long>(INT_MAX) + 1) number = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) number = -number;
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

// The text after the n-th '|' (n from 1), or null when there are fewer.
const char* AfterBar(const char* text, int n) {
  for (const char* p = text; *p; ++p) {
    if (*p == '|' && --n == 0) return p + 1;
  }
  return nullptr;
}

// The source needs no terminator, only length readable bytes. Longer text is cut to leave room for
// the zero: capacity 4 keeps three characters.
void CopyCut(char* out, size_t capacity, const char* from, size_t length) {
  if (capacity == 0) return;
  if (length > capacity - 1) length = capacity - 1;
  std::memcpy(out, from, length);
  out[length] = '\0';
}

bool EqualsIgnoringCase(const char* a, size_t length, const char* b) {
  // Comparing lengths first keeps "Low" from matching "Lower".
  return std::strlen(b) == length && CompareIgnoringCase(a, b, length) == 0;
}

}  // namespace

int SetupValues::ChoiceIndex(const char* value) { return ReadInt(value); }

char* SetupValues::ChoiceText(const char* value, char* text, size_t capacity) {
  // Every early return below then leaves an empty text.
  CopyCut(text, capacity, "", 0);
  if (!value) return text;
  const char* option = AfterBar(value, 1);
  int n = ReadInt(value);
  if (!option || n < 0) return text;
  // Skips n options: for "1|Low|High|" one step leads to "High|".
  for (int i = 0; i < n; ++i) {
    option = std::strchr(option, '|');
    if (!option) return text;
    ++option;
  }
  const char* end = std::strchr(option, '|');
  if (!end) {
    if (n != 0) return text;
    end = option + std::strlen(option);
  }
  CopyCut(text, capacity, option, static_cast<size_t>(end - option));
  return text;
}

// Makes text the selected option, appending it when no option matches. "0|Low|High" with "high"
// becomes "1|Low|High". On 0 the value is unchanged, because the size is checked before anything
// is written.
NvxFlag SetupValues::SelectChoice(char* value, size_t capacity, const char* text) {
  if (!value || !text || capacity == 0) return 0;
  // A '|' in the text would split it into two options.
  if (std::strchr(text, '|')) return 0;
  const char* bar = std::strchr(value, '|');
  size_t headLength = bar ? static_cast<size_t>(bar - value) : std::strlen(value);
  size_t restLength = std::strlen(value + headLength);

  int index = 0;
  bool found = false;
  if (bar) {
    for (const char* option = bar + 1;; ++index) {
      const char* end = std::strchr(option, '|');
      size_t length = end ? static_cast<size_t>(end - option) : std::strlen(option);
      if (EqualsIgnoringCase(option, length, text)) {
        found = true;
        break;
      }
      if (!end) break;
      option = end + 1;
    }
    // The loop ended on the last option's index; the new option comes one after it.
    if (!found) ++index;
  }

  char digits[16];
  size_t digitCount = static_cast<size_t>(std::snprintf(digits, sizeof digits, "%d", index));
  size_t addLength = found ? 0 : 1 + std::strlen(text);
  if (digitCount + restLength + addLength + 1 > capacity) return 0;

  // The rest moves before the digits are written: going from 9 to 10 takes one more byte, which
  // would overwrite the first '|'.
  std::memmove(value + digitCount, value + headLength, restLength + 1);
  std::memcpy(value, digits, digitCount);
  if (!found) {
    char* tail = value + digitCount + restLength;
    *tail = '|';
    std::memcpy(tail + 1, text, addLength);  // Includes the terminator.
  }
  return 1;
}

// The first three fields count only when a '|' follows them. "5|0|1|10" gives value 5, minimum 0,
// step 1, maximum 10; "5|0|1" leaves step and maximum at 0.
SetupNumber SetupValues::ReadNumber(const char* value) {
  SetupNumber number{0, 0, 0, 0};
  if (!value) return number;
  const char* first = AfterBar(value, 1);
  const char* second = AfterBar(value, 2);
  const char* third = AfterBar(value, 3);
  if (first) number.value = ReadInt(value);
  if (second) number.minimum = ReadInt(first);
  if (third) {
    number.step = ReadInt(second);
    number.maximum = ReadInt(third);
  }
  return number;
}
