// The sound device: WAV tunes found by name in music folders under
// Data/Sound, played through the (here silent) audio output; bad folders
// and files fail with one "Sound: " line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "devices/Sound/WavDecoder.h"
#include "testing/DeviceTestKernel.h"
#include "shared/ISound.h"

namespace nvx::sound {
namespace {

using devices::testing::DeviceTestKernel;

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<int>& samples) {
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F'};
  const uint32_t data = uint32_t(samples.size() * size_t(bits / 8));
  Put(w, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) w.push_back(uint8_t(c));
  Put(w, 16, 4);
  Put(w, 1, 2);
  Put(w, uint32_t(channels), 2);
  Put(w, uint32_t(rate), 4);
  Put(w, uint32_t(rate * channels * bits / 8), 4);
  Put(w, uint32_t(channels * bits / 8), 2);
  Put(w, uint32_t(bits), 2);
  for (char c : std::string("data")) w.push_back(uint8_t(c));
  Put(w, data, 4);
  for (int s : samples) Put(w, uint32_t(bits == 8 ? s + 128 : s), bits / 8);
  return w;
}

TEST(WavDecoder, MixesChannelsAndConvertsTheRate) {
  std::vector<int16_t> out;
  std::string error;
  // Stereo at twice the output rate: every other frame, both channels averaged.
  std::vector<uint8_t> stereo = Wav(2, 44100, 16, {100, 300, 0, 0, -1000, -3000, 0, 0});
  ASSERT_TRUE(DecodeWav(stereo.data(), stereo.size(), 22050, out, &error)) << error;
  EXPECT_EQ(out, (std::vector<int16_t>{200, -2000}));
  std::vector<uint8_t> bytes8 = Wav(1, 22050, 8, {-128, 0, 127});
  ASSERT_TRUE(DecodeWav(bytes8.data(), bytes8.size(), 22050, out, &error)) << error;
  EXPECT_EQ(out, (std::vector<int16_t>{-32768, 0, 32512}));
}

// The head alone says what decoding would give: the same samples counted
// and the same files refused.
TEST(WavDecoder, TheHeadCountsTheSamplesDecodingGives) {
  struct Case {
    std::vector<uint8_t> bytes;
    int rate;
  };
  const Case cases[] = {
      {Wav(2, 44100, 16, {100, 300, 0, 0, -1000, -3000, 0, 0, 5, 5}), 22050},
      {Wav(1, 22050, 8, {-128, 0, 127}), 22050},
      {Wav(1, 11025, 16, {1, 2, 3, 4, 5}), 22050},
      {Wav(1, 22050, 16, {}), 22050},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> out;
    WavHead head;
    std::string error;
    ASSERT_TRUE(DecodeWav(c.bytes.data(), c.bytes.size(), c.rate, out, &error)) << error;
    ASSERT_TRUE(ReadWavHead(c.bytes.data(), c.bytes.size(), c.rate, head, &error)) << error;
    EXPECT_EQ(head.count, out.size());
  }
  std::vector<uint8_t> bad = Wav(1, 22050, 16, {1, 2, 3});
  bad[20] = 3;
  WavHead head;
  std::string error;
  EXPECT_FALSE(ReadWavHead(bad.data(), bad.size(), 22050, head, &error));
  EXPECT_EQ(error, "only PCM samples can be played");
}

TEST(WavDecoder, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"magic", [](auto& b) { b[0] = 'X'; }},
      {"not PCM", [](auto& b) { b[20] = 3; }},
      {"24 bits", [](auto& b) { b[34] = 24; }},
      {"six channels", [](auto& b) { b[22] = 6; }},
      {"chunk past the end",
       [](auto& b) {
         b[40] = 0xFF;
         b[41] = 0xFF;
       }},
      {"no data chunk", [](auto& b) { b[36] = 'x'; }},
      {"cut head", [](auto& b) { b.resize(10); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Wav(1, 22050, 16, {1, 2, 3});
    c.damage(bytes);
    std::vector<int16_t> out;
    std::string error;
    EXPECT_FALSE(DecodeWav(bytes.data(), bytes.size(), 22050, out, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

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
