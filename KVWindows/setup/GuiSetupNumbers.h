#pragma once
// The number settings of the GUI's setup page: their published bounds,
// where they live in the settings and in "KVWindows.ini".
#include "KVWindows/module/GuiDevice.h"

namespace nvx::kvwindows {

struct NumberSetting {
  int which;  // GuiSetupEntry
  const char* folder;
  const char* key;
  int minimum, step, maximum;
  int (*Read)(const GuiSettings& settings);
  void (*Write)(GuiSettings& settings, int value);
  // The ini text of the setting as it now is.
  void (*Format)(const GuiSettings& settings, char* text, int capacity);
};

// The setting behind a number entry, or null for another entry.
const NumberSetting* FindNumberSetting(int which);

}  // namespace nvx::kvwindows
