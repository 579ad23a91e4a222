#pragma once
// Where the preview of the levels puts each image on its canvas.
#include <vector>

namespace nvx::kvpic {

struct PreviewPlace {
  int y = 0;       // top of the level; its colour image at x = 0
  int alphaX = 0;  // left of its alpha image (picture width + 5)
  int width = 0;
  int height = 0;
};

struct PreviewLayout {
  int canvasWidth = 0;
  int canvasHeight = 0;
  std::vector<PreviewPlace> levels;
};

// Each level below the one before with 5 pixels between them, each half
// the width and height of the one before; the canvas is twice the picture's
// width plus 5 wide when there is an alpha channel.
PreviewLayout LayOutPreview(int pictureWidth, int pictureHeight, int imageCount, bool withAlpha);

// The scroll bars a canvas needs in a client of that size: only where it
// does not fit, counting the room the other bar (`bar` thick) takes.
struct PreviewBars {
  bool across = false;  // horizontal, along the bottom
  bool down = false;    // vertical, along the right edge
};
PreviewBars BarsFor(int clientWidth, int clientHeight, int canvasWidth, int canvasHeight, int bar);

}  // namespace nvx::kvpic
