#include "platform/automation/RawSteps.h"

#include <cctype>
#include <charconv>

#include "platform/automation/Automation.h"
#include "platform/input/RawInput.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform::automation {
namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool ParseInt(const std::string& word, int& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

MouseButton ButtonOf(const ScriptStep& step) {
  int n = 1;
  if (step.args.size() > 3) ParseInt(step.args[3], n);
  return n == 2 ? MouseButton::Right : n == 3 ? MouseButton::Middle : MouseButton::Left;
}

bool IsMouseStep(StepKind kind) {
  return kind == StepKind::MouseMove || kind == StepKind::MouseDown || kind == StepKind::MouseUp ||
         kind == StepKind::ClickAt;
}

}  // namespace

bool IsRawStep(StepKind kind) { return IsMouseStep(kind) || kind == StepKind::KeyDown || kind == StepKind::KeyUp; }

bool CheckRawStep(const ScriptStep& step, std::string* error) {
  if (!IsMouseStep(step.kind)) {
    return IsRawKeyName(Upper(step.args[1]).c_str()) || Fail(error, "unknown key '" + step.args[1] + "'");
  }
  int value = 0;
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
  if (!IsMouseStep(step.kind)) {
    DisplayKeyByName(window, step.kind == StepKind::KeyDown, Upper(step.args[1]).c_str());
    return true;
  }
  int x = 0, y = 0;
  ParseInt(step.args[1], x);
  ParseInt(step.args[2], y);
  const MouseButton button = ButtonOf(step);
  if (step.kind != StepKind::MouseUp) DisplayMouse(window, MouseAction::Move, MouseButton::None, x, y, 0);
  if (step.kind == StepKind::MouseDown || step.kind == StepKind::ClickAt)
    DisplayMouse(window, MouseAction::Down, button, x, y, 0);
  if (step.kind == StepKind::MouseUp || step.kind == StepKind::ClickAt)
    DisplayMouse(window, MouseAction::Up, button, x, y, 0);
  return true;
}

}  // namespace nvx::platform::automation
