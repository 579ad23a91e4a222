// BMP file decoding. Every field is read byte by byte in little-endian order
// and every size and offset is checked against the buffer before use.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/canvas/Bitmap.h"

namespace nvx::platform {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5;
// Upper limit of 1 GiB on what LoadBmpFile gathers in memory.
constexpr size_t kMaxBmpFileBytes = size_t(1) << 30;

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by
  // 24 would not fit.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }

struct Header {
  uint32_t headerSize = 0;
  // Width and height are 64 bits wide so that Rows() can negate even the lowest 32-bit height
  // without overflow.
  int64_t width = 0;
  int64_t height = 0;  // negative: rows stored top-down
  uint32_t bpp = 0;
  uint32_t compression = kRgb;
  uint32_t colorsUsed = 0;
  uint32_t pixelOffset = 0;
  bool core = false;
  std::array<uint32_t, 3> masks{};  // red, green, blue
};

// One colour channel of a bit-field pixel.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // Finds the lowest set bit and the run of ones above it: 0x07E0 gives shift 5 and bits 6. A zero
  // mask leaves bits at 0, and Extract then returns 0 for that channel.
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  uint8_t Extract(uint32_t pixel) const {
    if (!bits) return 0;
    // Scales 0..max to 0..255 with rounding. For a 5-bit channel max is 31, so 16 becomes (16 *
    // 255 + 15) / 31 = 132. A 32-bit wide mask needs the 64-bit type, both for the shift by bits
    // and for the product.
    uint64_t v = (pixel & mask) >> shift;
    uint64_t max = (uint64_t(1) << bits) - 1;
    return uint8_t((v * 255 + max / 2) / max);
  }
};

// Decodes one buffer: the headers are read and checked first, then the palette, then the pixels.
// Each stage relies on the bounds set by those before it, so Decode must keep their order. The
// first failure stores its message and stops the chain.
class BmpDecoder {
 public:
  BmpDecoder(const uint8_t* data, size_t size, size_t maxPixels) : data_(data), size_(size), maxPixels_(maxPixels) {}

  bool Decode(Bitmap& out) {
    if (!ReadFileHeader() || !ReadInfoHeader() || !CheckFormat() || !ReadPalette()) return false;
    // Allocated only after CheckFormat has limited the size. The zero fill is what stays visible
    // where an RLE image skips pixels.
    out = Bitmap(int(header_.width), int(Rows()), 0);
    bool ok = false;
    if (header_.compression == kRle8 || header_.compression == kRle4) ok = DecodeRle(out);
    else ok = DecodeRows(out);
    // Rows decoded before the failure are thrown away, so the caller does not get half a picture.
    if (!ok) out = Bitmap();
    return ok;
  }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  int64_t Rows() const { return header_.height < 0 ? -header_.height : header_.height; }

  bool ReadFileHeader() {
    if (size_ < 2 || data_[0] != 'B' || data_[1] != 'M') return Fail("not a BMP file (no BM signature)");
    // The extra 4 bytes are the header size field at offset 14, which is read here as well.
    if (size_ < kFileHeaderSize + 4) return Fail("truncated file header");
    header_.pixelOffset = U32(data_ + 10);
    header_.headerSize = U32(data_ + 14);
    return true;
  }

  bool ReadInfoHeader() {
    uint32_t hs = header_.headerSize;
    if (hs != 12 && hs != 40 && hs != 52 && hs != 56 && hs != 108 && hs != 124)
      return Fail("unsupported header size " + std::to_string(hs));
    if (size_ < kFileHeaderSize + hs) return Fail("truncated info header");
    const uint8_t* h = data_ + kFileHeaderSize;
    // The 12-byte header has 16-bit sizes and no compression field, so compression stays at kRgb.
    if (hs == 12) return ReadCoreHeader(h);
    header_.width = I32(h + 4);
    header_.height = I32(h + 8);
    if (U16(h + 12) != 1) return Fail("plane count is not 1");
    header_.bpp = U16(h + 14);
    header_.compression = U32(h + 16);
    header_.colorsUsed = U32(h + 32);
    return ReadMasks(h);
  }

  bool ReadCoreHeader(const uint8_t* h) {
    header_.core = true;
    header_.width = U16(h + 4);
    header_.height = U16(h + 6);
    if (U16(h + 8) != 1) return Fail("plane count is not 1");
    header_.bpp = U16(h + 10);
    return true;
  }

  // The masks sit inside headers of 52 bytes and more, else right after the header.
  bool ReadMasks(const uint8_t* h) {
    // Uncompressed 16-bit pixels get 5-5-5 masks and 32-bit ones 8-8-8, so DecodeRow can use the
    // same channel code with and without stored masks.
    if (header_.bpp == 16 && header_.compression == kRgb) header_.masks = {0x7C00, 0x03E0, 0x001F};
    if (header_.bpp == 32 && header_.compression == kRgb) header_.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    if (header_.compression != kBitFields) return true;
    if (header_.headerSize == 40 && size_ < kFileHeaderSize + 40 + 12) return Fail("truncated bit-field masks");
    // Offset 40 fits both layouts: larger headers hold the masks there, and after a 40-byte header
    // they follow directly. Only the latter needs its own length check, since the larger headers
    // were checked whole.
    for (int i = 0; i < 3; ++i) header_.masks[i] = U32(h + 40 + 4 * i);
    return true;
  }

  size_t MaskBytes() const { return header_.compression == kBitFields && header_.headerSize == 40 ? 12 : 0; }

  bool CheckFormat() {
    const Header& h = header_;
    if (h.width <= 0 || h.height == 0) return Fail("empty or negative width or height");
    // The sides are tested before the product, which therefore cannot overflow. The pixel limit
    // still matters: 16384 x 16384 is 2^28 pixels, four times the 2^26 allowed.
    if (h.width > kMaxBmpSide || Rows() > kMaxBmpSide || size_t(h.width) * size_t(Rows()) > maxPixels_)
      return Fail("picture too large (" + std::to_string(h.width) + " x " + std::to_string(Rows()) + ")");
    // These hold a whole JPEG or PNG file as their pixels, with bit depth 0.
    if (!h.core && (h.compression == kJpeg || h.compression == kPng))
      return Fail("unsupported compression " + std::to_string(h.compression) +
                  (h.compression == kJpeg ? " (a JPEG stream)" : " (a PNG stream)"));
    bool depthOk = h.core ? (h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 24)
                          : (h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 16 || h.bpp == 24 || h.bpp == 32);
    if (!depthOk) return Fail("unsupported bit depth " + std::to_string(h.bpp));
    if (!CheckCompression()) return false;
    size_t headersEnd = kFileHeaderSize + h.headerSize + MaskBytes();
    // Later unsigned subtractions depend on this: ReadPalette takes the end of the headers from
    // pixelOffset, and the pixel readers take pixelOffset from size_.
    if (h.pixelOffset < headersEnd || h.pixelOffset >= size_) return Fail("pixel data offset outside the file");
    return true;
  }

  bool CheckCompression() {
    const Header& h = header_;
    switch (h.compression) {
      case kRgb: return true;
      case kRle8:
      case kRle4:
        if (h.bpp != (h.compression == kRle8 ? 8u : 4u)) return Fail("RLE compression does not match the bit depth");
        if (h.height < 0) return Fail("RLE bitmap stored top-down");
        return true;
      case kBitFields:
        if (h.bpp != 16 && h.bpp != 32) return Fail("bit fields need 16 or 32 bits per pixel");
        return true;
      default: return Fail("unsupported compression " + std::to_string(h.compression));
    }
  }

  // Colour counts of 0 mean 2^bpp; a count beyond that or beyond the room
  // before the pixels is cut down, and indices past the palette give black.
  bool ReadPalette() {
    if (header_.bpp > 8) return true;
    size_t entry = header_.core ? 3 : 4;
    size_t start = kFileHeaderSize + header_.headerSize + MaskBytes();
    size_t count = header_.core ? 0 : header_.colorsUsed;
    size_t full = size_t(1) << header_.bpp;
    if (count == 0 || count > full) count = full;
    // Whole entries that fit before the pixels. With a 40-byte header, start is 54; a pixelOffset
    // of 62 leaves 8 bytes, so an 8-bit image gets 2 colours instead of 256.
    size_t room = (header_.pixelOffset - start) / entry;
    if (room < count) count = room;
    if (count == 0) return Fail("missing colour table");
    // Sized for every index the bit depth can hold, so entries the file does not supply stay
    // black.
    palette_.assign(full, 0);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = data_ + start + i * entry;
      // Entries are stored blue, green, red; the fourth byte of the longer form is ignored.
      palette_[i] = MakeColor(p[2], p[1], p[0]);
    }
    return true;
  }

  uint32_t PaletteColor(uint32_t index) const { return index < palette_.size() ? palette_[index] : 0; }

  // Row y of the file (0 = first stored row) as a row of the top-down output.
  uint32_t* OutRow(Bitmap& out, int64_t fileRow) const {
    // In a bottom-up image of 200 rows, stored row 0 becomes output row 199.
    int64_t y = header_.height < 0 ? fileRow : Rows() - 1 - fileRow;
    return out.Row(int(y));
  }

  bool DecodeRows(Bitmap& out) {
    uint64_t bitsPerRow = uint64_t(header_.width) * header_.bpp;
    // Rows are padded to 4 bytes. At 24 bits and width 3 a row has 72 bits, so stride is 12 while
    // lastRow is 9. The padding of the final row is not required, so a file that ends right after
    // its last pixel is accepted.
    uint64_t stride = (bitsPerRow + 31) / 32 * 4;
    uint64_t lastRow = (bitsPerRow + 7) / 8;
    uint64_t needed = stride * uint64_t(Rows() - 1) + lastRow;
    if (needed > size_ - header_.pixelOffset) return Fail("truncated pixel data");
    Channel r(header_.masks[0]), g(header_.masks[1]), b(header_.masks[2]);
    for (int64_t y = 0; y < Rows(); ++y) DecodeRow(data_ + header_.pixelOffset + y * stride, OutRow(out, y), r, g, b);
    return true;
  }

  void DecodeRow(const uint8_t* src, uint32_t* dst, const Channel& r, const Channel& g, const Channel& b) const {
    int w = int(header_.width);
    switch (header_.bpp) {
      case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        for (int x = 0; x < w; ++x) dst[x] = PaletteColor((src[x >> 3] >> (7 - (x & 7))) & 1);
        break;
      case 4:
        // Even x takes the high half of the byte, odd x the low half.
        for (int x = 0; x < w; ++x) dst[x] = PaletteColor((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
        break;
      case 8:
        for (int x = 0; x < w; ++x) dst[x] = PaletteColor(src[x]);
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          uint32_t p = U16(src + 2 * x);
          dst[x] = MakeColor(r.Extract(p), g.Extract(p), b.Extract(p));
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x) dst[x] = MakeColor(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          uint32_t p = U32(src + 4 * x);
          dst[x] = MakeColor(r.Extract(p), g.Extract(p), b.Extract(p));
        }
        break;
    }
  }

  // Writes one pixel at the RLE cursor; pixels past the row end are dropped.
  void Put(Bitmap& out, int64_t x, int64_t y, uint32_t index) const {
    if (x < header_.width && y < Rows()) OutRow(out, y)[x] = PaletteColor(index);
  }

  bool DecodeRle(Bitmap& out) {
    bool four = header_.compression == kRle4;
    size_t pos = header_.pixelOffset;
    int64_t x = 0, y = 0;
    // Runs do not wrap to the next row; only an end of line or a delta moves y. An image whose
    // rows are all passed is complete even without an end-of-bitmap code.
    while (y < Rows()) {
      // pos never exceeds size_, so this subtraction cannot wrap. Each branch below has to keep it
      // that way.
      if (size_ - pos < 2) return Fail("truncated RLE data");
      uint8_t count = data_[pos], value = data_[pos + 1];
      pos += 2;
      if (count > 0) {
        // For RLE4 the two halves of value alternate, high half first: count 5 with value 0x12
        // writes 1, 2, 1, 2, 1.
        for (int i = 0; i < count; ++i, ++x) Put(out, x, y, four ? ((i & 1) ? value & 15 : value >> 4) : value);
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++y;
      } else if (value == 1) {  // end of bitmap
        return true;
      } else if (value == 2) {  // delta
        if (size_ - pos < 2) return Fail("truncated RLE delta");
        // Both steps are unsigned and relative to the cursor. y counts stored rows, so a delta
        // moves upward in the finished picture.
        x += data_[pos];
        y += data_[pos + 1];
        pos += 2;
      } else {  // absolute run, padded to a 16-bit boundary
        // value is at least 3 here. An RLE4 run of 5 pixels takes 3 bytes and is padded to 4.
        size_t bytes = four ? (value + 1) / 2 : value;
        size_t padded = (bytes + 1) & ~size_t(1);
        if (size_ - pos < bytes) return Fail("truncated RLE absolute run");
        for (int i = 0; i < value; ++i, ++x) {
          uint8_t byte = data_[pos + (four ? i / 2 : i)];
          Put(out, x, y, four ? ((i & 1) ? byte & 15 : byte >> 4) : byte);
        }
        // The pad byte may be missing at the end of the data; the limit then leaves pos at size_
        // instead of beyond it.
        pos += std::min(padded, size_ - pos);
      }
    }
    return true;
  }

  // Borrowed from the caller, so the buffer must outlive the decoder.
  const uint8_t* data_;
  size_t size_;
  size_t maxPixels_;
  Header header_;
  std::vector<uint32_t> palette_;
  std::string error_;
};

bool SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap& out, std::string* error, size_t maxPixels) {
  out = Bitmap();
  // A null pointer with size 0, as an empty vector may give, passes on and is refused by the
  // signature check before any byte is read.
  if (!data && size) return SetError(error, "no data");
  // A caller can lower the pixel limit but not raise it above kMaxBmpPixels.
  BmpDecoder decoder(data, size, maxPixels < kMaxBmpPixels ? maxPixels : kMaxBmpPixels);
  if (decoder.Decode(out)) return true;
  return SetError(error, decoder.Error());
}

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap& out, std::string* error) {
  return DecodeBmp(data, size, out, error, kMaxBmpPixels);
}

bool LoadBmpFile(const char* path, Bitmap& out, std::string* error) {
  // Emptied at once so that the early returns below also leave no old picture behind.
  out = Bitmap();
  if (!path) return SetError(error, "no file name");
  // The deleter closes the file on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) return SetError(error, std::string("cannot open ") + path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    // Checked before the chunk is added, so the buffer does not grow past the limit.
    if (bytes.size() + n > kMaxBmpFileBytes) return SetError(error, std::string(path) + ": file too large");
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(file.get())) return SetError(error, std::string("cannot read ") + path + ": " + std::strerror(errno));
  // Collected locally so the path can be put in front of the reason, and so that a null error
  // needs no special case here.
  std::string why;
  if (DecodeBmp(bytes.data(), bytes.size(), out, &why)) return true;
  return SetError(error, std::string(path) + ": " + why);
}

}  // namespace nvx::platform
