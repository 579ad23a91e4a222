#pragma once
// The engine's loaded resources: textures shared by name, and the fonts,
// sprite archives, sprites and pictures handed out by handle. Every load
// that fails says why in *error; the caller prints it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/kvs/SpriteEntry.h"
#include "formats/kvbf/KvbfDecoder.h"
#include "formats/kvpic/Texture.h"
#include "devices/DrexEngine/render/PixelRect.h"
#include "devices/DrexEngine/resources/HandleTable.h"
#include "devices/DrexEngine/resources/ResourceFiles.h"

namespace nvx::drex {

using kvbf::FontFile;
using kvbf::FontLetter;
using kvpic::Texture;

using TextureRef = std::shared_ptr<const Texture>;

struct Font {
  FontFile file;
  TextureRef texture;
};

struct Sprite {
  TextureRef texture;
  PixelRect source;  // in level 0, inside the texture
  bool alphaBlending = false;
};

struct Picture {
  TextureRef texture;
};

struct SpriteArchive {
  std::vector<kvs::SpriteEntry> entries;
};

class Resources {
 public:
  explicit Resources(ResourceFiles files) : files_(std::move(files)) {}

  int LoadFont(const std::string& name, std::string* error);
  int OpenArchive(const std::string& name, std::string* error);
  int LoadSprite(int archive, const std::string& name, std::string* error);
  int LoadPicture(const std::string& name, std::string* error);

  Font* GetFont(int handle) { return fonts_.Get(handle); }
  Sprite* GetSprite(int handle) { return sprites_.Get(handle); }
  Picture* GetPicture(int handle) { return pictures_.Get(handle); }
  bool FreeFont(int handle) { return fonts_.Remove(handle); }
  bool CloseArchive(int handle) { return archives_.Remove(handle); }
  bool FreeSprite(int handle) { return sprites_.Remove(handle); }
  bool FreePicture(int handle) { return pictures_.Remove(handle); }
  void Clear();

 private:
  TextureRef LoadTexture(const std::string& name, std::string* error);

  ResourceFiles files_;
  std::map<std::string, std::weak_ptr<const Texture>> textures_;  // by upper-case name
  HandleTable<Font> fonts_{0};
  HandleTable<SpriteArchive> archives_{1};
  HandleTable<Sprite> sprites_{0};
  HandleTable<Picture> pictures_{0};
};

}  // namespace nvx::drex
