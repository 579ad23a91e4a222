/*
 * Plays one block of samples, or a counted stretch of silence, by moving position_ from 0 towards
 * length_. Start and StartSilence replace whatever was playing; Pull and Skip then advance it,
 * Pull writing samples and Skip only counting. Each method holds the lock throughout, so a pull
 * sees either the old stream or the new one.
 */
#include "platform/audio/SampleStream.h"

#include <algorithm>
#include <cmath>

namespace nvx::platform {

void SampleStream::Start(std::vector<int16_t> samples, bool loop) {
  std::lock_guard guard(lock_);
  samples_ = std::move(samples);
  length_ = samples_.size();
  loop_ = loop;
  playing_ = length_ > 0;
  position_ = 0;
}

void SampleStream::StartSilence(uint64_t count, bool loop) {
  std::lock_guard guard(lock_);
  samples_.clear();
  length_ = count;
  loop_ = loop;
  playing_ = length_ > 0;
  position_ = 0;
}

void SampleStream::Stop() {
  std::lock_guard guard(lock_);
  playing_ = false;
  samples_.clear();
  length_ = 0;
}

bool SampleStream::Playing() const {
  std::lock_guard guard(lock_);
  return playing_;
}

uint64_t SampleStream::Position() const {
  std::lock_guard guard(lock_);
  return position_;
}

void SampleStream::SetVolume(float volume) {
  std::lock_guard guard(lock_);
  // NaN would pass through clamp unchanged, so values that are not finite become 0.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void SampleStream::Pull(int16_t* out, size_t count) {
  std::lock_guard guard(lock_);
  for (size_t i = 0; i < count; ++i) {
    if (playing_ && loop_ && position_ >= length_) position_ = 0;
    if (playing_ && position_ < length_) {
      // A silent stream has a length but no stored samples, so its positions give 0.
      const size_t at = size_t(position_++);
      out[i] = at < samples_.size() ? int16_t(std::lround(samples_[at] * volume_)) : 0;
    } else {
      out[i] = 0;
      playing_ = false;
    }
  }
}

void SampleStream::Skip(uint64_t count) {
  std::lock_guard guard(lock_);
  if (!playing_ || length_ == 0) return;
  position_ += count;
  if (loop_) position_ %= length_;
  else if (position_ >= length_) playing_ = false, position_ = length_;
}

}  // namespace nvx::platform
