#include "KVWindows/classes/BuiltInClasses.h"

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/classes/Combo.h"
#include "KVWindows/classes/Edit.h"
#include "KVWindows/classes/ListBox.h"
#include "KVWindows/classes/Panel.h"
#include "KVWindows/classes/ScrollPane.h"
#include "KVWindows/classes/Window.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/classes/Button.h"
#include "KVWindows/classes/Label.h"
#include "KVWindows/classes/Picture.h"
#include "KVWindows/classes/Range.h"

namespace nvx::kvwindows {
namespace {

// Indexed by type number; a class file adds its entry here.
const BuiltInClass* const kClassesByType[] = {
    &kPanelClass,       // GUI_PANEL
    &kButtonClass,      // GUI_BUTTON
    &kWindowClass,      // GUI_WINDOW
    &kLabelClass,       // GUI_LABEL
    &kEditClass,        // GUI_EDIT
    &kComboClass,       // GUI_COMBO
    &kListBoxClass,     // GUI_LIST
    &kScrollPaneClass,  // GUI_SCROLL_PANE
    nullptr,            // no class
    &kPictureClass,     // GUI_PICTURE
    &kRangeClass,       // GUI_RANGE
};
constexpr int kTypeCount = sizeof(kClassesByType) / sizeof(kClassesByType[0]);

// Classes initialise in this order.
constexpr int32_t kStartOrder[] = {GUI_PANEL, GUI_BUTTON, GUI_SCROLL_PANE, GUI_LABEL,   GUI_EDIT,
                                   GUI_LIST,  GUI_COMBO,  GUI_WINDOW,      GUI_PICTURE, GUI_RANGE};

}  // namespace

const BuiltInClass* BuiltInClassOf(int32_t type) {
  if (type < 0 || type >= kTypeCount) return nullptr;
  return kClassesByType[type];
}

void InitBuiltInClasses() {
  gui = Gui();
  for (int32_t type : kStartOrder) {
    const BuiltInClass* builtIn = BuiltInClassOf(type);
    if (builtIn && builtIn->Init) builtIn->Init();
  }
}

}  // namespace nvx::kvwindows
