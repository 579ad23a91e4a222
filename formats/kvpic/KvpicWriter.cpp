/*
 * Writes a picture as a header followed by the pixels of each level, in the order of the list. The
 * levels are checked before the file is opened, so images that do not fit together are refused
 * without touching the file system. WriteImage and EncodePixels share EncodeRange, which keeps
 * their bytes the same. A failed write or close ends in one message, printed after the close.
 */
#include "formats/kvpic/KvpicWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace nvx::kvpic {
namespace {

constexpr char kMagic[8] = {'K', '.', 'V', '.', 'P', 'I', 'C', 'T'};
constexpr uint32_t kChannelsColour = 7;
constexpr uint32_t kChannelsWithAlpha = 15;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

void Say(PrintFunction print, const std::string& text) {
  if (print) print(text.c_str());
}

// EncodeRange walks colour and alpha with one index, so each alpha level must have its colour
// level's width and height.
bool LevelsFit(const PictureLevels& levels) {
  if (levels.colour.empty()) return false;
  if (levels.HasAlpha() && levels.alpha.size() != levels.colour.size()) return false;
  for (size_t i = 0; i < levels.alpha.size(); ++i) {
    if (levels.alpha[i].width != levels.colour[i].width || levels.alpha[i].height != levels.colour[i].height)
      return false;
  }
  return true;
}

bool WriteAll(IFileSystem& fs, FileHandle* file, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return true;
  return fs.Write(file, bytes.data(), int(bytes.size())) == int(bytes.size());
}

// The range from first must lie within the pixels of both bitmaps, and the target needs room for 4
// * count bytes.
void EncodeRange(const platform::Bitmap& colour, const platform::Bitmap* alpha, size_t first, size_t count,
                 uint8_t* to) {
  const uint32_t* c = colour.pixels.data() + first;
  const uint32_t* a = alpha ? alpha->pixels.data() + first : nullptr;
  if constexpr (std::endian::native == std::endian::little) {
    // Red, green, blue, alpha in memory order is 0xAABBGGRR as a word.
    for (size_t i = 0; i < count; ++i) {
      // 0x112233 becomes 0x332211, which a little-endian machine stores as the bytes 11 22 33 00.
      uint32_t word = ((c[i] & 0xFF) << 16) | (c[i] & 0xFF00) | ((c[i] >> 16) & 0xFF);
      // Red moves from bits 16-23 to bits 24-31: an alpha pixel 0x808080 adds 0x80000000. Without
      // an alpha bitmap the byte stays 0.
      if (a) word |= (a[i] & 0xFF0000) << 8;
      std::memcpy(to + 4 * i, &word, 4);
    }
    return;
  }
  for (size_t i = 0; i < count; ++i, to += 4) {
    to[0] = uint8_t(c[i] >> 16);
    to[1] = uint8_t(c[i] >> 8);
    to[2] = uint8_t(c[i]);
    to[3] = a ? uint8_t(a[i] >> 16) : 0;
  }
}

// One image's block, written in slices so a large picture needs no second
// picture-sized buffer; the bytes are those of EncodePixels.
bool WriteImage(IFileSystem& fs, FileHandle* file, const platform::Bitmap& colour, const platform::Bitmap* alpha) {
  // 65536 pixels make slices of 262144 bytes; a picture of 100000 pixels goes out as 65536 and
  // then 34464.
  constexpr size_t kSlicePixels = 64 * 1024;
  std::vector<uint8_t> slice(std::min(colour.pixels.size(), kSlicePixels) * 4);
  for (size_t first = 0; first < colour.pixels.size(); first += kSlicePixels) {
    const size_t count = std::min(kSlicePixels, colour.pixels.size() - first);
    EncodeRange(colour, alpha, first, count, slice.data());
    if (fs.Write(file, slice.data(), int(count * 4)) != int(count * 4)) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeHeader(const PictureLevels& levels) {
  std::vector<uint8_t> out(kMagic, kMagic + 8);
  Put32(out, 1);
  Put32(out, 1);
  Put32(out, uint32_t(levels.colour.size()));
  Put16(out, 0);
  Put32(out, 32);
  Put32(out, levels.HasAlpha() ? kChannelsWithAlpha : kChannelsColour);
  Put32(out, 0x000000FF);
  Put32(out, 0x0000FF00);
  Put32(out, 0x00FF0000);
  // The fourth mask is written only with alpha and moves everything after it by 4 bytes; ReadKvpic
  // allows for it when the channels value is 15.
  if (levels.HasAlpha()) Put32(out, 0xFF000000);
  for (const platform::Bitmap& image : levels.colour) {
    Put32(out, uint32_t(image.width));
    Put32(out, uint32_t(image.height));
  }
  Put32(out, 0);
  return out;
}

std::vector<uint8_t> EncodePixels(const platform::Bitmap& colour, const platform::Bitmap* alpha) {
  std::vector<uint8_t> out(colour.pixels.size() * 4);
  EncodeRange(colour, alpha, 0, colour.pixels.size(), out.data());
  return out;
}

bool WriteKvpic(IFileSystem& fs, PrintFunction print, const char* path, const PictureLevels& levels) {
  if (!LevelsFit(levels)) {
    Say(print, "KVPIC Creator: The images of the picture do not fit together!\n");
    return false;
  }
  FileHandle* file = fs.OpenWrite(path);
  if (!file) {
    Say(print, std::string("KVPIC Creator: Could not open output file '") + path + "'!\n");
    return false;
  }
  bool written = WriteAll(fs, file, EncodeHeader(levels));
  // The first failed write ends the loop; the file is still closed below.
  for (size_t i = 0; written && i < levels.colour.size(); ++i) {
    const platform::Bitmap* alpha = levels.HasAlpha() ? &levels.alpha[i] : nullptr;
    written = WriteImage(fs, file, levels.colour[i], alpha);
  }
  // Close runs in every case once the file is open, and its failure counts like a failed write.
  const bool closed = fs.Close(file) != 0;
  if (!written || !closed) {
    Say(print, std::string("KVPIC Creator: Could not write output file '") + path + "'!\n");
    return false;
  }
  return true;
}

}  // namespace nvx::kvpic
