#pragma once
// Reading KVPIC pictures from memory. Every size is checked against the
// bytes there are before anything is allocated.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/kvpic/Texture.h"

namespace nvx::kvpic {

// Largest picture accepted: each side at most 8192 pixels, all levels
// together at most 32 Mi pixels.
constexpr int kMaxTextureSide = 8192;
constexpr size_t kMaxTexturePixels = size_t(1) << 25;

// On failure out is empty and *error (may be null) says why.
bool DecodeKvpic(const uint8_t* data, size_t size, Texture& out, std::string* error);

}  // namespace nvx::kvpic
