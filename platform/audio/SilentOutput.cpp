// The output without a sound card: the stream advances with the clock, as
// far as the time since the last look says.
#include <chrono>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SampleStream.h"

namespace nvx::platform {
namespace {

// Holds a SampleStream that nothing pulls from; Playing and Position first skip it forward by the
// time elapsed, so it moves only when asked.
class SilentOutput : public AudioOutput {
 public:
  void Play(std::vector<int16_t> samples, bool loop) override {
    stream_.Start(std::move(samples), loop);
    // Time before this call must not count as played.
    last_ = Clock::now();
  }
  void PlaySilence(uint64_t count, bool loop) override {
    stream_.StartSilence(count, loop);
    last_ = Clock::now();
  }
  void Stop() override { stream_.Stop(); }
  bool Playing() const override { return Advance().Playing(); }
  uint64_t Position() const override { return Advance().Position(); }
  void SetVolume(float volume) override { stream_.SetVolume(volume); }
  bool Silent() const override { return true; }

 private:
  using Clock = std::chrono::steady_clock;
  const SampleStream& Advance() const {
    const auto now = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    // Rounds down to whole samples: 1000 µs gives 22.
    const uint64_t samples = uint64_t(elapsed) * kAudioRate / 1000000;
    if (samples > 0) {
      stream_.Skip(samples);
      // Moves last_ by the time of those samples only (22 make 997 µs), not to now. The remainder
      // counts at the next look, so frequent polling loses no time.
      last_ += std::chrono::microseconds(int64_t(samples) * 1000000 / kAudioRate);
    }
    return stream_;
  }

  mutable SampleStream stream_;
  mutable Clock::time_point last_ = Clock::now();
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSilentOutput() { return std::make_unique<SilentOutput>(); }

}  // namespace nvx::platform
