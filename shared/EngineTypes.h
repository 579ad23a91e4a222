#pragma once
// Values passed to the graphics engine: coordinates and sizes are floats in
// screen pixels with y downwards; handles are 16-bit values in 32-bit slots.
#include <cstdint>

// Four floats x1, y1, x2, y2; both corners are inside the rect.
struct EngineRect {
  float x1, y1, x2, y2;
};
static_assert(sizeof(EngineRect) == 16);

// Red, green, blue, alpha, each 0..1.
struct EngineColor {
  float r, g, b, a;
};
static_assert(sizeof(EngineColor) == 16);

// Font, sprite and picture handles are -1 when nothing was loaded; a sprite
// archive handle is 0 then.
using EngineHandle = int32_t;
constexpr EngineHandle kNoEngineHandle = -1;
constexpr EngineHandle kNoSpriteArchive = 0;

// Codes the engine passes to its notification functions.
enum EngineNotifyCode : int {
  ENGINE_SCREEN_RESIZED = 4,  // the screen size followed the window; ask GetScreenSize again
  ENGINE_RESOURCES_LOST = 5,  // pictures must be loaded again
};

// Answers 1 when it took the notification.
using EngineNotify = int (*)(int code);
