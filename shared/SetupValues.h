#pragma once
// Readers and writers of the value encodings that SetupEntry records carry.
#include <cstddef>

#include "Types.h"

struct SetupNumber {
  int value;
  int minimum;
  int step;
  int maximum;
};

class SetupValues {
 public:
  // The selected option of an SE_CHOICE value ("n|opt0|opt1|...|"), copied
  // into text (cut to capacity - 1 characters); "" when there is none.
  // Returns text.
  static char* ChoiceText(const char* value, char* text, size_t capacity);

  // The index before the first '|' of an SE_CHOICE value.
  static int ChoiceIndex(const char* value);

  // Makes the option equal to text (ignoring case) the selected one,
  // appending it when missing. value is a buffer of capacity bytes; when the
  // new value would not fit, or text holds a '|', it is left unchanged and 0
  // is returned. text must not lie inside value.
  static NvxFlag SelectChoice(char* value, size_t capacity, const char* text);

  // The four fields of an SE_NUMBER value ("value|minimum|step|maximum").
  static SetupNumber ReadNumber(const char* value);
};
