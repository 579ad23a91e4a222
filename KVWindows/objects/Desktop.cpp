// The desktop, the modal queue, hit testing and the engine's notifications.
#include <cstdint>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectState.h"
#include "KVWindows/render/Damage.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

constexpr uintptr_t kTicketMask = 0x22B;

// The mask keeps the result between 0 and 0x22B, so a ticket never equals the -1 that PushModal
// returns on failure. An address ending in 0x234 gives 0x220.
int32_t TicketOf(GuiObject* object) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(object) & kTicketMask); }

// The record at the front of the queue owns the input. With an empty queue the root is null and
// HitTest falls back to the desktop.
void UpdateModalRoot() {
  ObjectModelState& state = Objects();
  auto* first = state.modalQueueReady ? static_cast<ModalRecord*>(state.modalQueue.First()) : nullptr;
  state.modalRoot = first ? first->object : nullptr;
}

// Both edges belong to the rect: one from 0 to 799 holds 799 but not 800.
bool Inside(const GuiRect& rect, float x, float y) {
  return x >= rect.x1 && x <= rect.x2 && y >= rect.y1 && y <= rect.y2;
}

// Finds the deepest visible object under the point. Layout comes first because the rects may be
// out of date. A point in the decoration, outside the client rect, belongs to the object itself
// and no child is asked. Among overlapping children the first in the list wins.
GuiObject* HitObject(GuiObject* object, float x, float y) {
  if (!(object->flags & GF_VISIBLE)) return nullptr;
  Layout(object);
  if (!Inside(object->screenRect, x, y)) return nullptr;
  if (!Inside(object->clientRect, x, y)) return object;
  for (ItemNode* node = object->children.first; node; node = node->next) {
    if (GuiObject* hit = HitObject(static_cast<GuiObject*>(node->item), x, y)) return hit;
  }
  return object;
}

}  // namespace

// Drops the object as desktop and removes all its records, as it may have been pushed more than
// once. The next node is read before the removal, which takes the current one out of the list.
void ForgetModal(GuiObject* object) {
  ObjectModelState& state = Objects();
  if (state.desktop == object) state.desktop = nullptr;
  if (!state.modalQueueReady) return;
  ItemList& queue = state.modalQueue;
  for (ItemNode* node = queue.first; node;) {
    ItemNode* following = node->next;
    auto* record = static_cast<ModalRecord*>(node->item);
    if (record->object == object) {
      queue.RemoveById(node->id);
      Device().kernel->Free(record);
    }
    node = following;
  }
  UpdateModalRoot();
}

// While a modal object is up, points outside it hit nothing, not even the desktop.
GuiObject* HitTest(float x, float y) {
  ObjectModelState& state = Objects();
  GuiObject* root = state.modalRoot ? state.modalRoot : state.desktop;
  return root ? HitObject(root, x, y) : nullptr;
}

GuiObject* ModalRoot() { return Objects().modalRoot; }

int OnEngineEvent(int code) {
  GuiHold hold;  // the engine may resize outside a frame
  if (code == ENGINE_SCREEN_RESIZED || code == ENGINE_RESOURCES_LOST) DamageAll();  // new buffers, new pictures
  // Setting the same desktop again fits its rect and the cursor's limits to the new screen size.
  if (code == ENGINE_SCREEN_RESIZED && Objects().desktop) objects::SetDesktop(Objects().desktop);
  if (code == ENGINE_RESOURCES_LOST) ReloadBackground();
  return 1;
}

namespace objects {

GuiObject* GetDesktop() { return Objects().desktop; }

void SetDesktop(GuiObject* object) {
  // Has to come before the assignment, while the old desktop is still the current one.
  NoteDesktopChange(object);
  Objects().desktop = object;
  if (!object) return;
  float width = 0, height = 0;
  IEngine* engine = Device().engine;
  if (engine && engine->GetScreenSize) engine->GetScreenSize(&width, &height);
  // Edges are inclusive, hence the -1: a width of 800 covers 0 to 799.
  const GuiRect screen{0, 0, width - 1, height - 1};
  SetRect(object, &screen);
  ConfineCursor(screen);
  object->parent = nullptr;
}

void RedrawDesktop() { MarkRedraw(Objects().desktop); }

// Queues the object behind those already waiting and returns its ticket for PopModal, or -1 if
// nothing was queued. Only the first record becomes the root at once.
int32_t PushModal(GuiObject* object) {
  ObjectModelState& state = Objects();
  if (!object || !state.modalQueueReady) return -1;
  auto* record = static_cast<ModalRecord*>(Device().kernel->Alloc(sizeof(ModalRecord)));
  if (!record) return -1;
  *record = ModalRecord{object, TicketOf(object)};
  state.modalQueue.Last();
  if (!state.modalQueue.Add(record)) {
    Device().kernel->Free(record);
    return -1;
  }
  if (state.modalQueue.Count() == 1) state.modalRoot = object;
  return record->ticket;
}

// Accepts only the ticket of the front record and ignores others. First also makes that record
// current for RemoveCurrent. The next one waiting then becomes the root.
void PopModal(int32_t ticket) {
  ObjectModelState& state = Objects();
  if (!state.modalQueueReady) return;
  auto* first = static_cast<ModalRecord*>(state.modalQueue.First());
  if (!first || first->ticket != ticket) return;
  state.modalQueue.RemoveCurrent();
  Device().kernel->Free(first);
  UpdateModalRoot();
}

}  // namespace objects
}  // namespace nvx::kvwindows
