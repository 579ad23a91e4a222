// Frames draw only what changed: counted with the recording engine, a frame
// in which nothing changed makes no drawing call at all, and a change
// draws only in its own area, in as many frames as the engine has buffers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/render/Render.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

using Damage = GuiFixture;

const std::initializer_list<std::string_view> kDrawing = {
    "Clear", "FillRect", "DrawRectOutline", "DrawText", "DrawSprite", "DrawSpriteStretched", "DrawPicture"};

bool Inside(const std::vector<float>& r, const GuiRect& area) {
  return r.size() >= 4 && r[0] >= area.x1 && r[1] >= area.y1 && r[2] <= area.x2 && r[3] <= area.y2;
}

struct FrameCalls {
  int drawing = 0;
  std::vector<std::vector<float>> clips;  // SetClip with a rect
  std::vector<std::string> texts;
};

FrameCalls Render(uint32_t time) {
  RecordingEngine::ClearCalls();
  RenderFrame(time);
  FrameCalls f;
  f.drawing = int(RecordingEngine::Calls(kDrawing).size());
  for (const EngineCall& call : RecordingEngine::Calls({"SetClip"}))
    if (!call.numbers.empty()) f.clips.push_back(call.numbers);
  for (const EngineCall& call : RecordingEngine::Calls({"DrawText"})) f.texts.push_back(call.text);
  return f;
}

// A desktop of labels and buttons, one label of which a program changes
// once a second at 60 frames a second.
TEST_F(Damage, AProgramThatChangesOneLabelPerSecondRedrawsOnlyThatLabel) {
  Device().settings.fromEngine = false;  // the GUI draws the cursor: it must stay out of the way too
  GuiObject* desktop = Create(GUI_PANEL, nullptr, 0, 0, 800, 600);
  gui->SetDesktop(desktop);
  for (int i = 0; i < 6; ++i) {
    GuiObject* label = Create(GUI_LABEL, desktop, 20, 20 + 30.0f * i, 200, 20);
    gui->SetText(label, ("Label " + std::to_string(i)).c_str());
    Create(GUI_BUTTON, desktop, 300, 20 + 30.0f * i, 80, 20);
  }
  GuiObject* clock = Create(GUI_LABEL, desktop, 500, 400, 120, 20);
  gui->SetText(clock, "0 s");
  GuiRect area{};
  gui->GetScreenRect(clock, &area);

  uint32_t time = 1000;
  int whole = 0;
  for (int i = 0; i < 4; ++i) whole += Render(time += 8).drawing;
  ASSERT_GT(whole, 0) << "the first frames draw the desktop";

  const int buffers = Device().engine->GetBufferCount();
  int framesDrawn = 0, changes = 0;
  for (int frame = 1; frame <= 5 * 60 + 30; ++frame) {
    time += 8;
    if (frame % 60 == 0) {
      gui->SetText(clock, (std::to_string(frame / 60) + " s").c_str());
      ++changes;
    }
    const FrameCalls f = Render(time);
    if (f.clips.empty()) {
      EXPECT_EQ(f.drawing, 0) << "frame " << frame;
      continue;
    }
    ++framesDrawn;
    for (const std::vector<float>& clip : f.clips)
      EXPECT_TRUE(Inside(clip, area)) << "frame " << frame << " clips to " << clip[0] << ", " << clip[1] << " .. "
                                      << clip[2] << ", " << clip[3];
    EXPECT_THAT(f.texts, ::testing::ElementsAre(std::to_string(frame / 60) + " s")) << "frame " << frame;
  }
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(framesDrawn, changes * buffers);
}

// What makes a frame draw again, each after a rest: the area drawn is the
// changed object's, or the whole screen where everything may look different.
TEST_F(Damage, EveryKindOfChangeIsDrawnInTheNextFrameAndOnlyThere) {
  GuiObject* desktop = Create(GUI_PANEL, nullptr, 0, 0, 800, 600);
  gui->SetDesktop(desktop);
  GuiObject* a = Create(GUI_LABEL, desktop, 20, 20, 100, 20);
  GuiObject* b = Create(GUI_LABEL, desktop, 400, 300, 100, 20);
  gui->SetText(a, "A");
  gui->SetText(b, "B");
  uint32_t time = 1000;
  auto rest = [&] {
    for (int i = 0; i < 5; ++i) Render(time += 8);
    const FrameCalls still = Render(time += 8);
    ASSERT_EQ(still.drawing, 0) << "at rest";
    ASSERT_TRUE(still.clips.empty()) << "at rest";
  };
  auto bounds = [&](const FrameCalls& f) {
    GuiRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const std::vector<float>& c : f.clips)
      r = GuiRect{std::min(r.x1, c[0]), std::min(r.y1, c[1]), std::max(r.x2, c[2]), std::max(r.y2, c[3])};
    return r;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    GuiRect within;
  };
  const Case cases[] = {
      {"text", [&] { gui->SetText(b, "BB"); }, {400, 300, 499, 319}},
      {"hidden", [&] { gui->SetFlags(b, 0, GF_VISIBLE); }, {400, 300, 499, 319}},
      {"shown", [&] { gui->SetFlags(b, GF_VISIBLE, GF_VISIBLE); }, {400, 300, 499, 319}},
      {"moved (its parent is drawn again)", [&] { gui->SetX(b, 450); }, {0, 0, 799, 599}},
      {"bordered", [&] { gui->SetFlags(a, GF_BORDER, GF_BORDER); }, {19, 19, 120, 40}},
      {"restacked (and the sibling now in front of it)", [&] { gui->SendToBack(b); }, {19, 19, 549, 319}},
      {"destroyed", [&] { gui->DestroyObject(a); }, {19, 19, 120, 40}},
      {"redraw request", [&] { gui->RedrawDesktop(); }, {0, 0, 799, 599}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rest();
    c.change();
    const FrameCalls f = Render(time += 8);
    ASSERT_FALSE(f.clips.empty());
    const GuiRect r = bounds(f);
    EXPECT_GE(r.x1, c.within.x1);
    EXPECT_GE(r.y1, c.within.y1);
    EXPECT_LE(r.x2, c.within.x2);
    EXPECT_LE(r.y2, c.within.y2);
  }
  // A screen size change notified by the engine draws everything again.
  rest();
  RecordingEngine::FireNotify(ENGINE_SCREEN_RESIZED);
  const FrameCalls f = Render(time += 8);
  ASSERT_FALSE(f.clips.empty());
  EXPECT_EQ(f.clips[0], (std::vector<float>{0, 0, 799, 599}));
}

// Without a desktop the black screen is cleared once, not at every frame;
// the GUI's own cursor moving clears it again.
TEST_F(Damage, WithoutADesktopTheScreenIsClearedOnlyWhenSomethingChanged) {
  Device().settings.fromEngine = false;
  ASSERT_TRUE(UseTestControllers());
  uint32_t time = 1000;
  int cleared = 0;
  for (int i = 0; i < 10; ++i) {
    RecordingEngine::ClearCalls();
    RenderFrame(time += 8);
    cleared += RecordingEngine::Count("Clear");
  }
  EXPECT_EQ(cleared, 1);
  MoveMouseTo(50, 60, time + 1);
  RecordingEngine::ClearCalls();
  SetTestTime(time + 8);
  RenderFrame(time += 8);
  EXPECT_EQ(RecordingEngine::Count("Clear"), 1);
  EXPECT_EQ(RecordingEngine::Count("DrawSprite"), 1);
}

}  // namespace
}  // namespace nvx::kvwindows::test
