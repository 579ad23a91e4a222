// The IGui table and the start and stop of the object model.
#include "KVWindows/objects/ObjectModel.h"

#include "KVWindows/classes/BuiltInClasses.h"
#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectState.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

constexpr int kModalPool = 10;

// Slot positions are fixed; 20, 21 and 41 stay empty.
constexpr IGui kGuiSlots = {
    .GetDesktop = objects::GetDesktop,
    .SetDesktop = objects::SetDesktop,
    .CreateObject = objects::CreateObject,
    .CreateCustomObject = objects::CreateCustomObject,
    .DestroyObject = objects::DestroyObject,
    .GetFrameTime = objects::GetFrameTime,
    .GetWidth = objects::GetWidth,
    .GetHeight = objects::GetHeight,
    .GetX = objects::GetX,
    .GetY = objects::GetY,
    .GetRect = objects::GetRect,
    .SetWidth = objects::SetWidth,
    .SetHeight = objects::SetHeight,
    .SetX = objects::SetX,
    .SetY = objects::SetY,
    .SetRect = objects::SetRect,
    .GetText = objects::GetText,
    .SetText = objects::SetText,
    .GetFlags = objects::GetFlags,
    .SetFlags = objects::SetFlags,
    .Slot20 = nullptr,
    .Slot21 = nullptr,
    .SetFont = objects::SetFont,
    .GetFont = objects::GetFont,
    .GetMargins = objects::GetMargins,
    .GetClientScreenRect = objects::GetClientScreenRect,
    .GetScreenRect = objects::GetScreenRect,
    .SetFocus = objects::SetFocus,
    .GetFocus = objects::GetFocus,
    .GetParent = objects::GetParent,
    .GetChild = objects::GetChild,
    .AddChild = objects::AddChild,
    .RemoveChild = objects::RemoveChild,
    .BringToFront = objects::BringToFront,
    .SendToBack = objects::SendToBack,
    .AddListener = objects::AddListener,
    .RemoveListener = objects::RemoveListener,
    .Notify = objects::Notify,
    .GetType = objects::GetType,
    .GetClassI = objects::GetClassI,
    .GetClassData = objects::GetClassData,
    .Slot41 = nullptr,
    .RedrawDesktop = objects::RedrawDesktop,
    .PushModal = objects::PushModal,
    .PopModal = objects::PopModal,
};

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
  for (ItemNode* node = state.modalQueue.first; node; node = node->next) Device().kernel->Free(node->item);
  state.modalQueue.Destroy();
  state.modalQueueReady = false;
  state.modalRoot = nullptr;
}

// The records stay allocated: a program may still hold their handles.
void ReleaseTreeLists(GuiObject* object) {
  for (ItemNode* node = object->children.first; node; node = node->next)
    ReleaseTreeLists(static_cast<GuiObject*>(node->item));
  ReleaseObjectLists(object);
}

bool ResetWindowState() {
  ObjectModelState& state = Objects();
  state.focus = state.hover = state.desktop = nullptr;
  IEngine* engine = Device().engine;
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
  if (state.desktop) ReleaseTreeLists(state.desktop);
  state.desktop = state.focus = state.hover = nullptr;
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
  if (!object || !object->guiClass || !object->guiClass->HandleEvent) return 0;
  return object->guiClass->HandleEvent(code, argument, object->classData);
}

int32_t QueryObject(GuiObject* object, int32_t code) {
  if (!object || !object->guiClass || !object->guiClass->Query) return 0;
  return object->guiClass->Query(object->classData, code);
}

}  // namespace nvx::kvwindows
