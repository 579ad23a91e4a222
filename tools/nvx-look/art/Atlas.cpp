/*
 * Packs pictures into one texture row by row and records each place as a sprite entry, in the
 * order of the calls. The next free place and the tallest height of the current row carry over
 * from one Add to the next.
 */
#include "tools/nvx-look/art/Atlas.h"

#include <algorithm>

namespace nvx::look {

Atlas::Atlas(std::string textureName, int width, int height)
    : textureName_(std::move(textureName)), texture_(width, height) {}

bool Atlas::Add(const std::string& spriteName, const RgbaPicture& picture, bool alphaBlending) {
  if (x_ + picture.width > texture_.width) {
    x_ = 0;
    y_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  // Checked before a pixel is copied: a refused picture leaves no entry, though a row break made
  // above stays.
  if (picture.width > texture_.width || y_ + picture.height > texture_.height) return false;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) texture_.At(x_ + x, y_ + y) = picture.At(x, y);
  kvs::SpriteEntry entry;
  entry.SetName(spriteName);
  entry.SetTexture(textureName_);
  // Both corners are inclusive: 16 pixels from x = 17 end at 32.
  entry.SetRect(int16_t(x_), int16_t(y_), int16_t(x_ + picture.width - 1), int16_t(y_ + picture.height - 1));
  entry.SetAlphaBlending(alphaBlending);
  sprites_.push_back(entry);
  x_ += picture.width + 1;
  rowHeight_ = std::max(rowHeight_, picture.height);
  return true;
}

}  // namespace nvx::look
