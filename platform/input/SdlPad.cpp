// The game controller reader of libnvxsdlpad.so. Each reader's thread owns
// its pad: it starts SDL's game controller part, reads the first pad a
// hundred times a second and stops the part again. Joystick events are
// switched off, so SDL queues none of them for the display's thread to
// drain, and only these threads update the pads.
#include <SDL2/SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/input/Gamepad.h"

namespace nvx::platform {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);
constexpr auto kVirtualWait = std::chrono::seconds(5);

// In the order of kPadAxisNames and kPadButtonNames.
constexpr SDL_GameControllerAxis kAxes[kPadAxisCount] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
constexpr SDL_GameControllerButton kButtons[kPadButtonCount] = {SDL_CONTROLLER_BUTTON_A,
                                                                SDL_CONTROLLER_BUTTON_B,
                                                                SDL_CONTROLLER_BUTTON_X,
                                                                SDL_CONTROLLER_BUTTON_Y,
                                                                SDL_CONTROLLER_BUTTON_BACK,
                                                                SDL_CONTROLLER_BUTTON_START,
                                                                SDL_CONTROLLER_BUTTON_GUIDE,
                                                                SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                                SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                                SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                                SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                                SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                                SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                                SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                                SDL_CONTROLLER_BUTTON_DPAD_RIGHT};

// The finished readings of each running reader: the virtual pad waits on them.
std::mutex gPollLock;
std::condition_variable gPolled;
std::map<const void*, uint64_t> gPolls;

void CountPoll(const void* reader) {
  {
    std::lock_guard<std::mutex> guard(gPollLock);
    ++gPolls[reader];
  }
  gPolled.notify_all();
}

void EndPolls(const void* reader) {
  {
    std::lock_guard<std::mutex> guard(gPollLock);
    gPolls.erase(reader);
  }
  gPolled.notify_all();
}

// Returns once every reader running at the call has read at least once
// after it (two finished readings: the first may have begun before it), or
// has stopped.
void WaitForReaders() {
  std::unique_lock<std::mutex> guard(gPollLock);
  const std::map<const void*, uint64_t> start = gPolls;
  gPolled.wait_for(guard, kVirtualWait, [&start] {
    for (const auto& [reader, count] : start) {
      const auto now = gPolls.find(reader);
      if (now != gPolls.end() && now->second < count + 2) return false;
    }
    return true;
  });
}

bool Same(const PadState& a, const PadState& b) {
  return a.connected == b.connected && std::strcmp(a.name, b.name) == 0 &&
         std::memcmp(a.axes, b.axes, sizeof a.axes) == 0 && std::memcmp(a.buttons, b.buttons, sizeof a.buttons) == 0;
}

SDL_GameController* OpenFirstPad() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* pad = SDL_GameControllerOpen(i)) return pad;
  return nullptr;
}

PadState Read(SDL_GameController* pad) {
  PadState state;
  if (!pad) return state;
  state.connected = true;
  const char* name = SDL_GameControllerName(pad);
  std::snprintf(state.name, sizeof state.name, "%s", name ? name : "Game controller");
  for (int i = 0; i < kPadAxisCount; ++i) state.axes[i] = SDL_GameControllerGetAxis(pad, kAxes[i]);
  for (int i = 0; i < kPadButtonCount; ++i) state.buttons[i] = SDL_GameControllerGetButton(pad, kButtons[i]) ? 1 : 0;
  return state;
}

bool StartPadPart(std::string& why) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    why = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  return true;
}

class SdlPadReader final : public PadReader {
 public:
  SdlPadReader(PadListener listener, void* context) : listener_(listener), context_(context) {}
  ~SdlPadReader() override {
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  bool Start(std::string& why) {
    thread_ = std::thread([this] { Main(); });
    std::unique_lock<std::mutex> guard(lock_);
    wake_.wait(guard, [this] { return started_ || !failure_.empty(); });
    if (started_) return true;
    why = failure_;
    guard.unlock();
    thread_.join();
    return false;
  }

 private:
  void Main() {
    std::string why;
    if (!StartPadPart(why)) {
      SDL_TLSCleanup();
      {
        std::lock_guard<std::mutex> guard(lock_);
        failure_ = why.empty() ? "SDL: the game controllers cannot be read" : why;
      }
      wake_.notify_all();
      return;
    }
    Poll();
    EndPolls(this);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_TLSCleanup();  // SDL frees what it keeps for a thread only for its own threads
  }

  void Poll() {
    SDL_GameController* pad = nullptr;
    PadState last;
    bool first = true;
    std::unique_lock<std::mutex> guard(lock_);
    while (!stopping_) {
      guard.unlock();
      SDL_GameControllerUpdate();
      if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
      }
      if (!pad) pad = OpenFirstPad();
      const PadState now = Read(pad);
      if (first || !Same(now, last)) listener_(context_, now);
      last = now;
      first = false;
      CountPoll(this);
      guard.lock();
      if (!started_) {
        started_ = true;  // Start returns with the first reading taken
        wake_.notify_all();
      }
      wake_.wait_for(guard, kPollInterval, [this] { return stopping_; });
    }
    guard.unlock();
    if (pad) SDL_GameControllerClose(pad);
  }

  PadListener listener_;
  void* context_;
  std::thread thread_;
  std::mutex lock_;  // the start-up handshake and the stop
  std::condition_variable wake_;
  bool started_ = false;
  bool stopping_ = false;
  std::string failure_;
};

// The virtual pad: one at a time, its joystick held open to set its values.
// The joystick part started for it stays up for the process, so that a
// reader stopping does not take the pad away.
std::mutex gVirtualLock;
SDL_Joystick* gVirtual = nullptr;
SDL_JoystickID gVirtualId = -1;

int Fail(char* why, size_t size, const std::string& text) {
  if (why && size) std::snprintf(why, size, "%s", text.c_str());
  return 0;
}

int AttachVirtual(char* why, size_t size) {
  static const bool started = [] {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    SDL_JoystickEventState(SDL_IGNORE);
    return true;
  }();
  if (!started) return Fail(why, size, std::string("SDL: ") + SDL_GetError());
  if (gVirtual) return Fail(why, size, "a virtual pad is attached already");
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "NVX Virtual Pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return Fail(why, size, std::string("SDL: ") + SDL_GetError());
  gVirtual = SDL_JoystickOpen(index);
  if (!gVirtual) {
    const std::string reason = std::string("SDL: ") + SDL_GetError();
    SDL_JoystickDetachVirtual(index);
    return Fail(why, size, reason);
  }
  gVirtualId = SDL_JoystickInstanceID(gVirtual);
  return 1;
}

// A trigger reads 0..32767 from the whole range of its joystick axis.
Sint16 JoystickValue(int axis, int value) {
  const bool trigger = kAxes[axis] == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                       kAxes[axis] == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  if (trigger) value = (value < 0 ? 0 : value > 32767 ? 32767 : value) * 2 - 32767;
  return Sint16(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

int DetachVirtual() {
  if (!gVirtual) return 0;
  SDL_JoystickClose(gVirtual);
  gVirtual = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == gVirtualId) SDL_JoystickDetachVirtual(i);
  gVirtualId = -1;
  return 1;
}

}  // namespace
}  // namespace nvx::platform

extern "C" nvx::platform::PadReader* nvx_open_sdl_pad(nvx::platform::PadListener listener, void* context, char* why,
                                                      size_t size) {
  std::string reason = "no thread could be started";
  try {
    auto reader = std::make_unique<nvx::platform::SdlPadReader>(listener, context);
    if (reader->Start(reason)) return reader.release();
  } catch (...) {
  }
  nvx::platform::Fail(why, size, reason);
  return nullptr;
}

extern "C" int nvx_sdl_virtual_pad(int op, int index, int value, char* why, size_t size) {
  using namespace nvx::platform;
  int ok = 0;
  {
    std::lock_guard<std::mutex> guard(gVirtualLock);
    switch (VirtualPadOp(op)) {
      case VirtualPadOp::Attach: ok = AttachVirtual(why, size); break;
      case VirtualPadOp::Detach: ok = DetachVirtual(); break;
      case VirtualPadOp::Axis:
        ok = gVirtual && index >= 0 && index < kPadAxisCount &&
             SDL_JoystickSetVirtualAxis(gVirtual, kAxes[index], JoystickValue(index, value)) == 0;
        break;
      case VirtualPadOp::Button:
        ok = gVirtual && index >= 0 && index < kPadButtonCount &&
             SDL_JoystickSetVirtualButton(gVirtual, kButtons[index], Uint8(value ? 1 : 0)) == 0;
        break;
    }
  }
  SDL_TLSCleanup();  // the caller's thread is none of SDL's
  if (ok) WaitForReaders();
  return ok;
}
