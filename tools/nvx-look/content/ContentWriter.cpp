/*
 * Turns pictures into KVPIC bytes and writes named byte blocks into a new WAD archive.
 * EncodePicture splits a picture into colour and alpha, has the levels built and appends them
 * after the header; WriteWad stores such blocks one by one and stops at the first failure.
 */
#include "tools/nvx-look/content/ContentWriter.h"

#include "formats/kvpic/KvpicWriter.h"
#include "formats/kvpic/MipmapBuilder.h"
#include "formats/wad/WadEngine.h"
#include "shared/IFileSystem.h"

namespace nvx::look {
namespace {

// Alpha sits in the top byte and is spread as a grey: 0x80FF0000 gives colour 0xFF0000 and alpha
// 0x808080.
void Split(const RgbaPicture& picture, platform::Bitmap& colour, platform::Bitmap& alpha) {
  colour = platform::Bitmap(picture.width, picture.height);
  alpha = platform::Bitmap(picture.width, picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t a = picture.pixels[i] >> 24;
    colour.pixels[i] = picture.pixels[i] & 0xFFFFFF;
    alpha.pixels[i] = a << 16 | a << 8 | a;
  }
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

bool EncodePicture(const RgbaPicture& picture, int imageCount, bool withAlpha, std::vector<uint8_t>& out,
                   std::string* error) {
  platform::Bitmap colour, alpha;
  Split(picture, colour, alpha);
  kvpic::ConvertOptions options;
  options.imageCount = imageCount;
  options.filter.filter = false;
  kvpic::PictureLevels levels;
  // A failure here leaves out untouched, since it is first assigned below.
  if (!kvpic::BuildLevels(std::move(colour), withAlpha ? &alpha : nullptr, options, levels, error)) return false;
  out = kvpic::EncodeHeader(levels);
  for (int i = 0; i < levels.ImageCount(); ++i)
    Append(out, kvpic::EncodePixels(levels.colour[size_t(i)], levels.HasAlpha() ? &levels.alpha[size_t(i)] : nullptr));
  return true;
}

bool WriteWad(IKernel* kernel, IFileSystem* fs, const std::string& path, const std::vector<ArchiveContent>& contents,
              std::string* error) {
  // The old file goes before the new archive is known to work, so a later failure does not bring
  // it back.
  if (fs->IsFile(path.c_str())) fs->DeleteFile(path.c_str());
  wad::WadArchive* archive = wad::CreateArchive(kernel, fs, path.c_str());
  if (!archive) {
    if (error) *error = "the archive " + path + " could not be created";
    return false;
  }
  bool ok = true;
  for (const ArchiveContent& content : contents) {
    uint32_t written = 0;
    wad::WadContent* handle = wad::AddContent(archive, content.name.c_str(), content.bytes.data(),
                                              uint32_t(content.bytes.size()), &written);
    // Closed before the check, so a short write still releases its handle.
    if (handle) wad::CloseContent(handle);
    if (!handle || written != content.bytes.size()) {
      if (error) *error = "the content " + content.name + " could not be written into " + path;
      ok = false;
      break;
    }
  }
  // Reached after a failed content too, so the archive is closed on both paths.
  wad::CloseArchive(archive);
  return ok;
}

}  // namespace nvx::look
