#include "KVPICCreator/logic/PreviewLayout.h"

namespace nvx::kvpic {

PreviewLayout LayOutPreview(int pictureWidth, int pictureHeight, int imageCount, bool withAlpha) {
  constexpr int kGap = 5;
  PreviewLayout layout;
  layout.canvasWidth = withAlpha ? 2 * pictureWidth + kGap : pictureWidth;
  int y = 0;
  int w = pictureWidth;
  int h = pictureHeight;
  for (int i = 0; i < imageCount; ++i) {
    layout.levels.push_back(PreviewPlace{y, pictureWidth + kGap, w, h});
    y += h + kGap;
    w /= 2;
    h /= 2;
  }
  // The canvas ends at the last level, without a gap below it.
  layout.canvasHeight = imageCount > 0 ? y - kGap : 0;
  return layout;
}

PreviewBars BarsFor(int clientWidth, int clientHeight, int canvasWidth, int canvasHeight, int bar) {
  PreviewBars bars;
  // Each bar can only make the other one needed; two rounds settle it.
  for (int round = 0; round < 2; ++round) {
    bars.across = canvasWidth > clientWidth - (bars.down ? bar : 0);
    bars.down = canvasHeight > clientHeight - (bars.across ? bar : 0);
  }
  return bars;
}

}  // namespace nvx::kvpic
