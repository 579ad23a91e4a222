// The focus moved by the keyboard: the objects of the focus's top window
// (or of the modal object, or those on the desktop outside every window)
// that can take it, in reading order, and the step to the next or the
// previous of them.
#include <algorithm>
#include <vector>

#include "KVWindows/classes/BuiltInClasses.h"
#include "KVWindows/input/InputState.h"
#include "KVWindows/objects/ObjectModel.h"

namespace nvx::kvwindows {
namespace {

// Built-in containers and decorations never take part: a window or a
// picture takes the focus only to come to the front on a click, and a combo
// box or a scroll pane is reached through its field or its content. A
// program's own class takes part; its answer to EvFocusGained decides.
bool TakesPart(GuiObject* object) {
  const int32_t type = QueryObject(object, QueryType);
  const BuiltInClass* builtIn = BuiltInClassOf(type);
  if (!builtIn || builtIn->table != object->guiClass) return true;
  return type == GUI_BUTTON || type == GUI_EDIT || type == GUI_LIST || type == GUI_RANGE;
}

struct Place {
  GuiObject* object;
  GuiRect rect;
  bool stop;  // false only for the focus itself when it takes no part
};

bool IsWindow(GuiObject* object) { return QueryObject(object, QueryType) == GUI_WINDOW; }

// Depth first in the order the children were added (back to front), so
// that objects on one place keep the order they were made in; hidden
// objects hide their subtree, and so do windows below the root when
// `outsideWindows` (the desktop's own objects).
void Collect(GuiObject* object, GuiObject* focus, std::vector<Place>& places, bool outsideWindows = false) {
  IGui* gui = Gui();
  if (!object || IsDestroyed(object) || !(object->flags & GF_VISIBLE)) return;
  if (outsideWindows && IsWindow(object)) return;
  const bool stop = (object->flags & GF_ENABLED) && TakesPart(object);
  if (stop || object == focus) {
    GuiRect rect{};
    gui->GetScreenRect(object, &rect);
    places.push_back({.object = object, .rect = rect, .stop = stop});
  }
  for (ItemNode* node = object->children.last; node; node = node->previous)
    Collect(static_cast<GuiObject*>(node->item), focus, places, outsideWindows);
}

// The root's subtree; the desktop's without its windows.
void CollectFrom(GuiObject* root, GuiObject* focus, std::vector<Place>& places) {
  if (root != Gui()->GetDesktop()) return Collect(root, focus, places);
  for (ItemNode* node = root->children.last; node; node = node->previous)
    Collect(static_cast<GuiObject*>(node->item), focus, places, true);
}

bool HasStops(GuiObject* root) {
  std::vector<Place> places;
  CollectFrom(root, nullptr, places);
  return !places.empty();
}

bool Within(GuiObject* object, GuiObject* root) {
  for (; object; object = object->parent)
    if (object == root) return true;
  return false;
}

// Top to bottom, then left to right, by the places on the screen.
std::vector<Place> InReadingOrder(GuiObject* root, GuiObject* focus) {
  std::vector<Place> places;
  CollectFrom(root, focus, places);
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    return a.rect.y1 != b.rect.y1 ? a.rect.y1 < b.rect.y1 : a.rect.x1 < b.rect.x1;
  });
  return places;
}

// The modal object while one is shown, else the focus's window; a focus
// outside every window takes turns with the desktop's other objects outside
// every window (a desktop of panels and panes has no windows at all).
GuiObject* CycleRoot(GuiObject* focus) {
  if (GuiObject* modal = ModalRoot()) return modal;
  GuiObject* desktop = Gui()->GetDesktop();
  if (!desktop) return nullptr;
  GuiObject* top = focus;
  while (top && top->parent && top->parent != desktop) top = top->parent;
  const bool onDesktop = top && top->parent == desktop;
  if (onDesktop && IsWindow(top) && HasStops(top)) return top;
  if ((onDesktop || focus == desktop) && !IsWindow(top) && HasStops(desktop)) return desktop;
  // A focus outside every window with nothing beside it (a program's key
  // object, or none): the front-most window that has something to focus.
  for (ItemNode* node = desktop->children.first; node; node = node->next) {
    auto* child = static_cast<GuiObject*>(node->item);
    if (IsWindow(child) && HasStops(child)) return child;
  }
  return HasStops(desktop) ? desktop : nullptr;
}

}  // namespace

bool MoveFocus(bool forward) {
  IGui* gui = Gui();
  GuiObject* focus = gui->GetFocus();
  GuiObject* root = CycleRoot(focus);
  if (!root) return false;
  // The focus takes its own place in the order even when it is no stop
  // (a window's background was clicked): the step goes on from there.
  std::vector<Place> places = InReadingOrder(root, Within(focus, root) ? focus : nullptr);
  const int count = int(places.size());
  int at = -1;
  for (int i = 0; i < count; ++i)
    if (places[i].object == focus) at = i;
  for (int step = 1; step <= count; ++step) {
    const int i = at < 0 ? (forward ? step - 1 : count - step) : (at + (forward ? step : count - step)) % count;
    Place& place = places[i];
    if (place.object == focus) return place.stop;  // round: nothing else takes it
    if (!place.stop || IsDestroyed(place.object)) continue;
    if (gui->SetFocus(place.object)) return true;
  }
  return false;
}

}  // namespace nvx::kvwindows
