// The default look as the GUI and Setup will meet it: written by nvx-look's
// writer into a test root and read back through the real engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/kvbf/LetterOrder.h"
#include "testing/DeviceTestKernel.h"
#include "shared/ConfigFile.h"
#include "shared/IEngine.h"
#include "shared/ISound.h"
#include "tools/nvx-look/LookWriter.h"
#include "tools/nvx-look/art/SchemeArt.h"
#include "tools/nvx-look/art/SetupArt.h"

namespace nvx::look {
namespace {

using devices::testing::DeviceTestKernel;

// Each test gets a fixture of its own: a kernel whose root has just been filled by WriteLook, and
// the engine started on it. The engine pointer comes from the device and is not freed here.
class InstalledLook : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The look is written before the engine starts. A failed ASSERT in SetUp makes the test
    // framework skip the test body, so the tests can use engine without a null check.
    ASSERT_TRUE(WriteLook(kernel.Kernel(), kernel.FileSystem(), kernel.Root(), &error)) << error;
    IDeviceComponent* device = kernel.StartDevice("DrexEngine");
    ASSERT_NE(device, nullptr) << DeviceTestKernel::PrintedText();
    engine = static_cast<IEngine*>(device->GetSpecialInterface());
  }

  // Loads the sprite and checks it has a size; false otherwise.
  bool Loads(int archive, const std::string& name) {
    const int sprite = engine->LoadSprite(archive, name.c_str());
    const bool ok = sprite >= 0 && engine->GetSpriteWidth(sprite) > 0 && engine->GetSpriteHeight(sprite) > 0;
    // Freed before returning, so the loops over many names do not pile up loaded sprites.
    engine->FreeSprite(sprite);
    return ok;
  }

  DeviceTestKernel kernel;
  IEngine* engine = nullptr;
};

// Follows the names in the scheme file, not names fixed here, so a scheme entry and an archive
// that disagree are caught.
TEST_F(InstalledLook, TheSchemeNamesWhatTheEngineLoads) {
  ConfigFile scheme;
  ASSERT_TRUE(scheme.Open(kernel.Kernel(), kernel.Path("Data/KVWindows/Classic.ini").c_str()));
  EXPECT_STREQ(scheme.Get("General", "Name"), "NVX Classic");
  const int archive = engine->OpenSpriteArchive(scheme.Get("General", "Sprites"));
  ASSERT_GT(archive, 0) << DeviceTestKernel::PrintedText();
  EXPECT_GE(engine->LoadFont(scheme.Get("General", "Font")), 0);
  const int background = engine->LoadPicture(scheme.Get("General", "Background"));
  EXPECT_EQ(engine->GetPictureWidth(background), 800.0f);
  // The count guards the loop below, which would pass without checking anything if the list were
  // empty.
  ASSERT_EQ(SchemeSpriteNames().size(), 48u);
  for (const std::string& name : SchemeSpriteNames()) EXPECT_TRUE(Loads(archive, name)) << name;
  for (const CursorSpec& cursor : Cursors()) {
    EXPECT_NE(scheme.Get("Cursors", std::to_string(cursor.number).c_str()), nullptr);
    // Frames count from 1: a cursor 3 with two frames needs CURSOR3_1 and CURSOR3_2.
    for (int frame = 1; frame <= cursor.frames; ++frame) {
      const std::string name = "CURSOR" + std::to_string(cursor.number) + "_" + std::to_string(frame);
      EXPECT_TRUE(Loads(archive, name)) << name;
    }
  }
  for (const char* button : {"OK", "Cancel", "Retry", "Yes", "No", "Done"}) {
    const char* value = scheme.Get("PredefButtons", button);
    ASSERT_NE(value, nullptr) << button;
    std::string names = value;
    // Splits the value at its commas. For "A,B" the first pass takes 0 to 1, the second 2 to 3,
    // the end of the text; start then becomes 4, past the size of 3, and the loop ends. Blanks
    // around a comma would stay part of the name.
    for (size_t start = 0, comma; start <= names.size(); start = comma + 1) {
      comma = names.find(',', start);
      if (comma == std::string::npos) comma = names.size();
      EXPECT_TRUE(Loads(archive, names.substr(start, comma - start))) << button;
    }
  }
  EXPECT_NE(scheme.Get("Colors", "Text"), nullptr);
  EXPECT_NE(scheme.Get("Colors", "Panes"), nullptr);
  scheme.Close();
  // Catches complaints the engine printed during the loads above, even where each call returned a
  // usable value.
  EXPECT_EQ(DeviceTestKernel::PrintedText().find("Drex-Engine:"), std::string::npos) << DeviceTestKernel::PrintedText();
}

// The sprite names are put together as group plus state, so a group called X needs X_UP, X_DOWN
// and X_OVER.
TEST_F(InstalledLook, EverySetupGroupHasItsThreeButtonSprites) {
  const int archive = engine->OpenSpriteArchive("Setup");
  ASSERT_GT(archive, 0) << DeviceTestKernel::PrintedText();
  for (const std::string& group : SetupGroups())
    for (const char* state : {"_UP", "_DOWN", "_OVER"}) EXPECT_TRUE(Loads(archive, group + state)) << group << state;
}

TEST_F(InstalledLook, TheFontMeasuresEveryLetter) {
  const int font = engine->LoadFont("Classic");
  ASSERT_GE(font, 0) << DeviceTestKernel::PrintedText();
  EXPECT_GE(engine->GetFontHeight(font), 12.0f);
  // Each code is measured alone as a one-byte string, so a letter without a width is reported by
  // its own number.
  for (uint16_t code : kvbf::LetterCodes()) {
    const char text[2] = {char(code), 0};
    EXPECT_GT(engine->GetTextWidth(text, font), 0.0f) << "letter " << code;
  }
  EXPECT_GT(engine->GetTextWidth(" ", font), 0.0f);
}

TEST_F(InstalledLook, TheThemeTuneIsAShortQuietWave) {
  std::ifstream file(kernel.Path("Data/Sound/Themes/to the sea.wav"), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  // 44 is the size of the header SynthesiseThemeTune writes; more than that means at least some
  // sound data follows.
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // Two bytes make one mono sample: 595394 bytes hold 297675 samples, which is 13.5 s.
  const size_t samples = (bytes.size() - 44) / 2;
  const double seconds = double(samples) / 22050;
  EXPECT_GT(seconds, 3.0);
  EXPECT_LT(seconds, 20.0);
  // The peak is taken over both signs. The low byte comes first, and the cast to int16_t restores
  // the sign: bytes 00 C0 make 0xC000, which is -16384.
  int peak = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    peak = std::max(peak, std::abs(int(int16_t(bytes[i] | bytes[i + 1] << 8))));
  // The lower bound makes a silent file fail, which the upper bound alone would let through.
  EXPECT_GT(peak, 1000);
  EXPECT_LT(peak, 16384);  // quieter than half of full scale
}

TEST_F(InstalledLook, TheSoundDeviceFindsTheThemeTune) {
  // Set before the device starts, so it is already in the environment when the device is loaded.
  setenv("NVX_AUDIO", "none", 1);
  IDeviceComponent* device = kernel.StartDevice("Sound");
  ASSERT_NE(device, nullptr) << DeviceTestKernel::PrintedText();
  auto* sound = static_cast<ISound*>(device->GetSpecialInterface());
  MusicDir* themes = sound->OpenMusicDir("Themes");
  ASSERT_NE(themes, nullptr) << DeviceTestKernel::PrintedText();
  const MusicId tune = sound->FindMusic(themes, "to the sea");
  // Closed before the tune is played, so the id must stay usable without its folder.
  sound->CloseMusicDir(themes);
  EXPECT_GE(tune, 0);
  EXPECT_EQ(sound->PlayMusic(tune), 1) << DeviceTestKernel::PrintedText();
  unsetenv("NVX_AUDIO");
}

TEST_F(InstalledLook, TheSameBytesAreWrittenEveryTime) {
  // The second copy goes beside Data, not into it, so the walk below does not meet its files.
  const std::string again = kernel.Path("again");
  ASSERT_TRUE(WriteLook(kernel.Kernel(), kernel.FileSystem(), again, nullptr));
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kernel.Path("Data"))) {
    if (!entry.is_regular_file()) continue;
    // The path from the root is reused under the second one: Data/Engine/Texture.wad is compared
    // with again/Data/Engine/Texture.wad.
    const std::string relative = std::filesystem::relative(entry.path(), kernel.Root()).string();
    std::ifstream a(entry.path(), std::ios::binary), b(again + "/" + relative, std::ios::binary);
    // A file absent from the second copy reads as no bytes and so differs from any file that has
    // some.
    const std::string first{std::istreambuf_iterator<char>(a), {}}, second{std::istreambuf_iterator<char>(b), {}};
    EXPECT_TRUE(first == second) << relative;
    ++files;
  }
  EXPECT_EQ(files, 6);  // the wad, two archives, the font, the scheme, the tune
}

}  // namespace
}  // namespace nvx::look
