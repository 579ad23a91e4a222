#pragma once
// Key codes and modifier bits of the window system for SDL's key symbols.
#include <SDL2/SDL_keyboard.h>

namespace nvx::platform {

// 0 for a key the window system has no code for.
int KeyCodeFromSdl(SDL_Keycode key);
int ModifiersFromSdl(Uint16 mod);
// The raw input name of the key (platform/input/RawInput.h), null for none.
const char* RawKeyNameFromSdl(SDL_Keycode key);

}  // namespace nvx::platform
