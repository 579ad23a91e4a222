#pragma once
// Sprites packed into one texture: each added picture gets a place (rows
// from the top, left to right, one pixel apart) and a KVS entry naming the
// texture and its rect.
#include <string>
#include <vector>

#include "formats/kvs/SpriteEntry.h"
#include "tools/nvx-look/content/ContentWriter.h"

namespace nvx::look {

class Atlas {
 public:
  Atlas(std::string textureName, int width, int height);

  // False when the picture no longer fits.
  bool Add(const std::string& spriteName, const RgbaPicture& picture, bool alphaBlending = true);
  const RgbaPicture& Texture() const { return texture_; }
  const std::string& TextureName() const { return textureName_; }
  const std::vector<kvs::SpriteEntry>& Sprites() const { return sprites_; }

 private:
  std::string textureName_;
  RgbaPicture texture_;
  std::vector<kvs::SpriteEntry> sprites_;
  int x_ = 0, y_ = 0, rowHeight_ = 0;
};

}  // namespace nvx::look
