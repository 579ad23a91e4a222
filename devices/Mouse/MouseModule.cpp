// The mouse device: kind 1, started on demand, "Mouse". Axes "X" and "Y"
// are absolute positions in the window's pixels scaled to the engine's
// screen; buttons "BUTTON1" (left), "BUTTON2" (right), "BUTTON3" (middle).
#include <cstdio>
#include <memory>

#include "devices/Mouse/MouseSetupPage.h"
#include "devices/input/ControllerModule.h"
#include "platform/ui/WindowSystem.h"

namespace {

using nvx::input::ControllerState;

constexpr int32_t kAxisX = 0;
constexpr int32_t kAxisY = 1;
constexpr int32_t kAbsolute = 0;

ButtonRecord MouseButton(const char* name) {
  ButtonRecord r{};
  std::snprintf(r.name, sizeof r.name, "%s", name);
  return r;
}

struct Mouse {
  ControllerState state{
      {MouseButton("BUTTON1"), MouseButton("BUTTON2"), MouseButton("BUTTON3")}, {"X", "Y"}, kAbsolute};
  nvx::input::EngineLink link;
  float lastX = -1, lastY = -1;  // listener only
};

void OnRawInput(void* context, const nvx::platform::RawInputEvent& e);

constexpr char kName[] = "Mouse";
constexpr nvx::input::ControllerSetup kSetup = {nvx::input::MouseSetupPage, nvx::input::FreeMouseSetupPage};
using Module = nvx::input::ControllerModule<Mouse, kName, OnRawInput, kSetup>;

// Window pixels to screen pixels: the screen follows the window's size, so
// this is 1:1 unless the window was resized and the engine not yet asked.
void ScaleToScreen(Mouse& m, int x, int y, float& sx, float& sy) {
  float width = 0, height = 0;
  m.link.Engine()->GetScreenSize(&width, &height);
  const nvx::platform::Rect client = nvx::platform::GetClientRect(m.link.Window());
  sx = client.Width() > 0 ? float(x) * width / float(client.Width()) : float(x);
  sy = client.Height() > 0 ? float(y) * height / float(client.Height()) : float(y);
}

void OnRawInput(void* context, const nvx::platform::RawInputEvent& e) {
  using nvx::platform::RawInputKind;
  auto* m = static_cast<Mouse*>(context);
  if (e.kind != RawInputKind::MouseMove && e.kind != RawInputKind::MouseDown && e.kind != RawInputKind::MouseUp) return;
  const uint32_t time = Module::kernel->GetTime();
  float x = 0, y = 0;
  ScaleToScreen(*m, e.x, e.y, x, y);
  if (x != m->lastX) m->state.PushAxis(kAxisX, x, time);
  if (y != m->lastY) m->state.PushAxis(kAxisY, y, time);
  m->lastX = x;
  m->lastY = y;
  if (e.kind != RawInputKind::MouseMove && e.button >= 1 && e.button <= 3)
    m->state.PushButton(e.button - 1, e.kind == RawInputKind::MouseUp, time);
}

}  // namespace

NVX_CONTROLLER_DEVICE(Module)
