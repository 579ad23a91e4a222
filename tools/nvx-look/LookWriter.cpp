/*
 * Draws the default look of the GUI and writes its files below a root folder. WriteLook first
 * makes all pictures, sprite lists and the font in memory, then encodes the four textures for one
 * archive, and only then touches the disk. Every step reports by bool and fills *error, and the
 * first failure ends the run; files written before it stay.
 */
#include "tools/nvx-look/LookWriter.h"

#include <filesystem>
#include <fstream>

#include "formats/kvs/KvsWriter.h"
#include "tools/nvx-look/art/Atlas.h"
#include "tools/nvx-look/art/Background.h"
#include "tools/nvx-look/art/FontSheet.h"
#include "tools/nvx-look/art/SchemeArt.h"
#include "tools/nvx-look/art/SetupArt.h"
#include "tools/nvx-look/art/ThemeTune.h"

namespace nvx::look {
namespace {

// Makes the missing folders, then replaces the file whole.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  // An error in making the folders is dropped because opening the file then fails too, and that is
  // what gets reported.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (file.good()) return true;
  if (error) *error = "could not write " + path;
  return false;
}

// Goes through the binary writer, so line ends stay a single newline on every platform.
bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

std::string SchemeFile() {
  std::string text =
      "// The default look of the GUI, made by nvx-look.\n"
      "[General]\nName = \"NVX Classic\"\nBackground = \"BACKGROUND\"\nFont = \"Classic\"\nSprites = \"Classic\"\n\n"
      "// cursor = frames, hot spot x, hot spot y, frame delay\n[Cursors]\n";
  for (const CursorSpec& c : Cursors())
    text += std::to_string(c.number) + " = \"" + std::to_string(c.frames) + "," + std::to_string(c.hotX) + "," +
            std::to_string(c.hotY) + "," + std::to_string(c.delay) + "\"\n";
  text += "\n// button = normal, hover, pressed\n[PredefButtons]\n";
  for (const PredefButton& b : PredefButtons())
    text += b.name + " = \"" + b.normal + "," + b.hover + "," + b.pressed + "\"\n";
  text += "\n[Colors]\nText = \"0.9490,0.9608,0.9804,1.0000\"\nPanes = \"0.1098,0.1529,0.2510,1.0000\"\n";
  return text;
}

// Adds an entry only when encoding worked; the order of calls is thus the order of the contents.
bool Encode(const RgbaPicture& picture, int levels, bool alpha, const char* name, std::vector<ArchiveContent>& out,
            std::string* error) {
  std::vector<uint8_t> bytes;
  if (!EncodePicture(picture, levels, alpha, bytes, error)) return false;
  out.push_back({name, std::move(bytes)});
  return true;
}

}  // namespace

bool WriteLook(IKernel* kernel, IFileSystem* fs, const std::string& root, std::string* error) {
  const std::string engine = root + "/Data/Engine/";
  Atlas scheme("CLASSIC", 512, 256), setup("SETUP", 512, 256);
  FontOutput font;
  if (!DrawSchemeSprites(scheme, error) || !DrawSetupSprites(setup, error) || !MakeFont("CLASSICFONT", 14, font, error))
    return false;
  std::vector<ArchiveContent> textures;
  // The sprite and font textures have alpha and a single level; the background is opaque and has
  // three.
  if (!Encode(scheme.Texture(), 1, true, "CLASSIC", textures, error) ||
      !Encode(setup.Texture(), 1, true, "SETUP", textures, error) ||
      !Encode(font.picture, 1, true, "CLASSICFONT", textures, error) ||
      !Encode(DrawBackground(800, 600), 3, false, "BACKGROUND", textures, error))
    return false;
  std::error_code ignored;
  // Texture.wad does not go through WriteBytes, which makes its own folders, so the engine folder
  // is made here.
  std::filesystem::create_directories(engine, ignored);
  return WriteWad(kernel, fs, engine + "Texture.wad", textures, error) &&
         WriteBytes(engine + "Classic.KVS", kvs::EncodeKvs(scheme.Sprites()), error) &&
         WriteBytes(engine + "Setup.KVS", kvs::EncodeKvs(setup.Sprites()), error) &&
         WriteBytes(engine + "Classic.kvf", font.kvbf, error) &&
         WriteText(root + "/Data/KVWindows/Classic.ini", SchemeFile(), error) &&
         WriteBytes(root + "/Data/Sound/Themes/to the sea.wav", SynthesiseThemeTune(), error);
}

}  // namespace nvx::look
