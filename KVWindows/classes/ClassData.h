#pragma once
// What the built-in classes share: the IGui they call, their class data
// (the cast, freeing with the kernel's Free, the redraw mark that
// QueryRedraw hands over once), the Query of a class that answers only its
// type and mark, the zero margins of classes without a non-client band, the
// GuiClass table with those defaults, and the shade of a disabled object. A class file ends with its GuiClass table
// and a BuiltInClass entry (BuiltInClasses.h) naming it, listed in ClassList.h.
#include "KVWindows/classes/BuiltInClasses.h"
#include "KVWindows/classes/WidgetSupport.h"

namespace nvx::kvwindows {

// Set by InitBuiltInClasses before any class initialises.
inline IGui* gui = nullptr;

// The class data block as the class's own record:
// `ButtonData* data = DataOf(classData);`.
struct ClassDataBlock {
  void* block;
  template <typename Data>
  operator Data*() const {
    return static_cast<Data*>(block);
  }
};
inline ClassDataBlock DataOf(void* classData) { return {classData}; }

inline void FreeClassData(void* classData) { KernelFree(classData); }

// The mark, which is cleared.
inline int32_t TakeRedrawMark(int16_t& mark) {
  int32_t was = mark;
  mark = 0;
  return was;
}

// Answers QueryType with type, hands over Data's redraw mark and, with
// clipChildren, answers QueryClipChildren with 1; without class data, 0.
template <typename Data, int32_t type, bool clipChildren = false>
int32_t QueryTypeAndRedraw(void* classData, int32_t code) {
  if (!classData) return 0;
  switch (code) {
    case QueryType: return type;
    case QueryRedraw: return TakeRedrawMark(static_cast<Data*>(classData)->redraw);
    case QueryClipChildren: return clipChildren ? 1 : 0;
    default: return 0;
  }
}

inline void NoMargins(GuiMargins* margins, void*) { *margins = {0, 0, 0, 0}; }

inline void* NoClassI(void*) { return nullptr; }

// The GuiClass of a built-in class from the slots it fills; the margins,
// the freeing and the own table default to none, FreeClassData and none.
struct ClassSlots {
  decltype(GuiClass::Query) Query;
  decltype(GuiClass::Create) Create;
  decltype(GuiClass::Draw) Draw;
  decltype(GuiClass::HandleEvent) HandleEvent;
  decltype(GuiClass::GetMargins) GetMargins = NoMargins;
  decltype(GuiClass::Destroy) Destroy = FreeClassData;
  decltype(GuiClass::GetClassI) GetClassI = NoClassI;
};
constexpr GuiClass MakeClass(const ClassSlots& s) {
  return {.Query = s.Query,
          .GetMargins = s.GetMargins,
          .Create = s.Create,
          .Destroy = s.Destroy,
          .Draw = s.Draw,
          .HandleEvent = s.HandleEvent,
          .GetClassI = s.GetClassI};
}

// A drag with the pointer held down: whether one runs and, for a class that
// moves its object, where the pointer held it (the pointer less the
// object's position when the drag began). Kept in the class data, which
// Create fills: `.drag = {}`.
struct PointerDrag {
  int16_t active = 0;
  float grabX = 0, grabY = 0;

  // From the pointer and the object's position in the pointer's frame
  // (nothing to hold: 0, 0).
  void Begin(const PointerEvent& pointer, float x = 0, float y = 0) {
    active = 1;
    grabX = pointer.x - x;
    grabY = pointer.y - y;
  }
  void End() { *this = {}; }
  // The object's position that keeps the held point under the pointer.
  float X(const PointerEvent& pointer) const { return pointer.x - grabX; }
  float Y(const PointerEvent& pointer) const { return pointer.y - grabY; }
};

// The half-transparent black over an object drawn without GF_ENABLED.
inline void DrawDisabledShade(const DrawInfo* d) {
  if (!(d->flags & GF_ENABLED)) FillRect({0, 0, 0, 0.5f}, d->screenRect);
}

}  // namespace nvx::kvwindows
