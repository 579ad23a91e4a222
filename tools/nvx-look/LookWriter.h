#pragma once
// Writes the installed default look into an installation root:
//   Data/Engine/Texture.wad    CLASSIC, SETUP, CLASSICFONT, BACKGROUND
//   Data/Engine/Classic.KVS    the scheme sprites, cursor frames, buttons
//   Data/Engine/Setup.KVS      the setup group buttons
//   Data/Engine/Classic.kvf    the scheme font
//   Data/KVWindows/Classic.ini the scheme "NVX Classic"
//   Data/Sound/Themes/to the sea.wav
// The same bytes on every run.
#include <string>

struct IKernel;
struct IFileSystem;

namespace nvx::look {

bool WriteLook(IKernel* kernel, IFileSystem* fs, const std::string& root, std::string* error);

}  // namespace nvx::look
