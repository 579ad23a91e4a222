#pragma once
// The sprite archive "Setup": for each of the eight setup groups the
// button sprites GROUP_UP, GROUP_OVER and GROUP_DOWN, labelled with the
// group's name.
#include <string>
#include <vector>

#include "tools/nvx-look/art/Atlas.h"

namespace nvx::look {

const std::vector<std::string>& SetupGroups();
bool DrawSetupSprites(Atlas& atlas, std::string* error);

}  // namespace nvx::look
