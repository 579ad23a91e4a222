/*
 * Reads script text line by line and turns each line into a checked ScriptStep. ParseScript trims
 * lines and skips empty and comment ones; ParseStep splits the rest with SplitWords, finds the
 * name in kShapes and checks the argument count, then the arguments. The count comes first because
 * CheckAnswer, CheckRawStep and CheckPadStep index args without testing its size, as the runner
 * does later. TakeTimeout comes last and moves a time-out from args into timeoutMs.
 */
#include "platform/automation/ScriptParser.h"

#include <charconv>

#include "platform/automation/PadSteps.h"
#include "platform/automation/RawSteps.h"

namespace nvx::platform::automation {
namespace {

// One row of the grammar. The counts leave out the step name, and usage is the text reported when
// the count is wrong.
struct StepShape {
  const char* name;
  StepKind kind;
  size_t minArgs;
  size_t maxArgs;  // SIZE_MAX: any number
  const char* usage;
};

constexpr size_t kMany = SIZE_MAX;

// A new step needs a row here, a StepKind and a case in ScriptRunner::RunStep; one with a time-out
// also needs its argument position in TakeTimeout.
constexpr StepShape kShapes[] = {
    {"wait-window", StepKind::WaitWindow, 1, 2, "wait-window TITLE [MS]"},
    {"wait-text", StepKind::WaitText, 2, 3, "wait-text TITLE TEXT [MS]"},
    {"wait-no-text", StepKind::WaitNoText, 2, 3, "wait-no-text TITLE TEXT [MS]"},
    {"click", StepKind::Click, 2, 2, "click TITLE CONTROL"},
    {"select", StepKind::Select, 3, 3, "select TITLE CONTROL ITEM"},
    {"type", StepKind::Type, 1, kMany, "type TEXT"},
    {"key", StepKind::Key, 1, 1, "key NAME"},
    {"answer", StepKind::Answer, 1, kMany, "answer KIND VALUE..."},
    {"drop", StepKind::Drop, 2, kMany, "drop TITLE PATH..."},
    {"snapshot", StepKind::Snapshot, 2, 3, "snapshot TITLE FILE.png [CONTROL]"},
    {"close", StepKind::Close, 1, 1, "close TITLE"},
    {"sleep", StepKind::Sleep, 1, 1, "sleep MS"},
    {"mouse-move", StepKind::MouseMove, 3, 3, "mouse-move TITLE X Y"},
    {"mouse-down", StepKind::MouseDown, 3, 4, "mouse-down TITLE X Y [1|2|3]"},
    {"mouse-up", StepKind::MouseUp, 3, 4, "mouse-up TITLE X Y [1|2|3]"},
    {"click-at", StepKind::ClickAt, 3, 4, "click-at TITLE X Y [1|2|3]"},
    {"key-down", StepKind::KeyDown, 2, 2, "key-down TITLE NAME"},
    {"key-up", StepKind::KeyUp, 2, 2, "key-up TITLE NAME"},
    {"wait-frames", StepKind::WaitFrames, 2, 3, "wait-frames TITLE COUNT [MS]"},
    {"pad-attach", StepKind::PadAttach, 0, 0, "pad-attach"},
    {"pad-detach", StepKind::PadDetach, 0, 0, "pad-detach"},
    {"pad-axis", StepKind::PadAxis, 2, 2, "pad-axis NAME VALUE"},
    {"pad-button", StepKind::PadButton, 2, 2, "pad-button NAME down|up"},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Writes out only on success; zero is allowed, a negative number is not.
bool ParseMs(const std::string& word, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < 0) return false;
  out = value;
  return true;
}

// The runner's Answer reads values[0] for messagebox, save-file and folder without a test, so the
// counts demanded here keep that index valid. The messagebox values match in capitals only.
bool CheckAnswer(const std::vector<std::string>& args, std::string* error) {
  const std::string& kind = args[0];
  size_t values = args.size() - 1;
  bool ok = false;
  if (kind == "messagebox") {
    ok = values == 1 && (args[1] == "OK" || args[1] == "CANCEL" || args[1] == "YES" || args[1] == "NO");
    if (!ok && error) *error = "answer messagebox takes one of OK, CANCEL, YES, NO";
    return ok;
  }
  if (kind == "open-file") ok = values >= 1;
  else if (kind == "save-file" || kind == "folder") ok = values == 1;
  else if (kind == "cancel") ok = values == 0;
  else {
    if (error) *error = "unknown dialog kind '" + kind + "'";
    return false;
  }
  if (!ok && error) *error = "wrong number of values for answer " + kind;
  return ok;
}

// Fills the time-out of the steps that have one; false on a bad number.
bool TakeTimeout(ScriptStep& step, std::string* error) {
  bool textWait = step.kind == StepKind::WaitText || step.kind == StepKind::WaitNoText;
  // Position of the time-out in args: 1 for wait-window, 2 for wait-text, wait-no-text and
  // wait-frames. Zero means the step has none, except for sleep, whose only argument is the time;
  // the next line tells the two apart.
  size_t timeIndex = step.kind == StepKind::WaitWindow ? 1 : textWait || step.kind == StepKind::WaitFrames ? 2 : 0;
  if (step.kind == StepKind::Sleep) timeIndex = 0;
  else if (timeIndex == 0) return true;
  step.timeoutMs = kDefaultWaitMs;
  if (step.args.size() <= timeIndex) return true;
  if (!ParseMs(step.args[timeIndex], step.timeoutMs)) {
    if (error) *error = "'" + step.args[timeIndex] + "' is not a number of milliseconds";
    return false;
  }
  // The time leaves args, so "wait-text T x 50" keeps T and x and gets timeoutMs 50, while source
  // still shows the 50.
  step.args.resize(timeIndex);
  return true;
}

}  // namespace

bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string* error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    std::string word;
    // A quote opens a quoted word only where a word starts: ab"c keeps its quote, and "a"b gives
    // the two words a and b. A pair of quotes with nothing between gives an empty word.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash before any other character is kept, so "C:\dir" stays as written.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        word += c;
      }
      if (!closed) {
        if (error) *error = "missing closing quote";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

bool ParseStep(std::string_view line, ScriptStep& step, std::string* error) {
  std::vector<std::string> words;
  if (!SplitWords(line, words, error)) return false;
  if (words.empty()) {
    if (error) *error = "empty step";
    return false;
  }
  for (const StepShape& shape : kShapes) {
    if (words[0] != shape.name) continue;
    size_t count = words.size() - 1;
    if (count < shape.minArgs || count > shape.maxArgs) {
      if (error) *error = std::string("usage: ") + shape.usage;
      return false;
    }
    step.kind = shape.kind;
    step.source = std::string(Trim(line));
    step.args.assign(words.begin() + 1, words.end());
    if (step.kind == StepKind::Answer && !CheckAnswer(step.args, error)) return false;
    if (IsRawStep(step.kind) && !CheckRawStep(step, error)) return false;
    if (IsPadStep(step.kind) && !CheckPadStep(step, error)) return false;
    return TakeTimeout(step, error);
  }
  if (error) *error = "unknown step '" + words[0] + "'";
  return false;
}

bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string* error) {
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    // Without a further newline end is npos and substr takes the rest, so the last line needs no
    // line break. Trim also removes the \r of a CRLF line end.
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before the skip below, so blank and comment lines keep the numbers in step with the
    // file.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    ScriptStep step;
    std::string reason;
    if (!ParseStep(line, step, &reason)) {
      if (error) *error = "line " + std::to_string(lineNumber) + ": " + reason;
      return false;
    }
    step.line = lineNumber;
    steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace nvx::platform::automation
