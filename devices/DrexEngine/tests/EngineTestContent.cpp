/*
 * Builds the content the engine tests run on: a texture archive, a sprite archive, a font and the
 * settings. The parts are tied by name, as the sprites and the font refer to pictures in
 * Texture.wad. The tests expect exact pixels, so a change of a colour, size or rect here has to be
 * followed there.
 */
#include "devices/DrexEngine/tests/EngineTestContent.h"

#include "formats/kvbf/KvbfWriter.h"
#include "formats/kvpic/KvpicWriter.h"
#include "formats/kvs/KvsWriter.h"
#include "formats/kvpic/RgbaPicture.h"
#include "formats/wad/ArchiveWriter.h"

namespace nvx::drex::testing {
namespace {

using kvpic::RgbaPicture;

// The left half is an opaque checker of 4 pixel squares, yellow where x / 4 + y / 4 is even: (0,
// 0) is yellow and (4, 0) red. The right half is blue with alpha 0x80, or 128.
RgbaPicture TestPicture() {
  RgbaPicture p(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      p.At(x, y) = x < 16 ? (((x / 4 + y / 4) % 2) ? 0xFFFF0000u : 0xFFFFFF00u) : 0x800000FFu;
  return p;
}

// Each level its own colour, so a test sees which level a draw used.
std::vector<uint8_t> LevelsPicture() {
  kvpic::PictureLevels levels;
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
  // The shift halves the size at each step: 32, 16, 8.
  for (int i = 0; i < 3; ++i) levels.colour.emplace_back(32 >> i, 32 >> i, colours[i]);
  std::vector<uint8_t> out = kvpic::EncodeHeader(levels);
  for (const auto& level : levels.colour) {
    std::vector<uint8_t> pixels = kvpic::EncodePixels(level, nullptr);
    out.insert(out.end(), pixels.begin(), pixels.end());
  }
  return out;
}

// "A" (3 wide), "b" (3 wide), "1" (2 wide), side by side with one empty column between.
constexpr const char* kGlyphRows[5] = {".#. #.. ##", "#.# #.. .#", "### ### .#", "#.# #.# .#", "#.# ### .#"};

// Opaque white on clear ground, so the colour of a drawn text comes from its tint alone.
RgbaPicture GlyphPicture() {
  RgbaPicture p(10, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) p.At(x, y) = kGlyphRows[y][x] == '#' ? 0xFFFFFFFFu : 0x00000000u;
  return p;
}

std::vector<uint8_t> TinyFont() {
  kvbf::FontParams params;
  params.pictureName = "GLYPHS";
  params.spaceWidth = 3;
  params.letterSpacing = 1;
  kvbf::FontLayout layout;
  layout.letterHeight = 5;
  const auto& codes = kvbf::LetterCodes();
  for (int i = 0; i < kvbf::kLetterCount; ++i) {
    kvbf::LetterPlace& letter = layout.letters[size_t(i)];
    letter.code = codes[size_t(i)];
    // The places match the columns of kGlyphRows: b begins at column 4, after the three of A and
    // an empty one. Other letters keep only their code.
    if (letter.code == 'A') letter = {'A', 0, 0, 3};
    if (letter.code == 'b') letter = {'b', 4, 0, 3};
    if (letter.code == '1') letter = {'1', 8, 0, 2};
  }
  return kvbf::EncodeFont(params, layout);
}

// The corners are both part of the sprite, so 0 to 15 is 16 pixels, and they must fit in 16 bits.
kvs::SpriteEntry Sprite(const char* name, const char* texture, int x1, int y1, int x2, int y2, bool alpha) {
  kvs::SpriteEntry entry;
  entry.SetName(name);
  entry.SetTexture(texture);
  entry.SetRect(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
  entry.SetAlphaBlending(alpha);
  return entry;
}

std::vector<uint8_t> Picture(const RgbaPicture& picture, int levels) {
  std::vector<uint8_t> bytes;
  kvpic::EncodePicture(picture, levels, true, bytes, nullptr);
  return bytes;
}

}  // namespace

void WriteEngineTestContent(const devices::testing::DeviceTestKernel& kernel) {
  wad::WriteWad(
      kernel.Kernel(), kernel.FileSystem(), kernel.Path("Data/Engine/Texture.wad"),
      {{"TEST", Picture(TestPicture(), 3)}, {"LEVELS", LevelsPicture()}, {"GLYPHS", Picture(GlyphPicture(), 1)}},
      nullptr);
  // OUTSIDE reaches to 40 in a texture 32 wide and NOTEX names a texture that was not written
  // above. Both can be encoded and fail only when they are loaded.
  kernel.Write(
      "Data/Engine/Test.KVS",
      kvs::EncodeKvs({Sprite("SOLID", "TEST", 0, 0, 15, 15, false), Sprite("GLASS", "TEST", 16, 0, 31, 15, true),
                      Sprite("WHOLE", "TEST", 0, 0, 31, 31, true), Sprite("MIPS", "LEVELS", 0, 0, 31, 31, false),
                      Sprite("OUTSIDE", "TEST", 20, 20, 40, 40, true), Sprite("NOTEX", "NOPE", 0, 0, 3, 3, true)}));
  kernel.Write("Data/Engine/Tiny.kvf", TinyFont());
  // The tests' pixel loops and edge values, such as 63, rely on this 64 x 64 screen.
  kernel.WriteText("System/Config/DrexEngine.ini",
                   "[Screen]\nWidth = \"64\"\nHeight = \"64\"\n\n[Frame]\nRate = \"0\"\n");
}

}  // namespace nvx::drex::testing
