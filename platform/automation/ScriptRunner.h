#pragma once
// Carries out an automation script on a thread of its own. Each step and
// its result is written to the automation log; the first failed step ends
// the script. While the script runs, dialogs nobody answered yet wait for
// it; when it ends they take their defaults.
#include <string>
#include <vector>

#include "platform/automation/ScriptStep.h"

namespace nvx::platform::automation {

class ScriptRunner {
 public:
  // Reads and parses the file and starts the thread; false (logged and on
  // stderr) when the file cannot be read or a line is bad, or a script
  // runs already.
  static bool Start(const std::string& path);
  static bool StartSteps(std::vector<ScriptStep> steps);
  // Runs steps on the calling thread; true when all succeeded.
  static bool Run(const std::vector<ScriptStep>& steps);
  // Waits until the running script (if any) has ended; false on time-out.
  static bool WaitUntilDone(int timeoutMs);
  // Carries out one step; false with the reason on failure.
  static bool RunStep(const ScriptStep& step, std::string* error);
};

// Starts the script named by NVX_AUTOMATION, once per process.
void StartScriptFromEnvironment();

}  // namespace nvx::platform::automation
