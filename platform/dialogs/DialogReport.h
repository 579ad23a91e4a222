#pragma once
// Writes a dialog that was shown, with the answer it got, to the automation
// log, and (for a dialog that answered itself) to standard error.
#include <string>

#include "platform/automation/DialogAnswers.h"

namespace nvx::platform {

void ReportDialog(automation::DialogKind kind, const std::string& caption, const std::string& text,
                  const std::string& answer, bool toStderr);

}  // namespace nvx::platform
