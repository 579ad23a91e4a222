#pragma once
// Reading KVPIC pictures. Every size is checked against the bytes there are
// before anything is allocated.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "formats/kvpic/Texture.h"

namespace nvx::kvpic {

// Largest picture accepted: each side at most 8192 pixels, all levels
// together at most 32 Mi pixels.
constexpr int kMaxTextureSide = 8192;
constexpr size_t kMaxTexturePixels = size_t(1) << 25;

// On failure out is empty and *error (may be null) says why.
bool DecodeKvpic(const uint8_t* data, size_t size, Texture& out, std::string* error);

// The same for a picture of `size` bytes read piece by piece, front to back:
// `read` fills `into` with the next `count` bytes, false when it cannot.
// The pixels go straight into the texture. *readFailed (may be null) tells a
// failed read from a damaged picture.
using ReadNext = std::function<bool(void* into, size_t count)>;
bool ReadKvpic(size_t size, const ReadNext& read, Texture& out, std::string* error, bool* readFailed = nullptr);

// Pixel bytes red, green, blue, alpha (as read into words on a little-endian
// machine) made 0xAARRGGBB in place; alpha 255 where the picture has none.
void ConvertPixels(uint32_t* words, size_t count, bool hasAlpha);

}  // namespace nvx::kvpic
