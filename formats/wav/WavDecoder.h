#pragma once
// Reading WAV files (RIFF, PCM, 8 or 16 bits, one or two channels, any
// rate up to 192 kHz) into 16-bit mono samples at the output's rate.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nvx::wav {

constexpr size_t kMaxWavSamples = size_t(1) << 25;  // about 25 minutes at 22050 Hz

struct WavHead {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  size_t sampleOffset = 0;  // of the first sample in the file
  size_t count = 0;         // samples at the output's rate
};

// Checks the file as DecodeWav does, without producing the samples.
bool ReadWavHead(const uint8_t* data, size_t size, int outputRate, WavHead& head, std::string* error);

// Fills `to` with `count` bytes of the file from `offset`; false when it can't.
using WavReader = std::function<bool(size_t offset, uint8_t* to, size_t count)>;

// The same check on a file of `size` bytes that is read piece by piece: only
// the chunk heads and the format are read, never the samples. A failed read
// fails with "the file could not be read".
bool ReadWavHead(const WavReader& read, size_t size, int outputRate, WavHead& head, std::string* error);

// On failure out is empty and *error (may be null) says why.
bool DecodeWav(const uint8_t* data, size_t size, int outputRate, std::vector<int16_t>& out, std::string* error);

}  // namespace nvx::wav
