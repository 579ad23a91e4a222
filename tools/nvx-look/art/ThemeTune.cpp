/*
 * Builds a WAV file in memory by adding decaying sine tones. SynthesiseThemeTune sums the beats to
 * size a buffer of doubles, adds the melody and then the chords into it through Bell, and last
 * turns each sample into 16 bits behind a 44-byte header. The result depends on the constant
 * tables alone.
 */
#include "tools/nvx-look/art/ThemeTune.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nvx::look {
namespace {

constexpr int kRate = 22050;
constexpr double kBeat = 0.375;  // seconds per eighth note

struct Note {
  int semitone;  // from A4; 99 is a rest
  int beats;
};

// A rising and falling line in D major, like a slow swell.
constexpr Note kMelody[] = {{-7, 2}, {-3, 2}, {0, 2},  {2, 2}, {4, 3},  {2, 1},  {0, 2},
                            {-3, 2}, {-5, 2}, {-3, 2}, {0, 4}, {-2, 2}, {-3, 2}, {-7, 4}};
constexpr int kChords[][3] = {{-19, -15, -12}, {-24, -17, -12}, {-22, -15, -10}, {-19, -15, -12}};

// Twelve semitones double the frequency: 0 gives 440 Hz, -12 gives 220 Hz.
double Frequency(int semitone) { return 440.0 * std::pow(2.0, semitone / 12.0); }

// A soft bell: a sine with a quiet octave, fading out.
double Bell(double freq, double t, double length) {
  if (t < 0 || t > length) return 0;
  // The 20 ms rise avoids a click at the start; the decay reaches exp(-3), about 5 %, at the end.
  const double attack = std::min(1.0, t / 0.02);
  const double decay = std::exp(-3.0 * t / length);
  return attack * decay *
         (std::sin(2 * std::numbers::pi * freq * t) + 0.25 * std::sin(4 * std::numbers::pi * freq * t));
}

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const char* text) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(text[i]));
}

}  // namespace

std::vector<uint8_t> SynthesiseThemeTune() {
  int beats = 0;
  for (const Note& n : kMelody) beats += n.beats;
  // 32 beats take 12 s, and 1.5 s more lets the last note ring out: 13.5 s, or 297675 samples.
  const double seconds = beats * kBeat + 1.5;
  const int samples = int(seconds * kRate);
  std::vector<double> mix(size_t(samples), 0.0);
  double start = 0;
  for (const Note& n : kMelody) {
    // Notes overlap: two beats take 0.75 s but ring for 1.2 s.
    const double length = n.beats * kBeat * 1.6;
    for (int i = int(start * kRate); i < samples && i < int((start + length) * kRate); ++i)
      mix[size_t(i)] += 0.5 * Bell(Frequency(n.semitone), i / double(kRate) - start, length);
    start += n.beats * kBeat;
  }
  const double chordLength = seconds / 4;
  for (int c = 0; c < 4; ++c)
    for (int tone : kChords[c])
      for (int i = int(c * chordLength * kRate); i < samples && i < int((c + 1.4) * chordLength * kRate); ++i)
        mix[size_t(i)] += 0.15 * Bell(Frequency(tone), i / double(kRate) - c * chordLength, chordLength * 1.4);
  std::vector<uint8_t> wav;
  PutText(wav, "RIFF");
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44.
  Put(wav, uint32_t(36 + samples * 2), 4);
  PutText(wav, "WAVE");
  PutText(wav, "fmt ");
  Put(wav, 16, 4);
  Put(wav, 1, 2);  // PCM
  Put(wav, 1, 2);  // mono
  Put(wav, kRate, 4);
  Put(wav, kRate * 2, 4);
  Put(wav, 2, 2);
  Put(wav, 16, 2);
  PutText(wav, "data");
  Put(wav, uint32_t(samples * 2), 4);
  for (int i = 0; i < samples; ++i) {
    const double fadeOut = std::min(1.0, (samples - i) / (0.8 * kRate));
    const double v = std::clamp(mix[size_t(i)] * fadeOut * 0.22, -1.0, 1.0);  // quiet: about -12 dB at its peak
    // The clamp above keeps the rounded value within int16_t; the cast to uint16_t keeps its two's
    // complement bits for Put.
    Put(wav, uint32_t(uint16_t(int16_t(std::lround(v * 32767)))), 2);
  }
  return wav;
}

}  // namespace nvx::look
