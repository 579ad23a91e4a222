#include "platform/display/SdlKeys.h"

#include "platform/ui/Keys.h"

namespace nvx::platform {

int KeyCodeFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return key::kF1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_BACKSPACE: return key::kBack;
    case SDLK_TAB: return key::kTab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return key::kReturn;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return key::kShift;
    case SDLK_LCTRL: case SDLK_RCTRL: return key::kControl;
    case SDLK_LALT: case SDLK_RALT: return key::kAlt;
    case SDLK_PAUSE: return key::kPause;
    case SDLK_CAPSLOCK: return key::kCapsLock;
    case SDLK_ESCAPE: return key::kEscape;
    case SDLK_SPACE: return key::kSpace;
    case SDLK_PAGEUP: return key::kPageUp;
    case SDLK_PAGEDOWN: return key::kPageDown;
    case SDLK_END: return key::kEnd;
    case SDLK_HOME: return key::kHome;
    case SDLK_LEFT: return key::kLeft;
    case SDLK_UP: return key::kUp;
    case SDLK_RIGHT: return key::kRight;
    case SDLK_DOWN: return key::kDown;
    case SDLK_INSERT: return key::kInsert;
    case SDLK_DELETE: return key::kDelete;
    default: return 0;
  }
}

int ModifiersFromSdl(Uint16 mod) {
  int bits = 0;
  if (mod & KMOD_SHIFT) bits |= keymod::kShift;
  if (mod & KMOD_CTRL) bits |= keymod::kControl;
  if (mod & KMOD_ALT) bits |= keymod::kAlt;
  return bits;
}

}  // namespace nvx::platform
