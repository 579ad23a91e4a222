#pragma once
// What SDL does not say to an X window manager: that a window is a modal
// dialog (its type, its state, no minimise or maximise box). Does nothing
// on other video drivers.
#include <SDL2/SDL.h>

namespace nvx::platform {

// Call while the window is still hidden.
void MarkAsModalDialog(SDL_Window* window);

}  // namespace nvx::platform
