#include "formats/kvpic/PictureScaler.h"

#include <vector>

#include "formats/kvpic/SmoothingFilter.h"

namespace nvx::kvpic {
namespace {

// The source index of every new column or row. Float rounding over long
// runs could step one past the end; such an index stays on the last pixel.
std::vector<int> SampleIndices(int sourceSize, int newSize) {
  std::vector<int> indices(static_cast<size_t>(newSize));
  const float step = float(sourceSize) / float(newSize);
  float position = 0.0f;
  for (int i = 0; i < newSize; ++i) {
    int index = int(position);
    indices[size_t(i)] = index < sourceSize ? index : sourceSize - 1;
    position += step;
  }
  return indices;
}

}  // namespace

platform::Bitmap ScaleBitmap(const platform::Bitmap& source, int width, int height, const FilterSettings& settings) {
  if (source.width == width && source.height == height) return source;
  if (width <= 0 || height <= 0) return platform::Bitmap();
  platform::Bitmap scaled(width, height);
  if (source.width <= 0 || source.height <= 0) return scaled;
  const std::vector<int> columns = SampleIndices(source.width, width);
  const std::vector<int> rows = SampleIndices(source.height, height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* from = source.Row(rows[size_t(y)]);
    uint32_t* to = scaled.Row(y);
    for (int x = 0; x < width; ++x) to[x] = from[columns[size_t(x)]];
  }
  if (settings.filter) SmoothInPlace(scaled, settings.wrap, settings.softness);
  return scaled;
}

}  // namespace nvx::kvpic
