#pragma once
// The combo box (GUI_COMBO): a one-line text edit as its field, a drop-down
// arrow at the field's right end, and a drop-down scroll pane holding a list
// box. Choosing a row copies its text into the field.
#include "KVWindows/classes/BuiltInClasses.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {

extern const BuiltInClass kComboClass;

enum ComboState : int32_t {
  COMBO_CLOSED = 0,
  COMBO_ARROW_PRESSED = 1,
  COMBO_ARROW_LEFT = 2,  // pressed, the pointer moved off the arrow
  COMBO_OPEN = 3,
  COMBO_OPENING = 4,
  COMBO_CLOSING = 5,
};

// The parts of a combo, for tests and the demo; null (or -1) for an object
// of another class.
struct ComboParts {
  GuiObject* field;
  GuiObject* pane;
  GuiObject* list;
};
ComboParts ComboPartsOf(GuiObject* combo);
int32_t ComboStateOf(GuiObject* combo);

}  // namespace nvx::kvwindows
