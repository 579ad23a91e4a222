#pragma once
// A GuiClass for tests: each object has a name, scriptable answers (margins,
// queries, event results) and logs everything the GUI does to it into one
// process-wide log, in order:
//   "win Create"  "win Draw [10 10 99 59]"  "win EvFocusGained(null)"
//   "desk EvChildAdded(win)"  "win EvMouseDown(12 15 b0 m0)"  "win Destroy"
// Events that carry an object name it (or "null"); pointer events print
// x y, button and modifiers; rect events print the rect; flag and font
// events their value; key events "key k m0 o0".
#include <map>
#include <string>
#include <vector>

#include "shared/gui/GuiObject.h"

namespace nvx::kvwindows::test {

struct RecordingClassData {
  std::string name;
  GuiObject* object = nullptr;  // set by Create
  GuiMargins margins{0, 0, 0, 0};
  std::map<int32_t, int32_t> queries;  // answer per query code; others 0
  std::map<int32_t, int32_t> results;  // HandleEvent answer per event code; others 1
  std::vector<DrawInfo> draws;         // every DrawInfo received
  std::vector<EngineRect> clips;       // the recording engine's clip at each draw
};

class RecordingClass {
 public:
  static const GuiClass* Table();
  // Class data for one object; the GUI frees it through Destroy.
  static RecordingClassData* New(const std::string& name);
  // The class data of an object of this class, or null.
  static RecordingClassData* Of(GuiObject* object);
  static const std::vector<std::string>& Log();
  // The log lines that begin with the prefix ("win ", "desk EvChild").
  static std::vector<std::string> LogOf(const std::string& prefix);
  static void ClearLog();
};

}  // namespace nvx::kvwindows::test
