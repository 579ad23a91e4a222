// What a row does when its control reports a change: the new value goes
// into the entry's buffer, through ApplyEntries, and back into the controls
// of every entry the component returns.
#include <cstdio>
#include <cstring>
#include <string>

#include "Setup/RangeRelease.h"
#include "Setup/SetupGui.h"
#include "Setup/SetupPage.h"
#include "shared/SetupValues.h"

namespace nvx::setup {
namespace {

// A minus sign counts as a digit too.
int Digits(int n) { return int(std::to_string(n).size()); }

// Selects the option; refused unless the text is one of the options, so the
// value only changes by the digits of its index.
void TakeChoice(SetupEntry& entry, const char* text) {
  const size_t length = std::strlen(entry.value);
  std::string buffer(entry.value, length);
  // The work copy has zero-filled room for a longer index, so the entry itself stays untouched
  // until the result has been checked.
  buffer.resize(length + 16 + std::strlen(text) + 2);
  if (!SetupValues::SelectChoice(buffer.data(), buffer.size(), text)) return;
  const size_t newLength = std::strlen(buffer.c_str());
  // Going from index 9 to 10 must make the value exactly one character longer; with any other
  // difference the entry is left alone.
  const int growth = Digits(SetupValues::ChoiceIndex(buffer.c_str())) - Digits(SetupValues::ChoiceIndex(entry.value));
  if (int(newLength) - int(length) != growth) return;
  std::memcpy(entry.value, buffer.c_str(), newLength + 1);
}

// Refuses a text only when it is both over the capacity and longer than the present value. A value
// that is already longer than the capacity can thus still be rewritten at its own length or
// shorter.
bool WriteRewritten(SetupEntry& entry, const std::string& text) {
  if (text.size() + 1 > size_t(kSetupRewriteCapacity) && text.size() > std::strlen(entry.value)) return false;
  std::memcpy(entry.value, text.c_str(), text.size() + 1);
  return true;
}

const char* EditText(GuiObject* edit) {
  IEdit* table = EditOf(edit);
  const char* text = table ? table->GetEditText(edit) : nullptr;
  return text ? text : "";
}

void SetEditText(GuiObject* edit, const std::string& text) {
  if (edit) Dialog().gui->SetText(edit, text.c_str());
}

// A value without an "x" leaves the edits as they are.
void RefreshPair(SetupRow& row) {
  const char* value = row.entry->value;
  const char* split = std::strchr(value, 'x');
  if (!split) return;
  SetEditText(row.controls[1], std::string(value, size_t(split - value)));
  SetEditText(row.controls[3], split + 1);
}

void TakePair(SetupRow& row) {
  IButton* box = ButtonOf(row.controls[4]);
  // The click has switched the box off; checking it again makes it ready for the next
  // confirmation.
  if (box) box->SetChecked(row.controls[4], 1);
  // "800" and "600" become "800x600", the form that FillPair and RefreshPair split.
  const std::string joined = std::string(EditText(row.controls[1])) + "x" + EditText(row.controls[3]);
  if (WriteRewritten(*row.entry, joined)) ApplyRow(row);
  else RefreshPair(row);
}

void RefreshRow(SetupRow& row) {
  const SetupEntry& entry = *row.entry;
  const int variant = SetupEntryVariantOf(entry);
  switch (SetupEntryKindOf(entry)) {
    case SE_CHOICE:
      if ((variant == 0 || variant == 3) && row.controls[1]) FillCombo(row.controls[1], entry);
      break;
    case SE_CHECK:
      // For other variants the box keeps the state the click gave it.
      if (variant == 0 || variant == 5) {
        IButton* button = ButtonOf(row.controls[0]);
        if (button) button->SetChecked(row.controls[0], entry.value[0] == '1');
      }
      break;
    case SE_PAIR: RefreshPair(row); break;
    case SE_BUTTON_BINDING:
    case SE_AXIS_BINDING:
      if (row.controls[1]) Dialog().gui->SetText(row.controls[1], BindingText(entry.value).c_str());
      break;
    case SE_NUMBER: {
      IRange* range = RangeOf(row.controls[1]);
      const int value = SetupValues::ReadNumber(entry.value).value;
      if (range) range->SetValue(row.controls[1], value);
      ShowNumber(row, value);
      break;
    }
    default: break;
  }
}

// Null is a normal result: a component may return an entry that has no row, and ApplyRow skips it.
SetupRow* RowOfEntry(SetupPage& page, const SetupEntry* entry) {
  for (int i = 0; i < page.rowCount; ++i)
    if (page.rows[i].entry == entry) return &page.rows[i];
  return nullptr;
}

void ShowRow(SetupRow& row) {
  for (GuiObject* control : row.controls) SetVisible(control, !row.entry->hidden);
  if (row.note) SetVisible(row.note, !row.entry->hidden);
}

bool IsType(GuiObject* control, int32_t type) { return control && Dialog().gui->GetType(control) == type; }

// The step grid from the minimum, inside the bounds.
int Snap(int raw, const SetupNumber& number) {
  int value = raw;
  if (number.step > 0) {
    // Adding half a step rounds to the nearest one. With minimum 0 and step 10, 14 gives 38 / 20 =
    // 1 and so 10, while 15 gives 40 / 20 = 2 and so 20.
    const long long steps = (2LL * (raw - number.minimum) + number.step) / (2LL * number.step);
    value = int(number.minimum + steps * number.step);
  }
  // The maximum need not lie on the grid: with bounds 0 to 25 and step 10, 25 rounds to 30 and
  // comes back to 25, so the end stays reachable.
  if (value > number.maximum) value = number.maximum;
  if (value < number.minimum) value = number.minimum;
  return value;
}

void TakeNumber(SetupRow& row, int value) {
  const char* rest = std::strchr(row.entry->value, '|');
  // A drag that ends on the old value does not reach the component.
  if (!rest || SetupValues::ReadNumber(row.entry->value).value == value) return;
  // Only the number before the first bar is replaced; the rest of the value is carried over as it
  // stands.
  if (WriteRewritten(*row.entry, std::to_string(value) + rest)) ApplyRow(row);
}

}  // namespace

// The listeners call this with page.busy set, because refreshing the controls can notify them
// again.
void ApplyRow(SetupRow& row) {
  SetupPage& page = *row.page;
  // The list is used again for each change, so it is emptied first and ApplyEntries gets this one
  // entry.
  page.changed.Clear();
  page.changed.Add(row.entry);
  ISetup* setup = page.setup;
  ItemList* refreshed = setup ? setup->ApplyEntries(&page.changed) : nullptr;
  for (void* item = refreshed ? refreshed->First() : nullptr; item; item = refreshed->Next()) {
    SetupRow* target = RowOfEntry(page, static_cast<SetupEntry*>(item));
    if (!target) continue;
    ShowRow(*target);
    RefreshRow(*target);
  }
}

int32_t RowListener(GuiObject* control, int32_t code, int32_t value, void* user) {
  auto* row = static_cast<SetupRow*>(user);
  SetupPage& page = *row->page;
  if (page.busy) return 0;
  page.busy = 1;
  SetupEntry& entry = *row->entry;
  const int kind = SetupEntryKindOf(entry);
  // An empty value is refused, since writing the digit would overwrite its terminating zero.
  if (kind == SE_CHECK && IsType(control, GUI_BUTTON) && entry.value[0] && (code == BUTTON_ON || code == BUTTON_OFF)) {
    entry.value[0] = code == BUTTON_ON ? '1' : '0';
    ApplyRow(*row);
  } else if (kind == SE_CHOICE && IsType(control, GUI_COMBO) && code == kComboChosen) {
    IComboBox* combo = ComboOf(control);
    const char* text = combo ? combo->GetComboItemText(control, value) : nullptr;
    if (text) {
      TakeChoice(entry, text);
      // Runs even if TakeChoice refused the text; a component that returns the entry then gets the
      // box set back to the stored choice.
      ApplyRow(*row);
    }
  } else if (kind == SE_ACTION && code == BUTTON_CLICKED) {
    ApplyRow(*row);
  } else if (kind == SE_PAIR && control == row->controls[4] && code == BUTTON_OFF) {
    TakePair(*row);
  }
  page.busy = 0;
  return 1;
}

void ShowNumber(SetupRow& row, int value) {
  if (row.controls[2]) Dialog().gui->SetText(row.controls[2], std::to_string(value).c_str());
}

// Moves snap the thumb to the step and show the value; the end of the drag
// hands the value to the component.
int32_t NumberListener(GuiObject* range, int32_t code, int32_t value, void* user) {
  auto* row = static_cast<SetupRow*>(user);
  SetupPage& page = *row->page;
  IRange* table = RangeOf(range);
  if (page.busy || !table) return 0;
  page.busy = 1;
  const SetupNumber number = SetupValues::ReadNumber(row->entry->value);
  // Takes the thumb's present position from the range, not from the value passed in.
  const int snapped = Snap(table->GetValue(range), number);
  if (code == kRangeMoved) {
    // During the drag only the display changes; the entry keeps its old value until the release,
    // which TakeNumber needs for its comparison.
    table->SetValue(range, snapped);
    ShowNumber(*row, snapped);
  } else if (code == kRangeReleased) {
    TakeNumber(*row, snapped);
  }
  page.busy = 0;
  return 1;
}

}  // namespace nvx::setup
