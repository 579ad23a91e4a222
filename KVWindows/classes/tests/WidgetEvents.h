#pragma once
// Events and listeners for the widget tests: pointer and key events sent
// straight to an object's class, and a listener that keeps what it heard.
#include <cstdint>
#include <vector>

#include "KVWindows/objects/ObjectModel.h"
#include "testing/gui/RecordingController.h"
#include "shared/gui/IGui.h"

namespace nvx::kvwindows::test {

struct Notice {
  GuiObject* object;
  int32_t code;
  int32_t value;
  bool operator==(const Notice&) const = default;
};

// A listener that appends every notification to the std::vector<Notice>
// given as its user value.
inline int32_t RecordNotice(GuiObject* object, int32_t code, int32_t value, void* user) {
  static_cast<std::vector<Notice>*>(user)->push_back({object, code, value});
  return 1;
}

inline std::vector<int32_t> Codes(const std::vector<Notice>& notices) {
  std::vector<int32_t> codes;
  for (const Notice& notice : notices) codes.push_back(notice.code);
  return codes;
}

inline int32_t SendPointer(GuiObject* object, int32_t code, float x, float y, int32_t button = 0) {
  PointerEvent pointer{x, y, button, 0};
  return SendEvent(object, code, &pointer);
}

// The middle of the object's screen rect.
inline PointerEvent Centre(GuiObject* object) {
  GuiRect r;
  Gui()->GetScreenRect(object, &r);
  return {(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2, 0, 0};
}

// Press and release of the first mouse button in the middle of the object.
inline void Click(GuiObject* object) {
  PointerEvent at = Centre(object);
  SendEvent(object, EvMouseDown, &at);
  SendEvent(object, EvMouseUp, &at);
}

// Keys of a RecordingController of their own: Enter, space, 'a' and F1
// (no character).
enum WidgetKey : int32_t { KEY_ENTER, KEY_SPACE, KEY_A, KEY_F1 };
inline IController* WidgetKeys() {
  RecordingController& keyboard = RecordingController::Get(kRecordingControllers - 1);
  keyboard.SetButtons({"Enter", "Space", "A", "F1"}, std::string("\r a\0", 4));
  return keyboard.Table();
}

inline int32_t SendKey(GuiObject* object, int32_t code, int32_t key, int32_t modifiers = 0, int32_t offered = 0) {
  KeyEvent event{WidgetKeys(), key, modifiers, offered};
  return SendEvent(object, code, &event);
}

}  // namespace nvx::kvwindows::test
