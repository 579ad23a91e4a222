// The list box class. Sections (each opens with a "// ---" line): geometry helpers; the scroll pane around the
// list; sizes; selection; rows; drawing; input; the class table; the own table (ListBox* calls).
#include "KVWindows/classes/ListBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/classes/WidgetSupport.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectModel.h"
#include "shared/TextCompare.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

constexpr uint8_t kEnter = 13;
constexpr float kDragRowsPerSecond = 20.0f;
constexpr EngineColor kDisabledShade{0.0f, 0.0f, 0.0f, 0.5f};
constexpr EngineColor kFocusShade{1.0f, 1.0f, 1.0f, 0.5f};

// The guard behind the row accesses: -1, which stands for no row throughout, and an index gone
// stale after a removal both fail here.
bool InRange(const ListData& l, int32_t row) { return row >= 0 && row < l.count; }
bool Enabled(const ListData& l, int32_t row) { return InRange(l, row) && !(l.rows[row].flags & ROW_DISABLED); }
void Notify(const ListData& l, int32_t code, int32_t value) { gui->Notify(l.owner, code, value); }

GuiRect ScreenRect(const ListData& l) {
  GuiRect rect{};
  gui->GetScreenRect(l.owner, &rect);
  return rect;
}

// Both edges count as inside, in keeping with RowSpan, whose bottom line still belongs to the row.
bool Inside(const GuiRect& rect, float x, float y) {
  return x >= rect.x1 && x <= rect.x2 && y >= rect.y1 && y <= rect.y2;
}

// Row 2 for y 40 pixels below the top at a row height of 16 (40 / 16 = 2.5, cut to 2). Cutting
// goes towards zero, so a y less than one row above the list also gives row 0; the callers
// therefore test Inside first. The range is checked as float, before the cast, because a float too
// large for int32_t must not be converted.
int32_t RowAt(const ListData& l, const GuiRect& screen, float y) {
  if (l.rowHeight <= 0) return -1;
  float row = std::trunc((y - screen.y1) / l.rowHeight);
  return row >= 0 && row < float(l.count) ? int32_t(row) : -1;
}

// --- the scroll pane around the list -----------------------------------

struct Pane {
  // Converts to true only if the vertical calls are there. Code that needs another call, as Clear
  // does with ScrollToX, has to test the members itself.
  GuiObject* object = nullptr;
  IScrollPane* table = nullptr;
  explicit operator bool() const { return object && table && table->GetScrollY && table->ScrollToY; }
};

// The parent's type is checked before its class table is cast, since only a scroll pane's table
// has the IScrollPane layout. A list with any other parent gets an empty Pane, and scrolling is
// then skipped.
Pane PaneOf(const ListData& l) {
  GuiObject* parent = gui->GetParent(l.owner);
  if (!parent || gui->GetType(parent) != GUI_SCROLL_PANE) return {};
  return {parent, static_cast<IScrollPane*>(gui->GetClassI(parent))};
}

void ScrollBy(const Pane& pane, float pixels) {
  pane.table->ScrollToY(pane.object, pane.table->GetScrollY(pane.object) + pixels);
}

// Scrolls the pane so that the cursor row is inside its client area.
void KeepCursorInView(const ListData& l) {
  Pane pane = PaneOf(l);
  if (!pane || !InRange(l, l.cursorRow)) return;
  GuiRect client{};
  gui->GetClientScreenRect(pane.object, &client);
  // The bottom line of the cursor row on the screen. With row 9, a row height of 16 and the list's
  // top at 100 it is 10 * 16 + 100 - 1 = 259; a client area ending at 199 is then scrolled by 60.
  float lastLine = float(l.cursorRow + 1) * l.rowHeight + ScreenRect(l).y1 - 1;
  if (lastLine > client.y2) ScrollBy(pane, lastLine - client.y2);
  // The list's rectangle is read again because the scroll above may have moved it. This test comes
  // second, so in a pane lower than one row the top of the row wins.
  float top = float(l.cursorRow) * l.rowHeight + ScreenRect(l).y1;
  if (top < client.y1) pane.table->ScrollToY(pane.object, float(l.cursorRow) * l.rowHeight);
}

// --- sizes -------------------------------------------------------------

float RowWidth(const ListData& l, const ListRow& row) {
  // A sprite widens the row by the row height + 2: a text width of 50 at a row height of 16 gives
  // 68.
  return row.textWidth + (row.sprite >= 0 ? l.rowHeight + 2 : 0.0f);
}

// Only updates the fields. The caller has to pass the new size on to the GUI object, and rowHeight
// and each textWidth must be current before the call.
void MeasureContent(ListData& l) {
  float widest = 0.0f;
  for (int32_t i = 0; i < l.count; ++i) widest = std::max(widest, RowWidth(l, l.rows[i]));
  l.contentWidth = std::trunc(widest);
  l.contentHeight = float(l.count) * l.rowHeight;
}

float MeasureText(const ListData& l, const char* text) { return TextWidth(text, gui->GetFont(l.owner)) + 2; }

// --- selection ---------------------------------------------------------

void Mark(ListData& l, int32_t row, bool selected) {
  // Changes nothing but the flag: redraw, notification, anchor and cursor are left to the caller,
  // which must also pass a row that is in range.
  if (selected) l.rows[row].flags |= ROW_SELECTED;
  else l.rows[row].flags &= ~ROW_SELECTED;
}

bool DeselectRow(ListData& l, int32_t row) {
  // In a single-select list only the selected row can be deselected; in a multi-select list any
  // row can, and the anchor is dropped with it.
  if (!l.multiSelect && row != l.selection) return false;
  // Reset before the notification, so a listener that asks for the selection already sees none.
  l.selection = l.cursorRow = -1;
  if (!InRange(l, row)) return true;
  if (l.rows[row].flags & ROW_SELECTED) l.redraw = 1;
  Mark(l, row, false);
  Notify(l, LIST_SELECTION_CHANGED, row);
  return true;
}

void SelectRow(ListData& l, int32_t row) {
  // A change in a single-select list therefore sends two notifications: going from row 2 to row 5
  // reports 2, then 5. In a multi-select list the other rows keep their marks.
  if (!l.multiSelect && l.selection >= 0) DeselectRow(l, l.selection);
  if (!InRange(l, row)) return;  // a listener took the row away
  l.selection = l.cursorRow = row;
  if (!(l.rows[row].flags & ROW_SELECTED)) l.redraw = 1;
  Mark(l, row, true);
  Notify(l, LIST_SELECTION_CHANGED, row);
}

// Notifies for each row, whether it was selected or not. The anchor and the cursor stay as they
// are: SelectRange needs the anchor afterwards, and SetSelection resets both itself.
void ClearAll(ListData& l) {
  for (int32_t i = 0; i < l.count; ++i) {
    Mark(l, i, false);
    Notify(l, LIST_SELECTION_CHANGED, i);
  }
  l.redraw = 1;
}

// row is -1 or a row of the list.
void SetSelection(ListData& l, int32_t row) {
  if (row < 0) {
    ClearAll(l);
    l.selection = l.cursorRow = -1;
  } else if (!l.multiSelect) {
    SelectRow(l, row);
  } else {
    // The other rows lose their marks silently here, unlike in ClearAll; the one notification is
    // for the new row, sent once marks, anchor and cursor are all set.
    for (int32_t i = 0; i < l.count; ++i) Mark(l, i, false);
    Mark(l, row, true);
    l.selection = l.cursorRow = row;
    l.redraw = 1;
    Notify(l, LIST_SELECTION_CHANGED, row);
  }
}

// Multi-select: the rows from the anchor to end; without an anchor, end
// becomes the anchor.
void SelectRange(ListData& l, int32_t end) {
  if (!InRange(l, l.selection)) return SetSelection(l, end);
  ClearAll(l);
  // The end may lie on either side of the anchor: anchor 6 and end 3 give rows 3 to 6.
  int32_t from = std::min(l.selection, end), to = std::max(l.selection, end);
  // The count is tested on each pass because a listener may remove rows during the loop.
  for (int32_t i = from; i <= to && i < l.count; ++i) {
    Mark(l, i, true);
    Notify(l, LIST_SELECTION_CHANGED, i);
  }
  // Only the cursor moves and the anchor stays, so the next range starts from the same row: with
  // anchor 4, an end of 7 selects 4 to 7, and a following end of 2 selects 2 to 4.
  l.cursorRow = end;
}

void Toggle(ListData& l, int32_t row) {
  Mark(l, row, !(l.rows[row].flags & ROW_SELECTED));
  l.redraw = 1;
  Notify(l, LIST_SELECTION_CHANGED, row);
  // An anchor that already exists is kept, so a later Shift click still extends from it and not
  // from the toggled row.
  if (l.selection < 0) l.selection = l.cursorRow = row;
}

// The first enabled row from start on in steps of step (+1 or -1), or -1.
int32_t NextEnabled(const ListData& l, int32_t start, int32_t step) {
  // A start past the end is pulled back to the last row, a negative one ends the loop at once. The
  // search does not wrap around.
  for (int32_t i = std::min(start, l.count - 1); i >= 0 && i < l.count; i += step) {
    if (Enabled(l, i)) return i;
  }
  return -1;
}

// --- rows --------------------------------------------------------------

bool Grow(ListData& l) {
  // Capacity runs 0, 1, 2, 4, 8 and so on. The doubling is done in 64 bits so that it cannot
  // overflow before the size check below.
  int64_t wanted = std::max<int64_t>(1, int64_t(l.capacity) * 2);
  if (wanted > INT_MAX / int64_t(sizeof(ListRow))) return false;
  auto* rows = static_cast<ListRow*>(KernelAlloc(size_t(wanted) * sizeof(ListRow)));
  if (!rows) return false;
  // The slots beyond count stay zeroed. Until the new array is complete the old one is untouched,
  // so a failed allocation leaves the list as it was.
  std::memset(rows, 0, size_t(wanted) * sizeof(ListRow));
  if (l.count) std::memcpy(rows, l.rows, size_t(l.count) * sizeof(ListRow));
  KernelFree(l.rows);
  l.rows = rows;
  l.capacity = int32_t(wanted);
  return true;
}

// Whether a and b (a before b) follow the sort mode.
bool InOrder(const ListData& l, const ListRow& a, const ListRow& b) {
  // Equal texts are in order in both directions, so duplicates do not end the search by halving.
  int order = CompareIgnoringCase(a.text, b.text);
  return l.sortMode == LIST_DESCENDING ? order >= 0 : order <= 0;
}

// Compares the row with its two neighbours only, which is enough after a single insertion or text
// change. It can clear inOrder but not set it: once cleared, the flag stays 0 until Clear empties
// the list.
void CheckOrderAround(ListData& l, int32_t row) {
  if (l.sortMode != LIST_ASCENDING && l.sortMode != LIST_DESCENDING) return;
  if (row > 0 && !InOrder(l, l.rows[row - 1], l.rows[row])) l.inOrder = 0;
  if (row + 1 < l.count && !InOrder(l, l.rows[row], l.rows[row + 1])) l.inOrder = 0;
}

// The index may equal count, which appends. Everything that can fail comes before the rows are
// moved, so on -1 the list's contents are unchanged.
int32_t Insert(ListData& l, const char* text, int16_t sprite, int32_t index) {
  if (!text || index < 0 || index > l.count) return -1;
  if (l.count == l.capacity && !Grow(l)) return -1;
  char* copy = CopyText(text);
  if (!copy) return -1;
  // Keeps the selection on the same row as that row moves down: selection 4 becomes 5 on an
  // insertion at 4 or before. A selection of -1 is unaffected, since index is not negative here.
  if (index <= l.selection) ++l.selection;
  // The ranges overlap, hence memmove; when appending, it moves zero bytes.
  std::memmove(l.rows + index + 1, l.rows + index, size_t(l.count - index) * sizeof(ListRow));
  l.rows[index] = ListRow{copy, sprite, 0, 0, MeasureText(l, copy)};
  ++l.count;
  CheckOrderAround(l, index);
  // An added row can only widen the list, so comparing with the present width saves measuring all
  // the rows again.
  l.contentWidth = std::max(l.contentWidth, std::trunc(RowWidth(l, l.rows[index])));
  l.contentHeight = float(l.count) * l.rowHeight;
  gui->SetHeight(l.owner, l.contentHeight);
  l.redraw = 1;
  return index;
}

// Whether the new text goes before the row in the sort order.
bool GoesBefore(const ListData& l, const char* text, const ListRow& row) {
  // The comparison is strict, so a new row goes after rows of equal text and duplicates keep the
  // order in which they were added.
  int order = CompareIgnoringCase(row.text, text);
  return l.sortMode == LIST_DESCENDING ? order < 0 : order > 0;
}

// The place of a new row: before the first row it goes before, else at
// the end. Rows in order are searched by halving, which finds the same row.
int32_t SortedPlace(const ListData& l, const char* text) {
  // Halving needs rows in order. When an insertion at a given index or a changed text has broken
  // the order, the rows are searched one by one.
  if (!l.inOrder) {
    for (int32_t i = 0; i < l.count; ++i) {
      if (GoesBefore(l, text, l.rows[i])) return i;
    }
    return l.count;
  }
  // The place lies between low and high, both included. Adding "d" to a, c, e, g: middle 2 (e)
  // sets high to 2, middle 0 + 1 = 1 (c) sets low to 2, and the new row goes to index 2.
  int32_t low = 0, high = l.count;
  while (low < high) {
    int32_t middle = low + (high - low) / 2;
    if (GoesBefore(l, text, l.rows[middle])) high = middle;
    else low = middle + 1;
  }
  return low;
}

int32_t Add(ListData& l, const char* text, int16_t sprite) {
  if (!text) return -1;
  // Any other sort mode appends the row.
  bool sorted = l.sortMode == LIST_ASCENDING || l.sortMode == LIST_DESCENDING;
  return Insert(l, text, sprite, sorted ? SortedPlace(l, text) : l.count);
}

// A row that leaves takes its selection with it; the rows after it move up.
void FollowRemoval(int32_t& row, int32_t removed) {
  // With row 3 removed, 5 becomes 4, 3 becomes -1 and 2 stays.
  if (row == removed) row = -1;
  else if (row > removed) --row;
}

bool Remove(ListData& l, int32_t index) {
  if (!InRange(l, index)) return false;
  // The text has to be freed before the move below overwrites its only pointer.
  KernelFree(l.rows[index].text);
  std::memmove(l.rows + index, l.rows + index + 1, size_t(l.count - index - 1) * sizeof(ListRow));
  // After the move the last slot still holds a copy of the last row. Resetting it leaves each text
  // with a single owner.
  l.rows[l.count - 1] = ListRow{};
  --l.count;
  FollowRemoval(l.selection, index);
  FollowRemoval(l.cursorRow, index);
  // The removed row may have been the widest, so the width has to be found again from all the
  // rows.
  MeasureContent(l);
  l.redraw = 1;
  gui->SetWidth(l.owner, l.contentWidth);
  return true;
}

// Frees the texts but keeps the array and its capacity for the next rows. An empty list counts as
// in order, so sorted insertion can use halving again.
void Clear(ListData& l) {
  for (int32_t i = 0; i < l.count; ++i) KernelFree(l.rows[i].text);
  if (l.rows) std::memset(l.rows, 0, size_t(l.capacity) * sizeof(ListRow));
  l.count = 0;
  l.selection = l.cursorRow = -1;
  l.inOrder = 1;
  l.contentWidth = l.contentHeight = 0;
  l.redraw = 1;
  gui->SetHeight(l.owner, 0);
  // Tests the members one by one because Pane's own test covers only the vertical calls.
  if (Pane pane = PaneOf(l); pane.object && pane.table && pane.table->ScrollToX) pane.table->ScrollToX(pane.object, 0);
}

// --- drawing -----------------------------------------------------------

struct Rows {
  // The default is an empty range: loops from first to last do not run, and Contains is false for
  // every row.
  int32_t first = 0, last = -1;
  bool Contains(int32_t row) const { return row >= first && row <= last; }
};

// The rows the clip reaches.
Rows VisibleRows(const ListData& l, const GuiRect& d, const GuiRect& clip) {
  Rows rows;
  if (l.count == 0 || l.rowHeight <= 0) return rows;
  float first = clip.y1 < d.y1 ? 0.0f : std::trunc((clip.y1 - d.y1) / l.rowHeight);
  float last = clip.y2 > d.y2 ? float(l.count - 1) : float(l.count) - std::trunc((d.y2 - clip.y2) / l.rowHeight);
  // The limits let a clip outside the list give an empty range: below 10 rows first becomes 10 and
  // last 9, above them first is 0 and last -1.
  rows.first = int32_t(std::clamp(first, 0.0f, float(l.count)));
  rows.last = int32_t(std::clamp(last, -1.0f, float(l.count - 1)));
  return rows;
}

// The bottom is the row's last line, not the next row's first, so neighbouring spans do not
// overlap. With the top at 100 and a row height of 16, rows 2 to 3 span 132 to 163.
GuiRect RowSpan(const ListData& l, const GuiRect& d, int32_t first, int32_t last) {
  return {d.x1, d.y1 + float(first) * l.rowHeight, d.x2, d.y1 + float(last + 1) * l.rowHeight - 1};
}

// Selected rows are filled with the text colour, and DrawRow then writes their text in the pane
// colour. In a list that is not opaque the other rows get no fill, so what lies behind them stays
// visible.
void DrawBackgrounds(const ListData& l, const DrawInfo& info, const Rows& rows) {
  const GuiRect& d = info.screenRect;
  if (l.multiSelect) {
    for (int32_t i = rows.first; i <= rows.last; ++i) {
      if (l.rows[i].flags & ROW_SELECTED) FillRect(*info.textColor, RowSpan(l, d, i, i));
      else if (l.opaque) FillRect(*info.paneColor, RowSpan(l, d, i, i));
    }
    return;
  }
  // With no selected row in the drawn range one fill covers the whole list. Otherwise up to three
  // fills do: for rows 2 to 7 with 5 selected, 2 to 4, then 5, then 6 to 7.
  if (!rows.Contains(l.selection)) {
    if (l.opaque) FillRect(*info.paneColor, d);
    return;
  }
  if (l.opaque && l.selection > rows.first) FillRect(*info.paneColor, RowSpan(l, d, rows.first, l.selection - 1));
  FillRect(*info.textColor, RowSpan(l, d, l.selection, l.selection));
  if (l.opaque && l.selection < rows.last) FillRect(*info.paneColor, RowSpan(l, d, l.selection + 1, rows.last));
}

void DrawRow(const ListData& l, const DrawInfo& info, int32_t i) {
  const ListRow& row = l.rows[i];
  const GuiRect& d = info.screenRect;
  // Centres the line in its row. As a row is 2 higher than its line, text and sprite start 1 pixel
  // below the row's top.
  float y = d.y1 + float(i) * l.rowHeight + (l.rowHeight - l.lineHeight) * 0.5f;
  float x = d.x1 + 1;
  if (row.sprite >= 0) {
    DrawSprite(row.sprite, x, y);
    x += l.lineHeight + 2;
  }
  DrawText(row.text, info.font, x, y, (row.flags & ROW_SELECTED) ? *info.paneColor : *info.textColor);
  // Drawn last so that the half-transparent shade darkens background, sprite and text together.
  if (row.flags & ROW_DISABLED) FillRect(kDisabledShade, RowSpan(l, d, i, i));
}

// --- input -------------------------------------------------------------

int32_t OnMouseDown(ListData& l, const PointerEvent* pointer) {
  if (!pointer || pointer->button != 0) return 0;
  GuiRect screen = ScreenRect(l);
  if (!Inside(screen, pointer->x, pointer->y)) {
    Notify(l, LIST_PRESSED_OUTSIDE, 0);
    return 1;
  }
  int32_t row = RowAt(l, screen, pointer->y);
  // RowAt's -1 fails here too. The press is still answered with 1, but it changes no selection and
  // starts no drag.
  if (!Enabled(l, row)) return 1;
  bool shift = pointer->modifiers & MOD_SHIFT, ctrl = pointer->modifiers & MOD_CTRL;
  // Shift is tested first, so with Shift and Ctrl both held the range is selected.
  if (l.multiSelect && shift) SelectRange(l, row);
  else if (l.multiSelect && ctrl) Toggle(l, row);
  else SetSelection(l, row);
  // From here until the release, mouse moves can scroll the pane or extend the range, and a
  // release in a single-select list can report LIST_CHOSEN.
  l.pressed = 1;
  l.redraw = 1;
  return 1;
}

// While pressed: beyond the pane the pane scrolls by 20 rows a second;
// a Shift drag in a multi-select list selects up to the row under it.
int32_t OnMouseMove(ListData& l, const PointerEvent* pointer) {
  if (!l.pressed || !pointer) return 1;
  float y = pointer->y;
  if (Pane pane = PaneOf(l)) {
    GuiRect client{};
    gui->GetClientScreenRect(pane.object, &client);
    // Scaled by the frame time, so the speed does not depend on the frame rate: rows of 16 and a
    // frame of 0.05 seconds give 16 * 20 * 0.05 = 16 pixels.
    float step = l.rowHeight * kDragRowsPerSecond * gui->GetFrameTime();
    if (y < client.y1) {
      // Held to the pane's edge, so a drag far outside selects up to the row at the edge and not
      // rows still out of view.
      y = client.y1;
      ScrollBy(pane, -step);
    } else if (y > client.y2) {
      y = client.y2;
      ScrollBy(pane, step);
    }
  }
  if (l.multiSelect && (pointer->modifiers & MOD_SHIFT) && l.count > 0 && l.rowHeight > 0) {
    // The list's rectangle is read after the scroll, which may have moved the list under the
    // pointer. The clamp below turns positions above or below the rows into the first or last row.
    float row = std::trunc((y - ScreenRect(l).y1) / l.rowHeight);
    SelectRange(l, int32_t(std::clamp(row, 0.0f, float(l.count - 1))));
    l.redraw = 1;
  }
  return 1;
}

// The enabled row under a pointer inside the list, or -1.
int32_t PointedRow(const ListData& l, const PointerEvent* pointer) {
  if (!pointer || pointer->button != 0) return -1;
  GuiRect screen = ScreenRect(l);
  if (!Inside(screen, pointer->x, pointer->y)) return -1;
  int32_t row = RowAt(l, screen, pointer->y);
  return Enabled(l, row) ? row : -1;
}

int32_t OnMouseUp(ListData& l, const PointerEvent* pointer) {
  // The older release must be saved before the new one replaces it. A release outside the list or
  // on a disabled row is stored as -1, which no later double click can match.
  l.previousUpRow = l.lastUpRow;
  l.lastUpRow = PointedRow(l, pointer);
  // Must be worked out before pressed is cleared. A release without a press on the list, or in a
  // multi-select list, chooses nothing.
  int32_t row = l.pressed && !l.multiSelect ? PointedRow(l, pointer) : -1;
  l.pressed = 0;
  if (row >= 0) Notify(l, LIST_CHOSEN, row);
  return 1;
}

int32_t OnDoubleClick(ListData& l, const PointerEvent* pointer) {
  int32_t row = PointedRow(l, pointer);
  l.pressed = 0;
  // Compared with the older of the two stored releases: after releases on row 2 and then row 5, a
  // double click on row 5 finds 2 here and is not reported.
  if (row >= 0 && row == l.previousUpRow) Notify(l, LIST_DOUBLE_CLICKED, row);
  return 1;
}

void MoveDown(ListData& l, bool shift) {
  // Also returns for an empty list, where the cursor is -1 and count - 1 is -1 as well.
  if (l.cursorRow >= l.count - 1) return;
  if (l.multiSelect && shift) {
    // A Shift move stops at a disabled row, whereas the plain move below skips over it.
    if (Enabled(l, l.cursorRow + 1)) SelectRange(l, l.cursorRow + 1);
    return;
  }
  // With nothing selected the search starts at row 0, so the first Down picks the first enabled
  // row.
  int32_t row = l.selection + 1 < l.count ? NextEnabled(l, l.selection + 1, 1) : -1;
  if (row >= 0) SetSelection(l, row);
}

void MoveUp(ListData& l, bool shift) {
  // Without a cursor row (-1) Up does nothing, unlike Down.
  if (l.cursorRow <= 0) return;
  if (l.multiSelect && shift) {
    if (Enabled(l, l.cursorRow - 1)) SelectRange(l, l.cursorRow - 1);
    return;
  }
  int32_t row = l.selection - 1 >= 0 ? NextEnabled(l, l.selection - 1, -1) : -1;
  if (row >= 0) SetSelection(l, row);
}

int32_t OnKeyDown(ListData& l, const KeyEvent* event) {
  if (!event || event->offered) return 0;
  KeyInfo key = KeyOf(event);
  bool shift = event->modifiers & MOD_SHIFT;
  bool down = key.character == 0 && SameIgnoringCase(key.name, "DOWN");
  bool up = key.character == 0 && SameIgnoringCase(key.name, "UP");
  if (down) MoveDown(l, shift);
  if (up) MoveUp(l, shift);
  KeepCursorInView(l);
  // Reported last: a listener may close the list's window on Enter.
  if (key.character == kEnter && !l.multiSelect && InRange(l, l.cursorRow)) Notify(l, LIST_ENTER, l.cursorRow);
  // Arrow keys and Enter count as handled even when they changed nothing, such as Down on the last
  // row.
  return down || up || key.character == kEnter ? 1 : 0;
}

// The list keeps the size of its rows.
int32_t OnRectChanged(ListData& l) {
  // Set only when it differs: if setting a size raises another rectangle change, the sizes match
  // by then and the chain ends.
  if (gui->GetWidth(l.owner) != l.contentWidth) gui->SetWidth(l.owner, l.contentWidth);
  if (gui->GetHeight(l.owner) != l.contentHeight) gui->SetHeight(l.owner, l.contentHeight);
  return 1;
}

int32_t OnFontChanged(ListData& l) {
  int16_t font = gui->GetFont(l.owner);
  // The order matters: the row height comes from the line height, and MeasureContent needs the row
  // height and the new text widths before OnRectChanged can apply the size.
  l.lineHeight = LineHeight(font);
  l.rowHeight = l.lineHeight + 2;
  for (int32_t i = 0; i < l.count; ++i) l.rows[i].textWidth = TextWidth(l.rows[i].text, font) + 2;
  MeasureContent(l);
  l.redraw = 1;
  return OnRectChanged(l);
}

int32_t OnFocusLost(ListData& l, GuiObject* newFocus) {
  // Without this, mouse moves after the focus has gone would still act as a drag.
  l.pressed = 0;
  // Focus moving to the scroll pane around the list does not count as leaving it.
  bool toOwnPane = newFocus && newFocus == gui->GetParent(l.owner) && gui->GetType(newFocus) == GUI_SCROLL_PANE;
  if (!toOwnPane) Notify(l, LIST_FOCUS_LEFT, 0);
  return 1;
}

// --- the class table ---------------------------------------------------

void Create(void* classData, GuiObject* object, const void* parameters) {
  ListData* l = DataOf(classData);
  if (!l) return;
  ListParams p{LIST_UNSORTED, 0, 0, 0};
  // Copies a whole ListParams, so parameters must be null or point to a complete one.
  if (parameters) std::memcpy(&p, parameters, sizeof(p));
  *l = ListData{};
  l->owner = object;
  l->opaque = p.opaque;
  l->sortMode = p.sortMode;
  l->multiSelect = p.multiSelect;
  l->lineHeight = LineHeight(gui->GetFont(object));
  l->rowHeight = l->lineHeight + 2;
  l->selection = l->cursorRow = -1;
  l->inOrder = 1;
  // Not a failure: without a starting capacity the list has no array yet, and Insert allocates one
  // through Grow. A failed allocation below ends in the same state.
  if (p.capacity <= 0 || p.capacity > INT_MAX / int32_t(sizeof(ListRow))) return;
  l->rows = static_cast<ListRow*>(KernelAlloc(size_t(p.capacity) * sizeof(ListRow)));
  if (!l->rows) return;
  std::memset(l->rows, 0, size_t(p.capacity) * sizeof(ListRow));
  l->capacity = p.capacity;
}

void Destroy(void* classData) {
  ListData* l = DataOf(classData);
  if (!l) return;
  // Texts first, then the array that holds their pointers, then the data block that holds the
  // array.
  for (int32_t i = 0; i < l->count; ++i) KernelFree(l->rows[i].text);
  KernelFree(l->rows);
  KernelFree(l);
}

void Draw(const DrawInfo* info, void* classData) {
  ListData* l = DataOf(classData);
  if (!info || !l) return;
  const GuiRect& d = info->screenRect;
  Rows rows = VisibleRows(*l, d, ClipOr(d));
  DrawBackgrounds(*l, *info, rows);
  // The focus lightens the selected row under its text: over the text it
  // would wash the text out towards the background.
  if ((info->flags & GF_FOCUSED) && rows.Contains(l->selection))
    FillRect(kFocusShade, RowSpan(*l, d, l->selection, l->selection));
  for (int32_t i = rows.first; i <= rows.last; ++i) DrawRow(*l, *info, i);
}

// The code decides what argument points to, so each cast has to match its event. Codes without a
// case are answered with 0.
int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  ListData* l = DataOf(classData);
  if (!l) return 0;
  switch (code) {
    case EvMouseDown: return OnMouseDown(*l, static_cast<const PointerEvent*>(argument));
    case EvMouseMove: return OnMouseMove(*l, static_cast<const PointerEvent*>(argument));
    case EvMouseUp: return OnMouseUp(*l, static_cast<const PointerEvent*>(argument));
    case EvDoubleClick: return OnDoubleClick(*l, static_cast<const PointerEvent*>(argument));
    case EvKeyDown: return OnKeyDown(*l, static_cast<const KeyEvent*>(argument));
    case EvRectChanged: return OnRectChanged(*l);
    case EvFontChanged: return OnFontChanged(*l);
    case EvFocusGained: return 1;
    case EvFocusLost: return OnFocusLost(*l, static_cast<GuiObject*>(argument));
    default: return 0;
  }
}

// Declared ahead because listClass refers to it, while the table it returns is defined further
// down.
void* GetClassI(void* classData);

const GuiClass listClass = MakeClass({
    .Query = QueryTypeAndRedraw<ListData, GUI_LIST>,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .Destroy = Destroy,
    .GetClassI = GetClassI,
});

// --- the own table -----------------------------------------------------

IListBox listTable = {};

ListData* OwnData(GuiObject* object) { return OwnClassData<ListData>(gui, object, &listTable); }

// The list's data and a row of it, or null.
ListRow* RowOf(GuiObject* object, int32_t index, ListData** list = nullptr) {
  // The list is handed back even when the index is out of range, so callers must test the row. The
  // row pointer is valid only until rows are added, removed or moved.
  ListData* l = OwnData(object);
  if (list) *list = l;
  return l && InRange(*l, index) ? &l->rows[index] : nullptr;
}

int32_t AddItem(GuiObject* object, const char* text, int16_t sprite) {
  ListData* l = OwnData(object);
  return l ? Add(*l, text, sprite) : -1;
}

int32_t InsertItem(GuiObject* object, const char* text, int16_t sprite, int32_t index) {
  ListData* l = OwnData(object);
  return l ? Insert(*l, text, sprite, index) : -1;
}

NvxFlag SetItemSprite(GuiObject* object, int32_t index, int16_t sprite) {
  ListData* l = nullptr;
  ListRow* row = RowOf(object, index, &l);
  if (!row) return 0;
  if (row->sprite < 0 && sprite >= 0) {
    // Worked out by hand because row->sprite is not set yet, so RowWidth would still leave the
    // sprite out.
    l->contentWidth = std::max(l->contentWidth, std::trunc(row->textWidth + l->rowHeight + 2));
    if (gui->GetWidth(object) < l->contentWidth) gui->SetWidth(object, l->contentWidth);
  }
  row->sprite = sprite;
  l->redraw = 1;
  return 1;
}

NvxFlag RemoveItem(GuiObject* object, int32_t index) {
  ListData* l = OwnData(object);
  return l && Remove(*l, index) ? 1 : 0;
}

void ClearItems(GuiObject* object) {
  if (ListData* l = OwnData(object)) Clear(*l);
}

// Gives out the row's own string, not a copy: it is gone once the text is changed or the row is
// removed.
const char* GetItemText(GuiObject* object, int32_t index) {
  ListRow* row = RowOf(object, index);
  return row ? row->text : nullptr;
}

NvxFlag SetItemText(GuiObject* object, int32_t index, const char* text) {
  ListData* l = nullptr;
  ListRow* row = RowOf(object, index, &l);
  // Copied before the old text is freed, so a failed copy leaves the row intact, and text may even
  // be the string GetItemText returned for this row.
  char* copy = row ? CopyText(text) : nullptr;
  if (!copy) return 0;
  KernelFree(row->text);
  row->text = copy;
  row->textWidth = MeasureText(*l, copy);
  // The row stays where it is. If it no longer fits between its neighbours, inOrder is cleared and
  // later sorted insertions search row by row.
  CheckOrderAround(*l, index);
  l->redraw = 1;
  return 1;
}

NvxFlag GetItemData(GuiObject* object, int32_t index, int32_t* value) {
  ListRow* row = RowOf(object, index);
  if (!row || !value) return 0;
  *value = row->data;
  return 1;
}

NvxFlag SetItemData(GuiObject* object, int32_t index, int32_t value) {
  ListRow* row = RowOf(object, index);
  if (!row) return 0;
  row->data = value;
  return 1;
}

// Changes only the flag; a row that is selected stays selected.
NvxFlag SetItemEnabled(GuiObject* object, int32_t index, int16_t enabled) {
  ListData* l = nullptr;
  ListRow* row = RowOf(object, index, &l);
  if (!row) return 0;
  if (enabled) row->flags &= ~ROW_DISABLED;
  else row->flags |= ROW_DISABLED;
  l->redraw = 1;
  return 1;
}

int32_t FindItemText(GuiObject* object, const char* text, int32_t start) {
  ListData* l = OwnData(object);
  if (!l || !text) return -1;
  // The search includes start, so continuing after a hit means passing its index + 1. A negative
  // start means the first row, and one past the end finds nothing.
  for (int32_t i = std::max(start, 0); i < l->count; ++i) {
    if (SameIgnoringCase(l->rows[i].text, text)) return i;
  }
  return -1;
}

int32_t FindItemData(GuiObject* object, int32_t value, int32_t start) {
  ListData* l = OwnData(object);
  if (!l) return -1;
  for (int32_t i = std::max(start, 0); i < l->count; ++i) {
    if (l->rows[i].data == value) return i;
  }
  return -1;
}

int32_t GetItemCount(GuiObject* object) {
  ListData* l = OwnData(object);
  // An empty list gives 0, so -1 tells a caller that there is no list.
  return l ? l->count : -1;
}

NvxFlag SelectItem(GuiObject* object, int32_t index) {
  ListData* l = nullptr;
  if (!RowOf(object, index, &l)) return 0;
  SelectRow(*l, index);
  return 1;
}

NvxFlag DeselectItem(GuiObject* object, int32_t index) {
  ListData* l = nullptr;
  return RowOf(object, index, &l) && DeselectRow(*l, index) ? 1 : 0;
}

NvxFlag IsItemSelected(GuiObject* object, int32_t index) {
  ListRow* row = RowOf(object, index);
  return row && (row->flags & ROW_SELECTED) ? 1 : 0;
}

int32_t GetSelection(GuiObject* object) {
  ListData* l = OwnData(object);
  return l ? l->selection : 0;
}

NvxFlag SetSelectionSlot(GuiObject* object, int32_t index) {
  ListData* l = OwnData(object);
  // -1 is the one negative index accepted, and it clears the selection. This check provides the
  // range that SetSelection relies on.
  if (!l || (index != -1 && !InRange(*l, index))) return 0;
  SetSelection(*l, index);
  return 1;
}

void ClearSelection(GuiObject* object) {
  if (ListData* l = OwnData(object)) SetSelection(*l, -1);
}

void* GetClassI(void*) { return &listTable; }

void Init() {
  // Assigned into the existing object, so the address that GetClassI hands out stays the same.
  listTable = IListBox{
      .AddItem = Locked<AddItem>,
      .InsertItem = Locked<InsertItem>,
      .SetItemSprite = Locked<SetItemSprite>,
      .RemoveItem = Locked<RemoveItem>,
      .ClearItems = Locked<ClearItems>,
      .GetItemText = Locked<GetItemText>,
      .SetItemText = Locked<SetItemText>,
      .GetItemData = Locked<GetItemData>,
      .SetItemData = Locked<SetItemData>,
      .SetItemEnabled = Locked<SetItemEnabled>,
      .FindItemText = Locked<FindItemText>,
      .FindItemData = Locked<FindItemData>,
      .GetItemCount = Locked<GetItemCount>,
      .SelectItem = Locked<SelectItem>,
      .DeselectItem = Locked<DeselectItem>,
      .IsItemSelected = Locked<IsItemSelected>,
      .GetSelection = Locked<GetSelection>,
      .SetSelection = Locked<SetSelectionSlot>,
      .ClearSelection = Locked<ClearSelection>,
  };
}

}  // namespace

const BuiltInClass kListBoxClass = {.table = &listClass, .dataSize = sizeof(ListData), .Init = Init};

}  // namespace nvx::kvwindows
