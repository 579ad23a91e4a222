/*
 * Translates SDL's key symbols and modifier masks into the window system's terms.
 * SdlWindowMap::HandleKey looks each key event up twice, once for a numeric code and once for a
 * raw input name, and either lookup can miss without affecting the other. The functions keep no
 * state, so they can be called in any order.
 */
#include "platform/display/SdlKeys.h"

#include "platform/ui/Keys.h"

namespace nvx::platform {

int KeyCodeFromSdl(SDL_Keycode k) {
  // Letters come out as capitals whatever Shift does: SDLK_c is 2 past SDLK_a, giving 'A' + 2 =
  // 'C'.
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  // Relies on the codes from key::kF1 on being consecutive, as SDL's are for F1 to F12.
  if (k >= SDLK_F1 && k <= SDLK_F12) return key::kF1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_BACKSPACE: return key::kBack;
    case SDLK_TAB: return key::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::kReturn;
    // Left and right keys share one code here; only the raw names tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return key::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return key::kControl;
    case SDLK_LALT:
    case SDLK_RALT: return key::kAlt;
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
    case SDLK_PRINTSCREEN: return key::kPrint;
    case SDLK_DELETE: return key::kDelete;
    // HandleKey sends no DisplayKey for 0. Punctuation ends here, though it has raw names below.
    default: return 0;
  }
}

int ModifiersFromSdl(Uint16 mod) {
  int bits = 0;
  // Each KMOD mask covers the left and right key, so either sets the bit. Other state, such as
  // Caps Lock, is dropped.
  if (mod & KMOD_SHIFT) bits |= keymod::kShift;
  if (mod & KMOD_CTRL) bits |= keymod::kControl;
  if (mod & KMOD_ALT) bits |= keymod::kAlt;
  return bits;
}

// The names are static strings, so callers may keep the pointer and must not free it.
const char* RawKeyNameFromSdl(SDL_Keycode k) {
  static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kFunctions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  // The range check keeps the index inside the table, so both must change together.
  if (k >= SDLK_a && k <= SDLK_z) return kLetters[k - SDLK_a];
  if (k >= SDLK_0 && k <= SDLK_9) return kDigits[k - SDLK_0];
  if (k >= SDLK_F1 && k <= SDLK_F12) return kFunctions[k - SDLK_F1];
  switch (k) {
    case SDLK_ESCAPE: return "ESC";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "RETURN";
    case SDLK_SPACE: return "SPACE";
    case SDLK_BACKSPACE: return "BACKSPACE";
    case SDLK_TAB: return "TAB";
    case SDLK_LEFT: return "LEFT";
    case SDLK_RIGHT: return "RIGHT";
    case SDLK_UP: return "UP";
    case SDLK_DOWN: return "DOWN";
    case SDLK_HOME: return "HOME";
    case SDLK_END: return "END";
    case SDLK_DELETE: return "DEL";
    case SDLK_INSERT: return "INS";
    case SDLK_PAGEUP: return "PGUP";
    case SDLK_PAGEDOWN: return "PGDN";
    case SDLK_LSHIFT: return "LSHIFT";
    case SDLK_RSHIFT: return "RSHIFT";
    case SDLK_LCTRL: return "LCTRL";
    case SDLK_RCTRL: return "RCTRL";
    case SDLK_LALT: return "LALT";
    case SDLK_RALT: return "RALT";
    case SDLK_COMMA: return ",";
    case SDLK_PERIOD: return ".";
    case SDLK_MINUS: return "-";
    case SDLK_EQUALS: return "=";
    case SDLK_SEMICOLON: return ";";
    case SDLK_QUOTE: return "'";
    case SDLK_SLASH: return "/";
    case SDLK_BACKSLASH: return "\\";
    case SDLK_LEFTBRACKET: return "[";
    case SDLK_RIGHTBRACKET: return "]";
    case SDLK_BACKQUOTE: return "`";
    // Pause, Caps Lock and Print Screen have codes above but no name, so HandleKey delivers no raw
    // key for them.
    default: return nullptr;
  }
}

}  // namespace nvx::platform
