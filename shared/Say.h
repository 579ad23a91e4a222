#pragma once
// Say: the one way to print a line through a kernel table. It formats like
// printf (texts of any length) and prints through kernel->Print; it does
// nothing when the table or its Print slot is missing, so callers need no
// checks of their own.
//
//   Say(kernel, "<kernel> Loaded archiver %s!\n", name);
//   Say(kernel, text);  // a std::string as it is
#include <string>

#include "shared/IKernel.h"

namespace nvx {

void Say(IKernel* kernel, const char* format, ...) __attribute__((format(printf, 2, 3)));

inline void Say(IKernel* kernel, const std::string& text) { Say(kernel, "%s", text.c_str()); }

}  // namespace nvx
