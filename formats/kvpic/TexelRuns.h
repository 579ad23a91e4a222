#pragma once
// The rows of a picture with alpha cut into runs once, so a draw touches
// only the texels that show: clear texels are gaps between runs, solid runs
// are copied, and only blend runs need arithmetic.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nvx::kvpic {

enum class RunKind : uint8_t {
  Blend,  // any alpha, clear and solid texels included
  Solid,  // alpha 255
  White,  // 0xFFFFFFFF: solid white, which a tint turns into the tint itself
};

struct TexelRun {
  int32_t from = 0, to = 0;  // columns, to exclusive
  RunKind kind = RunKind::Blend;
};

// Runs of every row, and where each row's runs start by blocks of columns.
class TexelRuns {
 public:
  static constexpr int kBlock = 16;

  void Build(const uint32_t* pixels, int width, int height);
  bool Empty() const { return index_.empty(); }
  // The first run of row y that ends after column x (x inside the row), and
  // the end of the row's runs.
  const TexelRun* Find(int y, int x) const;
  const TexelRun* RowEnd(int y) const { return runs_.data() + index_[size_t(y) * stride_ + stride_ - 1]; }

 private:
  void BuildRow(const uint32_t* row, int width);

  std::vector<TexelRun> runs_;
  std::vector<uint32_t> index_;  // per row: the first run for each block, then the row's end
  size_t stride_ = 0;
};

}  // namespace nvx::kvpic
