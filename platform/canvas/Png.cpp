/*
 * Turns bitmaps into PNG bytes through libpng and reads PNG files back into bitmaps. Writing a
 * file runs the memory encoder first, so the file is created only after the whole picture has
 * encoded. While encoding, one WriteTarget carries both the output and the error text, and a
 * libpng error jumps back into Encode, which turns it into a false result. Reading uses libpng's
 * simplified png_image interface, which reports failure by return value and needs no jump.
 */
#include "platform/canvas/Png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace nvx::platform {
namespace {

bool SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// libpng reports errors by longjmp; no C++ object with a destructor may be
// created between setjmp and the calls that can jump, so the rows are
// prepared beforehand.
struct WriteTarget {
  FILE* file = nullptr;
  std::vector<uint8_t>* memory = nullptr;
  std::string message;
};

// Must not return, since libpng cannot go on after an error. The message is copied into the target
// first, which belongs to Encode's caller and so outlives the jump.
void OnError(png_structp png, png_const_charp message) {
  auto* target = static_cast<WriteTarget*>(png_get_error_ptr(png));
  if (target) target->message = message;
  png_longjmp(png, 1);
}

// Without a handler libpng would print its warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* target = static_cast<WriteTarget*>(png_get_io_ptr(png));
  target->memory->insert(target->memory->end(), data, data + length);
}

// A vector has nothing to flush, but a null here would make libpng fall back to its default flush,
// which takes the io pointer for a FILE*.
void FlushNothing(png_structp) {}

std::vector<uint8_t> RgbRows(const Bitmap& bitmap) {
  std::vector<uint8_t> rgb(size_t(bitmap.width) * bitmap.height * 3);
  uint8_t* out = rgb.data();
  for (uint32_t p : bitmap.pixels) {
    *out++ = RedOf(p);
    *out++ = GreenOf(p);
    *out++ = BlueOf(p);
  }
  return rgb;
}

bool Encode(const Bitmap& bitmap, WriteTarget& target, std::string* error) {
  // The size check also protects RgbRows, which sizes its buffer from width and height but writes
  // three bytes for each entry of pixels.
  if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels.size() != size_t(bitmap.width) * bitmap.height)
    return SetError(error, "empty bitmap");
  std::vector<uint8_t> rgb = RgbRows(bitmap);
  std::vector<png_bytep> rows(bitmap.height);
  for (int y = 0; y < bitmap.height; ++y) rows[y] = rgb.data() + size_t(y) * bitmap.width * 3;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, OnError, OnWarning);
  if (!png) return SetError(error, "out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return SetError(error, "PNG encoding failed: " + target.message);
  }
  if (target.file) png_init_io(png, target.file);
  else png_set_write_fn(png, &target, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(bitmap.width), png_uint_32(bitmap.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const Bitmap& bitmap, std::vector<uint8_t>& out, std::string* error) {
  // The bytes are complete only when the result is true; an error midway can leave the first part
  // of the stream here.
  out.clear();
  WriteTarget target;
  target.memory = &out;
  return Encode(bitmap, target, error);
}

bool WritePng(const Bitmap& bitmap, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(bitmap, bytes, error)) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return SetError(error, "cannot create " + path + ": " + std::strerror(errno));
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    return SetError(error, "cannot write " + path + ": " + std::strerror(errno));
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here. release()
  // keeps the smart pointer from closing the file a second time.
  if (std::fclose(file.release()) != 0) return SetError(error, "cannot write " + path + ": " + std::strerror(errno));
  return true;
}

bool LoadPngFile(const std::string& path, Bitmap& out, std::string* error) {
  out = Bitmap();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return SetError(error, path + ": " + image.message);
  // Checked on the header alone, before a buffer of width * height * 4 bytes is allocated.
  if (image.width == 0 || image.height == 0 || image.width > uint32_t(kMaxBmpSide) ||
      image.height > uint32_t(kMaxBmpSide)) {
    png_image_free(&image);
    return SetError(error, path + ": picture size out of range");
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> bgra(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) {
    png_image_free(&image);
    return SetError(error, path + ": " + image.message);
  }
  out = Bitmap(int(image.width), int(image.height));
  // The bytes lie as blue, green, red, alpha. Alpha is skipped without blending, so a
  // half-transparent red pixel becomes full red.
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = MakeColor(bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i]);
  return true;
}

}  // namespace nvx::platform
