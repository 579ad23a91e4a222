#pragma once
// Drawing on pictures with an alpha channel (0xAARRGGBB): the few shapes
// the default look is made of, and text from the platform's fonts.
#include <cstdint>
#include <string_view>

#include "platform/canvas/Font.h"
#include "tools/nvx-look/content/ContentWriter.h"

namespace nvx::look {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w - 1; }
  int Bottom() const { return y + h - 1; }
  Box Inset(int by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
};

// src over the pixel, both with alpha.
void Blend(RgbaPicture& p, int x, int y, uint32_t argb);
void Fill(RgbaPicture& p, const Box& box, uint32_t argb);
// From top to bottom, both colours opaque.
void VerticalGradient(RgbaPicture& p, const Box& box, uint32_t top, uint32_t bottom);
void HorizontalGradient(RgbaPicture& p, const Box& box, uint32_t left, uint32_t right);
void Outline(RgbaPicture& p, const Box& box, uint32_t argb);
// Light top and left lines, dark bottom and right lines, `width` deep.
void Bevel(RgbaPicture& p, const Box& box, uint32_t light, uint32_t dark, int width);
// Clears the corner pixels of a box, for slightly rounded shapes.
void RoundCorners(RgbaPicture& p, const Box& box);
// A filled triangle given by its three corners (pixel centres).
void Triangle(RgbaPicture& p, float ax, float ay, float bx, float by, float cx, float cy, uint32_t argb);
// A thick line between two points, with soft edges.
void Stroke(RgbaPicture& p, float ax, float ay, float bx, float by, float width, uint32_t argb);

int TextWidth(const platform::Font& font, std::string_view text);
// One line with its top at y.
void Text(RgbaPicture& p, const platform::Font& font, int x, int y, std::string_view text, uint32_t argb);
void CentredText(RgbaPicture& p, const platform::Font& font, const Box& box, std::string_view text, uint32_t argb);

// Copies a part of a picture (w x h from sx, sy).
RgbaPicture Cut(const RgbaPicture& p, int sx, int sy, int w, int h);
uint32_t Mix(uint32_t a, uint32_t b, float t);  // opaque colours, t 0..1 towards b

}  // namespace nvx::look
