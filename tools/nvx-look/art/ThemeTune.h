#pragma once
// The theme tune "to the sea": a few seconds of a calm, quiet melody over
// soft chords, synthesised into a 16-bit mono WAV file at 22050 Hz.
#include <cstdint>
#include <vector>

namespace nvx::look {

std::vector<uint8_t> SynthesiseThemeTune();

}  // namespace nvx::look
