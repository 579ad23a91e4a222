// Creation and destruction of objects, and the tree they form: children
// are kept front-most first.
#include <cstring>

#include "KVWindows/classes/BuiltInClasses.h"
#include "KVWindows/classes/WidgetSupport.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectState.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

// Builds objects, links them into parents and takes whole subtrees down again. Creation allocates
// a zeroed record, fills it, runs the class's Create and only then attaches it to the parent.
// Destruction goes through DestroyTree, which clears the focus, hover and modal roles, unlinks the
// object, runs the class's Destroy, destroys the children and finally gives up the record. Between
// HoldDestroyedObjects and ReleaseHeldObjects that record is kept and freed later. An object's
// listId must match its entry in the parent's list, so each relinking stores the new id.
constexpr int kChildPool = 5;
constexpr int kListenerPool = 2;

GuiObject* AllocateObject() {
  IKernel* kernel = Device().kernel;
  auto* object = static_cast<GuiObject*>(kernel->Alloc(sizeof(GuiObject)));
  if (!object) return nullptr;
  std::memset(static_cast<void*>(object), 0, sizeof(GuiObject));
  object->children.Init(kernel, kChildPool);
  object->listeners.Init(kernel, kListenerPool);
  object->redrawCount = Objects().newObjectRedraw;
  // A new object has no screen rects yet, so the first Layout must compute them.
  object->layoutDirty = 1;
  return object;
}

void SetUpObject(GuiObject* object, const GuiClass* guiClass, void* classData, GuiObject* parent, const GuiRect& rect) {
  object->guiClass = guiClass;
  object->classData = classData;
  object->flags = kNewObjectFlags;
  object->font = static_cast<int16_t>(LoadedScheme().font);
  object->x = rect.x1;
  object->y = rect.y1;
  // Both corners belong to the rect: 10 to 109 gives a width of 100, and the {0, 0, -1, -1} used
  // for a missing rect gives 0.
  object->width = rect.x2 - rect.x1 + 1;
  object->height = rect.y2 - rect.y1 + 1;
  object->parent = parent;
}

// Links the child at the front of the parent's children and tells both.
void AttachInFront(GuiObject* parent, GuiObject* child) {
  child->parent = parent;
  // InsertBefore works at the list's current entry, so First moves there to make the child
  // front-most.
  parent->children.First();
  child->listId = parent->children.InsertBefore(child);
  SendEvent(parent, EvChildAdded, child);
  SendEvent(child, EvParentSet, parent);
}

void DestroyClassData(GuiObject* object) {
  if (object->guiClass && object->guiClass->Destroy) object->guiClass->Destroy(object->classData);
}

void DestroyTree(GuiObject* object);

void FreeRecord(GuiObject* object) {
  Device().kernel->Free(object->text);
  Device().kernel->Free(object);
}

// During a frame the input pass may still send to an object that a listener
// destroyed between two events (a release and its double click): the record
// stays, without its class, until the frame ends.
void ReleaseRecord(GuiObject* object) {
  ObjectModelState& state = Objects();
  if (state.frameDepth == 0) return FreeRecord(object);
  // A null guiClass is what IsDestroyed tests, and it makes SendEvent and QueryObject answer 0.
  object->guiClass = nullptr;
  object->classData = nullptr;
  object->flags = 0;
  state.destroyedInFrame.push_back(object);
}

// Children were unlinked from the dying parent first, so none of them
// reports its removal to it.
void DestroyChildren(GuiObject* object) {
  for (ItemNode* node = object->children.first; node; node = node->next) {
    auto* child = static_cast<GuiObject*>(node->item);
    // With no parent, the child's DestroyTree skips RemoveChild and leaves this list alone, so
    // node stays valid for the step to node->next.
    child->parent = nullptr;
    DestroyTree(child);
  }
}

void DestroyTree(GuiObject* object) {
  ObjectModelState& state = Objects();
  if (state.focus == object) state.focus = nullptr;
  if (state.hover == object) state.hover = nullptr;
  ForgetModal(object);
  ForgetNotifying(object);
  // Unlinking happens while the class data still exists, so the parent's EvChildRemoved handler is
  // given an intact child.
  if (object->parent) objects::RemoveChild(object->parent, object);
  // Runs before the children go, since a class may still reach its parts while it cleans up.
  DestroyClassData(object);
  DestroyChildren(object);
  ReleaseObjectLists(object);
  // Ownership is keyed by address, which a later allocation could reuse, so the entry must go
  // before the record does.
  DisownObject(object);
  ReleaseRecord(object);
}

ItemNode* NthChild(GuiObject* object, int32_t n) {
  ItemNode* node = object->children.first;
  for (int32_t i = 0; node && i < n; ++i) node = node->next;
  return node;
}

}  // namespace

void ReleaseObjectLists(GuiObject* object) {
  for (ItemNode* node = object->listeners.first; node; node = node->next) {
    DisownListener(static_cast<GuiListener*>(node->item));
    Device().kernel->Free(node->item);
  }
  object->listeners.Destroy();
  object->children.Destroy();
}

namespace objects {

GuiObject* CreateObject(int32_t type, GuiObject* parent, const GuiRect* rect, const void* parameters) {
  const BuiltInClass* builtIn = BuiltInClassOf(type);
  if (!builtIn) return nullptr;
  void* classData = KernelAlloc(builtIn->dataSize);
  if (!classData) return nullptr;
  GuiObject* object = CreateCustomObject(builtIn->table, classData, parent, rect, parameters);
  // A null result means Create never ran, so no class took the data over and it is freed here.
  if (!object) Device().kernel->Free(classData);
  return object;
}

GuiObject* CreateCustomObject(const GuiClass* guiClass, void* classData, GuiObject* parent, const GuiRect* rect,
                              const void* parameters) {
  if (!guiClass) return nullptr;
  GuiObject* object = AllocateObject();
  if (!object) return nullptr;
  SetUpObject(object, guiClass, classData, parent, rect ? *rect : GuiRect{0, 0, -1, -1});
  OwnObject(object);
  // The parent pointer is set but the object is not in the parent's list yet: Create can read its
  // parent, and the parent hears of the child only once Create has returned.
  if (guiClass->Create) guiClass->Create(classData, object, parameters);
  if (parent) AttachInFront(parent, object);
  return object;
}

void DestroyObject(GuiObject* object) {
  if (object) DestroyTree(object);
}

}  // namespace objects

void HoldDestroyedObjects() { ++Objects().frameDepth; }

void ReleaseHeldObjects() {
  ObjectModelState& state = Objects();
  // Brackets nest: at a depth of 2 the first call lowers it to 1 and returns, and the second
  // reaches 0 and frees the records.
  if (state.frameDepth > 0 && --state.frameDepth > 0) return;
  std::vector<GuiObject*> destroyed;
  destroyed.swap(state.destroyedInFrame);
  for (GuiObject* object : destroyed) FreeRecord(object);
}

namespace objects {

GuiObject* GetParent(GuiObject* object) { return object ? object->parent : nullptr; }

GuiObject* GetChild(GuiObject* object, int32_t n) {
  if (!object || n < 0) return nullptr;
  ItemNode* node = NthChild(object, n);
  return node ? static_cast<GuiObject*>(node->item) : nullptr;
}

void AddChild(GuiObject* parent, GuiObject* child) {
  if (!parent || !child) return;
  if (child->parent) RemoveChild(child->parent, child);
  AttachInFront(parent, child);
}

void RemoveChild(GuiObject* parent, GuiObject* child) {
  if (!parent || !child) return;
  // Ids are unique only within one list: remove the entry only if it is the child's.
  if (parent->children.Find(child->listId) == child) parent->children.RemoveCurrent();
  child->listId = -1;
  child->parent = nullptr;
  SendEvent(parent, EvChildRemoved, child);
}

void BringToFront(GuiObject* object) {
  if (!object || !object->parent) return;
  ItemList& siblings = object->parent->children;
  siblings.RemoveById(object->listId);
  siblings.First();
  // The new entry comes with its own id, which must replace listId because later removals look the
  // object up by it.
  object->listId = siblings.InsertBefore(object);
  MarkRedraw(object);
}

void SendToBack(GuiObject* object) {
  if (!object || !object->parent) return;
  ItemList& siblings = object->parent->children;
  siblings.RemoveById(object->listId);
  siblings.Last();
  object->listId = siblings.Add(object);
  MarkRedraw(object);
}

// Null gives -1, while an object whose class has no Query gives 0.
int32_t GetType(GuiObject* object) { return object ? QueryObject(object, QueryType) : -1; }

void* GetClassI(GuiObject* object) {
  if (!object || !object->guiClass || !object->guiClass->GetClassI) return nullptr;
  return object->guiClass->GetClassI(object->classData);
}

void* GetClassData(GuiObject* object) { return object ? object->classData : nullptr; }

}  // namespace objects
}  // namespace nvx::kvwindows
