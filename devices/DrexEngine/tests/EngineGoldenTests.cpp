// Golden frames: the engine draws a fixed scene through its table and the
// frame must equal, pixel for pixel, a reference picture checked in next to
// this file. The references were made once by this test (run with
// NVX_UPDATE_GOLDEN=1) and looked at by eye:
//   scene.png (64 x 64, shown enlarged in any viewer): a navy screen; a
//     half-transparent red square cut by the clip at 4..59; a white outline on the edge of the clip;
//     the text "Ab 1" in white at 6, 6; the opaque checker sprite at 6, 14;
//     the blue half-transparent sprite over the red at 26, 14; the whole
//     texture stretched down to 16 x 16 at 44, 40 (from its second level);
//     and the SOLID sprite as the cursor with hot spot 2, 2 at 40, 56,
//     drawn over everything and not cut by the clip.
//   glyph_tint.png (64 x 64): "Ab1" tinted green at 2, 2 and at half
//     alpha over a grey band, which shows the blend of the tint.
#include <gtest/gtest.h>

#include "devices/DrexEngine/tests/EngineFixture.h"
#include "testing/GoldenFrame.h"

namespace nvx::drex::testing {
namespace {

void ExpectGolden(const platform::Bitmap& frame, const char* name) {
  EXPECT_TRUE(devices::testing::MatchesGolden(frame, DREX_GOLDEN_DIR, name));
}

using EngineGolden = EngineFixture;

TEST_F(EngineGolden, SceneOfEveryDrawingCall) {
  const int font = engine->LoadFont("Tiny");
  const int archive = engine->OpenSpriteArchive("Test");
  const int solid = engine->LoadSprite(archive, "SOLID");
  const int glass = engine->LoadSprite(archive, "GLASS");
  const int whole = engine->LoadSprite(archive, "WHOLE");
  engine->CloseSpriteArchive(archive);  // loaded sprites stay valid
  ASSERT_TRUE(font >= 0 && solid >= 0 && glass >= 0 && whole >= 0) << Printed();

  engine->BeginFrame();
  engine->Clear(&kNavy);
  const EngineRect clip{4, 4, 59, 59};
  engine->SetClip(&clip);
  const EngineColor halfRed{1, 0, 0, 0.5f};
  const EngineRect square{0, 0, 40, 40};
  engine->FillRect(&halfRed, &square, 1);
  const EngineRect frameRect{4, 4, 59, 59};
  engine->DrawRectOutline(&frameRect, &kWhite);
  engine->DrawText("Ab 1", font, 6, 6, &kWhite);
  engine->DrawSprite(solid, 6, 14);
  engine->DrawSprite(glass, 26, 14);
  engine->DrawSpriteStretched(whole, 44, 40, 16, 16);
  engine->SetCursorSprite(solid, 2, 2);
  engine->SetCursorPos(40, 56);
  ExpectGolden(Finish(), "scene.png");
}

TEST_F(EngineGolden, TextIsTintedAndBlendedByTheColour) {
  const int font = engine->LoadFont("Tiny");
  ASSERT_GE(font, 0) << Printed();
  engine->SetCursorSprite(-1, 0, 0);
  engine->BeginFrame();
  engine->Clear(&kBlack);
  const EngineColor grey{0.5f, 0.5f, 0.5f, 1};
  const EngineRect band{0, 20, 63, 40};
  engine->FillRect(&grey, &band, 1);
  const EngineColor green{0, 1, 0, 1}, halfGreen{0, 1, 0, 0.5f};
  engine->DrawText("Ab1", font, 2, 2, &green);
  engine->DrawText("Ab1", font, 2, 28, &halfGreen);
  ExpectGolden(Finish(), "glyph_tint.png");
}

}  // namespace
}  // namespace nvx::drex::testing
