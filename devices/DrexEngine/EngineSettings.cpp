/*
 * Turns the ini file into an EngineSettings and writes window values back to it. A bad screen
 * size, frame rate or scaling is replaced by its default and noted in warnings, while a bad window
 * place or size silently counts as not kept. If the file cannot be opened, reading gives the
 * defaults and writing does nothing. The file is opened afresh for each read or write helper.
 */
#include "devices/DrexEngine/EngineSettings.h"

#include <cstdlib>
#include <string>

#include "devices/common/DeviceIni.h"

namespace nvx::drex {
namespace {

// A whole number with nothing else around it but blanks.
bool IsNumber(const char* text) {
  // strtol leaves end at the first character it could not use: "12 " passes, "12px" does not, and
  // with no digits at all end stays at text.
  char* end = nullptr;
  std::strtol(text, &end, 10);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == 0;
}

int ReadBounded(ConfigFile& file, std::string& warnings, const char* folder, const char* key, int fallback, int low,
                int high) {
  // The number alone cannot tell a bad text from a real value, so the text is fetched and checked
  // too. A missing key counts as a number, and the fallback is then tested like any value. For
  // Width, "5000" gives "5000 is outside 64..4096, using 800", and "wide" gives "'wide' is not a
  // number, using 800".
  const int value = file.GetInt(folder, key, fallback);
  const char* text = file.Get(folder, key);
  const bool number = !text || IsNumber(text);
  if (number && value >= low && value <= high) return value;
  const std::string what = number ? std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                                        std::to_string(high)
                                  : "'" + std::string(text) + "' is not a number";
  warnings += "Drex-Engine: [" + std::string(folder) + "] " + key + " " + what + ", using " + std::to_string(fallback) +
              "!\n";
  return fallback;
}

platform::ScaleMode ReadScaling(ConfigFile& file, std::string& warnings) {
  const char* text = file.GetString("Window", "Scaling", "fit");
  platform::ScaleMode mode = platform::ScaleMode::Fit;
  if (platform::ParseScaleMode(text, &mode)) return mode;
  warnings += "Drex-Engine: [Window] Scaling '" + std::string(text) + "' is not resize, fit or integer, using fit!\n";
  return platform::ScaleMode::Fit;
}

// A side kept by an earlier start: a number in bounds, else none.
int ReadSide(ConfigFile& file, const char* key) {
  const char* text = file.Get("Window", key);
  if (!text || !IsNumber(text)) return 0;
  const int side = std::atoi(text);
  return side >= 64 && side <= kMaxWindowSide ? side : 0;
}

// A place kept by an earlier start: a whole number a desktop can have.
bool ReadPlace(ConfigFile& file, const char* key, int& place) {
  const char* text = file.Get("Window", key);
  if (!text || !IsNumber(text)) return false;
  const long value = std::strtol(text, nullptr, 10);
  // Negative places are allowed, as a screen may lie left of or above the main one. The limit is 4
  // * 16384 = 65536 either way, tested as a long before narrowing to int; strtol answers its
  // extreme value for a number too long, which fails here as well.
  if (value < -4L * kMaxWindowSide || value > 4L * kMaxWindowSide) return false;
  place = int(value);
  return true;
}

void WriteWindowValue(IKernel* kernel, const char* key, int value) {
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(kernel, "DrexEngine.ini", file)) return;
  file->Set("Window", key, std::to_string(value).c_str());
}

}  // namespace

EngineSettings ReadEngineSettings(IKernel* kernel) {
  EngineSettings settings;
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(kernel, "DrexEngine.ini", file)) return settings;
  std::string& w = settings.warnings;
  settings.width = ReadBounded(*file.Get(), w, "Screen", "Width", settings.width, 64, 4096);
  settings.height = ReadBounded(*file.Get(), w, "Screen", "Height", settings.height, 64, 4096);
  settings.frameRate = ReadBounded(*file.Get(), w, "Frame", "Rate", settings.frameRate, 0, 1000);
  // Both halves must be good. windowX may already be set when Y fails, so the flag decides whether
  // the place counts.
  settings.hasWindowPosition = ReadPlace(*file.Get(), "X", settings.windowX) &&
                               ReadPlace(*file.Get(), "Y", settings.windowY);
  settings.scaling = ReadScaling(*file.Get(), w);
  settings.windowWidth = ReadSide(*file.Get(), "Width");
  settings.windowHeight = ReadSide(*file.Get(), "Height");
  // ReadSide answers 0 for a side that is missing or out of bounds, so one bad side discards both.
  settings.hasWindowSize = settings.windowWidth && settings.windowHeight;
  const char* full = file->Get("Window", "FullScreen");
  // Only the first character is looked at, and a missing key means windowed.
  settings.fullScreen = full && full[0] == '1';
  return settings;
}

void WriteWindowSize(IKernel* kernel, int width, int height) {
  WriteWindowValue(kernel, "Width", width);
  WriteWindowValue(kernel, "Height", height);
}

void WriteFullScreen(IKernel* kernel, bool fullScreen) { WriteWindowValue(kernel, "FullScreen", fullScreen ? 1 : 0); }

void WriteWindowPosition(IKernel* kernel, int x, int y) {
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(kernel, "DrexEngine.ini", file)) return;
  file->Set("Window", "X", std::to_string(x).c_str());
  file->Set("Window", "Y", std::to_string(y).c_str());
}

}  // namespace nvx::drex
