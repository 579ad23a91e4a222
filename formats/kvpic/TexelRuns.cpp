#include "formats/kvpic/TexelRuns.h"

#include <algorithm>

namespace nvx::kvpic {
namespace {

constexpr int kShortRun = 4;  // texels: a run this short beside a blend run joins it

RunKind KindOf(uint32_t texel) {
  if (texel == 0xFFFFFFFFu) return RunKind::White;
  return (texel >> 24) == 255 ? RunKind::Solid : RunKind::Blend;
}

}  // namespace

void TexelRuns::BuildRow(const uint32_t* row, int width) {
  const size_t first = runs_.size();
  for (int x = 0; x < width;) {
    if ((row[x] >> 24) == 0) {
      ++x;
      continue;
    }
    const RunKind kind = KindOf(row[x]);
    const int from = x;
    while (x < width && (row[x] >> 24) != 0 && KindOf(row[x]) == kind) ++x;
    if (runs_.size() > first) {
      // Short runs beside a blend run join it, and so do short gaps between
      // blend runs: a blend takes any texel exactly as a run of its kind would.
      TexelRun& last = runs_.back();
      const bool lastShort = last.to - last.from < kShortRun, thisShort = x - from < kShortRun;
      const bool touching = last.to == from;
      if ((touching && ((last.kind == RunKind::Blend && thisShort) || (kind == RunKind::Blend && lastShort) ||
                        (lastShort && thisShort))) ||
          (last.kind == RunKind::Blend && kind == RunKind::Blend && from - last.to < kShortRun)) {
        last.to = x;
        last.kind = RunKind::Blend;
        continue;
      }
    }
    runs_.push_back({from, x, kind});
  }
  // A row of many tiny runs is blended whole: it costs no more, and the runs
  // never take more room than a quarter of the texels.
  const size_t count = runs_.size() - first;
  if (count > size_t(std::max(4, width / 4))) {
    TexelRun whole{runs_[first].from, runs_.back().to, RunKind::Blend};
    runs_.resize(first);
    runs_.push_back(whole);
  }
}

void TexelRuns::Build(const uint32_t* pixels, int width, int height) {
  runs_.clear();
  index_.clear();
  if (width <= 0 || height <= 0) return;
  const int blocks = (width + kBlock - 1) / kBlock;
  stride_ = size_t(blocks) + 1;
  index_.resize(size_t(height) * stride_);
  for (int y = 0; y < height; ++y) {
    const size_t first = runs_.size();
    BuildRow(pixels + size_t(y) * size_t(width), width);
    uint32_t* index = index_.data() + size_t(y) * stride_;
    size_t at = first;
    for (int b = 0; b < blocks; ++b) {
      while (at < runs_.size() && runs_[at].to <= b * kBlock) ++at;
      index[b] = uint32_t(at);
    }
    index[blocks] = uint32_t(runs_.size());
  }
  runs_.shrink_to_fit();
}

const TexelRun* TexelRuns::Find(int y, int x) const {
  const uint32_t* index = index_.data() + size_t(y) * stride_;
  const TexelRun* run = runs_.data() + index[x / kBlock];
  const TexelRun* end = runs_.data() + index[stride_ - 1];
  while (run != end && run->to <= x) ++run;
  return run;
}

}  // namespace nvx::kvpic
