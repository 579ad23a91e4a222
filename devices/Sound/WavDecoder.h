#pragma once
// Reading WAV files (RIFF, PCM, 8 or 16 bits, one or two channels, any
// rate up to 192 kHz) into 16-bit mono samples at the output's rate.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nvx::sound {

constexpr size_t kMaxWavSamples = size_t(1) << 25;  // about 25 minutes at 22050 Hz

// On failure out is empty and *error (may be null) says why.
bool DecodeWav(const uint8_t* data, size_t size, int outputRate, std::vector<int16_t>& out, std::string* error);

}  // namespace nvx::sound
