// The text edit class. Sections (each opens with a "// ---" line): selection helpers; the buffer; scrolling and
// the cursor; changing the text; the clipboard; keys; mouse; geometry and focus; the class table (with drawing and
// HandleEvent); the own table.
#include "KVWindows/classes/Edit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/classes/WidgetSupport.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectModel.h"
#include "shared/TextCompare.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

constexpr int32_t kInitialCapacity = 128;
constexpr float kScrollShare = 0.7f;
constexpr int32_t kTextCursorShape = 7;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kBackspace = 9;
constexpr uint8_t kFirstPrintable = 32;
// The right boundary the click search starts from, beyond any field.
constexpr float kFarRight = 4000.0f;
// Characters measured at first around the cursor when drawing a long text.
constexpr int32_t kMeasureSpan = 64;

int16_t Font(const EditData& e) { return gui->GetFont(e.owner); }
void Notify(const EditData& e, int32_t code) { gui->Notify(e.owner, code, 0); }

bool HasSelection(const EditData& e) {
  return e.selectionStart >= 0 && e.selectionStart < e.selectionEnd && e.selectionEnd <= e.length;
}

void Collapse(EditData& e, int32_t at) { e.selectionStart = e.selectionEnd = at; }

void ShowCursorNow(EditData& e) {
  e.cursorShown = 1;
  e.blinkTime = Now();
}

// --- the buffer --------------------------------------------------------

// Makes room for a text of that length with its terminator; the buffer
// then doubles the length, as a growing text would need again soon.
bool Reserve(EditData& e, int64_t length) {
  if (e.buffer && length + 1 <= e.capacity) return true;
  int64_t wanted = std::max<int64_t>(length * 2, length + 1);
  if (wanted > INT_MAX) return false;
  char* grown = static_cast<char*>(KernelAlloc(size_t(wanted)));
  if (!grown) return false;
  if (e.buffer) std::memcpy(grown, e.buffer, size_t(e.length) + 1);
  else grown[0] = 0;
  KernelFree(e.buffer);
  e.buffer = grown;
  e.capacity = int32_t(wanted);
  return true;
}

// Width of the first count characters; the buffer is cut there for the
// engine's measure and mended at once.
float PrefixWidth(EditData& e, int32_t count) {
  if (count <= 0 || !e.buffer) return 0.0f;
  count = std::min(count, e.length);
  char kept = e.buffer[count];
  e.buffer[count] = 0;
  float width = TextWidth(e.buffer, Font(e));
  e.buffer[count] = kept;
  return width;
}

float RangeWidth(EditData& e, int32_t from, int32_t to) {
  char kept = e.buffer[to];
  e.buffer[to] = 0;
  float width = TextWidth(e.buffer + from, Font(e));
  e.buffer[to] = kept;
  return width;
}

void DrawRange(EditData& e, int32_t from, int32_t to, float x, float y, const EngineColor& color) {
  if (from >= to) return;
  char kept = e.buffer[to];
  e.buffer[to] = 0;
  DrawText(e.buffer + from, Font(e), x, y, color);
  e.buffer[to] = kept;
}

// --- scrolling and the cursor ------------------------------------------

// Keeps the cursor inside the field: left-aligned text jumps by 70 % of the
// width at a time; centred text sits in the middle.
void ScrollUpdate(EditData& e) {
  if (e.multiLine) return;
  e.cursorX = PrefixWidth(e, e.cursor);
  float width = gui->GetWidth(e.owner);
  if (e.alignment == ALIGN_CENTRE) {
    e.scroll = -std::trunc((width - PrefixWidth(e, e.length)) * 0.5f);
    return;
  }
  float step = std::max(1.0f, std::trunc(width * kScrollShare));
  if (e.cursorX - e.scroll < 0) e.scroll = std::max(0.0f, e.scroll - std::ceil((e.scroll - e.cursorX) / step) * step);
  if (e.cursorX - e.scroll > width) e.scroll += std::ceil((e.cursorX - e.scroll - width) / step) * step;
}

// The cursor index a click at the screen x gives. Prefix widths grow with
// the prefix, so the character under the point is found by halving.
int32_t CursorFromPoint(EditData& e, float pointerX) {
  if (e.length == 0) return 0;
  GuiRect screen{};
  gui->GetScreenRect(e.owner, &screen);
  float px = pointerX - screen.x1 - 1;
  if (PrefixWidth(e, e.length) - e.scroll < px) return e.length;
  int32_t low = 0, high = e.length - 1, found = -1;
  while (low <= high) {
    int32_t middle = low + (high - low) / 2;
    if (PrefixWidth(e, middle) - e.scroll <= px) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  if (found < 0) return 0;
  float left = PrefixWidth(e, found);
  float right = found + 1 < e.length ? PrefixWidth(e, found + 1) : kFarRight;
  if (right - e.scroll - px < px - left + e.scroll) ++found;
  return std::min(found, e.length);
}

// Moves the cursor; with extend, the selection end that sat at the old
// cursor follows it, else the selection collapses at the new cursor.
void MoveCursor(EditData& e, int32_t to, bool extend) {
  int32_t from = e.cursor;
  e.cursor = std::clamp(to, 0, e.length);
  if (!extend) {
    Collapse(e, e.cursor);
  } else {
    // No end at the cursor (the focus went since): a selection starts there.
    if (e.selectionStart != from && e.selectionEnd != from) Collapse(e, from);
    bool moveStart = e.cursor < from ? e.selectionStart == from : e.selectionEnd != from;
    (moveStart ? e.selectionStart : e.selectionEnd) = e.cursor;
    if (e.selectionStart > e.selectionEnd) std::swap(e.selectionStart, e.selectionEnd);
  }
  ScrollUpdate(e);
}

// --- changing the text -------------------------------------------------

// A multi-line edit takes the size of the object's text.
void FitToText(EditData& e) {
  const char* text = gui->GetText(e.owner);
  if (!text) text = "";
  int16_t font = Font(e);
  float widest = 0.0f;
  int32_t feeds = 0;
  std::string line;
  for (const char* p = text;; ++p) {
    if (*p && *p != '\n') {
      line += *p;
      continue;
    }
    widest = std::max(widest, TextWidth(line.c_str(), font));
    line.clear();
    if (!*p) break;
    ++feeds;
  }
  GuiRect rect{};
  gui->GetRect(e.owner, &rect);
  float width = std::trunc(widest);
  float height = e.lineHeight + float(feeds) * (e.lineSpacing + e.lineHeight);
  // Either side that differs refits: a new line of the same width still grows it.
  if (rect.x1 + width == rect.x2 && rect.y1 + height == rect.y2) return;
  GuiRect fitted{rect.x1, rect.y1, rect.x1 + width, rect.y1 + height};
  gui->SetRect(e.owner, &fitted);
}

void Insert(EditData& e, int32_t position, const char* text, int32_t count) {
  position = std::clamp(position, 0, e.length);
  if (count <= 0 || !Reserve(e, int64_t(e.length) + count)) return;
  std::memmove(e.buffer + position + count, e.buffer + position, size_t(e.length - position) + 1);
  std::memcpy(e.buffer + position, text, size_t(count));
  e.length += count;
  if (HasSelection(e)) {
    if (e.selectionStart > position) e.selectionStart += count;
    if (e.selectionEnd > position) e.selectionEnd += count;
  }
  if (e.cursor >= position) {
    e.cursor += count;
    ScrollUpdate(e);
  }
  if (e.multiLine) FitToText(e);
  Notify(e, EDIT_CHANGED);
}

void Delete(EditData& e, int32_t position, int32_t count) {
  if (position < 0 || position >= e.length) return;
  count = std::min(count, e.length - position);
  if (count <= 0) return;
  std::memmove(e.buffer + position, e.buffer + position + count, size_t(e.length - position - count) + 1);
  e.length -= count;
  // A cursor inside the removed run lands where the run was.
  if (position < e.cursor) e.cursor = std::max(position, e.cursor - count);
  if (e.multiLine) FitToText(e);
  else ScrollUpdate(e);
  Notify(e, EDIT_CHANGED);
}

void DeleteSelection(EditData& e) {
  Delete(e, e.selectionStart, e.selectionEnd - e.selectionStart);
  Collapse(e, e.cursor);
}

void TypeCharacter(EditData& e, char character) {
  if (HasSelection(e)) {
    Delete(e, e.selectionStart, e.selectionEnd - e.selectionStart);
    Collapse(e, 0);
  }
  Insert(e, e.cursor, &character, 1);
}

void DeleteBefore(EditData& e) {
  if (HasSelection(e)) return DeleteSelection(e);
  if (e.cursor > 0) Delete(e, e.cursor - 1, 1);
  Collapse(e, e.cursor);
}

void DeleteAt(EditData& e) {
  if (HasSelection(e)) return DeleteSelection(e);
  Delete(e, e.cursor, 1);
  Collapse(e, e.cursor);
}

void ReplaceText(EditData& e, const char* text) {
  if (!text) text = "";
  size_t length = std::strlen(text);
  if (length > size_t(INT_MAX / 2) || !Reserve(e, int64_t(length))) return;
  std::memcpy(e.buffer, text, length + 1);
  e.length = int32_t(length);
  // The cursor and the selection stay where they were, within the new text.
  e.cursor = std::min(e.cursor, e.length);
  e.selectionStart = std::min(e.selectionStart, e.length);
  e.selectionEnd = std::min(e.selectionEnd, e.length);
  e.anchor = std::min(e.anchor, e.length);
  if (e.multiLine) FitToText(e);
  else ScrollUpdate(e);
}

// --- the clipboard -----------------------------------------------------

void SelectAll(EditData& e) {
  e.selectionStart = 0;
  e.selectionEnd = e.cursor = e.length;
  ScrollUpdate(e);
}

void Copy(EditData& e) {
  if (!HasSelection(e)) return;
  char kept = e.buffer[e.selectionEnd];
  e.buffer[e.selectionEnd] = 0;
  SetClipboard(e.buffer + e.selectionStart);
  e.buffer[e.selectionEnd] = kept;
}

// The bytes of the clipboard's text the edit takes, as typed: one-line
// edits its first line, multi-line edits its lines joined by line feeds;
// other bytes below 32 are left out, all others (UTF-8 or not) kept.
std::string Pasted(const EditData& e, const std::string& text) {
  std::string kept;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = uint8_t(text[i]);
    bool lineBreak = c == '\n' || c == '\r';
    if (lineBreak && !e.multiLine) break;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (lineBreak) kept += '\n';
    else if (c >= kFirstPrintable) kept += char(c);
  }
  return kept;
}

// Replaces the selection as typing does; nothing changes when the edit
// cannot hold the result.
void Paste(EditData& e) {
  std::string text;
  try {
    text = Pasted(e, Clipboard());
  } catch (const std::bad_alloc&) {
    return;
  }
  int32_t selected = HasSelection(e) ? e.selectionEnd - e.selectionStart : 0;
  if (text.empty() || int64_t(text.size()) > INT_MAX / 2 - int64_t(e.length)) return;
  if (!Reserve(e, int64_t(e.length) - selected + int64_t(text.size()))) return;
  if (selected) DeleteSelection(e);
  Insert(e, e.cursor, text.data(), int32_t(text.size()));
  Collapse(e, e.cursor);
}

// Ctrl+A, C, X, V with Insert and Delete as the other way to copy, paste
// and cut; a read-only edit selects and copies only. True when handled.
bool ClipboardKey(EditData& e, const KeyInfo& key, int32_t modifiers) {
  bool ctrl = (modifiers & MOD_CTRL) != 0, shift = (modifiers & MOD_SHIFT) != 0;
  if ((modifiers & MOD_ALT) || ctrl == shift) return false;
  auto is = [&](const char* name) { return SameIgnoringCase(key.name, name); };
  bool copy = ctrl && (is("C") || is("INS")), cut = (ctrl && is("X")) || (shift && is("DEL"));
  bool paste = (ctrl && is("V")) || (shift && is("INS"));
  if (ctrl && is("A")) SelectAll(e);
  else if (copy || cut) Copy(e);
  else if (!paste || e.readOnly) return false;
  // Shift+Delete without a selection deletes as Delete does.
  if (cut && !e.readOnly && HasSelection(e)) DeleteSelection(e);
  else if (cut && !e.readOnly && shift) DeleteAt(e);
  if (paste) Paste(e);
  return true;
}

// --- keys --------------------------------------------------------------

// Cursor keys act in every edit; 1 when the key was one of them.
bool CursorKey(EditData& e, const KeyInfo& key, int32_t modifiers) {
  bool extend = (modifiers & MOD_SHIFT) != 0;
  if (SameIgnoringCase(key.name, "LEFT")) MoveCursor(e, e.cursor - 1, extend);
  else if (SameIgnoringCase(key.name, "RIGHT")) MoveCursor(e, e.cursor + 1, extend);
  else if (SameIgnoringCase(key.name, "HOME")) MoveCursor(e, 0, false);
  else if (SameIgnoringCase(key.name, "END")) MoveCursor(e, e.length, false);
  else return false;
  return true;
}

bool WritableKey(EditData& e, const KeyInfo& key) {
  uint8_t c = key.character;
  if (c >= kFirstPrintable) TypeCharacter(e, char(c));
  else if (c == kBackspace && !e.multiLine) DeleteBefore(e);
  else if (c == kBackspace) return true;
  else if (c == 0 && SameIgnoringCase(key.name, "DEL")) DeleteAt(e);
  else return false;
  return true;
}

int32_t OnKeyDown(EditData& e, const KeyEvent* event) {
  if (!event || event->offered) return 0;
  e.redraw = 1;
  KeyInfo key = KeyOf(event);
  if (ClipboardKey(e, key, event->modifiers)) {
    ShowCursorNow(e);
    return 1;
  }
  if (key.character == kEnter && !e.readOnly && !e.multiLine) {
    ShowCursorNow(e);
    // A listener may close the edit's window on Enter: nothing of the edit is touched after.
    Notify(e, EDIT_ENTER);
    return 1;
  }
  bool handled = key.character == 0 && CursorKey(e, key, event->modifiers);
  if (!handled) handled = e.readOnly ? key.character == kBackspace : WritableKey(e, key);
  if (handled) ShowCursorNow(e);
  return handled ? 1 : 0;
}

// The edit keeps the releases of its own keys; one offered by a key group
// is left to the group's other objects (a button's hot key fires on it).
int32_t OnKeyUp(const KeyEvent* event) { return event && event->offered ? 0 : 1; }

// --- mouse -------------------------------------------------------------

int32_t OnMouseDown(EditData& e, const PointerEvent* pointer) {
  if (pointer && !e.multiLine) {
    e.cursor = CursorFromPoint(e, pointer->x);
    ScrollUpdate(e);
  }
  e.anchor = e.cursor;
  Collapse(e, e.cursor);
  ShowCursorNow(e);
  e.dragging = 1;
  e.redraw = 1;
  return 1;
}

int32_t OnMouseMove(EditData& e, const PointerEvent* pointer) {
  if (!e.dragging || !pointer) return 1;
  if (!e.multiLine) {
    e.cursor = CursorFromPoint(e, pointer->x);
    ScrollUpdate(e);
  }
  e.selectionStart = std::min(e.cursor, e.anchor);
  e.selectionEnd = std::max(e.cursor, e.anchor);
  e.redraw = 1;
  return 1;
}

// --- geometry and focus ------------------------------------------------

void PlaceLine(EditData& e, const GuiRect& rect) {
  if (e.multiLine) return;
  e.textY = std::trunc(((rect.y2 - rect.y1) - e.lineHeight) * 0.5f);
}

int32_t OnRectChanged(EditData& e, const GuiRect* rect) {
  if (rect) PlaceLine(e, *rect);
  ScrollUpdate(e);
  e.redraw = 1;
  return 1;
}

int32_t OnFocusLost(EditData& e) {
  Collapse(e, -1);
  e.cursorShown = 0;
  e.dragging = 0;
  e.redraw = 1;
  return 1;
}

// The caret blinks when the edit is drawn; a focused edit asks to be drawn
// once the blink is due, so it blinks in frames that draw nothing else.
bool BlinkDue(const EditData& e) {
  if (!e.owner || !(e.owner->flags & GF_FOCUSED) || e.readOnly) return false;
  return Now() - e.blinkTime > uint32_t(Device().settings.textCursorDelay);
}

// --- the class table ---------------------------------------------------

int32_t Query(void* classData, int32_t code) {
  EditData* e = DataOf(classData);
  if (!e) return 0;
  switch (code) {
    case QueryType: return GUI_EDIT;
    case QueryCursor: return kTextCursorShape;
    case QueryRedraw: {
      int32_t mark = e->redraw || BlinkDue(*e);
      e->redraw = 0;
      return mark;
    }
    default: return 0;
  }
}

void Create(void* classData, GuiObject* object, const void* parameters) {
  EditData* e = DataOf(classData);
  if (!e) return;
  const EditParams defaults{nullptr, ALIGN_LEFT, 0, 0, 0, 0, 0.0f};
  const EditParams& p = parameters ? *static_cast<const EditParams*>(parameters) : defaults;
  const char* text = p.text ? p.text : "";
  *e = EditData{};
  e->owner = object;
  size_t length = std::strlen(text);
  e->capacity = length > size_t(kInitialCapacity) && length <= size_t(INT_MAX / 2) ? int32_t(length * 2)
                                                                                   : kInitialCapacity;
  e->buffer = static_cast<char*>(KernelAlloc(size_t(e->capacity)));
  if (!e->buffer) e->capacity = 0;
  else e->buffer[0] = 0;
  e->multiLine = p.multiLine;
  e->readOnly = p.readOnly;
  e->alignment = p.alignment == ALIGN_CENTRE ? ALIGN_CENTRE : ALIGN_LEFT;
  e->lineSpacing = p.lineSpacing;
  e->lineHeight = LineHeight(gui->GetFont(object));
  GuiRect rect{};
  gui->GetRect(object, &rect);
  PlaceLine(*e, rect);
  gui->SetText(object, text);
  ScrollUpdate(*e);
}

void Destroy(void* classData) {
  EditData* e = DataOf(classData);
  if (!e) return;
  KernelFree(e->buffer);
  KernelFree(e);
}

// The run of the text a field of that width can show around a cursor in
// view: the characters first..last - 1, the first drawn at offset from
// where the text starts. Only characters near the cursor are measured, so
// a long text costs what the field shows; false when the cursor is out of
// view (centred text wider than the field).
struct Run {
  int32_t first, last;
  float offset;
};

bool VisibleRun(EditData& e, float width, Run& run) {
  if (e.cursorX - e.scroll < 0 || e.cursorX - e.scroll > width) return false;
  const int32_t c = e.cursor;
  int64_t span = kMeasureSpan;
  run.first = int32_t(std::max<int64_t>(0, c - span));
  // Each character's place is the cursor's less the run between them.
  while (run.first > 0 && e.cursorX - RangeWidth(e, run.first, c) > e.scroll)
    run.first = int32_t(std::max<int64_t>(0, c - (span *= 2)));
  run.offset = run.first > 0 ? e.cursorX - RangeWidth(e, run.first, c) : 0.0f;
  // Right of the cursor a line height more than the field is drawn, for the spacing the widths leave out.
  float needed = e.scroll + width - e.cursorX + 2 * e.lineHeight;
  span = kMeasureSpan;
  run.last = int32_t(std::min<int64_t>(e.length, c + span));
  while (run.last < e.length && RangeWidth(e, c, run.last) < needed)
    run.last = int32_t(std::min<int64_t>(e.length, c + (span *= 2)));
  return true;
}

void DrawLine(EditData& e, const DrawInfo& d, float x, float y) {
  if (!e.buffer) return;
  Run run{};
  if (!HasSelection(e) && VisibleRun(e, d.width, run))
    return DrawRange(e, run.first, run.last, x + run.offset, y, *d.textColor);
  if (!HasSelection(e)) return DrawText(e.buffer, d.font, x, y, *d.textColor);
  int32_t start = e.selectionStart, end = e.selectionEnd;
  float before = PrefixWidth(e, start);
  float selected = RangeWidth(e, start, end);
  DrawRange(e, 0, start, x, y, *d.textColor);
  FillRect(*d.textColor, GuiRect{x + before, y, x + before + selected, y + e.lineHeight - 1});
  DrawRange(e, start, end, x + before, y, *d.paneColor);
  DrawRange(e, end, e.length, x + before + selected, y, *d.textColor);
}

void DrawCursor(EditData& e, const DrawInfo& d, float x) {
  if (!(d.flags & GF_FOCUSED) || e.readOnly) return;
  uint32_t now = Now();
  if (now - e.blinkTime > uint32_t(Device().settings.textCursorDelay)) {
    e.cursorShown = !e.cursorShown;
    e.blinkTime = now;
    e.redraw = 1;
  }
  if (!e.cursorShown) return;
  float top = d.screenRect.y1 + 1 + e.textY;
  FillRect(*d.textColor, GuiRect{x + e.cursorX, top, x + e.cursorX + 1, top + e.lineHeight});
}

void Draw(const DrawInfo* info, void* classData) {
  EditData* e = DataOf(classData);
  if (!info || !e) return;
  FillRect(*info->paneColor, info->screenRect);
  float x = info->screenRect.x1 + 1 - e->scroll;
  if (!e->multiLine) DrawLine(*e, *info, x, info->screenRect.y1 + 1 + e->textY);
  DrawCursor(*e, *info, x);
}

int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  EditData* e = DataOf(classData);
  if (!e) return 0;
  switch (code) {
    case EvKeyDown: return OnKeyDown(*e, static_cast<const KeyEvent*>(argument));
    case EvKeyUp: return OnKeyUp(static_cast<const KeyEvent*>(argument));
    case EvMouseDown: return OnMouseDown(*e, static_cast<const PointerEvent*>(argument));
    case EvMouseMove: return OnMouseMove(*e, static_cast<const PointerEvent*>(argument));
    case EvMouseUp: e->dragging = 0; return 1;
    case EvRectChanged: return OnRectChanged(*e, static_cast<const GuiRect*>(argument));
    case EvTextChanged:
      ReplaceText(*e, static_cast<const char*>(argument));
      e->redraw = 1;
      return 1;
    case EvFontChanged:
      e->lineHeight = LineHeight(int16_t(GuiEventValue(argument)));
      ScrollUpdate(*e);
      e->redraw = 1;
      return 1;
    case EvFocusGained:
      ShowCursorNow(*e);
      e->redraw = 1;
      return 1;
    case EvFocusLost: return OnFocusLost(*e);
    default: return 0;
  }
}

void* GetClassI(void* classData);

const GuiClass editClass = MakeClass({
    .Query = Query,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .Destroy = Destroy,
    .GetClassI = GetClassI,
});

// --- the own table -----------------------------------------------------

IEdit editTable = {};

EditData* OwnData(GuiObject* object) { return OwnClassData<EditData>(gui, object, &editTable); }

const char* GetEditText(GuiObject* object) {
  EditData* e = OwnData(object);
  return e && !e->multiLine ? (e->buffer ? e->buffer : "") : nullptr;
}

NvxFlag IsSingleLine(GuiObject* object) {
  EditData* e = OwnData(object);
  return e && !e->multiLine ? 1 : 0;
}

void* GetClassI(void*) { return &editTable; }

void Init() { editTable = IEdit{.GetEditText = Locked<GetEditText>, .IsSingleLine = Locked<IsSingleLine>}; }

}  // namespace

const BuiltInClass kEditClass = {.table = &editClass, .dataSize = sizeof(EditData), .Init = Init};

}  // namespace nvx::kvwindows
