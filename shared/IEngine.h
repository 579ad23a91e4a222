#pragma once
// The graphics engine's table (the special interface of the device of kind
// 2). Slot positions are fixed; the GUI and Setup call the slots marked
// "relied on". The other slots are the engine's own: those marked "ours"
// are filled by this system's engine, those marked "null" stay empty and
// a caller tests them before use.

#include "EngineTypes.h"
#include "Types.h"

typedef struct IComponent IComponent;

typedef struct IEngine IEngine;
struct IEngine {
  // Slot 0, ours: the engine device's IComponent.
  IComponent* (*GetDevice)(void);
  // Slot 1, ours: the platform window showing the frame (its window handle,
  // 0 when there is none). Controllers read this window's raw input.
  uint32_t (*GetWindow)(void);
  // Relied on from here.
  void (*GetScreenSize)(float* width, float* height);
  int (*GetBufferCount)(void);
  NvxFlag (*AddNotify)(EngineNotify notify);
  void (*RemoveNotify)(EngineNotify notify);
  void (*BeginFrame)(void);
  // Shows the frame (with the engine's cursor drawn last) and waits for the
  // next frame slot of the configured rate.
  void (*EndFrame)(void);
  void (*Clear)(const EngineColor* color);
  // Null: the whole screen. Every drawing call is cut to the clip.
  void (*SetClip)(const EngineRect* rect);
  void (*GetClip)(EngineRect* rect);
  // Blends by the colour's alpha; mode is always 1.
  void (*FillRect)(const EngineColor* color, const EngineRect* rect, int mode);
  EngineHandle (*LoadFont)(const char* name);
  void (*Slot13)(void);  // null
  void (*Slot14)(void);  // null
  void (*Slot15)(void);  // null
  void (*FreeFont)(EngineHandle font);
  // One line, top-left at x, y, tinted by the colour.
  void (*DrawText)(const char* text, EngineHandle font, float x, float y, const EngineColor* color);
  float (*GetTextWidth)(const char* text, EngineHandle font);
  float (*GetFontHeight)(EngineHandle font);
  void (*Slot20)(void);  // null
  void (*DrawRectOutline)(const EngineRect* rect, const EngineColor* color);
  EngineHandle (*OpenSpriteArchive)(const char* name);  // 0 on failure
  void (*CloseSpriteArchive)(EngineHandle archive);
  void (*Slot24)(void);                                                // null
  EngineHandle (*LoadSprite)(EngineHandle archive, const char* name);  // -1 on failure
  void (*FreeSprite)(EngineHandle sprite);
  void (*Slot27)(void);  // null
  void (*DrawSprite)(EngineHandle sprite, float x, float y);
  // Uses the mip-map level of the texture nearest the target size.
  void (*DrawSpriteStretched)(EngineHandle sprite, float x, float y, float width, float height);
  float (*GetSpriteWidth)(EngineHandle sprite);
  float (*GetSpriteHeight)(EngineHandle sprite);
  // -1 hides the engine's cursor; it is drawn last at EndFrame.
  void (*SetCursorSprite)(EngineHandle sprite, float hotX, float hotY);
  void (*SetCursorPos)(float x, float y);
  EngineHandle (*LoadPicture)(const char* name);  // -1 on failure
  // Slots 35 and 36, ours: the picture's size in pixels (0 for a bad handle).
  float (*GetPictureWidth)(EngineHandle picture);
  float (*GetPictureHeight)(EngineHandle picture);
  void (*FreePicture)(EngineHandle picture);
  void (*Slot38)(void);  // null
  void (*Slot39)(void);  // null
  // Stretches the picture over the rect; mode is always 0.
  void (*DrawPicture)(EngineHandle picture, const EngineRect* rect, int mode);
  // Slot 41, ours: copies the last finished frame (0x00RRGGBB, rows from the
  // top) into pixels when capacity holds width x height of GetScreenSize.
  NvxFlag (*ReadFrame)(uint32_t* pixels, int capacity);
  // Slot 42, ours: frames per second EndFrame paces to; 0 turns pacing off.
  void (*SetFrameRate)(int framesPerSecond);
  // Slot 43, ours: puts the text (zero-terminated bytes) on the clipboard of
  // the engine's display (the desktop's, or the process's own headless).
  NvxFlag (*SetClipboardText)(const char* text);
  // Slot 44, ours: the clipboard's text, at most capacity - 1 bytes of it and
  // a terminator into text; answers the whole text's length in bytes (a
  // null text or a capacity of 0 only asks for it), -1 on failure.
  int32_t (*GetClipboardText)(char* text, int32_t capacity);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IEngine) == 45);
NVX_STATIC_ASSERT(offsetof(IEngine, GetScreenSize) == 2 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, LoadFont) == 12 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, FreeFont) == 16 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, DrawRectOutline) == 21 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, LoadSprite) == 25 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, DrawSprite) == 28 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, LoadPicture) == 34 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, FreePicture) == 37 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, DrawPicture) == 40 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, ReadFrame) == 41 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, SetFrameRate) == 42 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, SetClipboardText) == 43 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IEngine, GetClipboardText) == 44 * sizeof(void*));
