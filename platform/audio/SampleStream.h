#pragma once
// The samples being played and where playing has got to; shared by the
// outputs. Guarded by its own lock, so the sound card's thread may pull
// while the caller replaces the stream.
#include <cstdint>
#include <mutex>
#include <vector>

namespace nvx::platform {

class SampleStream {
 public:
  void Start(std::vector<int16_t> samples, bool loop);
  // A stream of count zero samples, kept without storing them.
  void StartSilence(uint64_t count, bool loop);
  void Stop();
  bool Playing() const;
  uint64_t Position() const;
  void SetVolume(float volume);
  // Fills out with the next samples scaled by the volume (silence after
  // the end) and advances.
  void Pull(int16_t* out, size_t count);
  // Advances by count samples without producing them.
  void Skip(uint64_t count);

 private:
  mutable std::mutex lock_;
  std::vector<int16_t> samples_;  // empty for a silent stream
  uint64_t length_ = 0;           // of the stream in samples
  bool loop_ = false;
  bool playing_ = false;
  uint64_t position_ = 0;
  float volume_ = 1.0f;
};

}  // namespace nvx::platform
