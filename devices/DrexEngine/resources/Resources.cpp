/*
 * Loads fonts, sprite archives, sprites and pictures by name and hands out handles for them. A
 * load reads and decodes its data, checks any rects against the texture, and only then adds the
 * result to its table, so a failed load leaves no handle behind. Pixels come through LoadTexture,
 * whose cache holds weak references: resources naming the same texture share it, and it is freed
 * once its last user lets go.
 */
#include "devices/DrexEngine/resources/Resources.h"

#include <cctype>
#include <string_view>

#include "formats/kvs/KvsReader.h"
#include "formats/kvpic/KvpicDecoder.h"

namespace nvx::drex {
namespace {

std::string Upper(std::string text) {
  // The cast matters because toupper is undefined for negative char values other than EOF.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool CheckName(const std::string& name, std::string* error) {
  return IsPlainName(name) || Fail(error, "is not a plain name of at most 31 characters");
}

// Every letter lies inside the font's picture.
bool LettersInside(const FontFile& font, const Texture& texture) {
  for (const FontLetter& letter : font.letters) {
    if (!letter.present) continue;
    // Position plus width is an exclusive end and may equal the texture size: a letter at 250 and
    // 6 wide fits a 256 wide picture.
    if (letter.x + letter.width > texture.Width() || letter.y + font.letterHeight > texture.Height()) return false;
  }
  return true;
}

bool RectInside(const kvs::SpriteEntry& entry, const Texture& texture, PixelRect& out) {
  // The corners are inclusive, so 63 is the last valid x2 in a texture 64 wide. `out` is written
  // even when the check fails.
  out = {entry.X1(), entry.Y1(), entry.X2(), entry.Y2()};
  return !out.Empty() && out.x1 >= 0 && out.y1 >= 0 && out.x2 < texture.Width() && out.y2 < texture.Height();
}

}  // namespace

TextureRef Resources::LoadTexture(const std::string& name, std::string* error) {
  const std::string key = Upper(name);
  // An expired or new entry locks to null and the texture is read again. A live entry can only
  // come from a name that passed CheckName, so the lookup may precede that check.
  if (TextureRef cached = textures_[key].lock()) return cached;
  std::string why;
  if (!CheckName(name, error)) return nullptr;
  // The pixels are read straight into the texture; a read that fails and a
  // damaged picture say different things.
  auto texture = std::make_shared<Texture>();
  // Both flags stay false if the archive fails before the decoder runs; `why` then holds the
  // archive's reason.
  bool readFailed = false, damaged = false;
  const bool found = files_.ReadTexture(
      name,
      [&](size_t size, const std::function<bool(void*, size_t)>& read) {
        if (kvpic::ReadKvpic(size, read, *texture, &why, &readFailed)) return true;
        damaged = !readFailed;
        return false;
      },
      &why);
  // Tested before `found`, because a damaged picture also makes ReadTexture return false.
  if (damaged) {
    Fail(error, "texture '" + name + "' is damaged: " + why);
    return nullptr;
  }
  if (!found) {
    Fail(error, "texture '" + name + "' " + (readFailed ? "could not be read" : why));
    return nullptr;
  }
  // Cached only after a complete decode, so a failed load is tried afresh next time.
  textures_[key] = texture;
  return texture;
}

int Resources::LoadFont(const std::string& name, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!CheckName(name, error)) return -1;
  // The comma discards Fail's false and returns -1; a plain false would become 0, a valid font
  // handle.
  if (!files_.ReadFile(name + ".kvf", bytes, &why)) return Fail(error, "the file " + name + ".kvf " + why), -1;
  Font font;
  if (!kvbf::DecodeKvbf(bytes.data(), bytes.size(), font.file, &why)) return Fail(error, "is damaged: " + why), -1;
  font.texture = LoadTexture(font.file.pictureName, error);
  // LoadTexture has already filled in the error.
  if (!font.texture) return -1;
  if (!LettersInside(font.file, *font.texture)) return Fail(error, "has letters outside its picture"), -1;
  int handle = fonts_.Add(std::move(font));
  return handle >= 0 ? handle : (Fail(error, "too many fonts are loaded"), -1);
}

int Resources::OpenArchive(const std::string& name, std::string* error) {
  if (!CheckName(name, error)) return 0;
  const std::string file = name + ".KVS";
  std::string why;
  std::vector<uint8_t> bytes;
  if (!files_.ReadFile(file, bytes, &why)) return Fail(error, "the file " + file + " " + why), 0;
  SpriteArchive archive;
  if (!kvs::ParseKvs(bytes.data(), bytes.size(), archive.entries))
    return Fail(error, "the file " + file + " is damaged"), 0;
  int handle = archives_.Add(std::move(archive));
  // A full table gives -1, turned here into the 0 that means failure for archives.
  return handle > 0 ? handle : (Fail(error, "too many sprite archives are open"), 0);
}

int Resources::LoadSprite(int archiveHandle, const std::string& name, std::string* error) {
  SpriteArchive* archive = archives_.Get(archiveHandle);
  if (!archive) return Fail(error, "no sprite archive is open under handle " + std::to_string(archiveHandle)), -1;
  for (const kvs::SpriteEntry& entry : archive->entries) {
    // The first entry that matches wins, even if a later one has the same name.
    if (!SameIgnoringCase(entry.NameView(), name)) continue;
    // The source rect stays empty until RectInside fills it. The sprite keeps its own texture
    // reference and rect, so it outlives the closing of its archive.
    Sprite sprite{LoadTexture(entry.Texture(), error), {}, entry.AlphaBlending() != 0};
    if (!sprite.texture) return -1;
    if (!RectInside(entry, *sprite.texture, sprite.source))
      return Fail(error, "lies outside its texture '" + entry.Texture() + "'"), -1;
    int handle = sprites_.Add(std::move(sprite));
    return handle >= 0 ? handle : (Fail(error, "too many sprites are loaded"), -1);
  }
  return Fail(error, "is not in the sprite archive"), -1;
}

int Resources::LoadPicture(const std::string& name, std::string* error) {
  Picture picture{LoadTexture(name, error)};
  if (!picture.texture) return -1;
  int handle = pictures_.Add(std::move(picture));
  return handle >= 0 ? handle : (Fail(error, "too many pictures are loaded"), -1);
}

// All earlier handles become invalid and numbering starts over. A texture still referenced
// elsewhere survives, but the next load of its name reads it again.
void Resources::Clear() {
  fonts_.Clear();
  archives_.Clear();
  sprites_.Clear();
  pictures_.Clear();
  textures_.clear();
}

}  // namespace nvx::drex
