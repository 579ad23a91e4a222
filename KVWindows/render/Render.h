#pragma once
// One frame: input, layout and drawing of the desktop tree and the modal
// object, then the cursor. The scheme-sprite helpers are for the classes.
#include "shared/gui/GuiObject.h"

namespace nvx::kvwindows {

// Starts the cursor animation clock (the object model's start).
void StartCursorAnimation(uint32_t time);

// IGuiDevice.RenderFrame.
void RenderFrame(uint32_t time);

// Draws the object and its subtree cut to clip (and to limit, when given).
void DrawTree(GuiObject* object, GuiRect clip, const GuiRect* limit);

// The scheme frame around the rect in its eight pieces; mirrored swaps
// every piece with its opposite.
void DrawFrame(const GuiRect& rect, bool mirrored);
// A bar of the sprites first (start), first + 1 (middle), first + 2 (end).
void DrawBarH(int firstSprite, float x, float y, float width);
void DrawBarV(int firstSprite, float x, float y, float height);

}  // namespace nvx::kvwindows
