// The IGui table and the start and stop of the object model.
#include "KVWindows/objects/ObjectModel.h"

#include "KVWindows/classes/BuiltInClasses.h"
#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectState.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

// Starts and stops the process-wide object state and publishes the call table that programs use.
// StartObjects fills the table, then brings up schemes, cursor and window state in turn, undoing
// the finished stages when one fails. StopObjects releases the lists of the desktop tree and tears
// the rest down. Between the two, other code reaches the shared state through Objects(), while
// SendEvent and QueryObject pass calls on to an object's class.
constexpr int kModalPool = 10;

// Slot positions are fixed; 20, 21 and 41 stay empty.
constexpr IGui kGuiSlots = {
    .GetDesktop = Locked<objects::GetDesktop>,
    .SetDesktop = Locked<objects::SetDesktop>,
    .CreateObject = Locked<objects::CreateObject>,
    .CreateCustomObject = Locked<objects::CreateCustomObject>,
    .DestroyObject = Locked<objects::DestroyObject>,
    .GetFrameTime = Locked<objects::GetFrameTime>,
    .GetWidth = Locked<objects::GetWidth>,
    .GetHeight = Locked<objects::GetHeight>,
    .GetX = Locked<objects::GetX>,
    .GetY = Locked<objects::GetY>,
    .GetRect = Locked<objects::GetRect>,
    .SetWidth = Locked<objects::SetWidth>,
    .SetHeight = Locked<objects::SetHeight>,
    .SetX = Locked<objects::SetX>,
    .SetY = Locked<objects::SetY>,
    .SetRect = Locked<objects::SetRect>,
    .GetText = Locked<objects::GetText>,
    .SetText = Locked<objects::SetText>,
    .GetFlags = Locked<objects::GetFlags>,
    .SetFlags = Locked<objects::SetFlags>,
    .Slot20 = nullptr,
    .Slot21 = nullptr,
    .SetFont = Locked<objects::SetFont>,
    .GetFont = Locked<objects::GetFont>,
    .GetMargins = Locked<objects::GetMargins>,
    .GetClientScreenRect = Locked<objects::GetClientScreenRect>,
    .GetScreenRect = Locked<objects::GetScreenRect>,
    .SetFocus = Locked<objects::SetFocus>,
    .GetFocus = Locked<objects::GetFocus>,
    .GetParent = Locked<objects::GetParent>,
    .GetChild = Locked<objects::GetChild>,
    .AddChild = Locked<objects::AddChild>,
    .RemoveChild = Locked<objects::RemoveChild>,
    .BringToFront = Locked<objects::BringToFront>,
    .SendToBack = Locked<objects::SendToBack>,
    .AddListener = Locked<objects::AddListener>,
    .RemoveListener = Locked<objects::RemoveListener>,
    .Notify = Locked<objects::Notify>,
    .GetType = Locked<objects::GetType>,
    .GetClassI = Locked<objects::GetClassI>,
    .GetClassData = Locked<objects::GetClassData>,
    .Slot41 = nullptr,
    .RedrawDesktop = Locked<objects::RedrawDesktop>,
    .PushModal = Locked<objects::PushModal>,
    .PopModal = Locked<objects::PopModal>,
};

// Gui() gives out the address of this one table. Its slots are empty until StartObjects copies
// kGuiSlots in, and a pointer taken earlier sees them filled afterwards.
IGui gui = {};

void StartModalQueue() {
  ObjectModelState& state = Objects();
  state.modalQueue.Init(Device().kernel, kModalPool);
  state.modalQueueReady = true;
  state.modalRoot = nullptr;
}

void StopModalQueue() {
  ObjectModelState& state = Objects();
  if (!state.modalQueueReady) return;
  // Frees the records the queue points to, not the objects they name. The nodes belong to the list
  // and go with Destroy, so node->next can still be read after its item is freed.
  for (ItemNode* node = state.modalQueue.first; node; node = node->next) Device().kernel->Free(node->item);
  state.modalQueue.Destroy();
  state.modalQueueReady = false;
  state.modalRoot = nullptr;
}

// The records stay allocated: a program may still hold their handles.
void ReleaseTreeLists(GuiObject* object) {
  // Children go first, because releasing this object's lists destroys the nodes the loop walks.
  for (ItemNode* node = object->children.first; node; node = node->next)
    ReleaseTreeLists(static_cast<GuiObject*>(node->item));
  ReleaseObjectLists(object);
}

bool ResetWindowState() {
  ObjectModelState& state = Objects();
  state.focus = state.hover = state.desktop = nullptr;
  IEngine* engine = Device().engine;
  // Failing here makes StartObjects roll back. Passing lets it use the engine and call
  // GetBufferCount later without checking again.
  if (!engine || !engine->GetBufferCount) return false;
  state.newObjectRedraw = engine->GetBufferCount();
  return true;
}

uint32_t KernelTime() {
  IKernel* kernel = Device().kernel;
  return kernel && kernel->GetTime ? kernel->GetTime() : 0;
}

}  // namespace

ObjectModelState& Objects() {
  // Built on the first call, so it can be used whatever the order in which static objects are
  // initialised.
  static ObjectModelState state;
  return state;
}

NvxFlag StartObjects() {
  StartModalQueue();
  gui = kGuiSlots;
  if (!ListSchemes()) {
    StopModalQueue();
    return 0;
  }
  // Each failure exit undoes the stages that succeeded, newest first: a cursor failure frees the
  // schemes and then the modal queue.
  if (!StartCursor()) {
    FreeSchemes();
    StopModalQueue();
    return 0;
  }
  if (!ResetWindowState()) {
    StopCursor();
    FreeSchemes();
    StopModalQueue();
    return 0;
  }
  IEngine* engine = Device().engine;
  if (engine->AddNotify) engine->AddNotify(OnEngineEvent);
  Objects().redrawCount = engine->GetBufferCount();
  InitBuiltInClasses();
  StartCursorAnimation(KernelTime());
  return 1;
}

void StopObjects() {
  ObjectModelState& state = Objects();
  // Must come before the desktop pointer is cleared, as the walk through the tree starts from it.
  if (state.desktop) ReleaseTreeLists(state.desktop);
  state.desktop = state.focus = state.hover = nullptr;
  ClearOwners();
  StopCursor();
  FreeSchemes();
  IEngine* engine = Device().engine;
  if (engine && engine->RemoveNotify) engine->RemoveNotify(OnEngineEvent);
  StopModalQueue();
}

IGui* Gui() { return &gui; }

GuiObject* HoverObject() { return Objects().hover; }
void SetHoverObject(GuiObject* object) { Objects().hover = object; }
int32_t RedrawCount() { return Objects().redrawCount; }

int32_t SendEvent(GuiObject* object, int32_t code, void* argument) {
  // A destroyed object held until the frame ends has no guiClass, so events sent to it stop here
  // and give 0.
  if (!object || !object->guiClass || !object->guiClass->HandleEvent) return 0;
  return object->guiClass->HandleEvent(code, argument, object->classData);
}

int32_t QueryObject(GuiObject* object, int32_t code) {
  // A 0 can be the class's own answer or mean that there was no one to ask.
  if (!object || !object->guiClass || !object->guiClass->Query) return 0;
  return object->guiClass->Query(object->classData, code);
}

}  // namespace nvx::kvwindows
