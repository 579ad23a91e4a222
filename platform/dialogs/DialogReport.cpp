/*
 * Builds one log entry from a finished dialog and, on request, a shorter line for standard error.
 */
#include "platform/dialogs/DialogReport.h"

#include <cstdio>

#include "platform/automation/AutomationLog.h"

namespace nvx::platform {

using automation::AutomationLog;

void ReportDialog(automation::DialogKind kind, const std::string& caption, const std::string& text,
                  const std::string& answer, bool toStderr) {
  const char* name = automation::DialogKindName(kind);
  // Caption and text go through Quote, while the answer is appended as it comes.
  AutomationLog::Write(std::string("dialog ") + name + " caption=" + AutomationLog::Quote(caption) +
                       " text=" + AutomationLog::Quote(text) + " answer=" + answer);
  if (!toStderr) return;
  // With no text the colon is left out as well, so the caption is followed directly by the answer.
  if (text.empty()) std::fprintf(stderr, "[%s] %s (answer %s)\n", name, caption.c_str(), answer.c_str());
  else std::fprintf(stderr, "[%s] %s: %s (answer %s)\n", name, caption.c_str(), text.c_str(), answer.c_str());
}

}  // namespace nvx::platform
