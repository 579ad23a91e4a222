/*
 * Opens the controller library at run time and calls its two exports, found by name. Library loads
 * it once for both OpenPadReader and the virtual pad calls, which go through Virtual. A missing
 * library, a missing export or a refused call ends as null or false, with a reason text where the
 * caller takes one.
 */
#include "platform/input/Gamepad.h"

#include <strings.h>

#include <cstddef>
#include <string>

#include "platform/Module.h"
#include "platform/display/DisplayLibrary.h"

namespace nvx::platform {

// The position is the index into PadState.axes and, in the library, into its table of SDL axes, so
// all three must keep one order.
const char* const kPadAxisNames[kPadAxisCount] = {"LEFTX", "LEFTY", "RIGHTX", "RIGHTY", "TRIGGERLEFT", "TRIGGERRIGHT"};
const char* const kPadButtonNames[kPadButtonCount] = {"A",
                                                      "B",
                                                      "X",
                                                      "Y",
                                                      "BACK",
                                                      "START",
                                                      "GUIDE",
                                                      "LEFTSTICK",
                                                      "RIGHTSTICK",
                                                      "LEFTSHOULDER",
                                                      "RIGHTSHOULDER",
                                                      "DPAD_UP",
                                                      "DPAD_DOWN",
                                                      "DPAD_LEFT",
                                                      "DPAD_RIGHT"};

namespace {

using OpenProc = PadReader* (*)(PadListener, void*, char*, size_t);
using VirtualProc = int (*)(int, int, int, char*, size_t);

int IndexOf(const char* const* names, int count, const std::string& name) {
  for (int i = 0; i < count; ++i)
    if (strcasecmp(name.c_str(), names[i]) == 0) return i;
  return -1;
}

// Loaded once and kept: its thread and SDL's state outlive any one reader.
void* Library(std::string& why) {
  // Kept beside the handle because loading is tried only once: after a failure, later calls get
  // null and this same reason again.
  static std::string failure;
  static void* library = [] {
    void* loaded = OpenModule((DisplayLibrary::PlatformFolder() + kSdlPadLibrary).c_str());
    if (!loaded) failure = LastModuleError();
    return loaded;
  }();
  if (!library) why = failure;
  return library;
}

// A null `why` drops the reason. The result is the library's own, 0 for failure.
int Virtual(VirtualPadOp op, int index, int value, std::string* why) {
  std::string reason;
  void* library = Library(reason);
  auto call = library ? reinterpret_cast<VirtualProc>(ModuleSymbol(library, kSdlPadVirtual)) : nullptr;
  if (!call) {
    if (why) *why = library ? std::string("no ") + kSdlPadVirtual : reason;
    return 0;
  }
  // Starts empty because the library can refuse a call without writing a text, as for an axis
  // index out of range.
  char text[256] = "";
  const int ok = call(int(op), index, value, text, sizeof text);
  if (!ok && why) *why = text;
  return ok;
}

}  // namespace

int PadAxisIndex(const std::string& name) { return IndexOf(kPadAxisNames, kPadAxisCount, name); }
int PadButtonIndex(const std::string& name) { return IndexOf(kPadButtonNames, kPadButtonCount, name); }

std::unique_ptr<PadReader> OpenPadReader(PadListener listener, void* context, std::string& why) {
  void* library = Library(why);
  auto open = library ? reinterpret_cast<OpenProc>(ModuleSymbol(library, kSdlPadOpen)) : nullptr;
  if (!open) {
    // Without the library, `why` already holds the load error and must not be overwritten.
    if (library) why = std::string("no ") + kSdlPadOpen + " in " + kSdlPadLibrary;
    return nullptr;
  }
  char text[256] = "";
  // The library gives up ownership of the reader, so destroying this pointer is what stops its
  // thread.
  std::unique_ptr<PadReader> reader(open(listener, context, text, sizeof text));
  if (!reader) why = text[0] ? text : "the game controllers cannot be read";
  return reader;
}

namespace virtual_pad {

bool Attach(std::string& why) { return Virtual(VirtualPadOp::Attach, 0, 0, &why) != 0; }
bool Detach() { return Virtual(VirtualPadOp::Detach, 0, 0, nullptr) != 0; }
bool SetAxis(int axis, int value) { return Virtual(VirtualPadOp::Axis, axis, value, nullptr) != 0; }
// The state travels as 1 or 0 in the parameter that carries an axis position for SetAxis.
bool SetButton(int button, bool down) { return Virtual(VirtualPadOp::Button, button, down ? 1 : 0, nullptr) != 0; }

}  // namespace virtual_pad
}  // namespace nvx::platform
