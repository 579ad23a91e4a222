#pragma once
// Values passed to the graphics engine: coordinates and sizes are floats in
// screen pixels with y downwards; handles are 16-bit values in 32-bit slots.
#include "Types.h"

// Four floats x1, y1, x2, y2; both corners are inside the rect.
typedef struct EngineRect EngineRect;
struct EngineRect {
  float x1, y1, x2, y2;
};
NVX_STATIC_ASSERT(sizeof(EngineRect) == 16);

// Red, green, blue, alpha, each 0..1.
typedef struct EngineColor EngineColor;
struct EngineColor {
  float r, g, b, a;
};
NVX_STATIC_ASSERT(sizeof(EngineColor) == 16);

// Font, sprite and picture handles are -1 when nothing was loaded; a sprite
// archive handle is 0 then.
typedef int32_t EngineHandle;
NVX_CONSTANT(EngineHandle, kNoEngineHandle, -1);
NVX_CONSTANT(EngineHandle, kNoSpriteArchive, 0);

// Codes the engine passes to its notification functions.
typedef enum NVX_ENUM(EngineNotifyCode, int) {
  ENGINE_SCREEN_RESIZED = 4,  // the screen size followed the window; ask GetScreenSize again
  ENGINE_RESOURCES_LOST = 5,  // pictures must be loaded again
} EngineNotifyCode;

// Answers 1 when it took the notification.
typedef int (*EngineNotify)(int code);
