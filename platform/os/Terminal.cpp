/*
 * Tells whether standard error goes to a terminal, by isatty.
 */
#include "platform/Terminal.h"

#include <unistd.h>

namespace nvx::platform {

bool ErrorStreamIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace nvx::platform
