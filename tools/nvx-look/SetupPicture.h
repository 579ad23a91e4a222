#pragma once
// A picture of the setup group buttons: one row per group, its UP, OVER
// and DOWN sprites side by side on the scheme's pane colour.
#include <string>

namespace nvx::look {

bool WriteSetupPicture(const std::string& path, std::string* error);

}  // namespace nvx::look
