#pragma once
// The content code the look is written with: pictures with an alpha
// channel and their KVPIC files, and whole WAD archives.
#include "formats/kvpic/RgbaPicture.h"
#include "formats/wad/ArchiveWriter.h"
#include "platform/canvas/Bitmap.h"

namespace nvx::look {

using kvpic::EncodePicture;
using kvpic::RgbaPicture;
using wad::ArchiveContent;
using wad::WriteWad;

}  // namespace nvx::look
