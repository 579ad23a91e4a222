#pragma once
// What SDL does not say to an X window manager: that a window is a modal
// dialog (its type, its state, no minimise or maximise box); and what it
// does not expect of the X server: an answer that its wake-up message went
// to a window already destroyed. Both do nothing on other video drivers.
#include <SDL2/SDL.h>

namespace nvx::platform {

// Call while the window is still hidden.
void MarkAsModalDialog(SDL_Window* window);

// After the video driver started: a wake-up message SDL sends (from the
// thread that posts an event) to a window the display thread has just
// destroyed makes the server answer BadWindow, which Xlib's default handler
// turns into exit(1). Those answers are dropped; every other error goes on
// to the handler installed before.
void TolerateWakeupsOfDestroyedWindows();

}  // namespace nvx::platform
