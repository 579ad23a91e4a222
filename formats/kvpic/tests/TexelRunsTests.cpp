// Texel runs cover exactly the texels that are not clear, each run of one
// kind (solid runs only alpha 255, white runs only 0xFFFFFFFF; blend runs
// take anything), in order, and Find gives the first run ending after a
// column.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "formats/kvpic/TexelRuns.h"

namespace nvx::kvpic {
namespace {

// Fills the rows as one stream of stretches, so a stretch can run over a row end, and cuts off the
// surplus. The five texels are clear, solid, white and two blends, one of them nearly clear with
// alpha 1.
std::vector<uint32_t> RandomRows(std::mt19937& random, int width, int height) {
  std::vector<uint32_t> texels;
  const uint32_t kinds[] = {0x00000000u, 0xFF102030u, 0xFFFFFFFFu, 0x80FFFFFFu, 0x01020304u};
  while (int(texels.size()) < width * height) {
    const uint32_t texel = kinds[random() % 5];
    // Lengths are 1 to 3 or 1 to 20, on both sides of the limit of 4 below which runs are joined.
    for (int n = 1 + int(random() % (random() % 2 ? 3 : 20)); n > 0; --n) texels.push_back(texel);
  }
  texels.resize(size_t(width) * size_t(height));
  return texels;
}

TEST(TexelRuns, RunsCoverTheTexelsThatShowEachOfItsKind) {
  // A fixed seed, so a failing round comes back on the next run.
  std::mt19937 random(31);
  for (int round = 0; round < 200; ++round) {
    const int width = 1 + int(random() % 90), height = 1 + int(random() % 6);
    const std::vector<uint32_t> texels = RandomRows(random, width, height);
    TexelRuns runs;
    runs.Build(texels.data(), width, height);
    for (int y = 0; y < height; ++y) {
      const uint32_t* row = texels.data() + size_t(y) * size_t(width);
      std::vector<bool> covered(size_t(width), false);
      int last = 0;
      for (const TexelRun* r = runs.Find(y, 0); r != runs.RowEnd(y); ++r) {
        ASSERT_LE(last, r->from) << "runs in order, apart";
        ASSERT_LT(r->from, r->to);
        ASSERT_LE(r->to, width);
        last = r->to;
        for (int x = r->from; x < r->to; ++x) {
          covered[size_t(x)] = true;
          // Blend runs get no check of their texels, because joined runs and gaps may put any
          // texel in them.
          if (r->kind == RunKind::Solid) {
            ASSERT_EQ(row[x] >> 24, 255u);
          }
          if (r->kind == RunKind::White) {
            ASSERT_EQ(row[x], 0xFFFFFFFFu);
          }
        }
      }
      for (int x = 0; x < width; ++x) {
        if (row[x] >> 24) {
          ASSERT_TRUE(covered[size_t(x)]) << "texel " << x << " of row " << y << " shows";
        }
        const TexelRun* found = runs.Find(y, x);
        // A walk from the row's first run gives the answer that the jump by blocks of 16 columns
        // must match.
        const TexelRun* want = runs.Find(y, 0);
        while (want != runs.RowEnd(y) && want->to <= x) ++want;
        ASSERT_EQ(found, want) << "column " << x;
      }
    }
  }
}

TEST(TexelRuns, LongStretchesKeepTheirKind) {
  std::vector<uint32_t> row;
  // The gap of 3 is not closed, as neither neighbour is a blend run, and the 2 blend texels stay
  // apart because the solid run beside them is not short.
  row.insert(row.end(), 5, 0u);
  row.insert(row.end(), 20, 0xFFFFFFFFu);
  row.insert(row.end(), 3, 0u);
  row.insert(row.end(), 30, 0xFF123456u);
  row.insert(row.end(), 2, 0x40FFFFFFu);
  TexelRuns runs;
  runs.Build(row.data(), int(row.size()), 1);
  std::vector<std::pair<int, int>> got;
  for (const TexelRun* r = runs.Find(0, 0); r != runs.RowEnd(0); ++r) got.push_back({r->from, int(r->kind)});
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                     {5, int(RunKind::White)}, {28, int(RunKind::Solid)}, {58, int(RunKind::Blend)}}));
}

}  // namespace
}  // namespace nvx::kvpic
