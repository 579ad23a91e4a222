/*
 * Turns the comma-separated texts of a scheme file into cursor, colour and button values. Each
 * reader cuts its text with SplitAtCommas and decides by the number of commas found which parts
 * count. Too few commas give defaults, the fallback colour or false. Nothing is kept between
 * calls.
 */
#include "KVWindows/scheme/SchemeValues.h"

#include <cstdlib>
#include <cstring>

namespace nvx::kvwindows {
namespace {

// The text of value cut at its commas; commas counts them.
struct CommaParts {
  std::string parts[4];
  int commas = 0;
};

// Commas after the first "most" stay in the last part, so most may be at most 3 for the four
// parts. With most 2, "A,B,C,D" gives "A", "B" and "C,D".
CommaParts SplitAtCommas(const char* value, int most) {
  CommaParts split;
  for (const char* c = value; *c; ++c) {
    if (*c == ',' && split.commas < most) {
      ++split.commas;
      continue;
    }
    split.parts[split.commas] += *c;
  }
  return split;
}

int ReadInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }
float ReadFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

}  // namespace

CursorValue ReadCursorValue(const char* value) {
  CursorValue cursor = {.frameCount = 0, .hotX = 0.0f, .hotY = 0.0f, .delay = kDefaultCursorDelay};
  if (!value) return cursor;
  CommaParts split = SplitAtCommas(value, 3);
  if (split.commas < 1) return cursor;
  cursor.frameCount = ReadInt(split.parts[0]);
  if (split.commas >= 2) cursor.hotX = static_cast<float>(ReadInt(split.parts[1]));
  if (split.commas >= 3) {
    cursor.hotY = static_cast<float>(ReadInt(split.parts[2]));
    cursor.delay = ReadInt(split.parts[3]);
  }
  return cursor;
}

EngineColor ReadColor(const char* value, EngineColor fallback) {
  // Set before the first return, so both ways to the fallback give an opaque colour.
  fallback.a = 1.0f;
  if (!value) return fallback;
  CommaParts split = SplitAtCommas(value, 3);
  if (split.commas < 3) return fallback;
  return {ReadFloat(split.parts[0]), ReadFloat(split.parts[1]), ReadFloat(split.parts[2]), ReadFloat(split.parts[3])};
}

bool ReadButtonSprites(const char* value, ButtonSpriteNames& names) {
  if (!value) return false;
  CommaParts split = SplitAtCommas(value, 2);
  if (split.commas < 2) return false;
  names = {split.parts[0], split.parts[1], split.parts[2]};
  return true;
}

}  // namespace nvx::kvwindows
