#pragma once
// The GUI's object record, the operation table every class fills, and the
// records the GUI hands to classes and listeners. Programs and the GUI's own
// classes share these declarations; the layouts are part of the interface.

#include "../EngineTypes.h"
#include "../ItemList.h"
#include "../Types.h"

typedef struct IController IController;
typedef struct GuiClass GuiClass;

// Rects are x1, y1, x2, y2 with both corners inside: width = x2 - x1 + 1.
typedef EngineRect GuiRect;

// Widths of the non-client band of an object.
typedef struct GuiMargins GuiMargins;
struct GuiMargins {
  float left, top, right, bottom;
};

// GuiObject.flags
typedef enum NVX_ENUM(GuiFlags, int32_t) {
  GF_ENABLED = 0x01,   // mouse input reaches the object
  GF_FOCUSED = 0x02,   // set and cleared by SetFocus only
  GF_VISIBLE = 0x04,   // drawn and hit-tested, with its subtree
  GF_BORDER = 0x08,    // one-pixel outline in the pane colour
  GF_FRAME = 0x10,     // scheme frame, mirrored arrangement
  GF_FRAME2 = 0x20,    // scheme frame, normal arrangement
  GF_KEYGROUP = 0x40,  // takes keys the focus inside its subtree left unhandled
} GuiFlags;
NVX_CONSTANT(int32_t, kNewObjectFlags, GF_ENABLED | GF_VISIBLE);

// One object; its address is the handle used everywhere. Allocated with the
// kernel's Alloc and zero-filled.
typedef struct GuiObject GuiObject;
struct GuiObject {
  int32_t listId;  // entry in the parent's children; -1 once detached, 0 before the first attach
  void* classData;
  const GuiClass* guiClass;
  int32_t flags;
  int16_t layoutDirty;  // the rects below must be recomputed before use
  float width, height;
  float x, y;  // top-left, relative to the parent's client area
  int16_t textColorSet;
  EngineColor textColor;
  int16_t paneColorSet;
  EngineColor paneColor;
  GuiMargins margins;  // from GuiClass.GetMargins at every layout
  GuiRect clientRect;  // screen rect less the margins
  GuiRect screenRect;
  GuiRect decorationRect;  // around the border or frame
  int32_t redrawCount;     // frames in which the object must still be drawn
  char* text;              // owned copy, or null
  int16_t font;
  GuiObject* parent;
  ItemList children;   // front-most first
  ItemList listeners;  // GuiListener records, in the order added
};

// What a class draws from; built by the drawing pass for each draw call.
typedef struct DrawInfo DrawInfo;
struct DrawInfo {
  int32_t flags;
  const char* text;
  float width, height;
  int16_t font;
  GuiRect screenRect;
  const EngineColor* textColor;  // the object's own, else the scheme's
  const EngineColor* paneColor;
};

// ModifierFlags: the modifier keys down when an event happened.
typedef enum NVX_ENUM(GuiModifiers, int32_t) {
  MOD_ALT = 1,
  MOD_SHIFT = 2,
  MOD_CTRL = 4,
} GuiModifiers;

// Argument of the mouse events.
typedef struct PointerEvent PointerEvent;
struct PointerEvent {
  float x, y;         // screen pixels
  int32_t button;     // 0 first, 1 second, 2 third mouse button
  int32_t modifiers;  // GuiModifiers
};

// Argument of the key events.
typedef struct KeyEvent KeyEvent;
struct KeyEvent {
  IController* controller;  // the device that sent the key
  int32_t key;              // index among the controller's GetButtons records
  int32_t modifiers;        // GuiModifiers
  int32_t offered;          // 0 sent to the focus, 1 re-offered to a key group
};

// Listener functions get the object, a notification code, a value and the
// user value given to AddListener; their result is not used.
typedef int32_t (*GuiListenerFunction)(GuiObject* object, int32_t code, int32_t value, void* user);
// Code the listeners get from SetRect, SetWidth and SetHeight; the value is
// 0 (a rect does not fit an int32): listeners read it with GetRect.
NVX_CONSTANT(int32_t, kNotifyRectChanged, 10);
typedef struct GuiListener GuiListener;
struct GuiListener {
  GuiListenerFunction function;
  void* user;
};

// Events: the first argument of GuiClass.HandleEvent. The second argument
// is a pointer (the records above, a rect, a text, an object) or, for the
// flags and font events, a value carried in the pointer (GuiEventValue).
typedef enum NVX_ENUM(GuiEvent, int32_t) {
  EvKeyUp = 1,          // KeyEvent*
  EvKeyDown = 2,        // KeyEvent*, on press and on every repeat
  EvMouseDown = 3,      // PointerEvent*, after the object got the focus
  EvMouseLeave = 4,     // null
  EvMouseUp = 5,        // PointerEvent*
  EvDoubleClick = 6,    // PointerEvent*, after the second EvMouseUp
  EvMouseMove = 7,      // PointerEvent*
  EvRectChanged = 10,   // GuiRect*, parent-relative
  EvTextChanged = 13,   // const char*, the object's new text
  EvFontChanged = 14,   // value: the font handle
  EvFlagsChanged = 15,  // value: the new flags
  EvFocusGained = 16,   // GuiObject*: the focus now (may be null); 0 refuses
  EvFocusLost = 17,     // GuiObject*: the object taking the focus
  EvChildAdded = 18,    // GuiObject*
  EvChildRemoved = 19,  // GuiObject*
  EvParentSet = 20,     // GuiObject*
} GuiEvent;

#ifdef __cplusplus
inline int32_t GuiEventValue(void* argument) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(argument)); }
inline void* GuiEventArgument(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
#else
static inline int32_t GuiEventValue(void* argument) { return (int32_t)(intptr_t)argument; }
static inline void* GuiEventArgument(int32_t value) { return (void*)(intptr_t)value; }
#endif

// Queries: the second argument of GuiClass.Query.
typedef enum NVX_ENUM(GuiQuery, int32_t) {
  QueryType = 1,          // the class's type number
  QueryCursor = 2,        // scheme cursor while the mouse is over the object
  QueryRedraw = 3,        // non-zero once after the class changed its look
  QueryClipChildren = 4,  // non-zero: children are cut to the client rect
} GuiQuery;

// Type numbers of the built-in classes, as CreateObject takes them.
typedef enum NVX_ENUM(GuiType, int32_t) {
  GUI_PANEL = 0,
  GUI_BUTTON = 1,
  GUI_WINDOW = 2,
  GUI_LABEL = 3,
  GUI_EDIT = 4,
  GUI_COMBO = 5,
  GUI_LIST = 6,
  GUI_SCROLL_PANE = 7,
  GUI_PICTURE = 9,
  GUI_RANGE = 10,
} GuiType;

// The operations of one class; one static table per class.
typedef struct GuiClass GuiClass;
struct GuiClass {
  int32_t (*Query)(void* classData, int32_t code);
  void (*GetMargins)(GuiMargins* margins, void* classData);
  void (*Create)(void* classData, GuiObject* object, const void* parameters);
  void (*Destroy)(void* classData);  // frees the class data and what it owns
  void (*Draw)(const DrawInfo* info, void* classData);
  int32_t (*HandleEvent)(int32_t code, void* argument, void* classData);  // non-zero: handled
  void* (*GetClassI)(void* classData);                                    // the class's own table, or null
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(GuiClass) == 7);
