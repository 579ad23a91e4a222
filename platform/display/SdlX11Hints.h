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
// destroyed, or any request on a window that another client destroyed
// (a window manager's kill, "xdotool windowclose"), makes the server answer
// BadWindow or BadDrawable, which Xlib's default handler turns into exit(1).
// Those answers are dropped; every other error goes on to the handler
// installed before.
void TolerateWakeupsOfDestroyedWindows();
// The same before SDL starts: SDL keeps the handler it finds and puts it
// back before it closes its X connections, where the answer to a late
// wake-up is read; without this, Xlib's default handler would be back.
void TolerateDestroyedWindowsFromTheStart();

// SDL's system events, which carry the X server's DestroyNotify, are turned on.
void WatchWindowsDestroyedFromOutside();
// The X window of an SDL window (0 on other drivers), and the X window that a
// DestroyNotify in a system event names (0: the event is none).
unsigned long X11WindowOf(SDL_Window* window);
unsigned long DestroyedX11Window(const SDL_Event& event);
// Destroys an SDL window whose X window is gone already and waits for the
// server's answer, so that its error is read while it is still tolerated.
void DestroyGoneWindow(SDL_Window* window);

}  // namespace nvx::platform
