/*
 * Checks three pure calculations behind the picture creator's window: the kind of a dropped path,
 * the placing of shrinking images on the preview canvas, and the need for bars. Each test feeds
 * fixed inputs to one function and compares the returned values with numbers worked out by hand.
 */
#include <gtest/gtest.h>

#include "KVPICCreator/logic/DroppedFileKind.h"
#include "KVPICCreator/logic/PreviewLayout.h"

namespace nvx::kvpic {
namespace {

TEST(DroppedFileKind, ExtensionAfterTheLastDotIgnoringCase) {
  const std::pair<const char*, DroppedFileKind> cases[] = {
      {"/p/pic.bmp", DroppedFileKind::Bitmap}, {"PIC.BmP", DroppedFileKind::Bitmap},
      {"a.kvp", DroppedFileKind::Kvpic},       {"a.bmp.KVP", DroppedFileKind::Kvpic},
      {"a.kvp.bmp", DroppedFileKind::Bitmap},  {"a.png", DroppedFileKind::Unknown},
      {"noext", DroppedFileKind::Unknown},     {"ends.", DroppedFileKind::Unknown},
      {"a.bmpx", DroppedFileKind::Unknown},    {nullptr, DroppedFileKind::Unknown},
  };
  for (auto [path, kind] : cases) EXPECT_EQ(ClassifyDroppedFile(path), kind) << (path ? path : "null");
}

TEST(PreviewLayout, LevelsStackWithFivePixelGaps) {
  // Picture 100 x 60, three images: heights 60, 30, 15.
  PreviewLayout withAlpha = LayOutPreview(100, 60, 3, true);
  // Picture and alpha columns with one gap between them: 100 + 5 + 100.
  EXPECT_EQ(withAlpha.canvasWidth, 205);
  EXPECT_EQ(withAlpha.canvasHeight, 60 + 30 + 5 + 15 + 5);
  ASSERT_EQ(withAlpha.levels.size(), 3u);
  // Each level starts below the one before plus the gap: 60 + 5 = 65, then 65 + 30 + 5 = 100.
  EXPECT_EQ(withAlpha.levels[1].y, 65);
  EXPECT_EQ(withAlpha.levels[2].y, 100);
  EXPECT_EQ(withAlpha.levels[2].width, 25);
  EXPECT_EQ(withAlpha.levels[2].height, 15);
  EXPECT_EQ(withAlpha.levels[2].alphaX, 105);
  PreviewLayout plain = LayOutPreview(7, 5, 1, false);
  EXPECT_EQ(plain.canvasWidth, 7);
  EXPECT_EQ(plain.canvasHeight, 5);
}

// A client of 100 x 80 and bars 16 thick: a bar comes where the canvas does
// not fit, and the room it takes can make the other one needed.
TEST(PreviewLayout, BarsOnlyWhereTheCanvasDoesNotFit) {
  struct Case {
    int canvasWidth, canvasHeight;
    bool across, down;
  };
  // 85 x 200 needs the bar down, which leaves 100 - 16 = 84 of width, so the bar across comes too;
  // 84 still fits. Likewise a height of 64 just fits the 80 - 16 left by the bar across.
  const Case cases[] = {
      {100, 80, false, false}, {101, 10, true, false}, {10, 81, false, true}, {85, 200, true, true},
      {84, 200, false, true},  {200, 64, true, false}, {200, 65, true, true}, {0, 0, false, false},
  };
  for (const Case& c : cases) {
    PreviewBars bars = BarsFor(100, 80, c.canvasWidth, c.canvasHeight, 16);
    EXPECT_EQ(bars.across, c.across) << c.canvasWidth << " x " << c.canvasHeight;
    EXPECT_EQ(bars.down, c.down) << c.canvasWidth << " x " << c.canvasHeight;
  }
}

}  // namespace
}  // namespace nvx::kvpic
