#include "demos/EngineDemo/DemoScene.h"

#include <cstdio>

#include "formats/scheme/SchemeSprites.h"

namespace nvx::demo {
namespace {

constexpr const char* kButtons[] = {"OK", "CANCEL", "RETRY", "YES", "NO", "DONE"};
constexpr const char* kStates[] = {"_UP", "_OVER", "_DOWN"};
enum Frame { kLeftTop = 38, kTop, kRightTop, kRight, kRightBottom, kBottom, kLeftBottom, kLeft };

constexpr EngineColor kText{0.949f, 0.961f, 0.980f, 1.0f};
constexpr EngineColor kDim{0.77f, 0.81f, 0.87f, 1.0f};
constexpr EngineColor kPane{0.110f, 0.153f, 0.251f, 1.0f};
constexpr EngineColor kCell{0.160f, 0.217f, 0.333f, 1.0f};

float Width(IEngine* e, EngineHandle s) { return e->GetSpriteWidth(s); }
float Height(IEngine* e, EngineHandle s) { return e->GetSpriteHeight(s); }

void SpriteGrid(IEngine* engine, const DemoResources& r, float x0, float y0) {
  for (size_t i = 0; i < r.sprites.size(); ++i) {
    const float cx = x0 + float(i % 12) * 56, cy = y0 + float(i / 12) * 46;
    const EngineRect cell{cx, cy, cx + 51, cy + 41};
    engine->FillRect(&kCell, &cell, 1);
    const EngineHandle s = r.sprites[i];
    if (s >= 0) engine->DrawSprite(s, cx + (52 - Width(engine, s)) / 2, cy + (42 - Height(engine, s)) / 2);
  }
}

void ButtonRows(IEngine* engine, const DemoResources& r, float x0, float y0) {
  for (size_t i = 0; i < r.buttons.size(); ++i) {
    const EngineHandle s = r.buttons[i];
    if (s >= 0) engine->DrawSprite(s, x0 + float(i / 3) * 104, y0 + float(i % 3) * 32);
  }
}

// The cursor frames too, so that every sprite of the archive is on show.
void CursorRow(IEngine* engine, const DemoResources& r, float x0, float y0) {
  for (size_t i = 0; i < r.cursorFrames.size(); ++i)
    if (r.cursorFrames[i] >= 0) engine->DrawSprite(r.cursorFrames[i], x0 + float(i) * 28, y0);
}

}  // namespace

bool LoadDemoResources(IEngine* engine, DemoResources& out, std::string* error) {
  out.background = engine->LoadPicture("BACKGROUND");
  out.font = engine->LoadFont("Classic");
  const EngineHandle archive = engine->OpenSpriteArchive("Classic");
  bool all = out.background >= 0 && out.font >= 0 && archive != kNoSpriteArchive;
  for (const char* name : scheme::kSpriteNames) out.sprites.push_back(archive ? engine->LoadSprite(archive, name) : -1);
  for (const char* button : kButtons)
    for (const char* state : kStates)
      out.buttons.push_back(archive ? engine->LoadSprite(archive, (std::string("BTN_") + button + state).c_str()) : -1);
  for (const char* frame : {"CURSOR0_1", "CURSOR0_2", "CURSOR0_3", "CURSOR1_1"})
    out.cursorFrames.push_back(archive ? engine->LoadSprite(archive, frame) : -1);
  if (archive) engine->CloseSpriteArchive(archive);
  for (EngineHandle s : out.sprites) all = all && s >= 0;
  if (!all && error) *error = "the installed look is incomplete (see the engine's lines)";
  return all;
}

void FreeDemoResources(IEngine* engine, DemoResources& r) {
  for (const auto* list : {&r.sprites, &r.buttons, &r.cursorFrames})
    for (EngineHandle s : *list) engine->FreeSprite(s);
  engine->FreePicture(r.background);
  engine->FreeFont(r.font);
  r = DemoResources{};
}

void DrawSpriteFrame(IEngine* engine, const DemoResources& r, const EngineRect& o) {
  const EngineHandle* s = r.sprites.data();
  if (r.sprites.size() < 48) return;
  const float w1 = Width(engine, s[kLeftTop]), h1 = Height(engine, s[kLeftTop]);
  const float w2 = Width(engine, s[kRightBottom]), h2 = Height(engine, s[kRightBottom]);
  const float innerW = o.x2 - o.x1 - w1 - w2 + 1, innerH = o.y2 - o.y1 - h1 - h2 + 1;
  engine->DrawSpriteStretched(s[kTop], o.x1 + w1, o.y1, innerW, h1);
  engine->DrawSpriteStretched(s[kRight], o.x2 - w2 + 1, o.y1 + h1, w2, innerH);
  engine->DrawSpriteStretched(s[kBottom], o.x1 + w1, o.y2 - h2 + 1, innerW, h2);
  engine->DrawSpriteStretched(s[kLeft], o.x1, o.y1 + h1, w1, innerH);
  engine->DrawSprite(s[kLeftTop], o.x1, o.y1);
  engine->DrawSprite(s[kRightTop], o.x2 - w2 + 1, o.y1);
  engine->DrawSprite(s[kRightBottom], o.x2 - w2 + 1, o.y2 - h2 + 1);
  engine->DrawSprite(s[kLeftBottom], o.x1, o.y2 - h2 + 1);
}

void DrawDemoScene(IEngine* engine, const DemoResources& r, float cursorX, float cursorY) {
  float width = 0, height = 0;
  engine->GetScreenSize(&width, &height);
  const EngineRect screen{0, 0, width - 1, height - 1};
  engine->DrawPicture(r.background, &screen, 0);
  const EngineRect box{40, 40, 40 + 719, 40 + 479};
  const EngineRect inside{box.x1 + 6, box.y1 + 6, box.x2 - 6, box.y2 - 6};
  engine->FillRect(&kPane, &inside, 1);
  DrawSpriteFrame(engine, r, box);
  engine->SetClip(&inside);
  engine->DrawText("Drex-Engine", r.font, 64, 60, &kText);
  engine->DrawText(
      "The 48 sprites of the scheme \"NVX Classic\", its buttons and cursors. Move the mouse; ESC ends the demo.",
      r.font, 64, 80, &kDim);
  SpriteGrid(engine, r, 64, 110);
  ButtonRows(engine, r, 88, 316);
  CursorRow(engine, r, 88, 420);
  char status[64];
  std::snprintf(status, sizeof status, "Mouse at %d, %d", int(cursorX), int(cursorY));
  engine->DrawText(status, r.font, 64, inside.y2 - 24, &kDim);
  engine->SetClip(nullptr);
}

}  // namespace nvx::demo
