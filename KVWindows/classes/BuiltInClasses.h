#pragma once
// The built-in classes by type number. Each class file offers one
// BuiltInClass: its initialisation (fetch IGui, fill the tables), its
// GuiClass and the allocation of its class data block.
#include "shared/gui/GuiObject.h"

namespace nvx::kvwindows {

struct BuiltInClass {
  void (*Init)();
  const GuiClass* (*Class)();
  void* (*Allocate)();  // not cleared; null when memory runs out
};

// The class of the type number, or null (type 8, unknown types, classes not
// built).
const BuiltInClass* BuiltInClassOf(int32_t type);

// Initialises the classes: panel, button, scroll pane, label, edit, list,
// combo, window, picture, range.
void InitBuiltInClasses();

}  // namespace nvx::kvwindows
