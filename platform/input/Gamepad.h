#pragma once
// The first game controller plugged in, read on a thread of its own through
// SDL's game controller support, kept in a library beside
// libnvxplatform.so (libnvxsdlpad.so) that a process loads only here.
// Plug-in is seen while the reader runs: a pad plugged in later is taken, one
// pulled out leaves the reader running with no pad until another comes.
//
// The virtual pad below is for tests only: it stands for a pad plugged into
// this process, and each of its calls returns once the running readers have
// read what it changed.
#include <cstdint>
#include <memory>
#include <string>

namespace nvx::platform {

inline constexpr int kPadAxisCount = 6;
inline constexpr int kPadButtonCount = 15;
// "LEFTX", "LEFTY", "RIGHTX", "RIGHTY", "TRIGGERLEFT", "TRIGGERRIGHT".
extern const char* const kPadAxisNames[kPadAxisCount];
// "A", "B", "X", "Y", "BACK", "START", "GUIDE", "LEFTSTICK", "RIGHTSTICK",
// "LEFTSHOULDER", "RIGHTSHOULDER", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT".
extern const char* const kPadButtonNames[kPadButtonCount];
// The index of the name, any letter case, or -1.
int PadAxisIndex(const std::string& name);
int PadButtonIndex(const std::string& name);

struct PadState {
  bool connected = false;
  char name[64] = "";                     // the pad's own name, "" without a pad
  int16_t axes[kPadAxisCount] = {};       // sticks -32768..32767, triggers 0..32767
  uint8_t buttons[kPadButtonCount] = {};  // 1 held
};

// Called on the reader's thread with the first reading and after each one
// that differs from the one before; never after the reader is destroyed.
using PadListener = void (*)(void* context, const PadState& state);

class PadReader {
 public:
  virtual ~PadReader() = default;  // stops the thread, waiting for it
};

// A running reader, or null with the reason in `why`.
std::unique_ptr<PadReader> OpenPadReader(PadListener listener, void* context, std::string& why);

namespace virtual_pad {
// False with the reason in `why` (also when one is attached already).
bool Attach(std::string& why);
bool Detach();
bool SetAxis(int axis, int value);  // value as PadState.axes holds it
bool SetButton(int button, bool down);
}  // namespace virtual_pad

// The library's exports, bound by name.
inline constexpr char kSdlPadLibrary[] = "libnvxsdlpad.so";
inline constexpr char kSdlPadOpen[] = "nvx_open_sdl_pad";        // PadReader* (PadListener, void*, char*, size_t)
inline constexpr char kSdlPadVirtual[] = "nvx_sdl_virtual_pad";  // int (int op, int index, int value, char*, size_t)
enum class VirtualPadOp : int { Attach = 0, Detach = 1, Axis = 2, Button = 3 };

}  // namespace nvx::platform
