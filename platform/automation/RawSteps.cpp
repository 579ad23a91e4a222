/*
 * Carries out the steps that feed mouse and key input to one window, and the wait for its frames.
 * A step is checked, its window is looked up by title, and the input goes to the display's entry
 * points; Automation::WaitHandled is then called before success is returned. CheckRawStep also
 * serves the parser and relies on the argument counts that ParseStep has enforced.
 */
#include "platform/automation/RawSteps.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <thread>

#include "platform/automation/Automation.h"
#include "platform/display/FrameStore.h"
#include "platform/input/RawInput.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform::automation {
namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Takes an optional minus sign and digits and nothing else: "-5" passes, while "+5", "5px" and a
// number too large for int fail.
bool ParseInt(const std::string& word, int& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

// The cast to unsigned char is needed: toupper is undefined for negative values other than EOF,
// and bytes of non-ASCII text are negative where char is signed.
std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Without a fourth argument n stays 1, which gives the left button.
MouseButton ButtonOf(const ScriptStep& step) {
  int n = 1;
  if (step.args.size() > 3) ParseInt(step.args[3], n);
  return n == 2 ? MouseButton::Right : n == 3 ? MouseButton::Middle : MouseButton::Left;
}

bool IsMouseStep(StepKind kind) {
  return kind == StepKind::MouseMove || kind == StepKind::MouseDown || kind == StepKind::MouseUp ||
         kind == StepKind::ClickAt;
}

// Polls the frame store: the frames come from the window's own thread.
bool WaitFrames(WindowHandle window, int count, int timeoutMs, std::string* error) {
  // Progress is measured from this reading, so frames shown before the step do not count: with
  // start 40 and count 3 the loop ends at 43.
  const unsigned start = FrameStore::Instance().Serial(window);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The serial is read before the clock, so frames that came during the last sleep still count
  // when the deadline has just passed.
  while (FrameStore::Instance().Serial(window) - start < unsigned(count)) {
    if (std::chrono::steady_clock::now() > deadline)
      return Fail(error, std::to_string(count) + " frames were not shown in time");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

bool IsRawStep(StepKind kind) {
  return IsMouseStep(kind) || kind == StepKind::KeyDown || kind == StepKind::KeyUp || kind == StepKind::WaitFrames;
}

bool CheckRawStep(const ScriptStep& step, std::string* error) {
  int value = 0;
  if (step.kind == StepKind::WaitFrames)
    return (ParseInt(step.args[1], value) && value > 0) ||
           Fail(error, "'" + step.args[1] + "' is not a count of frames");
  // wait-frames has returned above, so what is not a mouse step here is taken as a key step with
  // the key name in args[1].
  if (!IsMouseStep(step.kind)) {
    return IsRawKeyName(Upper(step.args[1]).c_str()) || Fail(error, "unknown key '" + step.args[1] + "'");
  }
  if (!ParseInt(step.args[1], value) || !ParseInt(step.args[2], value))
    return Fail(error, "'" + step.args[1] + " " + step.args[2] + "' is not a point");
  if (step.args.size() > 3 && (!ParseInt(step.args[3], value) || value < 1 || value > 3))
    return Fail(error, "the mouse button is 1, 2 or 3");
  return true;
}

bool RunRawStep(const ScriptStep& step, std::string* error) {
  if (!CheckRawStep(step, error)) return false;
  const WindowHandle window = Automation::FindWindow(step.args[0], kFindTimeoutMs);
  if (!window) return Fail(error, "no window '" + step.args[0] + "'");
  if (step.kind == StepKind::WaitFrames) {
    int count = 0;
    ParseInt(step.args[1], count);
    return WaitFrames(window, count, step.timeoutMs, error);
  }
  if (!IsMouseStep(step.kind)) {
    DisplayKeyByName(window, step.kind == StepKind::KeyDown, Upper(step.args[1]).c_str());
    Automation::WaitHandled(window);
    return true;
  }
  int x = 0, y = 0;
  ParseInt(step.args[1], x);
  ParseInt(step.args[2], y);
  const MouseButton button = ButtonOf(step);
  // A press or click moves the pointer to the point first; mouse-up sends no move and only carries
  // its own coordinates.
  if (step.kind != StepKind::MouseUp) DisplayMouse(window, MouseAction::Move, MouseButton::None, x, y, 0);
  if (step.kind == StepKind::MouseDown || step.kind == StepKind::ClickAt)
    DisplayMouse(window, MouseAction::Down, button, x, y, 0);
  if (step.kind == StepKind::MouseUp || step.kind == StepKind::ClickAt)
    DisplayMouse(window, MouseAction::Up, button, x, y, 0);
  Automation::WaitHandled(window);
  return true;
}

}  // namespace nvx::platform::automation
