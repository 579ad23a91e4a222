#pragma once
// How a level is made from the full-size picture.

namespace nvx::kvpic {

constexpr int kMinImageCount = 1;
constexpr int kMaxImageCount = 5;
constexpr int kMinSoftness = 1;
constexpr int kMaxSoftness = 10;

struct FilterSettings {
  bool filter = true;
  bool wrap = true;
  int softness = 5;
};

// The settings an alpha bitmap of another size is scaled with.
constexpr FilterSettings kAlphaResizeSettings{true, true, 5};

struct ConvertOptions {
  int imageCount = 1;  // the full-size picture and its mip-map levels
  FilterSettings filter;
};

}  // namespace nvx::kvpic
