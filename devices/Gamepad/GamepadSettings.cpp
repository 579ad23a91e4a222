/*
 * Reads and writes the pad's settings in the ini file, and turns a raw axis reading into cursor
 * motion in two stateless steps: Deflection takes off the dead zone, then Motion scales the rest
 * by speed and time.
 */
#include "devices/Gamepad/GamepadSettings.h"

#include <cmath>
#include <cstdio>

#include "devices/common/DeviceIni.h"

namespace nvx::gamepad {
namespace {

constexpr char kIni[] = "Gamepad.ini";
constexpr float kUnitsPerSecond = 500.0f;
// The GUI's cursor speed reads 100 for "as the device says".
constexpr float kGuiSpeedScale = 100.0f;

}  // namespace

PadSettings ReadPadSettings(IKernel* kernel) {
  PadSettings settings, defaults;
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(kernel, kIni, file)) return settings;
  const float speed = file->GetFloat("Axes", "Speed", defaults.speed);
  const float deadZone = file->GetFloat("Axes", "DeadZone", defaults.deadZone);
  // Put as a test for being in range, so that a NaN fails it and gives the default too.
  settings.speed = speed >= kMinSpeed && speed <= kMaxSpeed ? speed : defaults.speed;
  settings.deadZone = deadZone >= 0.0f && deadZone <= kMaxDeadZone ? deadZone : defaults.deadZone;
  return settings;
}

void WritePadSettings(IKernel* kernel, const PadSettings& settings) {
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(kernel, kIni, file)) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", settings.speed);
  file->Set("Axes", "Speed", text);
  std::snprintf(text, sizeof text, "%.4f", settings.deadZone);
  file->Set("Axes", "DeadZone", text);
}

float Deflection(int16_t raw, float deadZone) {
  // -32768 / 32767 falls just below -1, hence the limit.
  const float value = std::fmax(-1.0f, float(raw) / 32767.0f);
  const float size = std::fabs(value);
  if (size <= deadZone || deadZone >= 1.0f) return 0.0f;
  // With a zone of 0.2, raw 19660 is about 0.6 and gives (0.6 - 0.2) / 0.8 = 0.5.
  return std::copysign((size - deadZone) / (1.0f - deadZone), value);
}

float Motion(float deflection, float speed, uint32_t units) {
  // Full deflection at speed 400 for 50 units gives 400 * 50 / 500 / 100 = 0.4.
  return deflection * speed * float(units) / kUnitsPerSecond / kGuiSpeedScale;
}

}  // namespace nvx::gamepad
