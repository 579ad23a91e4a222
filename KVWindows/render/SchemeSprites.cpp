// The scheme-sprite helpers the classes draw with: the frame in eight
// pieces and the three-piece bars.
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

// Holds sprite indices rather than handles, so the table can be constexpr and the handle is looked
// up at drawing time.
struct FramePiece {
  SchemeSprite normal, mirrored;
};

// Edges first (top, right, bottom, left), then the corners clockwise from
// the top-left.
constexpr FramePiece kTop{FRAME_TOP, FRAME_BOTTOM};
constexpr FramePiece kRight{FRAME_RIGHT, FRAME_LEFT};
constexpr FramePiece kBottom{FRAME_BOTTOM, FRAME_TOP};
constexpr FramePiece kLeft{FRAME_LEFT, FRAME_RIGHT};
constexpr FramePiece kLeftTop{FRAME_LEFT_TOP, FRAME_RIGHT_BOTTOM};
constexpr FramePiece kRightTop{FRAME_RIGHT_TOP, FRAME_LEFT_BOTTOM};
constexpr FramePiece kRightBottom{FRAME_RIGHT_BOTTOM, FRAME_LEFT_TOP};
constexpr FramePiece kLeftBottom{FRAME_LEFT_BOTTOM, FRAME_RIGHT_TOP};

EngineHandle Handle(int index) { return Sprite(index).handle; }

// Mirroring changes only which sprite is taken; the place and size come from DrawFrame and stay
// the same.
EngineHandle PieceHandle(const FramePiece& piece, bool mirrored) {
  return Handle(mirrored ? piece.mirrored : piece.normal);
}

}  // namespace

void DrawFrame(const GuiRect& r, bool mirrored) {
  IEngine* engine = Device().engine;
  // The thicknesses come from the unmirrored corners in both looks, so a frame keeps its geometry
  // when it turns from raised to sunken.
  const float w1 = Sprite(FRAME_LEFT_TOP).width, h1 = Sprite(FRAME_LEFT_TOP).height;
  const float w2 = Sprite(FRAME_RIGHT_BOTTOM).width, h2 = Sprite(FRAME_RIGHT_BOTTOM).height;
  // The corners of r are inclusive, hence the + 1: from x 0 to 99 with corners 4 wide, 99 - 0 - 4
  // - 4 + 1 leaves 92 of the 100 pixels.
  const float innerWidth = r.x2 - r.x1 - w1 - w2 + 1;
  const float innerHeight = r.y2 - r.y1 - h1 - h2 + 1;
  engine->DrawSpriteStretched(PieceHandle(kTop, mirrored), r.x1 + w1, r.y1, innerWidth, h1);
  engine->DrawSpriteStretched(PieceHandle(kRight, mirrored), r.x2 - w2, r.y1 + h1, w2, innerHeight);
  engine->DrawSpriteStretched(PieceHandle(kBottom, mirrored), r.x1 + w1, r.y2 - h2, innerWidth, h2);
  engine->DrawSpriteStretched(PieceHandle(kLeft, mirrored), r.x1, r.y1 + h1, w1, innerHeight);
  // The corners follow the edges so that they paint over any part of an edge they overlap.
  engine->DrawSprite(PieceHandle(kLeftTop, mirrored), r.x1, r.y1);
  engine->DrawSprite(PieceHandle(kRightTop, mirrored), r.x2 - w2, r.y1);
  engine->DrawSprite(PieceHandle(kRightBottom, mirrored), r.x2 - w2, r.y2 - h2);
  engine->DrawSprite(PieceHandle(kLeftBottom, mirrored), r.x1, r.y2 - h2);
}

void DrawBarH(int first, float x, float y, float width) {
  IEngine* engine = Device().engine;
  const SchemeSpriteInfo& start = Sprite(first);
  const SchemeSpriteInfo& middle = Sprite(first + 1);
  const SchemeSpriteInfo& end = Sprite(first + 2);
  // Strictly greater: ends of 8 and 12 still fit a width of 20, with a middle of width 0, while a
  // width of 19 gets the middle sprite alone.
  if (start.width + end.width > width) {
    engine->DrawSpriteStretched(middle.handle, x, y, width, middle.height);
    return;
  }
  // Here width is a pixel count, so no + 1 is needed: with width 100 and ends of 8 and 12, the
  // middle runs from x + 8 to x + 88 and is 80 wide.
  const float middleX = x + start.width, endX = x + width - end.width;
  engine->DrawSprite(start.handle, x, y);
  engine->DrawSprite(end.handle, endX, y);
  engine->DrawSpriteStretched(middle.handle, middleX, y, endX - middleX, middle.height);
}

void DrawBarV(int first, float x, float y, float height) {
  IEngine* engine = Device().engine;
  const SchemeSpriteInfo& start = Sprite(first);
  const SchemeSpriteInfo& middle = Sprite(first + 1);
  const SchemeSpriteInfo& end = Sprite(first + 2);
  // Only the heights decide; the widths of the three sprites are neither compared nor aligned, and
  // each piece starts at the same x.
  if (start.height + end.height > height) {
    engine->DrawSpriteStretched(middle.handle, x, y, middle.width, height);
    return;
  }
  // With height 50 and ends of 6 and 10, the middle starts at y + 6, the end at y + 40, and 34
  // pixels are stretched between them.
  const float middleY = y + start.height, endY = y + height - end.height;
  engine->DrawSprite(start.handle, x, y);
  engine->DrawSprite(end.handle, x, endY);
  engine->DrawSpriteStretched(middle.handle, x, middleY, middle.width, endY - middleY);
}

}  // namespace nvx::kvwindows
