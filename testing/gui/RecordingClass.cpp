/*
 * A GUI class whose objects log their creation, drawing, events and destruction as text and answer
 * with values the test has chosen. New makes the data of one object, and the object model passes
 * it back to each callback as classData. All objects write to one shared log, so the order of
 * calls between objects can be tested. Destroy deletes the data, but the lines stay until
 * ClearLog.
 */
#include "testing/gui/RecordingClass.h"

#include <cstdio>

#include "testing/gui/RecordingEngine.h"

namespace nvx::kvwindows::test {
namespace {

std::vector<std::string> logLines;

std::string Number(float value) {
  char buffer[32];
  // The format drops trailing zeros, so 10.0 is logged as "10" and 0.5 as "0.5".
  std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
  return buffer;
}

std::string RectText(const GuiRect& rect) {
  return "[" + Number(rect.x1) + " " + Number(rect.y1) + " " + Number(rect.x2) + " " + Number(rect.y2) + "]";
}

std::string ObjectName(void* argument) {
  auto* object = static_cast<GuiObject*>(argument);
  if (!object) return "null";
  // Only objects of this class carry a name; those of other classes are logged as "object".
  RecordingClassData* data = RecordingClass::Of(object);
  return data ? data->name : "object";
}

const char* EventName(int32_t code) {
  switch (code) {
    case EvKeyUp: return "EvKeyUp";
    case EvKeyDown: return "EvKeyDown";
    case EvMouseDown: return "EvMouseDown";
    case EvMouseLeave: return "EvMouseLeave";
    case EvMouseUp: return "EvMouseUp";
    case EvDoubleClick: return "EvDoubleClick";
    case EvMouseMove: return "EvMouseMove";
    case EvRectChanged: return "EvRectChanged";
    case EvTextChanged: return "EvTextChanged";
    case EvFontChanged: return "EvFontChanged";
    case EvFlagsChanged: return "EvFlagsChanged";
    case EvFocusGained: return "EvFocusGained";
    case EvFocusLost: return "EvFocusLost";
    case EvChildAdded: return "EvChildAdded";
    case EvChildRemoved: return "EvChildRemoved";
    case EvParentSet: return "EvParentSet";
    default: return "Ev?";
  }
}

std::string Argument(int32_t code, void* argument) {
  switch (code) {
    case EvKeyUp:
    case EvKeyDown: {
      auto* key = static_cast<KeyEvent*>(argument);
      // Key 18 with modifiers 1 and offered 0 reads "key 18 m1 o0"; in the log of an object named
      // "edit" the line is "edit EvKeyDown(key 18 m1 o0)".
      return "key " + std::to_string(key->key) + " m" + std::to_string(key->modifiers) + " o" +
             std::to_string(key->offered);
    }
    case EvMouseDown:
    case EvMouseUp:
    case EvDoubleClick:
    case EvMouseMove: {
      auto* pointer = static_cast<PointerEvent*>(argument);
      return Number(pointer->x) + " " + Number(pointer->y) + " b" + std::to_string(pointer->button) + " m" +
             std::to_string(pointer->modifiers);
    }
    case EvRectChanged: return RectText(*static_cast<GuiRect*>(argument));
    case EvTextChanged: return argument ? static_cast<const char*>(argument) : "null";
    case EvFontChanged:
    // The argument of these two events is a number carried in the pointer, so it must not be
    // followed.
    case EvFlagsChanged: return std::to_string(GuiEventValue(argument));
    case EvMouseLeave: return "";
    // Every remaining code is taken to carry a GuiObject or null. An event with another kind of
    // argument needs a case of its own above, or the pointer is read as the wrong type.
    default: return ObjectName(argument);
  }
}

RecordingClassData* Data(void* classData) { return static_cast<RecordingClassData*>(classData); }

void Write(void* classData, const std::string& text) { logLines.push_back(Data(classData)->name + " " + text); }

// A code the test gave no answer for yields 0, while HandleEvent yields 1 for an event without a
// chosen result.
int32_t Query(void* classData, int32_t code) {
  auto found = Data(classData)->queries.find(code);
  return found == Data(classData)->queries.end() ? 0 : found->second;
}
void GetMargins(GuiMargins* margins, void* classData) { *margins = Data(classData)->margins; }
void Create(void* classData, GuiObject* object, const void*) {
  Data(classData)->object = object;
  Write(classData, "Create");
}
void Destroy(void* classData) {
  // The line is written first because it needs the name in the data. After this the pointer from
  // New is no longer valid.
  Write(classData, "Destroy");
  delete Data(classData);
}
void Draw(const DrawInfo* info, void* classData) {
  Data(classData)->draws.push_back(*info);
  // Added together with the draw, so clips[i] is the engine's clip during draws[i].
  Data(classData)->clips.push_back(RecordingEngine::Clip());
  Write(classData, "Draw " + RectText(info->screenRect));
}
int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  Write(classData, std::string(EventName(code)) + "(" + Argument(code, argument) + ")");
  auto found = Data(classData)->results.find(code);
  return found == Data(classData)->results.end() ? 1 : found->second;
}
void* GetClassI(void*) { return nullptr; }

const GuiClass table = {
    .Query = Query,
    .GetMargins = GetMargins,
    .Create = Create,
    .Destroy = Destroy,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .GetClassI = GetClassI,
};

}  // namespace

const GuiClass* RecordingClass::Table() { return &table; }

RecordingClassData* RecordingClass::New(const std::string& name) {
  auto* data = new RecordingClassData;
  data->name = name;
  return data;
}

RecordingClassData* RecordingClass::Of(GuiObject* object) {
  // The address of the table tells this class from others, so class data of another type is never
  // cast.
  return object && object->guiClass == &table ? Data(object->classData) : nullptr;
}

const std::vector<std::string>& RecordingClass::Log() { return logLines; }

std::vector<std::string> RecordingClass::LogOf(const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : logLines) {
    // A plain prefix match: "a" also finds lines of an object named "ab", while "a " finds only
    // those of "a".
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
  }
  return lines;
}

void RecordingClass::ClearLog() { logLines.clear(); }

}  // namespace nvx::kvwindows::test
