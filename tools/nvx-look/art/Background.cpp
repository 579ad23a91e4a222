/*
 * Computes an opaque colour for each pixel from a light and a band term, then lays the lettering
 * over it at low alpha so that the ground shows through.
 */
#include "tools/nvx-look/art/Background.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/Font.h"
#include "tools/nvx-look/art/Raster.h"

namespace nvx::look {

RgbaPicture DrawBackground(int width, int height) {
  RgbaPicture p(width, height);
  const float diagonal = std::hypot(float(width), float(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float light = 1.0f - std::hypot(float(x) * 0.8f, float(y)) / diagonal;  // brightest at the upper left
      // The sine is moved into 0..1. It is constant along x + 1.6 y, which makes the bands
      // diagonal.
      const float band = 0.5f + 0.5f * std::sin((float(x) + float(y) * 1.6f) / 46.0f);
      // The two weights add up to 0.83, so the lighter colour is never reached in full.
      const float t = std::clamp(light * 0.75f + band * 0.08f, 0.0f, 1.0f);
      p.At(x, y) = Mix(0xFF0A1324, 0xFF2C5078, t);
    }
  }
  const platform::Font big("DejaVu Sans", height / 5, platform::kFontWeightBold);
  const platform::Font small("DejaVu Sans", height / 30);
  const int textX = width - TextWidth(big, "NVX") - width / 16;
  const int textY = height - big.LineHeight() - height / 10;
  // The shadow goes first, so the letters lie on top of it.
  Text(p, big, textX + 3, textY + 3, "NVX", 0x40000000);
  Text(p, big, textX, textY, "NVX", 0x30DCE6F5);
  Text(p, small, textX + 4, textY + big.LineHeight(), "Nurvex Operating System", 0x60DCE6F5);
  return p;
}

}  // namespace nvx::look
