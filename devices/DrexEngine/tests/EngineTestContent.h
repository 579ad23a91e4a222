#pragma once
// A small, hand-made set of engine resources for the tests, written into a
// test root with the system's own writers:
//   Texture.wad: "TEST" (32 x 32, three levels: left half an opaque
//     red/yellow checker, right half blue at half alpha), "LEVELS" (a red
//     level 0, a green level 1, a blue level 2), "GLYPHS" (the letters of
//     the font, white with full alpha on transparent).
//   Test.KVS: SOLID (left half, no blending), GLASS (right half, blended),
//     WHOLE (all of TEST, blended), MIPS (all of LEVELS), OUTSIDE (a rect
//     past the texture), NOTEX (a texture the archive lacks).
//   Tiny.kvf: letters "A", "b", "1" of 5 pixels height, spacing 1, space 3.
//   DrexEngine.ini: a 64 x 64 screen without pacing.
#include "testing/DeviceTestKernel.h"

namespace nvx::drex::testing {

void WriteEngineTestContent(const devices::testing::DeviceTestKernel& kernel);

}  // namespace nvx::drex::testing
