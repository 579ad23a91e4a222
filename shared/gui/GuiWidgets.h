#pragma once
// Creation parameters, own tables and notification codes of the GUI's
// built-in classes. A program passes the parameter record to CreateObject
// with the class's type number and reaches the own table through GetClassI;
// every own-table function takes the object first and does nothing (or
// answers -1, 0 or null) for an object of another class.
#include "GuiObject.h"

// --- panel (GUI_PANEL) ---------------------------------------------------
typedef struct PanelParams PanelParams;
struct PanelParams {
  int16_t fill;        // fill with the pane colour
  int16_t background;  // show the scheme background picture (wins over the sprite)
  int16_t sprite;      // stretched over the panel; -1 none
};
typedef struct IPanel IPanel;
struct IPanel {
  void (*SetPanelBackground)(GuiObject* panel, int16_t on);
  void (*SetPanelSprite)(GuiObject* panel, int16_t sprite);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IPanel) == 2);

// --- window (GUI_WINDOW), no own table ----------------------------------
NVX_CONSTANT(int32_t, kWindowDraggable, 0x03);  // either bit allows dragging
typedef struct WindowParams WindowParams;
struct WindowParams {
  int32_t style;
  int16_t background;  // client area: scheme background picture, else the pane colour
};

// --- text label (GUI_LABEL) ---------------------------------------------
typedef enum NVX_ENUM(GuiAlignment, int32_t) {
  ALIGN_LEFT = 1,
  ALIGN_RIGHT = 2,
  ALIGN_CENTRE = 3,
} GuiAlignment;
typedef struct LabelParams LabelParams;
struct LabelParams {
  const char* text;
  int32_t alignment;  // GuiAlignment
  int16_t autoSize;   // the label takes the size of its text
  float lineSpacing;  // extra pixels between lines
  int16_t fill;       // fill with the pane colour first
};

// --- picture (GUI_PICTURE): the parameters are the sprite handle --------
typedef struct PictureParams PictureParams;
struct PictureParams {
  int16_t sprite;
};

// --- range control (GUI_RANGE) ------------------------------------------
typedef enum NVX_ENUM(RangeFlags, int32_t) {
  RANGE_HORIZONTAL = 1,  // else vertical
  RANGE_MIRRORED = 2,    // the thumb runs from the other end
} RangeFlags;
typedef struct RangeParams RangeParams;
struct RangeParams {
  int32_t flags;  // RangeFlags
  int32_t a;      // first bound
  int32_t b;      // second bound
  int32_t value;
};
// Getters answer -1 and setters 0 for an object without range data.
typedef struct IRange IRange;
struct IRange {
  int32_t (*GetValue)(GuiObject* range);
  NvxFlag (*SetValue)(GuiObject* range, int32_t value);
  int32_t (*GetMin)(GuiObject* range);
  NvxFlag (*SetMin)(GuiObject* range, int32_t a);
  int32_t (*GetMax)(GuiObject* range);
  NvxFlag (*SetMax)(GuiObject* range, int32_t b);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IRange) == 6);
NVX_CONSTANT(int32_t, kRangeMoved, 1001);  // every pointer move while dragging

// --- button (GUI_BUTTON) ------------------------------------------------
typedef enum NVX_ENUM(ButtonMode, int32_t) {
  BUTTON_NONE = 0,  // draws only the disabled shade
  BUTTON_TEXT = 1,
  BUTTON_CHECK = 2,
  BUTTON_SPRITE_TOGGLE = 3,
  BUTTON_SPRITE = 4,
} ButtonMode;
typedef struct ButtonCaption ButtonCaption;
struct ButtonCaption {  // BUTTON_TEXT, BUTTON_CHECK
  const char* caption;
  int16_t boxOnRight;  // BUTTON_CHECK: the tick box at the right end
};
typedef struct ButtonSprites ButtonSprites;
struct ButtonSprites {  // BUTTON_SPRITE_TOGGLE, BUTTON_SPRITE
  int16_t normal, hover, pressed;
};
typedef struct ButtonParams ButtonParams;
struct ButtonParams {
  int32_t mode;  // ButtonMode
  union {
    ButtonCaption text;
    ButtonSprites sprites;
  };
};
typedef struct GuiHotKey GuiHotKey;
struct GuiHotKey {
  int32_t key;        // key index of the sending controller's buttons
  int32_t modifiers;  // GuiModifiers
};
typedef struct IButton IButton;
struct IButton {
  void (*SetChecked)(GuiObject* button, int16_t on);  // notifies nothing
  NvxFlag (*IsChecked)(GuiObject* button);
  void (*SetHotKey)(GuiObject* button, const GuiHotKey* key);  // null: no hot key
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IButton) == 3);
typedef enum NVX_ENUM(ButtonNotification, int32_t) {
  BUTTON_CLICKED = 1000,  // push buttons on release, and the hot key
  BUTTON_ON = 1001,       // check box ticked, toggle switched on
  BUTTON_OFF = 1002,
} ButtonNotification;

// --- text edit (GUI_EDIT) -----------------------------------------------
typedef struct EditParams EditParams;
struct EditParams {
  const char* text;   // initial text
  int32_t alignment;  // ALIGN_LEFT or ALIGN_CENTRE; others are taken as left
  int16_t multiLine;
  int16_t reserved1;
  int16_t reserved2;
  int16_t readOnly;
  float lineSpacing;  // extra pixels between lines of a multi-line edit
};
typedef struct IEdit IEdit;
struct IEdit {
  const char* (*GetEditText)(GuiObject* edit);  // the typed text; null for a multi-line edit
  NvxFlag (*IsSingleLine)(GuiObject* edit);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IEdit) == 2);
typedef enum NVX_ENUM(EditNotification, int32_t) {
  EDIT_CHANGED = 1,  // typed or deleted
  EDIT_ENTER = 2,    // Enter in a one-line, writable edit
} EditNotification;

// --- list box (GUI_LIST) ------------------------------------------------
typedef enum NVX_ENUM(ListSort, int16_t) {
  LIST_UNSORTED = 0,
  LIST_ASCENDING = 2,
  LIST_DESCENDING = 3,
} ListSort;
#pragma pack(push, 1)
typedef struct ListParams ListParams;
struct ListParams {
  int16_t sortMode;  // ListSort
  int32_t capacity;  // initial rows
  int16_t multiSelect;
  int16_t opaque;  // fill unselected rows with the pane colour
};
#pragma pack(pop)
NVX_STATIC_ASSERT(sizeof(ListParams) == 10);
NVX_STATIC_ASSERT(offsetof(ListParams, capacity) == 2);
// Row operations answer 0, -1 or null for an index outside the rows.
typedef struct IListBox IListBox;
struct IListBox {
  int32_t (*AddItem)(GuiObject* list, const char* text, int16_t sprite);
  int32_t (*InsertItem)(GuiObject* list, const char* text, int16_t sprite, int32_t index);
  NvxFlag (*SetItemSprite)(GuiObject* list, int32_t index, int16_t sprite);
  NvxFlag (*RemoveItem)(GuiObject* list, int32_t index);
  void (*ClearItems)(GuiObject* list);
  const char* (*GetItemText)(GuiObject* list, int32_t index);
  NvxFlag (*SetItemText)(GuiObject* list, int32_t index, const char* text);
  NvxFlag (*GetItemData)(GuiObject* list, int32_t index, int32_t* value);
  NvxFlag (*SetItemData)(GuiObject* list, int32_t index, int32_t value);
  NvxFlag (*SetItemEnabled)(GuiObject* list, int32_t index, int16_t enabled);
  int32_t (*FindItemText)(GuiObject* list, const char* text, int32_t start);  // ignoring case
  int32_t (*FindItemData)(GuiObject* list, int32_t value, int32_t start);
  int32_t (*GetItemCount)(GuiObject* list);
  NvxFlag (*SelectItem)(GuiObject* list, int32_t index);
  NvxFlag (*DeselectItem)(GuiObject* list, int32_t index);
  NvxFlag (*IsItemSelected)(GuiObject* list, int32_t index);
  int32_t (*GetSelection)(GuiObject* list);
  NvxFlag (*SetSelection)(GuiObject* list, int32_t index);  // -1 clears
  void (*ClearSelection)(GuiObject* list);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IListBox) == 19);
typedef enum NVX_ENUM(ListNotification, int32_t) {
  LIST_SELECTION_CHANGED = 1000,  // value: the row
  LIST_CHOSEN = 1001,             // single-select: button 0 released over a row
  LIST_FOCUS_LEFT = 1002,         // the focus went elsewhere than the list's own pane
  LIST_DOUBLE_CLICKED = 1003,     // value: the row
  LIST_ENTER = 1004,              // single-select: value: the cursor row
  LIST_PRESSED_OUTSIDE = 1005,
} ListNotification;

// --- scroll pane (GUI_SCROLL_PANE) --------------------------------------
typedef enum NVX_ENUM(ScrollBars, int32_t) {
  SCROLL_HORIZONTAL = 1,
  SCROLL_VERTICAL = 2,
  SCROLL_AUTOMATIC = 4,  // the two bars follow the content's size
} ScrollBars;
typedef struct ScrollPaneParams ScrollPaneParams;
struct ScrollPaneParams {
  int32_t bars;  // ScrollBars
  GuiObject* content;
  int32_t repeatDelay;  // kernel time units before an arrow repeats
  float arrowSpeed;     // pixels per second
};
typedef struct IScrollPane IScrollPane;
struct IScrollPane {
  void (*ScrollToX)(GuiObject* pane, float x);
  void (*ScrollToY)(GuiObject* pane, float y);
  float (*GetScrollX)(GuiObject* pane);  // 0 for another class
  float (*GetScrollY)(GuiObject* pane);
  void (*UpdateScrollPane)(GuiObject* pane);  // measure again against the pane's rect
  void (*SetContent)(GuiObject* pane, GuiObject* content);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IScrollPane) == 6);

// --- combo box (GUI_COMBO) ----------------------------------------------
#pragma pack(push, 1)
typedef struct ComboParams ComboParams;
struct ComboParams {
  int16_t sortMode;  // ListSort
  int32_t capacity;
  int16_t readOnly;  // the field
  int16_t opaque;    // the list and the combo's background
};
#pragma pack(pop)
NVX_STATIC_ASSERT(sizeof(ComboParams) == 10);
NVX_STATIC_ASSERT(offsetof(ComboParams, capacity) == 2);
typedef struct IComboBox IComboBox;
struct IComboBox {
  int32_t (*AddComboItem)(GuiObject* combo, const char* text);
  int32_t (*InsertComboItem)(GuiObject* combo, const char* text, int32_t index);
  NvxFlag (*RemoveComboItem)(GuiObject* combo, int32_t index);
  void (*ClearComboItems)(GuiObject* combo);
  NvxFlag (*SetComboItemData)(GuiObject* combo, int32_t index, int32_t value);
  NvxFlag (*GetComboItemData)(GuiObject* combo, int32_t index, int32_t* value);
  int32_t (*FindComboItem)(GuiObject* combo, const char* text, int32_t start);
  const char* (*GetComboItemText)(GuiObject* combo, int32_t index);
  void (*Slot8)(void);  // null
  NvxFlag (*SetComboSelection)(GuiObject* combo, int32_t index);
  int32_t (*GetComboSelection)(GuiObject* combo);  // -1 none
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IComboBox) == 11);
NVX_CONSTANT(int32_t, kComboChosen, 1000);  // value: the row
