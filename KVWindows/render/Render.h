#pragma once
// One frame: input, layout and drawing of the desktop tree and the modal
// object, then the cursor. The scheme-sprite helpers are for the classes:
// they draw through the engine within the clip the drawing pass set, from
// the sprite table of the loaded scheme (Sprite(i)).
#include <cstdint>

#include "shared/gui/GuiObject.h"

namespace nvx::kvwindows {

// Starts the cursor animation clock and forgets what earlier frames drew
// (the object model's start): the next frame draws everything.
void StartCursorAnimation(uint32_t time);

// IGuiDevice.RenderFrame: BeginFrame; the frame step (kept when the time is
// not later than the last frame's); the input pass; the desktop tree, then
// the modal object over it (a black Clear without a desktop); a second input
// pass at the kernel's time when the engine shows the cursor; SetClip(null);
// the cursor; EndFrame. Only the area whose look changed since the last
// frame is drawn (Damage.h): a frame in which nothing changed draws nothing
// between BeginFrame and EndFrame, and still runs its input pass, frame
// step and cursor animation clock.
void RenderFrame(uint32_t time);

// Draws the object and its subtree cut to clip (and to limit, when given).
// An object whose redraw count is above 0 is drawn whole and the count goes
// down by one; otherwise it is drawn only where it meets the clip. Hidden
// objects hide their subtree; children are drawn back to front, cut to the
// client rect when the class answers QueryClipChildren.
void DrawTree(GuiObject* object, GuiRect clip, const GuiRect* limit);

// The scheme frame over the rect (inclusive corners) in eight pieces: the
// top, right, bottom and left edges stretched with DrawSpriteStretched
// between the corners, then the top-left, top-right, bottom-right and
// bottom-left corners with DrawSprite. The edge thicknesses are the sizes of
// FRAME_LEFT_TOP (left, top) and FRAME_RIGHT_BOTTOM (right, bottom).
// Mirrored draws each place with its opposite sprite (FRAME_TOP <->
// FRAME_BOTTOM, FRAME_LEFT <-> FRAME_RIGHT, FRAME_LEFT_TOP <->
// FRAME_RIGHT_BOTTOM, FRAME_RIGHT_TOP <-> FRAME_LEFT_BOTTOM): a sunken look.
// A rect smaller than the two corners gives edges of negative size.
void DrawFrame(const GuiRect& rect, bool mirrored);

// A horizontal bar of width pixels from (x, y): sprite firstSprite at the
// start, firstSprite + 2 at the end, firstSprite + 1 stretched between them
// (its own height). Narrower than start and end together: only the middle
// piece, stretched over the whole width.
void DrawBarH(int firstSprite, float x, float y, float width);
// The same downwards over height pixels; the middle keeps its own width.
void DrawBarV(int firstSprite, float x, float y, float height);

}  // namespace nvx::kvwindows
