/*
 * Keeps the sound settings in one static Page and shows them as setup entries whose texts are
 * buffers that Encode fills. A changed entry goes from ApplyEntries to Take, which updates the
 * settings, writes them to the ini file, calls the device's callback and formats the buffers
 * again. SoundSetupPage has to run first, since both table functions answer null until the list is
 * built.
 */
#include "devices/Sound/SoundSetupPage.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "devices/common/DeviceIni.h"
#include "devices/common/DeviceSetupPage.h"
#include "shared/ISetupDialog.h"
#include "shared/SetupValues.h"
#include "shared/TextCompare.h"

namespace nvx::sound {
namespace {

char groupValue[] = "Sound";
char titleValue[] = "NVX Sound";
char descriptionValue[] = "The sound device: music from the folders of Data/Sound.\nChanges are heard at once.";
char volumeValue[kSetupRewriteCapacity];
char musicValue[4];

SetupEntry pageEntries[] = {
    {nullptr, groupValue, SE_GROUP, 0},
    {nullptr, titleValue, SE_TITLE, 0},
    {nullptr, descriptionValue, SE_DESCRIPTION, 0},
    {"Music volume", volumeValue, SE_NUMBER, 0},
    {"Play music", musicValue, SE_CHECK, 0},
};

struct Page {
  IKernel* kernel = nullptr;
  SoundSettings settings;
  void (*apply)(const SoundSettings&) = nullptr;
  devices::DeviceSetupPage entries;
};
Page page;

void Encode() {
  // Rounds instead of truncating, so a float just below a whole percent doesn't show one too low;
  // 0.25 gives "25|0|5|100".
  std::snprintf(volumeValue, sizeof volumeValue, "%d|0|5|100", int(std::lround(page.settings.volume * 100)));
  std::snprintf(musicValue, sizeof musicValue, "%s", page.settings.music ? "1" : "0");
}

void Write() {
  OwnedConfigFile file;
  // If the ini file can't be opened nothing is stored, yet Take still passes the change on to the
  // device.
  if (!devices::OpenDeviceIni(page.kernel, "Sound.ini", file)) return;
  char volume[16];
  std::snprintf(volume, sizeof volume, "%.4f", page.settings.volume);
  file->Set("Music", "Volume", volume);
  file->Set("Music", "Enabled", page.settings.music ? "Yes" : "No");
}

bool Take(SetupEntry& entry) {
  if (SameIgnoringCase(entry.name, "Music volume")) {
    const int percent = SetupValues::ReadNumber(entry.value).value;
    // Held to 0..100 before the division, so the volume stays within 0..1: 80 becomes 0.8 and 130
    // becomes 1.0.
    page.settings.volume = float(percent < 0 ? 0 : percent > 100 ? 100 : percent) / 100.0f;
  } else if (SameIgnoringCase(entry.name, "Play music")) {
    page.settings.music = entry.value[0] == '1';
  } else {
    return false;
  }
  Write();
  if (page.apply) page.apply(page.settings);
  // Puts the values as taken back into the entry texts, so a clamped volume shows its clamped
  // percent.
  Encode();
  return true;
}

ItemList* GetEntries() { return page.entries.Entries(); }
ItemList* ApplyEntries(ItemList* changed) { return page.entries.Apply(changed, Take); }

ISetup table = {.GetEntries = GetEntries, .ApplyEntries = ApplyEntries};

}  // namespace

SoundSettings ReadSoundSettings(IKernel* kernel) {
  SoundSettings settings;
  OwnedConfigFile file;
  if (!devices::OpenDeviceIni(kernel, "Sound.ini", file)) return settings;
  const float volume = file->GetFloat("Music", "Volume", settings.volume);
  // A volume out of range falls back to 0.5 and isn't clamped; NaN fails both comparisons and ends
  // there too.
  settings.volume = volume >= 0.0f && volume <= 1.0f ? volume : 0.5f;
  settings.music = file->GetBool("Music", "Enabled", 1) != 0;
  return settings;
}

ISetup* SoundSetupPage(IKernel* kernel, const SoundSettings& settings, void (*apply)(const SoundSettings&)) {
  FreeSoundSetupPage();
  page.kernel = kernel;
  page.settings = settings;
  page.apply = apply;
  page.entries.Build(kernel, pageEntries, int(std::size(pageEntries)));
  Encode();
  return &table;
}

void FreeSoundSetupPage() { page.entries.Free(); }

}  // namespace nvx::sound
