#pragma once
// The sound device's page in the Setup program (group "Sound"): the music
// volume and whether music is heard, both acting at once and written to
// "Sound.ini".
#include "shared/ISetup.h"

struct IKernel;

namespace nvx::sound {

struct SoundSettings {
  float volume = 0.5f;  // 0..1
  bool music = true;    // false: tunes play silently
};

// Reads [Music] Volume and Enabled of "Sound.ini" (missing keys are added).
SoundSettings ReadSoundSettings(IKernel* kernel);

// The page's entries from the settings; apply (may be null) is called with
// the new settings after each accepted change.
ISetup* SoundSetupPage(IKernel* kernel, const SoundSettings& settings, void (*apply)(const SoundSettings&));
void FreeSoundSetupPage();

}  // namespace nvx::sound
