#pragma once
// What the object-model files share: the process-wide state and the IGui
// operations, one function per slot.
#include "KVWindows/objects/ObjectModel.h"
#include <unordered_map>
#include <vector>

#include "shared/ItemList.h"

namespace nvx::kvwindows {

struct ObjectModelState {
  GuiObject* desktop = nullptr;
  GuiObject* focus = nullptr;
  GuiObject* hover = nullptr;
  ItemList modalQueue{};  // ModalRecords, first = active
  bool modalQueueReady = false;
  GuiObject* modalRoot = nullptr;
  int32_t newObjectRedraw = 0;  // redraw count of a new object
  int32_t redrawCount = 0;      // what changes write into redraw counts
  uint64_t layoutPasses = 0;
  int frameDepth = 0;                        // RenderFrame calls running
  std::vector<GuiObject*> destroyedInFrame;  // records freed when the frame ends
  // Every live object and listener with the thread that made it (objects
  // also with the order they were made in), and per thread the desktop it
  // replaced (Ownership.cpp).
  struct Owner {
    uint32_t thread;
    uint64_t serial;
  };
  std::unordered_map<const GuiObject*, Owner> owners;
  uint64_t nextSerial = 0;
  std::unordered_map<const GuiListener*, uint32_t> listenerOwners;
  std::unordered_map<uint32_t, GuiObject*> desktopBefore;
};
ObjectModelState& Objects();

struct ModalRecord {
  GuiObject* object;
  int32_t ticket;
};

// Marks the object to be drawn in the coming frames.
inline void MarkRedraw(GuiObject* object) {
  if (object) object->redrawCount = Objects().redrawCount;
}

// Called by DestroyObject: the object leaves the desktop and modal roles and
// any Notify running on it stops.
void ForgetModal(GuiObject* object);
void ForgetNotifying(GuiObject* object);

// Frees the object's lists (and listener records) without running its class.
void ReleaseObjectLists(GuiObject* object);

// Ownership.cpp: what CreateCustomObject, DestroyObject, AddListener,
// RemoveListener and SetDesktop tell it.
void OwnObject(const GuiObject* object);
void DisownObject(const GuiObject* object);
void OwnListener(const GuiListener* listener);
void DisownListener(const GuiListener* listener);
void NoteDesktopChange(GuiObject* next);
bool IsLive(const GuiObject* object);
void ClearOwners();

namespace objects {

// Creation and the tree.
GuiObject* CreateObject(int32_t type, GuiObject* parent, const GuiRect* rect, const void* parameters);
GuiObject* CreateCustomObject(const GuiClass* guiClass, void* classData, GuiObject* parent, const GuiRect* rect,
                              const void* parameters);
void DestroyObject(GuiObject* object);
GuiObject* GetParent(GuiObject* object);
GuiObject* GetChild(GuiObject* object, int32_t n);
void AddChild(GuiObject* parent, GuiObject* child);
void RemoveChild(GuiObject* parent, GuiObject* child);
void BringToFront(GuiObject* object);
void SendToBack(GuiObject* object);
int32_t GetType(GuiObject* object);
void* GetClassI(GuiObject* object);
void* GetClassData(GuiObject* object);

// Geometry.
float GetFrameTime();
float GetWidth(GuiObject* object);
float GetHeight(GuiObject* object);
float GetX(GuiObject* object);
float GetY(GuiObject* object);
void GetRect(GuiObject* object, GuiRect* rect);
void SetWidth(GuiObject* object, float width);
void SetHeight(GuiObject* object, float height);
void SetX(GuiObject* object, float x);
void SetY(GuiObject* object, float y);
void SetRect(GuiObject* object, const GuiRect* rect);
void GetMargins(GuiObject* object, GuiMargins* margins);
void GetClientScreenRect(GuiObject* object, GuiRect* rect);
void GetScreenRect(GuiObject* object, GuiRect* rect);

// Text, font, flags, focus.
const char* GetText(GuiObject* object);
void SetText(GuiObject* object, const char* text);
void SetFont(GuiObject* object, int32_t font);
int16_t GetFont(GuiObject* object);
int32_t GetFlags(GuiObject* object);
void SetFlags(GuiObject* object, int32_t value, int32_t mask);
NvxFlag SetFocus(GuiObject* object);
GuiObject* GetFocus();

// Listeners.
int32_t AddListener(GuiObject* object, GuiListenerFunction function, void* user);
void RemoveListener(GuiObject* object, GuiListenerFunction function);
void Notify(GuiObject* object, int32_t code, int32_t value);

// Desktop and modal queue.
GuiObject* GetDesktop();
void SetDesktop(GuiObject* object);
void RedrawDesktop();
int32_t PushModal(GuiObject* object);
void PopModal(int32_t ticket);

}  // namespace objects
}  // namespace nvx::kvwindows
