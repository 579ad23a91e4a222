#pragma once
// The GUI device's tables: IGuiDevice is its special interface, IGui the
// operations on objects, IDialogs the message box and the named buttons.
// Slot positions are fixed; programs call them by position. Every IGui slot
// takes a null object: setters then do nothing, getters answer the null
// value noted beside them.
//
// Everything belongs to the program that made it: objects made on its thread
// (with their subtrees, key groups, desktops and message boxes), listeners it
// added, and objects and listeners whose class or function lies in its
// module. When the program ends (Run returns, it is unloaded by force, the
// system stops) and before its module is unloaded, the GUI destroys all of
// that, gives back the desktop the program replaced, and starts the next
// program without modal object, focus, pending click or repeating key. One
// program drives the GUI at a time: another program's OpenDevice of the GUI
// or the engine fails while one has the screen (docs/programs.md).
#include "GuiObject.h"

typedef struct IComponent IComponent;
typedef struct IEngine IEngine;

typedef struct IGui IGui;
struct IGui {
  GuiObject* (*GetDesktop)(void);
  // Fits the object to the screen and confines the cursor to it; null: no desktop.
  void (*SetDesktop)(GuiObject* object);
  // Null for type 8 and for types outside 0..10; rect is parent-relative.
  GuiObject* (*CreateObject)(int32_t type, GuiObject* parent, const GuiRect* rect, const void* parameters);
  GuiObject* (*CreateCustomObject)(const GuiClass* guiClass, void* classData, GuiObject* parent, const GuiRect* rect,
                                   const void* parameters);
  // Destroys the object with its subtree.
  void (*DestroyObject)(GuiObject* object);
  float (*GetFrameTime)(void);                        // seconds between the two last frames
  float (*GetWidth)(GuiObject* object);               // -1
  float (*GetHeight)(GuiObject* object);              // -1
  float (*GetX)(GuiObject* object);                   // -1
  float (*GetY)(GuiObject* object);                   // -1
  void (*GetRect)(GuiObject* object, GuiRect* rect);  // parent-relative
  void (*SetWidth)(GuiObject* object, float width);
  void (*SetHeight)(GuiObject* object, float height);
  void (*SetX)(GuiObject* object, float x);  // truncated toward zero
  void (*SetY)(GuiObject* object, float y);  // truncated toward zero
  void (*SetRect)(GuiObject* object, const GuiRect* rect);
  const char* (*GetText)(GuiObject* object);  // the object's own copy; null
  void (*SetText)(GuiObject* object, const char* text);
  int32_t (*GetFlags)(GuiObject* object);  // 0
  void (*SetFlags)(GuiObject* object, int32_t value, int32_t mask);
  void (*Slot20)(void);                              // null
  void (*Slot21)(void);                              // null
  void (*SetFont)(GuiObject* object, int32_t font);  // -1: the scheme font
  int16_t (*GetFont)(GuiObject* object);             // the scheme font
  void (*GetMargins)(GuiObject* object, GuiMargins* margins);
  void (*GetClientScreenRect)(GuiObject* object, GuiRect* rect);
  void (*GetScreenRect)(GuiObject* object, GuiRect* rect);
  NvxFlag (*SetFocus)(GuiObject* object);  // 0: refused (or null)
  GuiObject* (*GetFocus)(void);
  GuiObject* (*GetParent)(GuiObject* object);
  GuiObject* (*GetChild)(GuiObject* object, int32_t n);  // 0 = front-most
  void (*AddChild)(GuiObject* parent, GuiObject* child);
  void (*RemoveChild)(GuiObject* parent, GuiObject* child);
  void (*BringToFront)(GuiObject* object);
  void (*SendToBack)(GuiObject* object);
  int32_t (*AddListener)(GuiObject* object, GuiListenerFunction function, void* user);
  void (*RemoveListener)(GuiObject* object, GuiListenerFunction function);
  void (*Notify)(GuiObject* object, int32_t code, int32_t value);
  int32_t (*GetType)(GuiObject* object);  // -1
  void* (*GetClassI)(GuiObject* object);
  void* (*GetClassData)(GuiObject* object);
  void (*Slot41)(void);  // null
  void (*RedrawDesktop)(void);
  int32_t (*PushModal)(GuiObject* object);  // the ticket; -1 for null
  void (*PopModal)(int32_t ticket);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IGui) == 45);
NVX_STATIC_ASSERT(offsetof(IGui, SetFont) == 22 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IGui, SetFocus) == 27 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IGui, GetType) == 38 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(IGui, PopModal) == 44 * sizeof(void*));

// Button sets of ShowMessageBox and the codes its listener gets.
typedef enum NVX_ENUM(MessageBoxButtons, int32_t) {
  MB_OK = 1,
  MB_OK_CANCEL = 2,
  MB_RETRY_CANCEL = 3,
  MB_YES_NO = 4,
} MessageBoxButtons;
typedef enum NVX_ENUM(MessageBoxAnswer, int32_t) {
  MB_FIRST_BUTTON = 1001,  // not sent for a box with OK alone
  MB_SECOND_BUTTON = 1002,
} MessageBoxAnswer;

typedef struct IDialogs IDialogs;
struct IDialogs {
  // Returns at once; the answer reaches the listener as
  // listener(window, code, 0, null).
  void (*ShowMessageBox)(const char* text, const char* caption, int32_t buttons, int32_t unused,
                         GuiListenerFunction listener);
  // The scheme's predefined button of that name (ignoring case), else a text
  // button; rect in: the wanted place, out: the button's parent-relative rect.
  GuiObject* (*CreateNamedButton)(const char* name, GuiRect* rect, GuiObject* parent);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IDialogs) == 2);

typedef struct IGuiDevice IGuiDevice;
struct IGuiDevice {
  IDialogs* (*GetDialogs)(void);
  IGui* (*GetGui)(void);
  // Input up to the kernel time, layout and drawing of one frame.
  void (*RenderFrame)(uint32_t time);
  IEngine* (*GetEngine)(void);
  void (*Slot4)(void);  // null
  IComponent* (*GetKeyboard)(void);
  // Non-zero restart begins at the first row; null after the last.
  IComponent* (*NextController)(NvxFlag restart);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IGuiDevice) == 7);
