// Placeholder until the object model lands.
#include "KVWindows/objects/ObjectModel.h"

#include "KVWindows/input/Input.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {

namespace {
IGui gui = {};
}  // namespace

NvxFlag StartObjects() { return ListSchemes() && StartCursor(); }
void StopObjects() {
  StopCursor();
  FreeSchemes();
}
IGui* Gui() { return &gui; }
GuiObject* HitTest(float, float) { return nullptr; }
GuiObject* HoverObject() { return nullptr; }
void SetHoverObject(GuiObject*) {}
GuiObject* ModalRoot() { return nullptr; }
int32_t RedrawCount() { return 0; }
int32_t SendEvent(GuiObject*, int32_t, void*) { return 0; }
void Layout(GuiObject*) {}
int OnEngineEvent(int) { return 1; }

}  // namespace nvx::kvwindows
