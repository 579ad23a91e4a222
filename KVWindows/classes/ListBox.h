#pragma once
// The list box (GUI_LIST): rows of text, each with an optional sprite,
// single or multiple selection, disabled rows, sorted insertion and user
// data per row (IListBox). It always takes the size of its rows; inside a
// scroll pane it scrolls the pane while a drag goes beyond it and keeps the
// keyboard's row in view.
#include "KVWindows/classes/BuiltInClasses.h"

namespace nvx::kvwindows {

enum ListRowFlags : int16_t {
  ROW_SELECTED = 1,
  ROW_DISABLED = 2,
};

struct ListRow {
  char* text;      // owned copy
  int16_t sprite;  // -1: none
  int32_t data;
  int16_t flags;    // ListRowFlags
  float textWidth;  // in the list's font, + 2
};

// The class data block; tests read it to check the sizes and the cursor row.
struct ListData {
  GuiObject* owner;
  int16_t redraw;   // answered and cleared by QueryRedraw
  int32_t pressed;  // a press on the list not yet released
  float contentWidth, contentHeight;
  int16_t sortMode;  // ListSort
  int16_t multiSelect;
  ListRow* rows;
  int32_t capacity;
  int32_t count;
  int32_t selection;  // single-select: the selected row; multi-select: the anchor; -1 none
  int32_t cursorRow;  // the row the keyboard acts on; -1 none
  float rowHeight;    // line height + 2
  float lineHeight;
  int16_t opaque;
  int16_t inOrder;  // the rows follow the sort mode, so the place of a new row can be halved for
  // The rows of the last two releases (-1 none): a double click counts only
  // when both clicks were on the same row.
  int32_t lastUpRow = -1;
  int32_t previousUpRow = -1;
};

extern const BuiltInClass kListBoxClass;

}  // namespace nvx::kvwindows
