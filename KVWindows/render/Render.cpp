// One frame through the engine: input, the object tree, the cursor.
#include "KVWindows/render/Render.h"

#include <cmath>

#include "KVWindows/dialogs/Dialogs.h"
#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Damage.h"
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

GuiRect ScreenRect(IEngine* engine, GuiObject* desktop) {
  GuiRect screen{0, 0, -1, -1};
  if (desktop) {
    Gui()->GetRect(desktop, &screen);
  } else if (engine->GetScreenSize) {
    float width = 0, height = 0;
    engine->GetScreenSize(&width, &height);
    screen = GuiRect{0, 0, width - 1, height - 1};
  }
  return screen;
}

// The trees are drawn as a whole frame would draw them; only a partial
// damage cuts what reaches the engine.
void DrawScene(IEngine* engine, GuiObject* desktop, const GuiRect& screen, const Damage& damage) {
  if (!desktop) {
    engine->Clear(&kNoDesktopColor);
    return;
  }
  SetDrawingDamage(damage.whole ? nullptr : &damage.rects);
  DrawTree(desktop, screen, &screen);
  if (GuiObject* modal = ModalRoot()) DrawTree(modal, screen, &screen);
  SetDrawingDamage(nullptr);
}

// Where the GUI draws the cursor in this frame (after its animation step):
// the sprite and its screen rect; no sprite when the engine shows it.
struct CursorLook {
  int16_t sprite = -1;
  GuiRect rect{0, 0, -1, -1};
  bool operator==(const CursorLook& o) const {
    return sprite == o.sprite && rect.x1 == o.rect.x1 && rect.y1 == o.rect.y1 && rect.x2 == o.rect.x2 &&
           rect.y2 == o.rect.y2;
  }
};
CursorLook lastCursor;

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

// The frame the animation will have reached at time, without taking the step.
uint16_t FrameAt(const SchemeCursor& cursor, uint32_t time) {
  if (cursor.frameCount <= 1 || cursor.delay <= 0) return cursor.currentFrame;
  const uint32_t delay = static_cast<uint32_t>(cursor.delay);
  uint32_t clock = cursorClock;
  uint16_t frame = cursor.currentFrame;
  while (time >= clock + delay) {
    clock += delay;
    frame = static_cast<uint16_t>((frame + 1) % cursor.frameCount);
  }
  return frame;
}

CursorLook DrawnCursor(uint32_t time) {
  SchemeCursor* cursor = CurrentCursor();
  if (!cursor || Device().settings.fromEngine || cursor->frameCount == 0) return {};
  const float x = std::trunc(CursorX() - cursor->hotX);
  const float y = std::trunc(CursorY() - cursor->hotY);
  const int16_t sprite = cursor->frames[FrameAt(*cursor, time) % cursor->frameCount];
  return {sprite, GuiRect{x, y, x + cursor->width - 1, y + cursor->height - 1}};
}

void CursorFrame(uint32_t time, IEngine* engine, bool draw) {
  SchemeCursor* cursor = CurrentCursor();
  if (!cursor) return;
  AnimateCursor(*cursor, time, engine);
  if (!draw || Device().settings.fromEngine || cursor->frameCount == 0) return;
  const float x = std::trunc(CursorX() - cursor->hotX);
  const float y = std::trunc(CursorY() - cursor->hotY);
  engine->DrawSprite(cursor->frames[cursor->currentFrame % cursor->frameCount], x, y);
}

uint32_t KernelTime() {
  IKernel* kernel = Device().kernel;
  return kernel && kernel->GetTime ? kernel->GetTime() : 0;
}

}  // namespace

void StartCursorAnimation(uint32_t time) {
  cursorClock = time;
  lastCursor = CursorLook{};
  ResetDamage();
}

void RenderFrame(uint32_t time) {
  IEngine* engine = Device().engine;
  if (!engine) return;
  HoldDestroyedObjects();
  engine->BeginFrame();
  AdvanceFrameClock(time);
  InputPass(time);
  GuiObject* desktop = Gui()->GetDesktop();
  const GuiRect screen = ScreenRect(engine, desktop);
  Damage damage = GatherDamage(desktop, ModalRoot(), screen);
  // The cursor drawn by the GUI sits in the frame: where it was is drawn
  // again when it moves or steps; it is drawn again, over a fresh picture
  // of all of its rect, whenever drawing reaches any part of it.
  const CursorLook cursor = DrawnCursor(time);
  if (!(cursor == lastCursor)) {
    damage.Add(lastCursor.rect);
    damage.Add(cursor.rect);
  }
  const bool drawCursor = damage.Meets(cursor.rect);
  if (drawCursor) damage.Add(cursor.rect);
  lastCursor = cursor;
  if (damage.any) DrawScene(engine, desktop, screen, damage);
  if (Device().settings.fromEngine) InputPass(KernelTime());
  engine->SetClip(nullptr);
  CursorFrame(time, engine, drawCursor);
  engine->EndFrame();
  EndDialogFrame();  // message boxes answered in this frame go now
  ReleaseHeldObjects();
}

}  // namespace nvx::kvwindows
