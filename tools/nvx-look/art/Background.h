#pragma once
// The desktop background of "NVX Classic": a deep blue ground lit from the
// upper left, faint diagonal bands and the system's name.
#include "tools/nvx-look/content/ContentWriter.h"

namespace nvx::look {

RgbaPicture DrawBackground(int width, int height);

}  // namespace nvx::look
