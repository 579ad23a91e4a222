// One frame through the engine: input, the object tree, the cursor.
#include "KVWindows/render/Render.h"

#include <cmath>

#include "KVWindows/dialogs/Dialogs.h"
#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

// The divisor stays 500 even when the kernel's time base changes.
constexpr float kFrameStepUnits = 500.0f;
constexpr EngineColor kNoDesktopColor{0.0f, 0.0f, 0.0f, 1.0f};

uint32_t cursorClock = 0;

void AdvanceFrameClock(uint32_t time) {
  GuiDevice& device = Device();
  if (time <= device.lastFrameTime) return;
  device.frameStep = static_cast<float>(time - device.lastFrameTime) / kFrameStepUnits;
  device.lastFrameTime = time;
}

void DrawScene(IEngine* engine) {
  GuiObject* desktop = Gui()->GetDesktop();
  if (!desktop) {
    engine->Clear(&kNoDesktopColor);
    return;
  }
  GuiRect screen{};
  Gui()->GetRect(desktop, &screen);
  DrawTree(desktop, screen, &screen);
  if (GuiObject* modal = ModalRoot()) DrawTree(modal, screen, &screen);
}

void AnimateCursor(SchemeCursor& cursor, uint32_t time, IEngine* engine) {
  if (cursor.frameCount <= 1 || cursor.delay <= 0) return;  // a zero delay would never catch up
  const uint32_t delay = static_cast<uint32_t>(cursor.delay);
  while (time >= cursorClock + delay) {
    cursorClock += delay;
    cursor.currentFrame = static_cast<uint16_t>((cursor.currentFrame + 1) % cursor.frameCount);
    if (Device().settings.fromEngine)
      engine->SetCursorSprite(cursor.frames[cursor.currentFrame], cursor.hotX, cursor.hotY);
  }
}

void CursorFrame(uint32_t time, IEngine* engine) {
  SchemeCursor* cursor = CurrentCursor();
  if (!cursor) return;
  AnimateCursor(*cursor, time, engine);
  if (Device().settings.fromEngine || cursor->frameCount == 0) return;
  const float x = std::trunc(CursorX() - cursor->hotX);
  const float y = std::trunc(CursorY() - cursor->hotY);
  engine->DrawSprite(cursor->frames[cursor->currentFrame % cursor->frameCount], x, y);
}

uint32_t KernelTime() {
  IKernel* kernel = Device().kernel;
  return kernel && kernel->GetTime ? kernel->GetTime() : 0;
}

}  // namespace

void StartCursorAnimation(uint32_t time) { cursorClock = time; }

void RenderFrame(uint32_t time) {
  IEngine* engine = Device().engine;
  if (!engine) return;
  HoldDestroyedObjects();
  engine->BeginFrame();
  AdvanceFrameClock(time);
  InputPass(time);
  DrawScene(engine);
  if (Device().settings.fromEngine) InputPass(KernelTime());
  engine->SetClip(nullptr);
  CursorFrame(time, engine);
  engine->EndFrame();
  EndDialogFrame();  // message boxes answered in this frame go now
  ReleaseHeldObjects();
}

}  // namespace nvx::kvwindows
