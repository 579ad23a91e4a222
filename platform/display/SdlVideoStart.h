#pragma once
// Starts SDL's video on the display server the environment names.
#include <string>

namespace nvx::platform {

// False with the reason (naming the display) in `why`.
bool StartSdlVideo(std::string& why);

}  // namespace nvx::platform
