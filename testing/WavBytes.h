#pragma once
// WAV files for tests of the WAV reader and the sound device.
#include <cstdint>
#include <string>
#include <vector>

namespace nvx::test {

inline void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// The bytes of a PCM WAV file of these samples (8-bit samples as signed
// values, stored with the offset of 128).
inline std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<int>& samples) {
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F'};
  const uint32_t data = uint32_t(samples.size() * size_t(bits / 8));
  PutLittleEndian(w, 36 + data, 4);
  for (char c : std::string("WAVEfmt ")) w.push_back(uint8_t(c));
  PutLittleEndian(w, 16, 4);
  PutLittleEndian(w, 1, 2);
  PutLittleEndian(w, uint32_t(channels), 2);
  PutLittleEndian(w, uint32_t(rate), 4);
  PutLittleEndian(w, uint32_t(rate * channels * bits / 8), 4);
  PutLittleEndian(w, uint32_t(channels * bits / 8), 2);
  PutLittleEndian(w, uint32_t(bits), 2);
  for (char c : std::string("data")) w.push_back(uint8_t(c));
  PutLittleEndian(w, data, 4);
  for (int s : samples) PutLittleEndian(w, uint32_t(bits == 8 ? s + 128 : s), bits / 8);
  return w;
}

}  // namespace nvx::test
