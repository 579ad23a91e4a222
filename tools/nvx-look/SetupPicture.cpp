/*
 * Draws the setup sprites into a temporary atlas, cuts each one back out by its entry's rect and
 * blends it onto a grid that is saved as a PNG. The sprite's index alone picks its cell, so the
 * atlas must hold three sprites per group in a fixed order.
 */
#include "tools/nvx-look/SetupPicture.h"

#include "platform/canvas/Png.h"
#include "tools/nvx-look/art/Atlas.h"
#include "tools/nvx-look/art/Palette.h"
#include "tools/nvx-look/art/Raster.h"
#include "tools/nvx-look/art/SetupArt.h"

namespace nvx::look {

bool WriteSetupPicture(const std::string& path, std::string* error) {
  Atlas atlas("SETUP", 512, 256);
  if (!DrawSetupSprites(atlas, error)) return false;
  RgbaPicture picture(3 * 130 + 10, int(SetupGroups().size()) * 36 + 10, palette::kPane);
  for (size_t i = 0; i < atlas.Sprites().size(); ++i) {
    const kvs::SpriteEntry& s = atlas.Sprites()[i];
    const int column = int(i % 3), row = int(i / 3);
    // Sprite 1 of a group is DOWN, so order[1] = 2 puts it at x = 10 + 2 * 130 = 270.
    const int order[3] = {0, 2, 1};  // the archive holds UP, DOWN, OVER; shown as UP, OVER, DOWN
    // The rect's far corners belong to the sprite, hence the + 1.
    const RgbaPicture sprite = Cut(atlas.Texture(), s.X1(), s.Y1(), s.X2() - s.X1() + 1, s.Y2() - s.Y1() + 1);
    for (int y = 0; y < sprite.height; ++y)
      for (int x = 0; x < sprite.width; ++x)
        Blend(picture, 10 + order[column] * 130 + x, 10 + row * 36 + y, sprite.At(x, y));
  }
  platform::Bitmap bitmap(picture.width, picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) bitmap.pixels[i] = picture.pixels[i] & 0xFFFFFF;
  return platform::WritePng(bitmap, path, error);
}

}  // namespace nvx::look
