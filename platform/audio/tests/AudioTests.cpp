// The audio output's stream and the silent output that keeps time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SampleStream.h"

namespace nvx::platform {
namespace {

TEST(SampleStream, PullsScaledSamplesLoopsAndEnds) {
  SampleStream stream;
  // Set before Start on purpose: starting a stream keeps the volume.
  stream.SetVolume(0.5f);
  stream.Start({1000, -2000, 3000}, true);
  int16_t out[7];
  // Seven from a loop of three: two whole passes and the first sample again.
  stream.Pull(out, 7);
  EXPECT_EQ(std::vector<int16_t>(out, out + 7), (std::vector<int16_t>{500, -1000, 1500, 500, -1000, 1500, 500}));
  stream.Start({100, 200}, false);
  stream.SetVolume(1.0f);
  // Two samples more than the stream holds: the rest is filled with zeros, and that pull also ends
  // the playing.
  stream.Pull(out, 4);
  EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{100, 200, 0, 0}));
  EXPECT_FALSE(stream.Playing());
  stream.SetVolume(7.0f);  // held to 0..1
  stream.Start({100}, false);
  stream.Pull(out, 1);
  EXPECT_EQ(out[0], 100);
}

TEST(SilentOutput, KeepsTimeAsIfItPlayed) {
  std::unique_ptr<AudioOutput> output = OpenSilentOutput();
  EXPECT_TRUE(output->Silent());
  output->Play(std::vector<int16_t>(kAudioRate / 10, 1), false);  // a tenth of a second
  EXPECT_TRUE(output->Playing());
  // Bounds the wait, so an output that never ends fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (output->Playing() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_FALSE(output->Playing());
  // Exact although the clock may have run past the end, because Skip holds the position at the
  // length.
  EXPECT_EQ(output->Position(), uint64_t(kAudioRate / 10));
  // A looping stream has no end of its own, so only Stop can make Playing false.
  output->Play(std::vector<int16_t>(100, 1), true);
  output->Stop();
  EXPECT_FALSE(output->Playing());
}

// Silence of a length keeps time like samples of that length, and yields
// zeros where it is pulled.
TEST(SilentOutput, SilenceOfALengthKeepsTheSameTime) {
  SampleStream stream;
  stream.StartSilence(3, true);
  EXPECT_TRUE(stream.Playing());
  stream.Skip(7);
  // 7 skipped in a loop of 3 leaves 7 % 3 = 1.
  EXPECT_EQ(stream.Position(), 1u);
  // Filled with nines to show that Pull really writes the zeros.
  int16_t out[4] = {9, 9, 9, 9};
  stream.Pull(out, 4);
  EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{0, 0, 0, 0}));
  // An empty stream does not count as playing, even when it loops.
  stream.StartSilence(0, true);
  EXPECT_FALSE(stream.Playing());

  std::unique_ptr<AudioOutput> output = OpenSilentOutput();
  output->PlaySilence(kAudioRate / 10, false);
  EXPECT_TRUE(output->Playing());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (output->Playing() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_FALSE(output->Playing());
  EXPECT_EQ(output->Position(), uint64_t(kAudioRate / 10));
}

TEST(AudioOutput, NoneAsksForTheSilentOutput) {
  // The variable belongs to the whole process, so it is removed again for the tests that follow.
  setenv("NVX_AUDIO", "none", 1);
  EXPECT_TRUE(OpenAudioOutput()->Silent());
  unsetenv("NVX_AUDIO");
}

}  // namespace
}  // namespace nvx::platform
