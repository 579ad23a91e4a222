// The engine demo program: opens the engine, the mouse and the keyboard
// through the device manager and draws the installed look, with the
// engine's animated cursor following the mouse, until ESC or until the
// system stops. The scene is drawn again only when it changes (the mouse
// position it shows, a new screen size): the engine keeps the last frame.
#include <atomic>
#include <string>

#include "demos/EngineDemo/DemoScene.h"
#include "shared/IController.h"
#include "shared/IDeviceManager.h"
#include "shared/program/ProgramModule.h"

namespace {

nvx::program::ProgramModule gModule;
constexpr uint32_t kCursorFrameTime = 60;  // kernel time units
std::atomic<bool> gScreenResized{false};

int OnEngineEvent(int code) {
  if (code == ENGINE_SCREEN_RESIZED) gScreenResized = true;
  return 1;
}

const char* Name() { return "EngineDemo"; }
const char* Version() { return "1.0"; }
const char* Author() { return "The NVX developers"; }
void Terminate() { gModule.RequestQuit(); }

struct Devices {
  IDeviceManager* manager = nullptr;
  IComponent* engineDevice = nullptr;
  IComponent* mouseDevice = nullptr;
  IComponent* keyboardDevice = nullptr;
  IEngine* engine = nullptr;
  IController* mouse = nullptr;
  IController* keyboard = nullptr;
};

void* SpecialOf(IComponent* device) {
  auto* d = reinterpret_cast<IDeviceComponent*>(device);
  return d && d->GetSpecialInterface ? d->GetSpecialInterface() : nullptr;
}

IComponent* OpenByName(IDeviceManager* manager, const char* name) {
  const int index = manager->FindDevice(name);
  return index >= 0 ? manager->OpenDevice(index) : nullptr;
}

bool Open(Devices& d) {
  d.manager = gModule.Kernel()->GetDeviceManager();
  int indexes[64];
  const bool running = d.manager && d.manager->FindRunningDevicesByKind(DEVICE_ENGINE, indexes) > 0;
  if (!running) return gModule.Print("EngineDemo: No running Drex-Engine was found!\n"), false;
  // Refused while another program has the screen; the kernel said which.
  d.engineDevice = d.manager->OpenDevice(indexes[0]);
  d.engine = static_cast<IEngine*>(SpecialOf(d.engineDevice));
  if (!d.engine) return gModule.Print("EngineDemo: Can't use the running Drex-Engine!\n"), false;
  d.mouseDevice = OpenByName(d.manager, "Mouse");
  d.keyboardDevice = OpenByName(d.manager, "Keyboard");
  d.mouse = static_cast<IController*>(SpecialOf(d.mouseDevice));
  d.keyboard = static_cast<IController*>(SpecialOf(d.keyboardDevice));
  if (!d.mouse || !d.keyboard) gModule.Print("EngineDemo: Without the mouse and the keyboard the demo only draws.\n");
  return true;
}

void Release(Devices& d) {
  for (IComponent* device : {d.keyboardDevice, d.mouseDevice, d.engineDevice})
    if (device) d.manager->ReleaseDevice(device);
  d = Devices{};
}

// Takes the mouse's absolute positions and watches for ESC.
bool TakeInput(Devices& d, uint32_t now, float& x, float& y) {
  bool escape = false;
  if (d.mouse) {
    d.mouse->Update(now);
    const AxisEventList axes = d.mouse->GetAxisEvents();
    const int32_t ax = d.mouse->FindAxis("X"), ay = d.mouse->FindAxis("Y");
    for (int i = 0; i < axes.count; ++i) {
      if (axes.events[i].axis == ax) x = axes.events[i].value;
      if (axes.events[i].axis == ay) y = axes.events[i].value;
    }
  }
  if (d.keyboard) {
    d.keyboard->Update(now);
    const ButtonEventList keys = d.keyboard->GetButtonEvents();
    const int32_t esc = d.keyboard->FindButton("ESC");
    for (int i = 0; i < keys.count; ++i) escape = escape || (keys.events[i].button == esc && !keys.events[i].up);
  }
  return escape;
}

// Runs until ESC or the system stops; x, y end as the last mouse position.
void Loop(Devices& d, const nvx::demo::DemoResources& r, float& x, float& y) {
  IKernel* kernel = gModule.Kernel();
  size_t frame = 0;
  uint32_t nextFrame = kernel->GetTime();
  bool drawn = false;
  float drawnX = x, drawnY = y;
  if (d.engine->AddNotify) d.engine->AddNotify(OnEngineEvent);
  while (!gModule.QuitRequested()) {
    const uint32_t now = kernel->GetTime();
    if (TakeInput(d, now, x, y)) break;
    if (r.cursorFrames.size() >= 3 && int32_t(now - nextFrame) >= 0) {
      d.engine->SetCursorSprite(r.cursorFrames[frame++ % 3], 0, 0);
      nextFrame = now + kCursorFrameTime;
    }
    d.engine->SetCursorPos(x, y);
    d.engine->BeginFrame();  // takes a new window size, which notifies
    const bool resized = gScreenResized.exchange(false);
    if (!drawn || resized || int(x) != int(drawnX) || int(y) != int(drawnY)) {
      nvx::demo::DrawDemoScene(d.engine, r, x, y);
      drawn = true;
      drawnX = x;
      drawnY = y;
    }
    d.engine->EndFrame();  // shows the frame and waits for the next frame slot
  }
  if (d.engine->RemoveNotify) d.engine->RemoveNotify(OnEngineEvent);
}

}  // namespace

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  return gModule.Init(kernel, self, {Name, Version, Author, Terminate});
}

NVX_EXPORT void DLLClose() {}

NVX_EXPORT IComponent* GetInterface() { return gModule.Interface(); }

// The quit flag is not cleared here: a Terminate that comes before Run has
// got this far must still end it.
NVX_EXPORT int16_t Run() {
  Devices devices;
  if (!Open(devices)) return Release(devices), 0;
  nvx::demo::DemoResources resources;
  std::string why;
  if (!nvx::demo::LoadDemoResources(devices.engine, resources, &why))
    gModule.Print(("EngineDemo: " + why + "\n").c_str());
  float x = 0, y = 0;
  Loop(devices, resources, x, y);
  devices.engine->SetCursorSprite(-1, 0, 0);
  nvx::demo::FreeDemoResources(devices.engine, resources);
  Release(devices);
  const std::string line = "EngineDemo: Ended with the mouse at " + std::to_string(int(x)) + ", " +
                           std::to_string(int(y)) + ".\n";
  gModule.Print(line.c_str());
  return 1;
}
