#pragma once
// Turns the text of an automation script into steps. One step a line;
// words are separated by blanks; a word in double quotes may hold blanks
// (\" and \\ inside quotes stand for " and \). Empty lines and lines
// starting with "#" are skipped.
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ScriptStep.h"

namespace nvx::platform::automation {

constexpr int kDefaultWaitMs = 5000;

// Splits one line into words; false (with *error) on an unterminated quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string* error);

// Parses a whole script. On the first bad line returns false and sets
// *error to "line N: reason"; steps parsed before it stay in `steps`.
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string* error);

// Parses one line (without the number); false with a reason on bad input.
bool ParseStep(std::string_view line, ScriptStep& step, std::string* error);

}  // namespace nvx::platform::automation
