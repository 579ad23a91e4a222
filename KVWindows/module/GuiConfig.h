#pragma once
// "KVWindows.ini": opened by DLLInit, read into Device().settings, kept
// open (Device().config) until DLLClose writes it back.
#include "shared/Types.h"

namespace nvx::kvwindows {

// False (with its messages) when the file cannot be read or has no GUIStyle;
// nothing stays open then.
bool OpenGuiConfig();
void CloseGuiConfig();

}  // namespace nvx::kvwindows
