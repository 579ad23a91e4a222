/*
 * Offers screen size, frame rate and window scaling in the setup dialog and stores what the user
 * changes. Encode writes the settings in use as text into the buffers that pageEntries points to.
 * ApplyEntries passes changed entries to Take, where the function that knows the entry's name
 * checks its text, updates page.settings, writes the ini file and encodes again. All state is in
 * this one file-level page, so EngineSetupPage must have filled it before the table is used.
 */
#include "devices/DrexEngine/EngineSetupPage.h"

#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devices/common/DeviceIni.h"
#include "devices/common/DeviceSetupPage.h"
#include "shared/ISetupDialog.h"
#include "shared/SetupValues.h"
#include "shared/TextCompare.h"

namespace nvx::drex {
namespace {

// The sides must match the bounds ReadEngineSettings uses, or a size accepted here would be
// replaced at the next start. The rate limit is narrower than the 1000 the ini file may hold.
constexpr int kLowSide = 64, kHighSide = 4096, kHighRate = 240;

char groupValue[] = "Graphic";
char titleValue[] = "Drex-Engine";
char descriptionValue[] =
    "The software graphics engine.\nA new screen size or window scaling takes effect\nat the next start, a new frame "
    "rate at once.";
char screenValue[kSetupRewriteCapacity];
char scalingValue[kSetupRewriteCapacity];
char rateValue[kSetupRewriteCapacity];

// The Take functions find their entry by these names, so a name changed here must change there
// too.
SetupEntry pageEntries[] = {
    {nullptr, groupValue, SE_GROUP, 0},
    {nullptr, titleValue, SE_TITLE, 0},
    {nullptr, descriptionValue, SE_DESCRIPTION, 0},
    {"Screen size", screenValue, SE_PAIR | SE_AT_NEXT_START, 0},
    {"Frames per second", rateValue, SE_NUMBER, 0},
    {"Window scaling", scalingValue, SE_CHOICE | SE_AT_NEXT_START, 0},
};

// The position in this list is the number Encode writes as the chosen one, so 1 is Fit.
constexpr platform::ScaleMode kModes[] = {platform::ScaleMode::Resize, platform::ScaleMode::Fit,
                                          platform::ScaleMode::Integer};

struct Page {
  IKernel* kernel = nullptr;
  EngineSettings settings;
  void (*setFrameRate)(int) = nullptr;
  devices::DeviceSetupPage entries;
};
Page page;

void Encode() {
  // With the defaults the three texts are "800x600", "60|0|5|240" and "1|resize|fit|integer|".
  std::snprintf(screenValue, sizeof screenValue, "%dx%d", page.settings.width, page.settings.height);
  std::snprintf(rateValue, sizeof rateValue, "%d|0|5|%d", page.settings.frameRate, kHighRate);
  int chosen = 1;
  for (int i = 0; i < int(std::size(kModes)); ++i)
    if (kModes[i] == page.settings.scaling) chosen = i;
  std::string choice = std::to_string(chosen) + "|";
  for (platform::ScaleMode mode : kModes) choice += std::string(platform::ScaleModeName(mode)) + "|";
  std::snprintf(scalingValue, sizeof scalingValue, "%s", choice.c_str());
}

// If the file cannot be opened nothing is written, yet the page goes on with the new value.
void WriteIniText(const char* folder, const char* key, const char* value) {
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(page.kernel, "DrexEngine.ini", file)) return;
  file->Set(folder, key, value);
}

void WriteIni(const char* folder, const char* key, int value) {
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(page.kernel, "DrexEngine.ini", file)) return;
  file->Set(folder, key, std::to_string(value).c_str());
}

// A side of whole digits inside the engine's bounds, else 0.
int ReadSide(const std::string& text) {
  // Digits only, so signs and blanks are refused. The limit of five characters keeps atoi within
  // the range of an int; "99999" still gets through and then fails the bounds.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int side = std::atoi(text.c_str());
  return side >= kLowSide && side <= kHighSide ? side : 0;
}

bool TakeScreen(SetupEntry& entry) {
  if (!SameIgnoringCase(entry.name, "Screen size")) return false;
  const std::string value = entry.value;
  // "1024x768" splits at index 4 into "1024" and "768". Without an 'x' both sides become 0, and a
  // second 'x' ends up in the height and fails its digit test.
  const size_t x = value.find('x');
  const int width = x == std::string::npos ? 0 : ReadSide(value.substr(0, x));
  const int height = x == std::string::npos ? 0 : ReadSide(value.substr(x + 1));
  // Both sides must be good, or neither is changed.
  if (width && height) {
    page.settings.width = width, page.settings.height = height;
    WriteIni("Screen", "Width", width);
    WriteIni("Screen", "Height", height);
  }
  Encode();  // a refused size shows the one in use again
  return true;
}

bool TakeRate(SetupEntry& entry) {
  if (!SameIgnoringCase(entry.name, "Frames per second")) return false;
  int rate = SetupValues::ReadNumber(entry.value).value;
  // Cut to the limits instead of refused: -5 becomes 0 and 300 becomes 240.
  rate = rate < 0 ? 0 : rate > kHighRate ? kHighRate : rate;
  page.settings.frameRate = rate;
  WriteIni("Frame", "Rate", rate);
  // Reaches a running engine at once, without waiting for the next start.
  if (page.setFrameRate) page.setFrameRate(rate);
  Encode();
  return true;
}

// One of the three names; anything else shows the mode in use again.
bool TakeScaling(SetupEntry& entry) {
  if (!SameIgnoringCase(entry.name, "Window scaling")) return false;
  char text[kSetupRewriteCapacity];
  SetupValues::ChoiceText(entry.value, text, sizeof text);
  platform::ScaleMode mode;
  if (platform::ParseScaleMode(text, &mode)) {
    page.settings.scaling = mode;
    WriteIniText("Window", "Scaling", platform::ScaleModeName(mode));
  }
  Encode();
  return true;
}

// Stops at the first function that knows the entry, even if it refused the value; false means that
// no name matched.
bool Take(SetupEntry& entry) { return TakeScreen(entry) || TakeRate(entry) || TakeScaling(entry); }

ItemList* GetEntries() { return page.entries.Entries(); }
ItemList* ApplyEntries(ItemList* changed) { return page.entries.Apply(changed, Take); }

ISetup table = {.GetEntries = GetEntries, .ApplyEntries = ApplyEntries};

}  // namespace

// Frees the entries of an earlier call first, so it can be called again. The settings are copied,
// and the result points to a static table that the caller must not delete.
ISetup* EngineSetupPage(IKernel* kernel, const EngineSettings& settings, void (*setFrameRate)(int)) {
  FreeEngineSetupPage();
  page.kernel = kernel;
  page.settings = settings;
  page.setFrameRate = setFrameRate;
  page.entries.Build(kernel, pageEntries, int(std::size(pageEntries)));
  Encode();
  return &table;
}

void FreeEngineSetupPage() { page.entries.Free(); }

}  // namespace nvx::drex
