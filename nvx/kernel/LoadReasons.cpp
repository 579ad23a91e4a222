/*
 * Turns the reasons for a failed load into a bracketed suffix.
 */
#include "nvx/kernel/LoadReasons.h"

#include "nvx/core/ModuleLoader.h"

namespace nvx {

std::string Note(const std::string& reason) { return reason.empty() ? std::string() : " (" + reason + ")"; }

std::string LoadFailureNote() { return Note(core::LastLoadFailure()); }

std::string MissingExportsNote(IKernel* kernel, ModuleHandle module, std::initializer_list<const char*> names) {
  std::string missing;
  // If A is found but B and C are not, the note reads " (missing export B, C)"; if nothing is
  // missing it is empty.
  for (const char* name : names) {
    if (kernel->GetModuleProc(module, name)) continue;
    missing += missing.empty() ? "missing export " : ", ";
    missing += name;
  }
  return Note(missing);
}

}  // namespace nvx
