#pragma once
// The colours of the "NVX Classic" look: slate-blue faces on a deep blue
// ground, light bevels, dark shadows and one warm accent.
#include <cstdint>

namespace nvx::look::palette {

constexpr uint32_t kInk = 0xFF0B1322;      // outer outlines
constexpr uint32_t kShadow = 0xFF1E2A42;   // bevel shadows
constexpr uint32_t kFaceTop = 0xFF50699A;  // button face, top of its gradient
constexpr uint32_t kFace = 0xFF3A507A;     // button face, bottom
constexpr uint32_t kHoverTop = 0xFF6683BA;
constexpr uint32_t kHover = 0xFF4A6596;
constexpr uint32_t kPressedTop = 0xFF2A3B5C;
constexpr uint32_t kPressed = 0xFF34486E;
constexpr uint32_t kLight = 0xFF9DB4DD;   // bevel highlights
constexpr uint32_t kTrough = 0xFF141D30;  // scroll bar and check box wells
constexpr uint32_t kPane = 0xFF1C2740;    // the scheme's pane colour
constexpr uint32_t kAccent = 0xFFF0AA3C;  // checks, thumbs, the selected group
constexpr uint32_t kAccentDark = 0xFFB0741E;
constexpr uint32_t kText = 0xFFF2F5FA;  // the scheme's text colour
constexpr uint32_t kTextDim = 0xFFC4CEDF;

}  // namespace nvx::look::palette
