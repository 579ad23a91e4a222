#pragma once
// What SDL does not say to an X window manager: that a window is a modal
// dialog (its type, its state, no minimise or maximise box); and what it
// does not expect of the X server: an answer that its wake-up message went
// to a window already destroyed. Both do nothing on other video drivers.
#include <SDL2/SDL.h>

namespace nvx::platform {

// Call while the window is still hidden.
void MarkAsModalDialog(SDL_Window* window);

// Whether a window manager carries out the window's requests (full screen
// among them); true on other video drivers.
bool HasWindowManager(SDL_Window* window);

// Before SDL starts its video driver, so that SDL, which restores the
// handler it found when it closes its connections, hands errors read then to
// this one too. The X server answers BadWindow or BadDrawable to a request
// on a window that is gone: SDL's wake-up message, sent from the thread that
// posts an event over a second connection, to a window the display thread
// has just destroyed; or anything SDL asks of a window another client
// destroyed (a window manager's kill, "xdotool windowclose"). Such answers
// about windows of ours are dropped; any other error is one line on stderr.
// Xlib's own handler would end the process for either.
void CatchXErrors();
// A window of ours, for the handler above (0 is ignored).
void RememberX11Window(unsigned long xWindow);

// SDL's system events, which carry the X server's DestroyNotify, are turned on.
void WatchWindowsDestroyedFromOutside();
// The X window of an SDL window (0 on other drivers), and the X window that a
// DestroyNotify in a system event names (0: the event is none).
unsigned long X11WindowOf(SDL_Window* window);
unsigned long DestroyedX11Window(const SDL_Event& event);

}  // namespace nvx::platform
