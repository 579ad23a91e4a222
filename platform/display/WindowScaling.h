#pragma once
// How a top-level window whose picture keeps its size (the engine's screen)
// is shown in a native window of another size, and how a position in the
// native window maps back to a pixel of the picture. Plain arithmetic, kept
// apart from the display so it is tested without one.
//
// A picture pixel column px is shown on the native columns x of the area
// with (x - area.left) * pictureWidth / area.Width() == px (rounded down),
// rows alike; the mouse maps back by the same formula, so a click lands on
// the very picture pixel shown under it.
#include <cstdint>
#include <string>

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Rect.h"

namespace nvx::platform {

enum class ScaleMode {
  Resize,   // the picture follows the window: shown 1:1 from the top-left corner
  Fit,      // scaled to the window keeping its aspect, bars around it
  Integer,  // the largest whole multiple that fits, bars around it
};

// "resize", "fit", "integer" (any letter case); false for anything else.
bool ParseScaleMode(const std::string& text, ScaleMode* mode);
const char* ScaleModeName(ScaleMode mode);

// The part of a window of windowWidth x windowHeight (origin 0, 0) that shows
// a picture of pictureWidth x pictureHeight. Integer mode on a window smaller
// than the picture shrinks it as Fit does. Empty when a size is not positive.
Rect ScaledArea(ScaleMode mode, int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// The picture pixel under a window position; on the bars and beyond the
// window, the nearest pixel of the picture's edge.
Point WindowToPicture(Point window, const Rect& area, int pictureWidth, int pictureHeight);

// The window pixels that show a part of the picture (cut to the picture).
Rect PictureToWindow(const Rect& part, const Rect& area, int pictureWidth, int pictureHeight);

// The largest whole multiple (at least 1) of the picture that fits in a
// space of the given size once `extraWidth` x `extraHeight` (a frame) is
// added to it.
int WholeMultipleThatFits(int pictureWidth, int pictureHeight, int spaceWidth, int spaceHeight, int extraWidth = 0,
                          int extraHeight = 0);

// Draws the window pixels of `windowPart` (cut to the area) from the picture
// by nearest sampling into `out`, whose first pixel is the window pixel
// windowPart.left, windowPart.top, rows `pitch` pixels apart.
void ScalePicture(const Bitmap& picture, const Rect& area, const Rect& windowPart, uint32_t* out, int pitch);

}  // namespace nvx::platform
