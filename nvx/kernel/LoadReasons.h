#pragma once
// Reasons added after the lines that report a module that could not be
// loaded or bound, as " (reason)"; empty when there is none to tell.
#include <initializer_list>
#include <string>

#include "shared/IKernel.h"

namespace nvx {

// Why the last LoadModule of this thread failed.
std::string LoadFailureNote();
// The exports of these names that the module lacks.
std::string MissingExportsNote(IKernel* kernel, ModuleHandle module, std::initializer_list<const char*> names);
// Any reason as a note.
std::string Note(const std::string& reason);

}  // namespace nvx
