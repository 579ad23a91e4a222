/*
 * Turns a picture held in memory into the bytes of a KVPIC file. The packed pixels are split into
 * a colour bitmap and a grey alpha bitmap, BuildLevels makes the smaller images, and the header is
 * followed by the pixels of each level, full size first. A refusal by BuildLevels ends the work
 * before out is touched.
 */
#include "formats/kvpic/RgbaPicture.h"

#include "formats/kvpic/KvpicWriter.h"
#include "formats/kvpic/MipmapBuilder.h"
#include "platform/canvas/Bitmap.h"

namespace nvx::kvpic {
namespace {

// pixels must not hold more than width x height entries, the size both bitmaps get.
void Split(const RgbaPicture& picture, platform::Bitmap& colour, platform::Bitmap& alpha) {
  colour = platform::Bitmap(picture.width, picture.height);
  alpha = platform::Bitmap(picture.width, picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t a = picture.pixels[i] >> 24;
    colour.pixels[i] = picture.pixels[i] & 0xFFFFFF;
    // Alpha 0x80 becomes the grey 0x808080.
    alpha.pixels[i] = a << 16 | a << 8 | a;
  }
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

bool EncodePicture(const RgbaPicture& picture, int imageCount, bool withAlpha, std::vector<uint8_t>& out,
                   std::string* error) {
  platform::Bitmap colour, alpha;
  Split(picture, colour, alpha);
  ConvertOptions options;
  options.imageCount = imageCount;
  options.filter.filter = false;
  PictureLevels levels;
  if (!BuildLevels(std::move(colour), withAlpha ? &alpha : nullptr, options, levels, error)) return false;
  out = EncodeHeader(levels);
  for (int i = 0; i < levels.ImageCount(); ++i)
    Append(out, EncodePixels(levels.colour[size_t(i)], levels.HasAlpha() ? &levels.alpha[size_t(i)] : nullptr));
  return true;
}

}  // namespace nvx::kvpic
