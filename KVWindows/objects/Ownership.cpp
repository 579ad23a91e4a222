// Which program each object and listener belongs to, and the clean-up when
// a program ends: nothing of it stays on the GUI and no pointer into its
// module is kept.
#include <algorithm>
#include <vector>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectState.h"
#include "platform/Module.h"
#include "platform/Thread.h"

namespace nvx::kvwindows {
namespace {

std::vector<uint32_t> refusedThreads;

bool InModule(const void* address, const void* codeBase) {
  return codeBase && address && platform::ModuleBaseOf(address) == codeBase;
}

bool ObjectOfProgram(const GuiObject* object, uint32_t owner, uint32_t thread, const void* codeBase) {
  if (owner == thread) return true;
  const GuiClass* guiClass = object->guiClass;
  return guiClass &&
         (InModule(guiClass, codeBase) || InModule(reinterpret_cast<const void*>(guiClass->HandleEvent), codeBase));
}

void RemoveListenersOf(GuiObject* object, uint32_t thread, const void* codeBase) {
  ObjectModelState& state = Objects();
  std::vector<int> doomed;
  for (ItemNode* node = object->listeners.first; node; node = node->next) {
    auto* listener = static_cast<GuiListener*>(node->item);
    auto owner = state.listenerOwners.find(listener);
    const bool ours = owner != state.listenerOwners.end() && owner->second == thread;
    if (ours || InModule(reinterpret_cast<const void*>(listener->function), codeBase)) doomed.push_back(node->id);
  }
  for (int id : doomed) {
    auto* listener = static_cast<GuiListener*>(object->listeners.Find(id));
    if (!listener) continue;
    object->listeners.RemoveById(id);
    DisownListener(listener);
    Device().kernel->Free(listener);
  }
}

}  // namespace

void OwnObject(const GuiObject* object) {
  ObjectModelState& state = Objects();
  state.owners[object] = {platform::CurrentThreadId(), state.nextSerial++};
}
void DisownObject(const GuiObject* object) { Objects().owners.erase(object); }
void OwnListener(const GuiListener* listener) { Objects().listenerOwners[listener] = platform::CurrentThreadId(); }
void DisownListener(const GuiListener* listener) { Objects().listenerOwners.erase(listener); }
bool IsLive(const GuiObject* object) { return object && Objects().owners.count(object) > 0; }

// The first desktop a thread replaces is the one it gives back at its end,
// unless it set that one back itself.
void NoteDesktopChange(GuiObject* next) {
  ObjectModelState& state = Objects();
  if (next == state.desktop) return;
  const uint32_t thread = platform::CurrentThreadId();
  auto owner = state.owners.find(state.desktop);
  if (owner != state.owners.end() && owner->second.thread == thread) return;
  state.desktopBefore.try_emplace(thread, state.desktop);
}

void ClearOwners() {
  ObjectModelState& state = Objects();
  state.owners.clear();
  state.listenerOwners.clear();
  state.desktopBefore.clear();
  refusedThreads.clear();
  refusedThreadCount = 0;
}

void ForgetProgram(uint32_t thread, const void* codeBase) {
  ObjectModelState& state = Objects();
  std::vector<std::pair<uint64_t, GuiObject*>> doomed;
  for (const auto& [object, owner] : state.owners)
    if (ObjectOfProgram(object, owner.thread, thread, codeBase))
      doomed.emplace_back(owner.serial, const_cast<GuiObject*>(object));
  auto isDoomed = [&](const GuiObject* object) {
    auto found = state.owners.find(object);
    return found != state.owners.end() && ObjectOfProgram(object, found->second.thread, thread, codeBase);
  };
  // Only the tops of doomed subtrees are destroyed: a class's Destroy may
  // still touch its parts (a combo its list), which go with it. The order
  // they were made in: an owner made before its parts destroys them. Any
  // Destroy may take other objects along, so liveness is asked again.
  std::sort(doomed.begin(), doomed.end());
  for (const auto& [serial, object] : doomed) {
    if (!IsLive(object) || state.owners.at(object).serial != serial) continue;
    bool doomedAncestor = false;
    for (GuiObject* up = object->parent; up && !doomedAncestor; up = up->parent) doomedAncestor = isDoomed(up);
    if (!doomedAncestor) objects::DestroyObject(object);
  }
  std::vector<GuiObject*> live;
  for (const auto& entry : state.owners) live.push_back(const_cast<GuiObject*>(entry.first));
  for (GuiObject* object : live) RemoveListenersOf(object, thread, codeBase);

  GuiObject* before = nullptr;
  if (auto it = state.desktopBefore.find(thread); it != state.desktopBefore.end()) {
    before = it->second;
    state.desktopBefore.erase(it);
  }
  if (!state.desktop && IsLive(before)) objects::SetDesktop(before);
  // A thread id may come again with another program.
  for (auto it = state.desktopBefore.begin(); it != state.desktopBefore.end();)
    it = it->second && !IsLive(it->second) ? state.desktopBefore.erase(it) : std::next(it);
  ResetInput();
}

void RefuseThread(uint32_t thread) {
  if (std::find(refusedThreads.begin(), refusedThreads.end(), thread) != refusedThreads.end()) return;
  refusedThreads.push_back(thread);
  refusedThreadCount = int(refusedThreads.size());
}

void ServeThreadAgain(uint32_t thread) {
  std::erase(refusedThreads, thread);
  refusedThreadCount = int(refusedThreads.size());
}

bool IsRefusedThread() {
  return std::find(refusedThreads.begin(), refusedThreads.end(), platform::CurrentThreadId()) != refusedThreads.end();
}

}  // namespace nvx::kvwindows
