#pragma once
// One stream of 16-bit mono samples to the sound card, replaced by each
// Play. Where no audio device can be opened, or with NVX_AUDIO=none, the
// output is silent but keeps time as if it played, so callers behave the
// same with and without sound.
#include <cstdint>
#include <memory>
#include <vector>

namespace nvx::platform {

constexpr int kAudioRate = 22050;

// The library holding the SDL output and its factory, AudioOutput* f(),
// which returns null when no audio device can be opened.
inline constexpr char kSdlAudioLibrary[] = "libnvxsdlaudio.so";
inline constexpr char kSdlAudioFactory[] = "nvx_open_sdl_audio";

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The samples at kAudioRate; a looping stream starts again at its end.
  virtual void Play(std::vector<int16_t> samples, bool loop) = 0;
  // Plays count samples of silence; the silent output only keeps time
  // for them, so a caller with nothing audible need not produce samples.
  virtual void PlaySilence(uint64_t count, bool loop) { Play(std::vector<int16_t>(count), loop); }
  virtual void Stop() = 0;
  virtual bool Playing() const = 0;
  // Samples played since Play (they wrap with the loop).
  virtual uint64_t Position() const = 0;
  virtual void SetVolume(float volume) = 0;  // 0..1
  virtual bool Silent() const = 0;           // no sound card behind it
};

// The sound card through SDL (its library is loaded only here), else the
// silent output.
std::unique_ptr<AudioOutput> OpenAudioOutput();
std::unique_ptr<AudioOutput> OpenSilentOutput();

}  // namespace nvx::platform
