// Listeners of objects and Notify. A listener may remove listeners or
// destroy the object it listens to; Notify then stops instead of walking
// freed records.
#include <vector>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectState.h"

namespace nvx::kvwindows {
namespace {

// One running Notify; DestroyObject marks it so it ends after the listener.
struct NotifyRun {
  GuiObject* object;
  bool destroyed;
};
std::vector<NotifyRun*> runs;

class RunGuard {
 public:
  explicit RunGuard(GuiObject* object) : run_{object, false} { runs.push_back(&run_); }
  ~RunGuard() { runs.pop_back(); }
  bool Destroyed() const { return run_.destroyed; }

 private:
  NotifyRun run_;
};

std::vector<int> ListenerIds(const ItemList& listeners) {
  std::vector<int> ids;
  for (ItemNode* node = listeners.first; node; node = node->next) ids.push_back(node->id);
  return ids;
}

}  // namespace

void ForgetNotifying(GuiObject* object) {
  for (NotifyRun* run : runs)
    if (run->object == object) run->destroyed = true;
}

namespace objects {

int32_t AddListener(GuiObject* object, GuiListenerFunction function, void* user) {
  if (!object) return 0;
  auto* listener = static_cast<GuiListener*>(Device().kernel->Alloc(sizeof(GuiListener)));
  if (!listener) return 0;
  *listener = GuiListener{function, user};
  object->listeners.Last();
  const int id = object->listeners.Add(listener);
  if (!id) {
    Device().kernel->Free(listener);
    return 0;
  }
  OwnListener(listener);
  return id;
}

void RemoveListener(GuiObject* object, GuiListenerFunction function) {
  if (!object) return;
  for (ItemNode* node = object->listeners.first; node; node = node->next) {
    auto* listener = static_cast<GuiListener*>(node->item);
    if (listener->function != function) continue;
    object->listeners.RemoveById(node->id);
    DisownListener(listener);
    Device().kernel->Free(listener);
    return;
  }
}

void Notify(GuiObject* object, int32_t code, int32_t value) {
  if (!object) return;
  const bool heldFocus = Objects().focus == object;
  RunGuard run(object);
  // By id, so that listeners removed by an earlier listener are skipped.
  for (int id : ListenerIds(object->listeners)) {
    auto* listener = static_cast<GuiListener*>(object->listeners.Find(id));
    if (!listener || !listener->function) continue;
    listener->function(object, code, value, listener->user);
    if (run.Destroyed()) return;
    if (heldFocus && Objects().focus != object) return;
  }
}

}  // namespace objects
}  // namespace nvx::kvwindows
