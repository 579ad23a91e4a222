/*
 * Turns a PCM WAV file into 16-bit mono samples at a requested rate. ReadWavHead walks the chunks
 * through a reader callback, checks the format and works out where the samples start and how many
 * will come out; the overload for a buffer wraps a memcpy as that reader. DecodeWav runs the same
 * check first, then picks one source frame for each output sample without interpolating, and
 * relies on the head's count to stay inside the data.
 */
#include "formats/wav/WavDecoder.h"

#include <cstring>

namespace nvx::wav {
namespace {

uint16_t Le16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }
uint32_t Le32(const uint8_t* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

struct Format {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

bool Fail(std::string* error, const char* why, std::vector<int16_t>& out) {
  out.clear();
  if (error) *error = why;
  return false;
}

// Averages the channels of one frame. 8-bit samples are unsigned around 128, so byte 0 becomes
// -32768 and byte 255 becomes 127 * 256 = 32512. The channel count must not be zero, which
// ReadWavHead has checked by then.
int Sample(const uint8_t* frame, const Format& f) {
  int sum = 0;
  for (int c = 0; c < f.channels; ++c)
    sum += f.bits == 8 ? (int(frame[c]) - 128) << 8 : int(int16_t(Le16(frame + 2 * c)));
  return sum / f.channels;
}

}  // namespace

// Everything about a WAV file but its samples: the file is checked as
// DecodeWav checks it.
bool ReadWavHead(const WavReader& read, size_t size, int outputRate, WavHead& head, std::string* error) {
  std::vector<int16_t> none;
  head = WavHead{};
  uint8_t riff[12];
  if (size >= 12 && !read(0, riff, 12)) return Fail(error, "the file could not be read", none);
  if (size < 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return Fail(error, "not a WAV file", none);
  Format format;
  size_t sampleOffset = 0;
  bool hasSamples = false;
  size_t sampleBytes = 0;
  for (size_t pos = 12; pos + 8 <= size;) {
    uint8_t chunk[8];
    if (!read(pos, chunk, 8)) return Fail(error, "the file could not be read", none);
    const uint32_t length = Le32(chunk + 4);
    // The loop condition keeps size - pos - 8 from wrapping below zero, and comparing this way
    // avoids adding a huge length to pos.
    if (length > size - pos - 8) return Fail(error, "a chunk runs past the end of the file", none);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
      uint8_t body[16];
      if (!read(pos + 8, body, 16)) return Fail(error, "the file could not be read", none);
      if (Le16(body) != 1) return Fail(error, "only PCM samples can be played", none);
      format = {Le16(body + 2), Le32(body + 4), Le16(body + 14)};
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      sampleOffset = pos + 8;
      hasSamples = true;
      sampleBytes = length;
    }
    // Chunks are padded to an even length: one of 3 bytes moves pos by 8 + 3 + 1 = 12.
    pos += 8 + size_t(length) + (length & 1);
  }
  // Also refuses a file without a usable "fmt " chunk, whose format is still all zero, so neither
  // division below can be by zero.
  if (format.channels < 1 || format.channels > 2 || (format.bits != 8 && format.bits != 16) || format.rate < 1000 ||
      format.rate > 192000)
    return Fail(error, "the sample format is not 8 or 16 bits, mono or stereo", none);
  if (!hasSamples) return Fail(error, "the file holds no samples", none);
  const size_t frameBytes = size_t(format.channels) * format.bits / 8;
  const size_t frames = sampleBytes / frameBytes;
  // Multiplied in 64 bits and rounded down: 5 frames at 44100 Hz give 5 * 22050 / 44100 = 2
  // samples at 22050 Hz.
  const size_t count = size_t(uint64_t(frames) * uint64_t(outputRate) / format.rate);
  if (count > kMaxWavSamples) return Fail(error, "the tune is too long", none);
  head = {format.channels, format.rate, format.bits, sampleOffset, count};
  return true;
}

bool ReadWavHead(const uint8_t* data, size_t size, int outputRate, WavHead& head, std::string* error) {
  const WavReader fromBuffer = [&](size_t offset, uint8_t* to, size_t count) {
    // Needs no range check, as ReadWavHead asks only for bytes it has already compared with size.
    std::memcpy(to, data + offset, count);
    return true;
  };
  return ReadWavHead(fromBuffer, size, outputRate, head, error);
}

bool DecodeWav(const uint8_t* data, size_t size, int outputRate, std::vector<int16_t>& out, std::string* error) {
  out.clear();
  WavHead head;
  if (!ReadWavHead(data, size, outputRate, head, error)) return false;
  const Format format{head.channels, head.rate, head.bits};
  const uint8_t* samples = data + head.sampleOffset;
  const size_t frameBytes = size_t(format.channels) * format.bits / 8;
  const size_t count = head.count;
  out.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // Since count was rounded down, this index stays below the number of whole frames. From 44100
    // to 22050 Hz sample 1 reads frame 2; from 11025 to 22050 Hz samples 0 and 1 both read frame
    // 0.
    const size_t frame = size_t(uint64_t(i) * format.rate / uint64_t(outputRate));
    out[i] = int16_t(Sample(samples + frame * frameBytes, format));
  }
  return true;
}

}  // namespace nvx::wav
