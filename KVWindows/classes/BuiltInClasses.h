#pragma once
// The built-in classes by type number. Each class file offers one
// BuiltInClass: its GuiClass, the size of its class data block and, when
// its tables take values only known at start, the function filling them.
#include <cstddef>

#include "shared/gui/GuiObject.h"

namespace nvx::kvwindows {

struct BuiltInClass {
  const GuiClass* table;
  size_t dataSize;           // from the kernel's Alloc, not cleared: Create fills it
  void (*Init)() = nullptr;  // null when the tables are constant
};

// The class of the type number, or null (type 8, unknown types, classes not
// built). The classes are listed in ClassList.h.
const BuiltInClass* BuiltInClassOf(int32_t type);

// Sets the classes' IGui and initialises the classes: panel, button,
// scroll pane, label, edit, list, combo, window, picture, range.
void InitBuiltInClasses();

}  // namespace nvx::kvwindows
