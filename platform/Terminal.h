#pragma once
// What the process's standard streams are connected to.

namespace nvx::platform {
// Whether standard error is a terminal (not a file or a pipe).
bool ErrorStreamIsTerminal();
}  // namespace nvx::platform
