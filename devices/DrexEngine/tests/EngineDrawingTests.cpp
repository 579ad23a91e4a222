// What each drawing call does to the frame, checked on pixels read back
// through the engine's table.
#include <gtest/gtest.h>

#include <functional>

#include "devices/DrexEngine/tests/EngineFixture.h"

namespace nvx::drex::testing {
namespace {

using EngineDrawing = EngineFixture;

// LoadAll stores whatever the loads return without checking, so a failed load shows up here as a
// negative handle.
struct Handles {
  int font, solid, whole, mips, picture;
};

// Fills the struct by position, so the order of these loads has to follow the order of its
// members. The archive is closed before returning, because sprites already loaded stay usable
// without it.
Handles LoadAll(IEngine* engine) {
  const int archive = engine->OpenSpriteArchive("Test");
  Handles h{engine->LoadFont("Tiny"), engine->LoadSprite(archive, "SOLID"), engine->LoadSprite(archive, "WHOLE"),
            engine->LoadSprite(archive, "MIPS"), engine->LoadPicture("TEST")};
  engine->CloseSpriteArchive(archive);
  return h;
}

// The name labels a failed check. Some of the functions capture a rect of the test by reference,
// so the table must not outlive that test's locals.
struct ClipCase {
  const char* call;
  std::function<void(IEngine*, const Handles&)> draw;
};

// Each call covers the whole screen or more; the clip must keep every
// pixel outside 10..29 x 12..33 black while some inside changes.
TEST_F(EngineDrawing, TheClipCutsEveryDrawingCall) {
  const Handles h = LoadAll(engine);
  ASSERT_TRUE(h.font >= 0 && h.solid >= 0 && h.whole >= 0 && h.picture >= 0) << Printed();
  // The cursor is not cut by the clip, so a visible one could colour pixels outside the rect and
  // fail every case.
  engine->SetCursorSprite(-1, 0, 0);
  // Reaches past all four edges of the 64 x 64 screen, so the same call also has to cope with
  // coordinates off the screen.
  const EngineRect everything{-10, -10, 80, 80};
  const ClipCase cases[] = {
      {"Clear", [](IEngine* e, const Handles&) { e->Clear(&kWhite); }},
      {"FillRect", [&](IEngine* e, const Handles&) { e->FillRect(&kWhite, &everything, 1); }},
      {"DrawRectOutline",
       [](IEngine* e, const Handles&) {
         // The left edge lies on the clip's first column and the right edge, at 40, lies beyond
         // its last one at 29, so part of the outline must show and part must be cut.
         const EngineRect r{10, 20, 40, 25};
         e->DrawRectOutline(&r, &kWhite);
       }},
      {"DrawText",
       [](IEngine* e, const Handles& h) {
         // Sixteen letters of 3 pixels with 15 gaps are 63 wide, from -3 to 59. Rows 5 pixels
         // apart, the height of the font, leave no line of the screen without text.
         for (int y = 0; y < 64; y += 5) e->DrawText("AbAbAbAbAbAbAbAb", h.font, -3, float(y), &kWhite);
       }},
      {"DrawSprite",
       [](IEngine* e, const Handles& h) {
         // The 16 pixel sprite is tiled from -8 to 56, so the tiles hang over every edge of the
         // screen.
         for (int y = -8; y < 64; y += 16)
           for (int x = -8; x < 64; x += 16) e->DrawSprite(h.solid, float(x), float(y));
       }},
      {"DrawSpriteStretched", [](IEngine* e, const Handles& h) { e->DrawSpriteStretched(h.solid, -5, -5, 80, 80); }},
      {"DrawPicture", [&](IEngine* e, const Handles& h) { e->DrawPicture(h.picture, &everything, 0); }},
  };
  const EngineRect clip{10, 12, 29, 33};
  for (const ClipCase& c : cases) {
    engine->BeginFrame();
    // Clear comes before SetClip because Clear is cut by the clip as well. The other way round,
    // pixels outside could keep what an earlier case left there.
    engine->Clear(&kBlack);
    engine->SetClip(&clip);
    c.draw(engine, h);
    const platform::Bitmap frame = Finish();
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= 10 && x <= 29 && y >= 12 && y <= 33;
        // The ground is black, so any pixel that is not zero was changed by the call.
        if (frame.GetPixel(x, y) != 0) (inside ? changedInside : changedOutside)++;
      }
    }
    EXPECT_EQ(changedOutside, 0) << c.call;
    // Without this check a call that draws nothing at all would pass.
    EXPECT_GT(changedInside, 0) << c.call;
  }
}

TEST_F(EngineDrawing, GetClipAnswersTheClipCutToTheScreen) {
  // Both corners belong to the rect: -5 is cut to 0 and 100 to 63, the last column of 64, while 3
  // and 20 already lie on the screen and stay.
  const EngineRect clip{-5, 3, 100, 20};
  engine->SetClip(&clip);
  EngineRect got{};
  engine->GetClip(&got);
  EXPECT_EQ(got.x1, 0);
  EXPECT_EQ(got.y1, 3);
  EXPECT_EQ(got.x2, 63);
  EXPECT_EQ(got.y2, 20);
  // A null clip opens the whole screen again. x2 is 63 under both clips, so it is y1 going from 3
  // back to 0 that shows the reset.
  engine->SetClip(nullptr);
  engine->GetClip(&got);
  EXPECT_EQ(got.x2, 63);
  EXPECT_EQ(got.y1, 0);
}

TEST_F(EngineDrawing, AFullyTransparentFillChangesNothing) {
  engine->SetCursorSprite(-1, 0, 0);
  engine->BeginFrame();
  engine->Clear(&kNavy);
  const EngineColor clearRed{1, 0, 0, 0};
  const EngineRect all{0, 0, 63, 63};
  engine->FillRect(&clearRed, &all, 1);
  const platform::Bitmap frame = Finish();
  // The blue of kNavy is 0.25 of 255, 63.75, which rounds to 64 or 0x40.
  for (uint32_t pixel : frame.pixels) ASSERT_EQ(pixel, 0x000040u);
}

TEST_F(EngineDrawing, TextWidthAndHeightAreWhatIsDrawn) {
  const Handles h = LoadAll(engine);
  engine->SetCursorSprite(-1, 0, 0);
  struct Case {
    const char* text;
    float width;
  };
  // A 3, b 3, 1 2, space 3, each followed by one pixel of spacing but the last.
  const Case cases[] = {{"A", 3}, {"Ab", 7}, {"Ab1", 10}, {"A 1", 10}, {"", 0}};
  // Measures each text twice, by asking the engine and by finding the last lit pixel. "Ab1" is 3 +
  // 1 + 3 + 1 + 2 = 10, and the space in "A 1" counts as much as the b.
  for (const Case& c : cases) {
    EXPECT_EQ(engine->GetTextWidth(c.text, h.font), c.width) << c.text;
    engine->BeginFrame();
    engine->Clear(&kBlack);
    engine->DrawText(c.text, h.font, 5, 7, &kWhite);
    const platform::Bitmap frame = Finish();
    // One less than the drawing position 5, 7, so a text that lights no pixel measures 5 - 1 - 5 +
    // 1 = 0.
    int right = 4, bottom = 6;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (frame.GetPixel(x, y)) right = std::max(right, x), bottom = std::max(bottom, y);
    EXPECT_EQ(right - 5 + 1, int(c.width)) << c.text;
    // An empty text lights nothing, so its measured height would be 0 while the font still answers
    // 5.
    if (c.width > 0) {
      EXPECT_EQ(bottom - 7 + 1, int(engine->GetFontHeight(h.font))) << c.text;
    }
  }
  EXPECT_EQ(engine->GetFontHeight(h.font), 5.0f);
}

TEST_F(EngineDrawing, AStretchedSpriteUsesTheLevelNearestItsSize) {
  const Handles h = LoadAll(engine);
  ASSERT_GE(h.mips, 0) << Printed();
  engine->SetCursorSprite(-1, 0, 0);
  struct Case {
    float size;
    uint32_t colour;
  };
  // The levels are 32 red, 16 green and 8 blue pixels wide. 30 is nearest to 32; 12, midway
  // between 16 and 8, takes the larger; 64 and 3 lie beyond the ends and take the end level.
  const Case cases[] = {{64, 0xFF0000}, {30, 0xFF0000}, {16, 0x00FF00}, {12, 0x00FF00}, {8, 0x0000FF}, {3, 0x0000FF}};
  for (const Case& c : cases) {
    engine->BeginFrame();
    engine->Clear(&kBlack);
    engine->DrawSpriteStretched(h.mips, 0, 0, c.size, c.size);
    const platform::Bitmap frame = Finish();
    EXPECT_EQ(frame.GetPixel(0, 0), c.colour) << c.size;
    // The last pixel inside has the colour and the next one on the diagonal is still black, which
    // pins the drawn size: for 12, pixel 11 is green and pixel 12 is not touched.
    EXPECT_EQ(frame.GetPixel(int(c.size) - 1, int(c.size) - 1), c.colour) << c.size;
    // At 64 the sprite fills the screen and there is no pixel beyond it to look at.
    if (c.size < 64) {
      EXPECT_EQ(frame.GetPixel(int(c.size), int(c.size)), 0u) << c.size;
    }
  }
}

TEST_F(EngineDrawing, SpritesBlendOnlyWhenTheySayAlphaBlending) {
  const Handles h = LoadAll(engine);
  // LoadAll has closed its own archive, so it is opened again for the one sprite the struct does
  // not hold.
  const int archive = engine->OpenSpriteArchive("Test");
  const int glass = engine->LoadSprite(archive, "GLASS");
  engine->CloseSpriteArchive(archive);
  engine->SetCursorSprite(-1, 0, 0);
  engine->BeginFrame();
  const EngineColor red{1, 0, 0, 1};
  engine->Clear(&red);
  engine->DrawSprite(glass, 0, 0);     // blue at alpha 128 over red
  engine->DrawSprite(h.solid, 0, 20);  // opaque checker
  const platform::Bitmap frame = Finish();
  // Alpha 128 of 255 leaves 127 (0x7F) of the red and adds 128 (0x80) of blue.
  EXPECT_EQ(frame.GetPixel(3, 3), 0x7F0080u);
  EXPECT_EQ(frame.GetPixel(0, 20), 0xFFFF00u);
  EXPECT_EQ(frame.GetPixel(4, 20), 0xFF0000u);
  // The sprite's rect runs from 16 to 31 with both ends included, which makes 16 and not 15.
  EXPECT_EQ(engine->GetSpriteWidth(glass), 16.0f);
  EXPECT_EQ(engine->GetSpriteHeight(h.whole), 32.0f);
}

TEST_F(EngineDrawing, TheCursorIsDrawnLastAndHiddenByMinusOne) {
  const Handles h = LoadAll(engine);
  engine->SetCursorSprite(h.solid, 2, 3);
  engine->SetCursorPos(30, 40);
  engine->BeginFrame();
  engine->Clear(&kNavy);
  platform::Bitmap frame = Finish();
  EXPECT_EQ(frame.GetPixel(28, 37), 0xFFFF00u);  // the sprite's top-left, at the position less the hot spot
  EXPECT_EQ(frame.GetPixel(27, 37), 0x000040u);
  engine->SetCursorSprite(-1, 0, 0);
  // No new frame is drawn in between: the navy under the cursor comes back by itself, so the
  // cursor must not be drawn into the frame's own pixels.
  frame = Shown();
  EXPECT_EQ(frame.GetPixel(28, 37), 0x000040u);
}

TEST_F(EngineDrawing, PicturesStretchOverTheRect) {
  const Handles h = LoadAll(engine);
  EXPECT_EQ(engine->GetPictureWidth(h.picture), 32.0f);
  engine->SetCursorSprite(-1, 0, 0);
  engine->BeginFrame();
  engine->Clear(&kBlack);
  const EngineRect rect{0, 0, 63, 63};
  engine->DrawPicture(h.picture, &rect, 0);
  const platform::Bitmap frame = Finish();
  EXPECT_EQ(frame.GetPixel(0, 0), 0xFFFF00u);  // checker, 8 pixels per square at twice the size
  EXPECT_EQ(frame.GetPixel(8, 0), 0xFF0000u);
  // At twice the size, column 40 shows column 20 of the picture, which lies in its blue right half
  // from 16 on.
  EXPECT_EQ(frame.GetPixel(40, 10), 0x000080u);  // blue at alpha 128 over black
}

}  // namespace
}  // namespace nvx::drex::testing
