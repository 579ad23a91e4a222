#pragma once
// Reading the values of a scheme file: cursor definitions, colours and the
// sprite names of a predefined button. Pure text work, no engine.
#include <string>

#include "shared/EngineTypes.h"

namespace nvx::kvwindows {

struct CursorValue {
  int frameCount;  // 0 when the value has no ','
  float hotX, hotY;
  int delay;  // kernel time units
};
constexpr int kDefaultCursorDelay = 50;

// "count,x,y,delay": the count needs a ',' after it, x another ',' after
// it, y and the delay the third ','; what is not read keeps its default.
CursorValue ReadCursorValue(const char* value);

// "r,g,b,a": all four parts when the value has three commas, else the
// fallback with alpha 1 (also for a missing value).
EngineColor ReadColor(const char* value, EngineColor fallback);

struct ButtonSpriteNames {
  std::string normal, hover, pressed;
};
// "normal,hover,pressed"; false without two commas.
bool ReadButtonSprites(const char* value, ButtonSpriteNames& names);

}  // namespace nvx::kvwindows
