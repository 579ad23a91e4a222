#pragma once
// Drawing the engine's resources into a frame: sprites unscaled and
// stretched (from the mip-map level nearest the target size), text in a
// bitmap font tinted by a colour, pictures stretched over a rect.
#include <string_view>

#include "devices/DrexEngine/render/Frame.h"
#include "devices/DrexEngine/resources/Resources.h"

namespace nvx::drex {

// The level of the texture whose size is nearest the target size (by area,
// on a logarithmic scale), and the source rect scaled into it.
const TextureLevel& NearestLevel(const Texture& texture, const PixelRect& source, int targetWidth, int targetHeight,
                                 PixelRect& levelSource);

void DrawSprite(Frame& frame, const Sprite& sprite, int x, int y);
void DrawSpriteStretched(Frame& frame, const Sprite& sprite, int x, int y, int width, int height);
void DrawPicture(Frame& frame, const Picture& picture, const PixelRect& target);

// A letter advances by its width plus the letter spacing; a space, and a
// byte the font has no letter for, by the space width plus the spacing.
// The width of a text is its advance without the last spacing.
int TextWidth(const Font& font, std::string_view text);
void DrawText(Frame& frame, const Font& font, std::string_view text, int x, int y, uint32_t tint);

}  // namespace nvx::drex
