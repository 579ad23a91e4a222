/*
 * Writes small bitmaps as PNG and checks them by two routes: through libpng directly, and through
 * the project's own loader. The direct route matters because an error shared by the writer and the
 * loader would cancel out in a plain round trip. The fixture gives each test a temporary directory
 * and deletes it afterwards.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/canvas/Png.h"

using namespace nvx::platform;

namespace {

class PngFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("nvx-canvas-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

// The channels depend differently on x and y, so swapped channels or axes change the picture. The
// casts wrap: at y = 8, 8 * 53 = 424 becomes 168.
Bitmap Pattern(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, MakeColor(uint8_t(x * 37), uint8_t(y * 53), uint8_t(x * y + 7)));
  return b;
}

// Reads a PNG with libpng itself, independent of the code under test.
bool ReadRgb(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  w = int(image.width);
  h = int(image.height);
  // A row stride of 0 means tightly packed rows, so pixel i starts at byte 3 * i.
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

}  // namespace

TEST_F(PngFiles, WrittenPixelsReadBackUnchanged) {
  Bitmap b = Pattern(7, 5);
  std::string error;
  ASSERT_TRUE(WritePng(b, Path("p.png"), &error)) << error;
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadRgb(Path("p.png"), w, h, rgb));
  ASSERT_EQ(w, 7);
  ASSERT_EQ(h, 5);
  for (size_t i = 0; i < b.pixels.size(); ++i)
    EXPECT_EQ(MakeColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]), b.pixels[i]) << i;
  Bitmap back;
  ASSERT_TRUE(LoadPngFile(Path("p.png"), back, &error)) << error;
  EXPECT_EQ(back.pixels, b.pixels);
}

TEST_F(PngFiles, EncodedBytesEqualTheFile) {
  Bitmap b = Pattern(3, 9);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(EncodePng(b, bytes));
  ASSERT_TRUE(WritePng(b, Path("q.png")));
  std::ifstream in(Path("q.png"), std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, bytes);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
}

TEST_F(PngFiles, FailuresSayWhy) {
  std::string error;
  EXPECT_FALSE(WritePng(Bitmap(), Path("empty.png"), &error));
  EXPECT_EQ(error, "empty bitmap");
  EXPECT_FALSE(WritePng(Pattern(2, 2), Path("no/such/dir/x.png"), &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is loaded.
  std::ofstream(Path("bad.png")) << "not a png";
  // Starts with one pixel, so the last check shows that a failed load empties the bitmap.
  Bitmap out(1, 1);
  EXPECT_FALSE(LoadPngFile(Path("bad.png"), out, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(out.pixels.empty());
}
