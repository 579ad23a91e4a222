#pragma once
// What "Gamepad.ini" sets: how fast a stick pushed the whole way moves the
// GUI's cursor, and how far it must be pushed before it moves at all.
#include <cstdint>

struct IKernel;

namespace nvx::gamepad {

struct PadSettings {
  float speed = 400.0f;   // screen pixels a second at the GUI's cursor speed of 100
  float deadZone = 0.2f;  // part of the way, 0..kMaxDeadZone
};

inline constexpr float kMinSpeed = 10.0f;
inline constexpr float kMaxSpeed = 5000.0f;
inline constexpr float kMaxDeadZone = 0.9f;

// [Axes] Speed and DeadZone of "Gamepad.ini", missing keys added with their
// defaults, values out of range replaced by them.
PadSettings ReadPadSettings(IKernel* kernel);
void WritePadSettings(IKernel* kernel, const PadSettings& settings);

// How far the axis is pushed beyond the dead zone, -1..1 (triggers 0..1),
// 0 inside it: the rest of the way is stretched to the whole.
float Deflection(int16_t raw, float deadZone);

// The relative motion an axis reports for `units` of kernel time (500 a
// second) at that deflection: the GUI multiplies it by its cursor speed.
float Motion(float deflection, float speed, uint32_t units);

}  // namespace nvx::gamepad
