// Compares what the X server shows in a window (an X window dump written by
// xwd) with a frame (a PNG picture) shown scaled by a whole factor at an
// offset, black around it:
//   shown_picture_check DUMP.xwd FRAME.png SCALE LEFT TOP
// Exit 0 when every pixel agrees, else 1 with the first one that does not.
// The dump is read by its documented layout: a header of 32-bit big-endian
// fields, the window name, a colour table of 12-byte entries, then the rows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/canvas/Png.h"

namespace {

struct Dump {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Field numbers of the header.
enum : size_t {
  kHeaderSize = 0,
  kFormat = 2,
  kWidth = 4,
  kHeight = 5,
  kByteOrder = 7,
  kBitsPerPixel = 11,
  kBytesPerLine = 12,
  kRedMask = 14,
  kGreenMask = 15,
  kBlueMask = 16,
  kColours = 19,
  kFields = 25
};

int Shift(uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return shift;
}

bool ReadDump(const std::string& path, Dump& dump, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() < kFields * 4) return why = "too short for a window dump", false;
  const auto field = [&](size_t n) { return BigEndian(bytes, n * 4); };
  if (field(kFormat) != 2 || field(kBitsPerPixel) != 32) return why = "not a 32-bit ZPixmap dump", false;
  dump.width = int(field(kWidth));
  dump.height = int(field(kHeight));
  const size_t line = field(kBytesPerLine);
  const size_t start = size_t(field(kHeaderSize)) + size_t(field(kColours)) * 12;
  if (dump.width <= 0 || dump.height <= 0 || line < size_t(dump.width) * 4 ||
      start + line * size_t(dump.height) > bytes.size())
    return why = "the rows lie outside the file", false;
  const bool msbFirst = field(kByteOrder) == 1;
  const uint32_t masks[3] = {field(kRedMask), field(kGreenMask), field(kBlueMask)};
  dump.pixels.resize(size_t(dump.width) * size_t(dump.height));
  for (int y = 0; y < dump.height; ++y) {
    for (int x = 0; x < dump.width; ++x) {
      const uint8_t* p = &bytes[start + size_t(y) * line + size_t(x) * 4];
      const uint32_t v = msbFirst ? uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]
                                  : uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
      uint32_t rgb = 0;
      for (int c = 0; c < 3; ++c) rgb = rgb << 8 | ((v & masks[c]) >> Shift(masks[c]) & 0xFF);
      dump.pixels[size_t(y) * size_t(dump.width) + size_t(x)] = rgb;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s DUMP.xwd FRAME.png SCALE LEFT TOP\n", argv[0]);
    return 2;
  }
  Dump dump;
  std::string why;
  if (!ReadDump(argv[1], dump, why)) {
    std::printf("%s: %s\n", argv[1], why.c_str());
    return 1;
  }
  nvx::platform::Bitmap frame;
  if (!nvx::platform::LoadPngFile(argv[2], frame, &why)) {
    std::printf("%s: %s\n", argv[2], why.c_str());
    return 1;
  }
  const int scale = std::atoi(argv[3]), left = std::atoi(argv[4]), top = std::atoi(argv[5]);
  long wrong = 0;
  for (int y = 0; y < dump.height; ++y) {
    for (int x = 0; x < dump.width; ++x) {
      const int fx = x - left, fy = y - top;
      const bool inside = fx >= 0 && fy >= 0 && fx < frame.width * scale && fy < frame.height * scale;
      const uint32_t expected = inside ? frame.GetPixel(fx / scale, fy / scale) : 0;
      const uint32_t shown = dump.pixels[size_t(y) * size_t(dump.width) + size_t(x)];
      if (shown == expected) continue;
      if (wrong++ == 0)
        std::printf("first difference at %d, %d: shown %06x, expected %06x (%s)\n", x, y, shown, expected,
                    inside ? "frame" : "bar");
    }
  }
  std::printf("%dx%d shown, %dx%d frame x%d at %d, %d: %ld pixels differ\n", dump.width, dump.height, frame.width,
              frame.height, scale, left, top, wrong);
  return wrong == 0 ? 0 : 1;
}
