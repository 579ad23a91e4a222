/*
 * Runs parsed steps one after another, on the caller's thread through Run or on a detached thread
 * through Start and StartSteps. Each step is bracketed by BeginStep and EndStep and its result is
 * logged between the two, so the exit handler, which waits for gStepActive to clear, holds the
 * process until the log line is written or two seconds have passed. The flags are shared under
 * gLock. gRunning covers only scripts started by StartSteps; a direct call of Run neither sets nor
 * checks it.
 */
#include "platform/automation/ScriptRunner.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/automation/Automation.h"
#include "platform/automation/AutomationLog.h"
#include "platform/automation/DialogAnswers.h"
#include "platform/automation/PadSteps.h"
#include "platform/automation/RawSteps.h"
#include "platform/automation/ScriptParser.h"

namespace nvx::platform::automation {
namespace {

// The lock protects the running, step and exit flags; the condition tells
// when a script or its current step has ended.
std::mutex gLock;
std::condition_variable gDone;
bool gRunning = false;
bool gStepActive = false;
bool gExiting = false;

// A step such as "close" or a click on "Quit" may end the process before the
// runner has logged it; at exit the last step gets a moment to be logged, and
// no further step starts.
void FinishCurrentStepAtExit() {
  Automation::StopWaiting();
  std::unique_lock<std::mutex> guard(gLock);
  gExiting = true;
  // wait_for releases gLock while it waits, so EndStep can take it. The limit bounds a step that
  // cannot be cut short: at exit during "sleep 10000" the handler gives up after 2 seconds.
  gDone.wait_for(guard, std::chrono::seconds(2), [] { return !gStepActive; });
}

// Testing gExiting and setting gStepActive under one lock leaves no gap: either the exit handler
// sees the active step, or the step does not start.
bool BeginStep() {
  std::lock_guard<std::mutex> guard(gLock);
  if (gExiting) return false;
  gStepActive = true;
  return true;
}

void EndStep() {
  std::lock_guard<std::mutex> guard(gLock);
  gStepActive = false;
  gDone.notify_all();
}

bool Answer(const ScriptStep& step) {
  const std::string& kind = step.args[0];
  std::vector<std::string> values(step.args.begin() + 1, step.args.end());
  if (kind == "messagebox") Automation::AnswerMessageBox(values[0]);
  else if (kind == "open-file") Automation::AnswerOpenFile(values);
  else if (kind == "save-file") Automation::AnswerSaveFile(values[0]);
  else if (kind == "folder") Automation::AnswerFolder(values[0]);
  else Automation::AnswerCancel();
  return true;
}

// Words are rejoined with single blanks, so a run of blanks in a "type" step survives only inside
// quotes.
std::string JoinWords(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// An empty file succeeds with an empty text, which parses to no steps and is logged by Run as
// finished.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

void Report(const std::string& line) {
  AutomationLog::Write(line);
  std::fprintf(stderr, "automation: %s\n", line.c_str());
}

}  // namespace

// Arguments are indexed without tests, so steps built by hand must hold the argument counts that
// ParseStep enforces.
bool ScriptRunner::RunStep(const ScriptStep& step, std::string* error) {
  const auto& a = step.args;
  switch (step.kind) {
    case StepKind::WaitWindow: return Automation::WaitWindow(a[0], step.timeoutMs, error);
    case StepKind::WaitText: return Automation::WaitText(a[0], a[1], step.timeoutMs, error);
    case StepKind::WaitNoText: return Automation::WaitNoText(a[0], a[1], step.timeoutMs, error);
    case StepKind::Click: return Automation::Click(a[0], a[1], error);
    case StepKind::Select: return Automation::Select(a[0], a[1], a[2], error);
    case StepKind::Type: return Automation::Type(JoinWords(a), error);
    case StepKind::Key: return Automation::Key(a[0], error);
    case StepKind::Answer: return Answer(step);
    case StepKind::Drop: return Automation::Drop(a[0], std::vector<std::string>(a.begin() + 1, a.end()), error);
    case StepKind::Snapshot: return Automation::Snapshot(a[0], a[1], error, kFindTimeoutMs, a.size() > 2 ? a[2] : "");
    case StepKind::Close: return Automation::Close(a[0], error);
    case StepKind::Sleep: std::this_thread::sleep_for(std::chrono::milliseconds(step.timeoutMs)); return true;
    case StepKind::MouseMove:
    case StepKind::MouseDown:
    case StepKind::MouseUp:
    case StepKind::ClickAt:
    case StepKind::KeyDown:
    case StepKind::KeyUp:
    case StepKind::WaitFrames: return RunRawStep(step, error);
    case StepKind::PadAttach:
    case StepKind::PadDetach:
    case StepKind::PadAxis:
    case StepKind::PadButton: return RunPadStep(step, error);
  }
  return false;
}

bool ScriptRunner::Run(const std::vector<ScriptStep>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const ScriptStep& step = steps[i];
    if (!BeginStep()) return false;
    std::string error;
    std::string head = "step " + std::to_string(step.line) + ": " + step.source;
    bool ok = RunStep(step, &error);
    if (ok) {
      AutomationLog::Write(head + ": ok");
      // Written before EndStep, because a process that is already exiting may end as soon as the
      // step is no longer active.
      if (i + 1 == steps.size()) AutomationLog::Write("script finished");
    } else {
      Report(head + ": failed: " + error);
      AutomationLog::Write("script stopped");
    }
    EndStep();
    if (!ok) return false;
  }
  if (steps.empty()) AutomationLog::Write("script finished");
  return true;
}

bool ScriptRunner::StartSteps(std::vector<ScriptStep> steps) {
  {
    // Test and set share one lock, so of two callers at the same time only one starts its script.
    std::lock_guard<std::mutex> guard(gLock);
    if (gRunning) return false;
    gRunning = true;
  }
  DialogAnswers::SetScriptRunning(true);
  static std::once_flag atExit;
  std::call_once(atExit, [] { std::atexit(FinishCurrentStepAtExit); });
  std::thread([steps = std::move(steps)] {
    Run(steps);
    // Cleared while gRunning is still true. The other way round, a script started in between could
    // have its own flag switched off by this ending one.
    DialogAnswers::SetScriptRunning(false);
    std::lock_guard<std::mutex> guard(gLock);
    gRunning = false;
    gDone.notify_all();
  }).detach();
  return true;
}

bool ScriptRunner::Start(const std::string& path) {
  std::string text;
  if (!ReadFile(path, text)) {
    Report("cannot read the script " + path);
    return false;
  }
  std::vector<ScriptStep> steps;
  std::string error;
  // The whole text is parsed before the first step runs, so a mistake on the last line keeps the
  // earlier steps from running too.
  if (!ParseScript(text, steps, &error)) {
    Report(path + ": " + error + ": failed");
    AutomationLog::Write("script stopped");
    return false;
  }
  return StartSteps(std::move(steps));
}

bool ScriptRunner::WaitUntilDone(int timeoutMs) {
  std::unique_lock<std::mutex> guard(gLock);
  // The predicate is tested before waiting, so this returns true at once when no started script is
  // running.
  return gDone.wait_for(guard, std::chrono::milliseconds(timeoutMs), [] { return !gRunning; });
}

void StartScriptFromEnvironment() {
  static std::once_flag once;
  // The once flag is used up even when Start fails, so a later call does not try the script again.
  std::call_once(once, [] {
    const char* path = std::getenv("NVX_AUTOMATION");
    if (path && *path) ScriptRunner::Start(path);
  });
}

}  // namespace nvx::platform::automation
