#pragma once
// One parsed line of an automation script.
#include <string>
#include <vector>

namespace nvx::platform::automation {

enum class StepKind {
  WaitWindow,  // title [ms]
  WaitText,    // title text [ms]
  WaitNoText,  // title text [ms]
  Click,       // title control
  Select,      // title control item
  Type,        // text
  Key,         // name
  Answer,      // kind value...
  Drop,        // title path...
  Snapshot,    // title file
  Close,       // title
  Sleep,       // ms
  MouseMove,   // title x y
  MouseDown,   // title x y [button]
  MouseUp,     // title x y [button]
  ClickAt,     // title x y [button]
  KeyDown,     // title name
  KeyUp,       // title name
  WaitFrames,  // title count [ms]
  PadAttach,   //
  PadDetach,   //
  PadAxis,     // name value
  PadButton,   // name down|up
};

struct ScriptStep {
  StepKind kind = StepKind::Sleep;
  int line = 0;                   // 1-based line of the script
  std::string source;             // the line as written, trimmed
  std::vector<std::string> args;  // the words after the step name
  int timeoutMs = 0;              // wait-window, wait-text, sleep
};

}  // namespace nvx::platform::automation
