/*
 * Builds the page of controls for one setup table and takes it down again. BuildPage counts the
 * entries to show, allocates that many rows and lets FillRows place each one below the last. Only
 * when all rows stand are the values aligned and then the notes added, since each step needs the
 * positions left by the one before. The listeners get a row's address as user data, so the row
 * array must stay where it is until the page object is destroyed. The page's busy flag is set
 * while controls are made or destroyed, which makes the listeners return at once.
 */
#include "Setup/SetupPage.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "Setup/RangeRelease.h"
#include "Setup/SetupGui.h"
#include "Setup/TextWrap.h"
#include "shared/SetupValues.h"

namespace nvx::setup {
namespace {

constexpr float kComboWidth = 250;
constexpr float kDropDownHeight = 100;
constexpr float kRangeWidth = 200;
// Between a name and the column of values, and between two rows.
constexpr float kColumnGap = 10;
constexpr float kRowGap = 2;
// An edit's text starts a few pixels in and its cursor stands after it.
constexpr float kEditPadding = 12;
constexpr const char* kNextStartNote = "at next start";

// A kind that FillControls has no case for passes too and gets a plain label with its name.
bool IsShownKind(const SetupEntry& entry) {
  const int kind = SetupEntryKindOf(entry);
  return kind != SE_GROUP && kind != SE_DESCRIPTION && kind != SE_TITLE;
}

// Fixes little more than the top left corner; later code reads the extent back with RectOf instead
// of assuming one.
GuiRect StartRect(float x, float y) { return {x, y, x + 1, y + 2}; }

GuiObject* Page(const SetupRow& row) { return row.page->object; }

GuiObject* AddLabel(SetupRow& row, float x, float y, const std::string& text) {
  return CreateLabel(Page(row), StartRect(x, y), text.c_str());
}

GuiObject* AddCheckBox(SetupRow& row, float x, float y, const char* caption, bool on) {
  ButtonParams params{};
  params.mode = BUTTON_CHECK;
  params.text = {.caption = caption, .boxOnRight = 0};
  const GuiRect rect = StartRect(x, y);
  GuiObject* box = Dialog().gui->CreateObject(GUI_BUTTON, Page(row), &rect, &params);
  IButton* button = ButtonOf(box);
  // Set before the listener is added, so the starting state is not taken for a change by the user.
  if (button) button->SetChecked(box, on ? 1 : 0);
  if (box) Dialog().gui->AddListener(box, RowListener, &row);
  return box;
}

float Right(GuiObject* object) { return RectOf(object).x2; }

void FillCheck(SetupRow& row, float y) {
  const SetupEntry& entry = *row.entry;
  row.controls[0] = AddCheckBox(row, 1, y, entry.name ? entry.name : "", entry.value[0] == '1');
}

void FillChoice(SetupRow& row, float y) {
  const SetupEntry& entry = *row.entry;
  row.controls[0] = AddLabel(row, 1, y + 2, std::string(entry.name ? entry.name : "") + ":");
  const int variant = SetupEntryVariantOf(entry);
  // Other variants keep the name label alone. With controls[1] null, AlignValues passes over the
  // row, and RefreshRow tests for the same two variants.
  if (variant != 0 && variant != 3) return;
  const float x = Right(row.controls[0]) + 5;
  const ComboParams params{.sortMode = 1, .capacity = 30, .readOnly = 1, .opaque = 1};
  // x2 is the last column covered, hence the minus 1: from x 60 a width of 250 ends at 309.
  const GuiRect rect{x, y, x + kComboWidth - 1, y + kDropDownHeight};
  GuiObject* combo = Dialog().gui->CreateObject(GUI_COMBO, Page(row), &rect, &params);
  row.controls[1] = combo;
  if (!combo) return;
  FillCombo(combo, entry);
  Dialog().gui->AddListener(combo, RowListener, &row);
}

void FillAction(SetupRow& row, float y) {
  DialogState& dialog = Dialog();
  GuiRect rect = StartRect(1, y);
  // The entry's value names the button. Without a dialogs table that can make one, the row has no
  // control and the loops over its controls find nothing.
  GuiObject* button = dialog.dialogs && dialog.dialogs->CreateNamedButton
                          ? dialog.dialogs->CreateNamedButton(row.entry->value, &rect, Page(row))
                          : nullptr;
  row.controls[0] = button;
  if (button) dialog.gui->AddListener(button, RowListener, &row);
}

GuiObject* AddEdit(SetupRow& row, float x, float y, float width, float height, const std::string& text,
                   int32_t alignment = ALIGN_LEFT) {
  const EditParams params{.text = text.c_str(),
                          .alignment = alignment,
                          .multiLine = 0,
                          .reserved1 = 0,
                          .reserved2 = 0,
                          .readOnly = 0,
                          .lineSpacing = 0.1f};
  const GuiRect rect{x, y, x + width - 1, y + height - 1};
  return Dialog().gui->CreateObject(GUI_EDIT, Page(row), &rect, &params);
}

// Gives 0 without an engine; FillPair puts a lower bound on the gap and on the width of the "x"
// for this reason.
float TextWidth(const char* text, GuiObject* fontOf) {
  IEngine* engine = Dialog().engine;
  if (!engine) return 0;
  return engine->GetTextWidth(text, Dialog().gui->GetFont(fontOf));
}

// A line of information wider than the page pane shows is broken at its
// blanks into lines that fit (a pad's list of buttons).
void FillInfo(SetupRow& row, float y) {
  const SetupEntry& entry = *row.entry;
  const std::string text = std::string(entry.name ? entry.name : "") + ": " + entry.value;
  GuiObject* label = AddLabel(row, 1, y, text);
  row.controls[0] = label;
  DialogState& dialog = Dialog();
  // The pane gives the width and the engine measures the text; without either the label keeps its
  // single line.
  if (!label || !dialog.pagePane || !dialog.engine || !dialog.engine->GetTextWidth) return;
  GuiRect client{};
  dialog.gui->GetClientScreenRect(dialog.pagePane, &client);
  // The label stands at x 1 and the page is 2 wider than its rows.
  const float width = client.x2 - client.x1 - 3;
  // A width of zero or less would put each word on a line of its own, so the text then stays as it
  // is.
  if (width <= 0 || RectOf(label).x2 <= width) return;
  // The view need not end in a zero byte, while TextWidth takes a C string, hence the copy.
  const auto measure = [&](std::string_view line) { return TextWidth(std::string(line).c_str(), label); };
  dialog.gui->SetText(label, WrapLines(text, width, measure).c_str());
}

float FontHeight(GuiObject* fontOf) {
  IEngine* engine = Dialog().engine;
  return engine ? engine->GetFontHeight(Dialog().gui->GetFont(fontOf)) : 0;
}

// Edit, "x", edit, confirm box; false when the value has no 'x'. The
// numbers stand in the middle of their edits and the "x" a space's width
// from each edit, so that "800 x 600" reads evenly whatever the digits.
bool FillPair(SetupRow& row, float y) {
  const SetupEntry& entry = *row.entry;
  GuiObject* label = AddLabel(row, 1, y, entry.name ? entry.name : "");
  row.controls[0] = label;
  const char* split = std::strchr(entry.value, 'x');
  // Only controls[0] is set then, which is how AlignValues and the width pass in FillRows
  // recognise such a row.
  if (!split) return false;
  // Both edits are sized for four digits, not for the present value, so a refresh with a longer
  // number needs no new layout up to that length.
  const float width = TextWidth("9999", label) + kEditPadding;
  const float height = FontHeight(label) + 4;
  const float gap = std::fmax(TextWidth(" ", label), 3);
  // In "800x600" split points at the "x": this edit gets the three characters before it, the other
  // edit the "600" from split + 1 on.
  row.controls[1] = AddEdit(row, Right(label) + 5, y, width, height,
                            std::string(entry.value, size_t(split - entry.value)), ALIGN_CENTRE);
  // An edit draws its text one pixel in, centred in a run of its width.
  const float xAt = RectOf(row.controls[1]).x1 + 1 + Dialog().gui->GetWidth(row.controls[1]) + gap;
  const LabelParams params{.text = "x", .alignment = ALIGN_LEFT, .autoSize = 0, .lineSpacing = 1.0f, .fill = 0};
  const float xWidth = std::fmax(TextWidth("x", label), 5);
  const GuiRect xRect{xAt, y, xAt + xWidth - 1, y + FontHeight(label)};
  row.controls[2] = Dialog().gui->CreateObject(GUI_LABEL, Page(row), &xRect, &params);
  // The minus 1 allows for the pixel by which an edit's text starts inside it. With the "x" at
  // 145, 6 wide and a gap of 4, the edit begins at 154 and its text run at 155, a full gap after
  // the "x".
  row.controls[3] = AddEdit(row, xAt + xWidth + gap - 1, y, width, height, split + 1, ALIGN_CENTRE);
  // Starts checked because switching it off is the confirmation: RowListener acts on BUTTON_OFF,
  // and TakePair checks the box again.
  row.controls[4] = AddCheckBox(row, Right(row.controls[3]) + 3, y, "", true);
  return true;
}

void FillNumber(SetupRow& row, float y) {
  const SetupEntry& entry = *row.entry;
  row.controls[0] = AddLabel(row, 1, y, entry.name ? entry.name : "");
  const SetupNumber number = SetupValues::ReadNumber(entry.value);
  // Equal or reversed bounds leave nothing to drag, so the row is only its name and no listener is
  // attached.
  if (number.minimum >= number.maximum) return;
  const float x = Right(row.controls[0]) + 5;
  const RangeParams params{.flags = RANGE_HORIZONTAL, .a = number.minimum, .b = number.maximum, .value = number.value};
  const GuiRect rect{x, y, x + kRangeWidth - 1, y + 2};
  GuiObject* range = Dialog().gui->CreateObject(GUI_RANGE, Page(row), &rect, &params);
  row.controls[1] = range;
  if (!range) return;
  // Made with its text: an auto-sized label without one moves to (0, 0).
  row.controls[2] = AddLabel(row, Right(range) + 5, y, std::to_string(number.value));
  // Paired with ForgetRange, which FreePage calls before the range is destroyed.
  WatchRangeRelease(range);
  Dialog().gui->AddListener(range, NumberListener, &row);
}

void FillBinding(SetupRow& row, float y) {
  const SetupEntry& entry = *row.entry;
  row.controls[0] = AddLabel(row, 1, y, entry.name ? entry.name : "");
  // An empty value gets no second label, and RefreshRow does not add one later.
  if (entry.value[0]) row.controls[1] = AddLabel(row, Right(row.controls[0]) + 5, y, BindingText(entry.value));
}

// Fills the controls; false when they do not count for the page's size.
bool FillControls(SetupRow& row, float y) {
  switch (SetupEntryKindOf(*row.entry)) {
    case SE_CHECK: FillCheck(row, y); return true;
    case SE_INFO: FillInfo(row, y); return true;
    case SE_CHOICE: FillChoice(row, y); return true;
    case SE_ACTION: FillAction(row, y); return true;
    case SE_PAIR: return FillPair(row, y);
    case SE_NUMBER: FillNumber(row, y); return true;
    case SE_BUTTON_BINDING:
    case SE_AXIS_BINDING: FillBinding(row, y); return true;
    default: row.controls[0] = AddLabel(row, 1, y, row.entry->name ? row.entry->name : ""); return true;
  }
}

// Must accept exactly the entries that FillRows accepts, since the result sizes the row array.
// Counting one too many would leave a row with a null entry, which AlignValues and AddNotes
// dereference.
int CountShownEntries(ItemList* entries) {
  int count = 0;
  for (void* item = entries->First(); item; item = entries->Next())
    if (item && static_cast<SetupEntry*>(item)->value && IsShownKind(*static_cast<SetupEntry*>(item))) ++count;
  return count;
}

// Rows whose name stands in a label of its own before the controls of the value.
bool HasValueColumn(const SetupRow& row) {
  switch (SetupEntryKindOf(*row.entry)) {
    case SE_CHOICE:
    case SE_NUMBER:
    case SE_PAIR:
    case SE_BUTTON_BINDING:
    // Both controls are needed: the first gives the right edge of the name, the second is what
    // gets moved.
    case SE_AXIS_BINDING: return row.controls[0] && row.controls[1];
    default: return false;
  }
}

void MoveBy(GuiObject* object, float dx) {
  if (object && dx != 0) Dialog().gui->SetX(object, RectOf(object).x1 + dx);
}

// The values of all rows start in one column, right of the widest name, so
// that ranges and their value labels line up and no value runs into its name.
void AlignValues(SetupPage& page) {
  // Names that end at x 80 and 120 give a column at 130; their values, built at 85 and 125, move
  // right by 45 and 5.
  float column = 0;
  for (int i = 0; i < page.rowCount; ++i)
    if (HasValueColumn(page.rows[i])) column = std::fmax(column, Right(page.rows[i].controls[0]) + kColumnGap);
  for (int i = 0; i < page.rowCount; ++i) {
    SetupRow& row = page.rows[i];
    if (!HasValueColumn(row)) continue;
    const float dx = column - RectOf(row.controls[1]).x1;
    // Everything after the name moves by the same distance, so the spacing inside a pair or
    // between a range and its number is kept.
    for (int c = 1; c < kRowControls; ++c) MoveBy(row.controls[c], dx);
  }
}

// "at next start" after the last control of each row whose entry is taken
// at the component's next start.
void AddNotes(SetupPage& page) {
  for (int i = 0; i < page.rowCount; ++i) {
    SetupRow& row = page.rows[i];
    if (!SetupEntryAtNextStart(*row.entry)) continue;
    float right = 0, top = 0;
    bool any = false;
    for (GuiObject* control : row.controls) {
      if (!control) continue;
      const GuiRect r = RectOf(control);
      // The first control sets both bounds by itself; a minimum that started from 0 would stay
      // there.
      if (!any || r.x2 > right) right = r.x2;
      top = any ? std::fmin(top, r.y1) : r.y1;
      any = true;
    }
    if (!any) continue;
    row.note = AddLabel(row, right + kColumnGap, top + 2, kNextStartNote);
    // FillRow hides only the controls, and the note is made after it, so it is hidden here.
    // ShowRow later switches both together.
    if (row.note && row.entry->hidden) SetVisible(row.note, false);
  }
}

void FillRows(SetupPage& page, ItemList* entries) {
  float y = 1, right = 0;
  int n = 0;
  // The bound on n matters when BuildPage has capped the row count below the number of shown
  // entries.
  for (void* item = entries->First(); item && n < page.rowCount; item = entries->Next()) {
    auto* entry = static_cast<SetupEntry*>(item);
    if (!entry || !entry->value || !IsShownKind(*entry)) continue;
    if (n > 0) y += kRowGap;
    SetupRow& row = page.rows[n++];
    row.entry = entry;
    row.page = &page;
    FillRow(row, y, right);
  }
  AlignValues(page);
  AddNotes(page);
  // The right edge is measured again because aligning has moved controls and the notes reach
  // further than the values.
  for (int i = 0; i < page.rowCount; ++i) {
    const SetupRow& row = page.rows[i];
    if (SetupEntryKindOf(*row.entry) == SE_PAIR && !row.controls[1]) continue;  // counts for nothing
    for (GuiObject* control : page.rows[i].controls)
      if (control) right = std::fmax(right, RectOf(control).x2);
    if (page.rows[i].note) right = std::fmax(right, RectOf(page.rows[i].note).x2);
  }
  Dialog().gui->SetWidth(page.object, right + 2);
  Dialog().gui->SetHeight(page.object, y + 100);
}

}  // namespace

std::string BindingText(const char* value) {
  std::string text = value;
  const size_t bar = text.find('|');
  // Only the first bar is replaced: "1|7" becomes "1.7", and a text without a bar stays unchanged.
  if (bar != std::string::npos) text[bar] = '.';
  return text;
}

void FillRow(SetupRow& row, float& y, float& right) {
  const bool counted = FillControls(row, y);
  for (GuiObject* control : row.controls) {
    if (!control) continue;
    // A hidden control still counts for y and right below, so its place is reserved and ShowRow
    // can reveal it without moving other rows.
    if (row.entry->hidden) SetVisible(control, false);
    if (!counted) continue;
    const GuiRect rect = RectOf(control);
    // A control whose last line is 20 sets y to 21, and after the row gap the next row starts at
    // 23.
    y = std::fmax(y, rect.y2 + 1);
    right = std::fmax(right, rect.x2);
  }
}

void FillCombo(GuiObject* combo, const SetupEntry& entry) {
  IComboBox* table = ComboOf(combo);
  if (!table) return;
  // RefreshRow fills the same box again after a change, so the old items have to go first.
  table->ClearComboItems(combo);
  const char* options = std::strchr(entry.value, '|');
  // An option needs a bar on both sides: "1|low|high|" adds "low" and "high", while text after the
  // last bar is not added. A value without bars leaves the box empty.
  for (const char* option = options ? options + 1 : nullptr; option;) {
    const char* end = std::strchr(option, '|');
    if (!end) break;
    table->AddComboItem(combo, std::string(option, end).c_str());
    option = end + 1;
  }
  char text[256];
  SetupValues::ChoiceText(entry.value, text, sizeof text);
  // Looked up by its text, so the selection does not depend on the order in which the box keeps
  // its items.
  table->SetComboSelection(combo, table->FindComboItem(combo, text, 0));
}

SetupPage* BuildPage(ISetup* setup) {
  ItemList* entries = setup ? setup->GetEntries() : nullptr;
  auto* page = new SetupPage{};
  page->setup = setup;
  page->changed.Init(Kernel(), 1);
  const PanelParams params{.fill = 0, .background = 0, .sprite = -1};
  const GuiRect empty{0, 0, 0, 0};
  page->object = Dialog().gui->CreateObject(GUI_PANEL, nullptr, &empty, &params);
  // The change list is already initialised here and has to be destroyed along with the page.
  if (!page->object) {
    page->changed.Destroy();
    delete page;
    return nullptr;
  }
  const int count = entries ? CountShownEntries(entries) : 0;
  // A null setup, a null list or no shown entry still gives a valid page, just with no rows.
  if (count == 0) return page;
  // The row count is 16 bits wide; entries beyond 32767 get no row.
  page->rowCount = int16_t(count > INT16_MAX ? INT16_MAX : count);
  // The braces zero the rows: a null control means that the row has none in that place, which the
  // loops over controls rely on.
  page->rows = new SetupRow[page->rowCount]{};
  page->busy = 1;  // filling a combo box notifies its selection
  FillRows(*page, entries);
  page->busy = 0;
  return page;
}

void FreePage(SetupPage* page) {
  if (!page) return;
  page->busy = 1;  // destroying a focused control may notify it
  // Reads the kind from the component's own entries, so these must still exist when the page is
  // freed.
  for (int i = 0; i < page->rowCount; ++i)
    if (SetupEntryKindOf(*page->rows[i].entry) == SE_NUMBER) ForgetRange(page->rows[i].controls[1]);
  if (page->object) Dialog().gui->DestroyObject(page->object);
  // Freed after the page object, since until then a control can still hand its row to a listener.
  delete[] page->rows;
  page->changed.Destroy();
  delete page;
}

void FreeCurrentPage() {
  DialogState& dialog = Dialog();
  if (!dialog.page) return;
  IScrollPane* pane = PaneOf(dialog.pagePane);
  // The pane lets go of the page object before FreePage destroys it.
  if (pane) pane->SetContent(dialog.pagePane, nullptr);
  SetupPage* page = dialog.page;
  // Cleared first, so code reached during the destruction finds no page instead of a half freed
  // one.
  dialog.page = nullptr;
  FreePage(page);
}

}  // namespace nvx::setup
