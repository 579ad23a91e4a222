#pragma once
// The sprites every GUI scheme's sprite archive holds, by name, in the order
// of the scheme's sprite table. The GUI device loads them, nvx-look paints
// them and the engine demo shows them.

namespace nvx::scheme {

inline constexpr int kSpriteCount = 48;

inline constexpr const char* kSpriteNames[kSpriteCount] = {
    "ARROW_DOWN_UP",      "ARROW_DOWN_OVER",      "ARROW_DOWN_DOWN",    "ARROW_UP_UP",        "ARROW_UP_OVER",
    "ARROW_UP_DOWN",      "ARROW_LEFT_UP",        "ARROW_LEFT_OVER",    "ARROW_LEFT_DOWN",    "ARROW_RIGHT_UP",
    "ARROW_RIGHT_OVER",   "ARROW_RIGHT_DOWN",     "CHECKBOX_CHECKED",   "CHECKBOX_UNCHECKED", "SCROLLBARHOR_START",
    "SCROLLBARHOR_MID",   "SCROLLBARHOR_END",     "SCROLLBARVER_START", "SCROLLBARVER_MID",   "SCROLLBARVER_END",
    "SLIDERHOR_UP_START", "SLIDERHOR_UP_MID",     "SLIDERHOR_UP_END",   "SLIDERVER_UP_START", "SLIDERVER_UP_MID",
    "SLIDERVER_UP_END",   "SLIDERHOR_DOWN_START", "SLIDERHOR_DOWN_MID", "SLIDERHOR_DOWN_END", "SLIDERVER_DOWN_START",
    "SLIDERVER_DOWN_MID", "SLIDERVER_DOWN_END",   "BUTTON_UP_START",    "BUTTON_UP_MID",      "BUTTON_UP_END",
    "BUTTON_DOWN_START",  "BUTTON_DOWN_MID",      "BUTTON_DOWN_END",    "FRAME_LEFT_TOP",     "FRAME_TOP",
    "FRAME_RIGHT_TOP",    "FRAME_RIGHT",          "FRAME_RIGHT_BOTTOM", "FRAME_BOTTOM",       "FRAME_LEFT_BOTTOM",
    "FRAME_LEFT",         "SLIDER_HOR",           "SLIDER_VER"};

}  // namespace nvx::scheme
