// The combo box class. Sections: its data; then (each opens with a "// ---" line) opening and closing; geometry;
// what the list and the field report; creation; the class table (with the mouse); the combo's own table.
#include "KVWindows/classes/Combo.h"

#include <cmath>

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/classes/PressTracker.h"
#include "KVWindows/classes/WidgetSupport.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

// The field and the pane are children of the combo, and the list is the pane's content. The
// address of this record is the user pointer of both listeners, so it must stay valid until
// Destroy has removed them.
struct ComboData {
  GuiObject* owner;
  int32_t selected;  // -1 none
  GuiObject* list;
  GuiObject* pane;
  IListBox* listTable;
  GuiObject* field;
  IEdit* fieldTable;
  float lineHeight;  // of the combo's font
  // Taken from the rectangle at creation, or from a later resize from outside, and used by the
  // next Open.
  float dropHeight;
  // Opening and closing last only while Open and Close work; they tell RectChanged that a height
  // change is the combo's own.
  int32_t state;       // closed, opening, open or closing
  PressTracker press;  // on the arrow: COMBO_ARROW_PRESSED or, off it, COMBO_ARROW_LEFT
  int16_t redraw;
  float arrowWidth;
  // Also the height of the closed combo.
  float fieldHeight;
  int16_t opaque;
  // Set when a press gave the open combo the focus, which closed it: that
  // press closes and must not arm the arrow again.
  int16_t closedByPress;
};

constexpr int32_t kPaneRepeatDelay = 250;
// A line height of 14 makes CreateParts ask the pane for a speed of 70.
constexpr float kPaneArrowLines = 5.0f;  // arrow speed in lines per second
constexpr float kFieldLineSpacing = 0.1f;
constexpr int32_t kArrowPart = 1;

// Empty until Init fills it. Its address tells combos from other objects in ComboOf, so there must
// be just this one.
IComboBox comboTable = {};

ComboData* ComboOf(GuiObject* combo) { return OwnClassData<ComboData>(gui, combo, &comboTable); }
// A combo whose list could not be made has no rows to manage.
ComboData* ComboWithList(GuiObject* combo) {
  ComboData* d = ComboOf(combo);
  return d && d->list && d->listTable ? d : nullptr;
}

GuiRect RectOf(GuiObject* object) {
  GuiRect r = {};
  gui->GetRect(object, &r);
  return r;
}

// A null text empties the field.
void SetFieldText(ComboData& d, const char* text) { gui->SetText(d.field, text ? text : ""); }

// --- opening and closing ---------------------------------------------------

int32_t StateOf(const ComboData& d) {
  // A held press hides the stored state, and press.on tells whether the pointer is still over the
  // arrow.
  if (d.press.Held()) return d.press.on ? COMBO_ARROW_PRESSED : COMBO_ARROW_LEFT;
  return d.state;
}

void Open(ComboData& d) {
  d.press.Cancel();
  // Must come before SetHeight: in this state RectChanged places the pane below the field. In the
  // closed state it would take the added height for a resize from outside and fold the combo up
  // again.
  d.state = COMBO_OPENING;
  gui->SetHeight(d.owner, d.lineHeight + 4.0f + d.dropHeight);
  // The list shows the combo's own selection, which may have changed by typing since it was last
  // open.
  if (d.listTable) d.listTable->SetSelection(d.list, d.selected);
  gui->SetFlags(d.pane, GF_VISIBLE, GF_VISIBLE);
  gui->SetFocus(d.list);
  // Set after the focus has moved. An EvFocusLost reaching the combo during SetFocus finds it not
  // yet open, so it does not close the drop-down, and the COMBO_CLOSED it leaves behind is
  // replaced here.
  d.state = COMBO_OPEN;
  gui->BringToFront(d.owner);
}

// The focus goes back into the field unless it is on its way elsewhere:
// taking it then, from inside the focus change, would leave two objects
// marked focused.
void Close(ComboData& d, bool focusField) {
  d.press.Cancel();
  // Keeps RectChanged from storing a height seen during the change as a new drop height.
  d.state = COMBO_CLOSING;
  gui->SetHeight(d.owner, d.fieldHeight);
  gui->SetFlags(d.pane, 0, GF_VISIBLE);
  // Closed before the focus moves: the list's LIST_FOCUS_LEFT then finds the combo no longer open
  // and FromList does not close it a second time.
  d.state = COMBO_CLOSED;
  if (focusField) gui->SetFocus(d.field);
  gui->RedrawDesktop();
}

bool OverArrow(const ComboData& d, float x, float y) {
  GuiRect s = {};
  gui->GetScreenRect(d.owner, &s);
  // The left bound is exclusive, the right one inclusive. With the right edge at 200, an arrow of
  // 16, the top at 50 and a line height of 14, x runs from above 180 to 200 and y from 50 to below
  // 68. The dropped part does not count.
  return s.x2 - d.arrowWidth - 4.0f < x && x <= s.x2 && s.y1 <= y && y < s.y1 + d.lineHeight + 4.0f;
}

// --- geometry ---------------------------------------------------------------

void PlaceField(ComboData& d, const GuiRect& r) {
  // Relative to the combo, leaving the arrow free on the right: a combo 150 wide with an arrow of
  // 16 gets a field 133 wide.
  GuiRect field = {0.0f, 0.0f, (r.x2 - r.x1) - d.arrowWidth - 1.0f, d.fieldHeight - 1.0f};
  gui->SetRect(d.field, &field);
}

// Corrects a rectangle that is too low or too narrow, places the pane during opening, and
// otherwise reads extra height as a new drop height. Corrections go through SetRect on the owner;
// the corrected size no longer meets the condition that asked for it, so this does not go on for
// ever.
void RectChanged(ComboData& d, const GuiRect& r) {
  float height = r.y2 - r.y1;
  if (height < d.fieldHeight) {
    GuiRect fitted = {r.x1, r.y1, r.x2, r.y1 + d.fieldHeight};
    gui->SetRect(d.owner, &fitted);
  } else if (r.x2 - r.x1 < d.arrowWidth + 2.0f) {
    GuiRect fitted = {r.x1, r.y1, r.x1 + d.arrowWidth + 2.0f, r.y2};
    gui->SetRect(d.owner, &fitted);
  } else if (d.state == COMBO_OPENING) {
    // The pane starts 4 below the field and reaches down to the combo's new bottom edge.
    GuiRect pane = {0.0f, d.fieldHeight + 4.0f, r.x2 - r.x1, height};
    gui->SetRect(d.pane, &pane);
  } else if (d.state != COMBO_CLOSING && height > d.fieldHeight) {
    // Height given from outside is kept for the next Open, and the combo itself goes back to field
    // height. A height of 120 with a line height of 14 stores 103.
    d.dropHeight = height - d.lineHeight - 3.0f;
    GuiRect closed = {r.x1, r.y1, r.x2, r.y1 + d.fieldHeight};
    gui->SetRect(d.owner, &closed);
  }
  PlaceField(d, r);
}

// --- what the list and the field report ------------------------------------

void RowChosen(ComboData& d, int32_t row) {
  d.selected = row;
  // Row -1 leaves the field's text as it is.
  if (row != -1 && d.listTable) SetFieldText(d, d.listTable->GetItemText(d.list, row));
  Close(d, true);
  // Comes after the text, the state and the focus are settled, so listeners find a closed combo; d
  // is not read after the call.
  gui->Notify(d.owner, kComboChosen, d.selected);
}

void FieldTyped(ComboData& d) {
  if (!d.listTable || !d.fieldTable) return;
  const char* typed = d.fieldTable->GetEditText(d.field);
  // The selection follows the typed text, searched from row 0. Without a match it is -1, and
  // listeners hear no kComboChosen for typing.
  d.selected = typed ? d.listTable->FindItemText(d.list, typed, 0) : -1;
  d.listTable->SetSelection(d.list, d.selected);
}

int32_t FromList(ComboData& d, int32_t code, int32_t value) {
  switch (code) {
    case LIST_CHOSEN: RowChosen(d, value); return 1;
    case LIST_FOCUS_LEFT:
      // Reports that arrive while the combo opens or closes stem from its own focus moves and are
      // left alone.
      if (d.state != COMBO_OPEN) return 0;
      Close(d, false);
      return 1;
    case LIST_PRESSED_OUTSIDE:
      if (d.state != COMBO_OPEN) return 0;
      // The press moved no focus elsewhere by itself, so the field takes it back.
      Close(d, true);
      return 1;
    default: return 0;
  }
}

int32_t FromField(ComboData& d, int32_t code) {
  switch (code) {
    case EDIT_CHANGED: FieldTyped(d); return 1;
    case EDIT_ENTER: Open(d); return 1;
    default: return 0;
  }
}

int32_t ComboListener(GuiObject* object, int32_t code, int32_t value, void* user) {
  auto* d = static_cast<ComboData*>(user);
  // The null test keeps an event without an object from matching a part that could not be made.
  if (object && object == d->list) return FromList(*d, code, value);
  if (object && object == d->field) return FromField(*d, code);
  return 0;
}

// --- creation ---------------------------------------------------------------

void CreateParts(ComboData& d, const ComboParams& p) {
  GuiRect r = RectOf(d.owner);
  GuiRect part = {0.0f, 0.0f, (r.x2 - r.x1) - d.arrowWidth - 1.0f, d.fieldHeight - 1.0f};
  EditParams edit = {.text = "",
                     .alignment = ALIGN_LEFT,
                     .multiLine = 0,
                     .reserved1 = 0,
                     .reserved2 = 0,
                     .readOnly = p.readOnly,
                     .lineSpacing = kFieldLineSpacing};
  d.field = gui->CreateObject(GUI_EDIT, d.owner, &part, &edit);
  ListParams list = {.sortMode = p.sortMode, .capacity = p.capacity, .multiSelect = 0, .opaque = p.opaque};
  // The list gets no parent here, as the pane takes it as its content. The rectangle is a stand-by
  // until RectChanged sizes the pane on opening.
  d.list = gui->CreateObject(GUI_LIST, nullptr, &part, &list);
  // Bars only where the rows do not fit: a bar with nothing to scroll is noise.
  ScrollPaneParams pane = {.bars = SCROLL_AUTOMATIC,
                           .content = d.list,
                           .repeatDelay = kPaneRepeatDelay,
                           .arrowSpeed = kPaneArrowLines * d.lineHeight};
  d.pane = gui->CreateObject(GUI_SCROLL_PANE, d.owner, &part, &pane);
  // Fetched once and kept. Without the list's table the row functions answer with failure and
  // typing finds nothing.
  d.listTable = static_cast<IListBox*>(gui->GetClassI(d.list));
  d.fieldTable = static_cast<IEdit*>(gui->GetClassI(d.field));
  // d is the class data block itself, not a copy, so the pointer holds until Destroy.
  gui->AddListener(d.list, ComboListener, &d);
  gui->AddListener(d.field, ComboListener, &d);
  gui->SetFlags(d.pane, 0, GF_VISIBLE);
  if (d.listTable) d.listTable->ClearSelection(d.list);
}

// --- the class table -------------------------------------------------------

void Create(void* data, GuiObject* object, const void* parameters) {
  auto* d = static_cast<ComboData*>(data);
  *d = ComboData{};
  // Missing parameters count as zeros.
  ComboParams p = {};
  if (parameters) p = *static_cast<const ComboParams*>(parameters);
  d->owner = object;
  d->opaque = p.opaque;
  d->selected = -1;
  d->redraw = 1;
  d->lineHeight = LineHeight(gui->GetFont(object));
  d->state = COMBO_CLOSED;
  d->arrowWidth = Sprite(ARROW_DOWN_UP).width;
  // High enough for both text and arrow: an arrow of 16 gives 18 beside a line of 14, and 22
  // beside a line of 20.
  d->fieldHeight = d->arrowWidth - 2.0f < d->lineHeight ? d->lineHeight + 2.0f : d->arrowWidth + 2.0f;
  GuiRect created = RectOf(object);
  // The rectangle asked for at creation is the size when open: 120 high with a field of 18 leaves
  // 102 to drop. It must be read before the next line shrinks the combo.
  d->dropHeight = (created.y2 - created.y1) - d->fieldHeight;
  gui->SetHeight(object, d->fieldHeight);
  CreateParts(*d, p);
}

void Destroy(void* data) {
  auto* d = static_cast<ComboData*>(data);
  // The listeners go first, because they hold a pointer to the block freed below. The parts
  // themselves are not destroyed here.
  gui->RemoveListener(d->list, ComboListener);
  gui->RemoveListener(d->field, ComboListener);
  KernelFree(d);
}

void Draw(const DrawInfo* info, void* data) {
  auto* d = static_cast<ComboData*>(data);
  const GuiRect& r = info->screenRect;
  if (d->opaque) FillRect(*info->paneColor, r);
  int32_t state = StateOf(*d);
  // The arrow looks pressed while held under the pointer and for as long as the list is dropped.
  bool pressed = state != COMBO_CLOSED && state != COMBO_ARROW_LEFT;
  int sprite = pressed ? ARROW_DOWN_DOWN : ARROW_DOWN_UP;
  // Centred on the field's height, not on the whole rectangle, so the arrow stays in place when
  // the list drops.
  float y = std::trunc(r.y1 + (d->fieldHeight - d->arrowWidth) / 2.0f);
  DrawSprite(Sprite(sprite).handle, r.x2 - d->arrowWidth - 1.0f, y);
}

void MouseDown(ComboData& d, const PointerEvent& p) {
  // Read and cleared at once, so it swallows a single press. Without it, a press on the arrow of
  // an open combo would close it through the focus change, arm the arrow here and open it again on
  // release.
  bool closedByThisPress = d.closedByPress;
  d.closedByPress = 0;
  if (p.button != 0 || closedByThisPress) return;
  if (StateOf(d) == COMBO_CLOSED && OverArrow(d, p.x, p.y)) {
    d.press.Press(kArrowPart);
    d.redraw = 1;
  } else if (d.state == COMBO_OPEN) {
    Close(d, true);
  }
}

void MouseUp(ComboData& d, const PointerEvent& p) {
  // The combo is already open, so this release ends no arrow press and must not reset the state.
  if (p.button != 0 || StateOf(d) == COMBO_OPEN) return;
  if (d.press.Release() == kArrowPart) Open(d);
  else d.state = COMBO_CLOSED;
  d.redraw = 1;
}

// A press on the arrow pauses while the pointer is off it; released there
// it opens nothing.
void MouseMove(ComboData& d, const PointerEvent& p) {
  // Redraws only when the pointer crosses the arrow's edge, not on each move.
  if (d.press.Follow(OverArrow(d, p.x, p.y) ? kArrowPart : kNoPart) != PressTracker::MOVE_STAYED) d.redraw = 1;
}

int32_t HandleEvent(int32_t code, void* argument, void* data) {
  auto* d = static_cast<ComboData*>(data);
  const auto* pointer = static_cast<const PointerEvent*>(argument);
  switch (code) {
    case EvMouseDown:
      if (pointer) MouseDown(*d, *pointer);
      return 1;
    case EvMouseUp:
      // A release or a move means the press that gave the focus is over, so the mark must not
      // reach a later press.
      d->closedByPress = 0;
      if (pointer) MouseUp(*d, *pointer);
      return 1;
    case EvMouseMove:
      d->closedByPress = 0;
      if (pointer) MouseMove(*d, *pointer);
      return 1;
    case EvRectChanged:
      if (argument) RectChanged(*d, *static_cast<const GuiRect*>(argument));
      return 1;
    case EvFontChanged: return 1;
    // The list, losing the focus to the combo, closes the drop-down next.
    case EvFocusGained: d->closedByPress = d->state == COMBO_OPEN; return 1;
    case EvFocusLost:
      d->closedByPress = 0;
      // The focus is already going elsewhere, so the field does not ask for it.
      if (d->state == COMBO_OPEN) Close(*d, false);
      d->press.Cancel();
      // Also covers a combo that was not open: a half-made arrow press is dropped with the focus.
      d->state = COMBO_CLOSED;
      return 1;
    default: return 0;
  }
}

void* GetClassI(void*) { return &comboTable; }

// --- the combo's own table -------------------------------------------------

// A row inserted at or before the selected one moves it down.
void FollowInsert(ComboData& d, int32_t row) {
  // With row 2 selected, an insert at 1 makes it 3 and an insert at 3 leaves it. A failed insert
  // (-1) changes nothing, nor does any insert while the selection is -1.
  if (row >= 0 && d.selected >= row) d.selected += 1;
}

int32_t AddComboItem(GuiObject* combo, const char* text) {
  ComboData* d = ComboWithList(combo);
  if (!d) return -1;
  int32_t row = d->listTable->AddItem(d->list, text, -1);
  // Uses the row the list reports, not an assumed last one.
  FollowInsert(*d, row);
  return row;
}

int32_t InsertComboItem(GuiObject* combo, const char* text, int32_t index) {
  ComboData* d = ComboWithList(combo);
  if (!d) return -1;
  int32_t row = d->listTable->InsertItem(d->list, text, -1, index);
  FollowInsert(*d, row);
  return row;
}

NvxFlag RemoveComboItem(GuiObject* combo, int32_t index) {
  ComboData* d = ComboWithList(combo);
  if (!d || !d->listTable->RemoveItem(d->list, index)) return 0;
  // Removing the selected row empties the field as well. Removing an earlier one shifts the
  // selection: 4 becomes 3 when row 1 goes.
  if (index == d->selected) {
    d->selected = -1;
    SetFieldText(*d, "");
  } else if (index < d->selected) {
    d->selected -= 1;
  }
  return 1;
}

void ClearComboItems(GuiObject* combo) {
  ComboData* d = ComboWithList(combo);
  if (!d) return;
  d->selected = -1;
  SetFieldText(*d, "");
  d->listTable->ClearItems(d->list);
}

NvxFlag SetComboItemData(GuiObject* combo, int32_t index, int32_t value) {
  ComboData* d = ComboWithList(combo);
  return d ? d->listTable->SetItemData(d->list, index, value) : 0;
}

NvxFlag GetComboItemData(GuiObject* combo, int32_t index, int32_t* value) {
  ComboData* d = ComboWithList(combo);
  return d ? d->listTable->GetItemData(d->list, index, value) : 0;
}

int32_t FindComboItem(GuiObject* combo, const char* text, int32_t start) {
  ComboData* d = ComboWithList(combo);
  return d ? d->listTable->FindItemText(d->list, text, start) : -1;
}

const char* GetComboItemText(GuiObject* combo, int32_t index) {
  ComboData* d = ComboWithList(combo);
  return d ? d->listTable->GetItemText(d->list, index) : nullptr;
}

NvxFlag SetComboSelection(GuiObject* combo, int32_t index) {
  ComboData* d = ComboWithList(combo);
  if (!d) return 0;
  if (index < 0) {
    SetFieldText(*d, "");
    return 1;
  }
  // With 3 rows, 2 is the last index taken; 3 answers 0 and changes nothing.
  if (index >= d->listTable->GetItemCount(d->list)) return 0;
  d->selected = index;
  d->listTable->SetSelection(d->list, index);
  SetFieldText(*d, d->listTable->GetItemText(d->list, index));
  // A selection set by the program is reported just like one made by the user.
  gui->Notify(d->owner, kComboChosen, index);
  return 1;
}

int32_t GetComboSelection(GuiObject* combo) {
  // The selection is kept in the combo, so no list is needed to answer.
  ComboData* d = ComboOf(combo);
  return d ? d->selected : -1;
}

const GuiClass comboClass = MakeClass({
    .Query = QueryTypeAndRedraw<ComboData, GUI_COMBO>,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .Destroy = Destroy,
    .GetClassI = GetClassI,
});

// The functions are wrapped in Locked here; the combo's own code calls the plain ones.
void Init() {
  comboTable = IComboBox{
      .AddComboItem = Locked<AddComboItem>,
      .InsertComboItem = Locked<InsertComboItem>,
      .RemoveComboItem = Locked<RemoveComboItem>,
      .ClearComboItems = Locked<ClearComboItems>,
      .SetComboItemData = Locked<SetComboItemData>,
      .GetComboItemData = Locked<GetComboItemData>,
      .FindComboItem = Locked<FindComboItem>,
      .GetComboItemText = Locked<GetComboItemText>,
      .Slot8 = nullptr,
      .SetComboSelection = Locked<SetComboSelection>,
      .GetComboSelection = Locked<GetComboSelection>,
  };
}

}  // namespace

const BuiltInClass kComboClass = {.table = &comboClass, .dataSize = sizeof(ComboData), .Init = Init};

ComboParts ComboPartsOf(GuiObject* combo) {
  ComboData* d = ComboOf(combo);
  // An object that is not a combo gives null parts.
  return d ? ComboParts{d->field, d->pane, d->list} : ComboParts{};
}

int32_t ComboStateOf(GuiObject* combo) {
  ComboData* d = ComboOf(combo);
  // Reports a held arrow press in place of the stored state, and -1 for an object that is not a
  // combo.
  return d ? StateOf(*d) : -1;
}

}  // namespace nvx::kvwindows
