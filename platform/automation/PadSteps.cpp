/*
 * Checks and carries out the script steps of the virtual gamepad. The parser uses IsPadStep and
 * CheckPadStep while it reads a script, so a wrong name or value is reported before anything runs;
 * RunPadStep checks once more and then hands the step to virtual_pad. The functions index
 * step.args without testing its size, so the caller must already have made sure of the argument
 * count, as ParseStep does.
 */
#include "platform/automation/PadSteps.h"

#include <charconv>

#include "platform/input/Gamepad.h"

namespace nvx::platform::automation {
namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The whole word must be a number in the signed 16-bit range: "32767" passes, while "32768", "12x"
// and an empty word fail.
bool ParseValue(const std::string& word, int& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && out >= -32768 && out <= 32767;
}

}  // namespace

bool IsPadStep(StepKind kind) {
  return kind == StepKind::PadAttach || kind == StepKind::PadDetach || kind == StepKind::PadAxis ||
         kind == StepKind::PadButton;
}

bool CheckPadStep(const ScriptStep& step, std::string* error) {
  int value = 0;
  if (step.kind == StepKind::PadAxis) {
    if (PadAxisIndex(step.args[0]) < 0) return Fail(error, "unknown pad axis '" + step.args[0] + "'");
    if (!ParseValue(step.args[1], value)) return Fail(error, "'" + step.args[1] + "' is not an axis value");
  }
  if (step.kind == StepKind::PadButton) {
    if (PadButtonIndex(step.args[0]) < 0) return Fail(error, "unknown pad button '" + step.args[0] + "'");
    if (step.args[1] != "down" && step.args[1] != "up") return Fail(error, "a pad button goes down or up");
  }
  return true;
}

bool RunPadStep(const ScriptStep& step, std::string* error) {
  if (!CheckPadStep(step, error)) return false;
  std::string why;
  switch (step.kind) {
    case StepKind::PadAttach: return virtual_pad::Attach(why) || Fail(error, why);
    case StepKind::PadDetach: return virtual_pad::Detach() || Fail(error, "no virtual pad is attached");
    case StepKind::PadAxis: {
      int value = 0;
      // The result can be ignored because CheckPadStep has already accepted this same word.
      ParseValue(step.args[1], value);
      return virtual_pad::SetAxis(PadAxisIndex(step.args[0]), value) || Fail(error, "no virtual pad is attached");
    }
    case StepKind::PadButton:
      return virtual_pad::SetButton(PadButtonIndex(step.args[0]), step.args[1] == "down") ||
             Fail(error, "no virtual pad is attached");
    default: return Fail(error, "not a pad step");
  }
}

}  // namespace nvx::platform::automation
