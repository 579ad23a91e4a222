// The sound card through SDL's audio: a device of 16-bit mono samples at
// kAudioRate whose callback pulls from the stream.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SampleStream.h"

namespace nvx::platform {
namespace {

class SdlAudio : public AudioOutput {
 public:
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::Fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  ~SdlAudio() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void Play(std::vector<int16_t> samples, bool loop) override { stream_.Start(std::move(samples), loop); }
  void Stop() override { stream_.Stop(); }
  bool Playing() const override { return stream_.Playing(); }
  uint64_t Position() const override { return stream_.Position(); }
  void SetVolume(float volume) override { stream_.SetVolume(volume); }
  bool Silent() const override { return false; }

 private:
  static void Fill(void* self, Uint8* bytes, int length) {
    static_cast<SdlAudio*>(self)->stream_.Pull(reinterpret_cast<int16_t*>(bytes), size_t(length) / 2);
  }

  SampleStream stream_;
  SDL_AudioDeviceID device_ = 0;
};

// A sound server's socket or a sound card: without either, SDL's drivers
// would only fill standard error with their complaints.
bool AudioMayWork() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string dir = runtime ? runtime : "";
  return access("/dev/snd", F_OK) == 0 || (!dir.empty() && (access((dir + "/pulse/native").c_str(), F_OK) == 0 ||
                                                            access((dir + "/pipewire-0").c_str(), F_OK) == 0));
}

}  // namespace
}  // namespace nvx::platform

extern "C" __attribute__((visibility("default"))) nvx::platform::AudioOutput* nvx_open_sdl_audio() {
  if (!nvx::platform::AudioMayWork()) return nullptr;
  auto* output = new nvx::platform::SdlAudio;
  if (output->Open()) return output;
  delete output;
  return nullptr;
}
