/*
 * Gives each named colour of the desktop look one fixed value, independent of the settings of the
 * system it runs on.
 */
#include "platform/canvas/SystemColors.h"

namespace nvx::platform {

uint32_t GetSystemColor(SystemColor which) {
  // There is no default case, so compilers that check switches over enums can point out a newly
  // added colour without a value; numbers outside the enum end up as black below.
  switch (which) {
    case SystemColor::ButtonFace: return 0xF0F0F0;
    case SystemColor::ButtonText: return 0x000000;
    case SystemColor::ButtonShadow: return 0xA0A0A0;
    case SystemColor::ButtonHighlight: return 0xFFFFFF;
    case SystemColor::DarkShadow3D: return 0x696969;
    case SystemColor::Light3D: return 0xE3E3E3;
    case SystemColor::Window: return 0xFFFFFF;
    case SystemColor::WindowText: return 0x000000;
    case SystemColor::WindowFrame: return 0x646464;
    case SystemColor::Highlight: return 0x0067C0;  // white text on it: 5.7 : 1
    case SystemColor::HighlightText: return 0xFFFFFF;
    case SystemColor::GrayText: return 0x6D6D6D;
    case SystemColor::ScrollBar: return 0xC8C8C8;
    case SystemColor::Desktop: return 0x3A6EA5;
    case SystemColor::ActiveCaption: return 0x99B4D1;
    case SystemColor::CaptionText: return 0x000000;
  }
  return 0;
}

}  // namespace nvx::platform
