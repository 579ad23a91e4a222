// The sound device: WAV tunes found by name in music folders under
// Data/Sound, played through the (here silent) audio output; bad folders
// and files fail with one "Sound: " line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "testing/DeviceTestKernel.h"
#include "testing/TestKernel.h"
#include "testing/WavBytes.h"
#include "shared/ISound.h"

namespace nvx::sound {
namespace {

using devices::testing::DeviceTestKernel;
using nvx::test::Wav;

class SoundDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("NVX_AUDIO", "none", 1);
    kernel.Write("Data/Sound/Themes/To The Sea.WAV", Wav(1, 22050, 16, std::vector<int>(22050, 500)));
    kernel.Write("Data/Sound/Themes/broken.wav", {'R', 'I', 'F', 'F'});
    kernel.Write("Data/Sound/Themes/notes.txt", {'x'});
    IDeviceComponent* device = kernel.StartDevice("Sound");
    ASSERT_NE(device, nullptr) << DeviceTestKernel::PrintedText();
    EXPECT_EQ(device->GetKind(), 9);
    EXPECT_EQ(device->GetLevel(), 1);
    sound = static_cast<ISound*>(device->GetSpecialInterface());
  }
  void TearDown() override { unsetenv("NVX_AUDIO"); }

  DeviceTestKernel kernel;
  ISound* sound = nullptr;
};

TEST_F(SoundDevice, FindsTheTuneByNameAndPlaysIt) {
  MusicDir* themes = sound->OpenMusicDir("Themes");
  ASSERT_NE(themes, nullptr) << DeviceTestKernel::PrintedText();
  EXPECT_EQ(sound->GetMusicCount(themes), 2);
  const MusicId tune = sound->FindMusic(themes, "to the sea");
  EXPECT_GE(tune, 0);
  EXPECT_EQ(sound->FindMusic(themes, "notes"), kNoMusic);
  EXPECT_EQ(sound->FindMusic(themes, "missing"), kNoMusic);
  sound->CloseMusicDir(themes);
  EXPECT_EQ(sound->PlayMusic(tune), 1);  // the id outlives its folder
  EXPECT_EQ(sound->IsMusicPlaying(), 1);
  sound->StopMusic();
  EXPECT_EQ(sound->IsMusicPlaying(), 0);
  EXPECT_EQ(DeviceTestKernel::PrintedText().find("Sound:"), std::string::npos) << DeviceTestKernel::PrintedText();
}

// The file system the device sees, counting the bytes read through it.
int gBytesRead = 0;
IFileSystem* gReal = nullptr;
IFileSystem gCounting;
int CountedRead(FileHandle* file, void* buffer, int count) {
  const int got = gReal->Read(file, buffer, count);
  if (got > 0) gBytesRead += got;
  return got;
}

// With no sound output the tune is checked and timed from its chunk heads:
// its samples are never read.
TEST_F(SoundDevice, ASilentTuneIsPlayedWithoutReadingItsSamples) {
  MusicDir* themes = sound->OpenMusicDir("Themes");
  const MusicId tune = sound->FindMusic(themes, "To the sea");
  sound->CloseMusicDir(themes);
  gReal = kernel.FileSystem();
  gCounting = *gReal;
  gCounting.Read = CountedRead;
  gBytesRead = 0;
  test::TestKernel::SetFileSystem(&gCounting);
  EXPECT_EQ(sound->PlayMusic(tune), 1) << DeviceTestKernel::PrintedText();
  test::TestKernel::SetFileSystem(kernel.FileSystem());
  EXPECT_EQ(sound->IsMusicPlaying(), 1);
  EXPECT_GT(gBytesRead, 0);
  EXPECT_LT(gBytesRead, 100);  // the file holds 44100 bytes of samples
}

TEST_F(SoundDevice, BadFoldersAndTunesFailWithOneLine) {
  struct Case {
    const char* what;
    std::function<bool(ISound*)> fails;
  };
  const Case cases[] = {
      {"missing folder", [](ISound* s) { return s->OpenMusicDir("Nope") == nullptr; }},
      {"path as folder", [](ISound* s) { return s->OpenMusicDir("../Themes") == nullptr; }},
      {"null folder", [](ISound* s) { return s->OpenMusicDir(nullptr) == nullptr; }},
      {"unknown tune", [](ISound* s) { return s->PlayMusic(99) == 0; }},
      {"broken file",
       [](ISound* s) {
         MusicDir* dir = s->OpenMusicDir("Themes");
         const MusicId tune = s->FindMusic(dir, "broken");
         s->CloseMusicDir(dir);
         return tune >= 0 && s->PlayMusic(tune) == 0;
       }},
  };
  for (const Case& c : cases) {
    DeviceTestKernel::ClearPrinted();
    EXPECT_TRUE(c.fails(sound)) << c.what;
    const std::string printed = DeviceTestKernel::PrintedText();
    EXPECT_EQ(printed.rfind("Sound: ", 0), 0u) << c.what << ": " << printed;
    EXPECT_EQ(printed.find("Sound: ", 1), std::string::npos) << c.what << ": " << printed;
  }
}

TEST_F(SoundDevice, StoppingTheDeviceStopsTheTune) {
  MusicDir* themes = sound->OpenMusicDir("Themes");
  ASSERT_EQ(sound->PlayMusic(sound->FindMusic(themes, "To the sea")), 1);
  ASSERT_EQ(sound->IsMusicPlaying(), 1);
  kernel.DoneDevice("Sound");
  EXPECT_EQ(sound->IsMusicPlaying(), 0);
  EXPECT_EQ(sound->OpenMusicDir("Themes"), nullptr);  // a stopped device answers its failure values
}

}  // namespace
}  // namespace nvx::sound
