/*
 * Holds the items of a list with their text, data value and selected flag, and does the work on
 * them that needs no window. The selection lives only in the flags, so it moves with the items
 * when others are inserted or erased. Bad indexes give kListError in the text and data calls,
 * while Mark cuts its range to the list.
 */
#include "platform/ui/controls/ListItems.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace nvx::platform {

// The binary search relies on the items already being in order, ignoring case. Adding "b" to a, B,
// c gives 2, after its equal.
int ListItems::SortedPosition(const std::string& text) const {
  auto it = std::upper_bound(items_.begin(), items_.end(), text, [](const std::string& t, const ListItem& item) {
    return strcasecmp(t.c_str(), item.text.c_str()) < 0;
  });
  return int(it - items_.begin());
}

int ListItems::Add(const char* text, bool sorted) {
  ListItem item{text ? text : "", 0, false};
  int index = sorted ? SortedPosition(item.text) : Count();
  items_.insert(items_.begin() + index, std::move(item));
  return index;
}

int ListItems::InsertAt(int index, const char* text) {
  // A negative index or one past the end appends.
  index = index < 0 ? Count() : std::min(index, Count());
  items_.insert(items_.begin() + index, ListItem{text ? text : "", 0, false});
  return index;
}

int ListItems::Find(const char* text, int after, bool exact) const {
  if (!text) return -1;
  size_t length = std::strlen(text);
  for (int step = 1; step <= Count(); ++step) {
    // With 5 items and after at 2 the order is 3, 4, 0, 1, 2, so the starting item is tried last.
    // A negative after starts at 0.
    int k = ((after < 0 ? -1 : after) + step) % Count();
    const char* candidate = items_[size_t(k)].text.c_str();
    if (exact ? strcasecmp(candidate, text) == 0 : strncasecmp(candidate, text, length) == 0) return k;
  }
  return -1;
}

LResult ListItems::CopyText(int index, LParam buffer) const {
  if (!Valid(index) || !buffer) return kListError;
  const std::string& text = items_[size_t(index)].text;
  // The copy includes the terminating zero, so the buffer needs one byte more than the length
  // returned here and by TextLength.
  std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return LResult(text.size());
}

LResult ListItems::TextLength(int index) const {
  return Valid(index) ? LResult(items_[size_t(index)].text.size()) : kListError;
}

LResult ListItems::Data(int index) const { return Valid(index) ? items_[size_t(index)].data : kListError; }

LResult ListItems::SetData(int index, LParam data) {
  if (!Valid(index)) return kListError;
  items_[size_t(index)].data = data;
  return 0;
}

void ListItems::SelectOnly(int index) {
  // An index of -1 matches no item and so clears the selection.
  for (int k = 0; k < Count(); ++k) items_[size_t(k)].selected = k == index;
}

void ListItems::SelectRange(int from, int to) {
  // The ends may come in either order, as when a drag goes above its anchor.
  if (from > to) std::swap(from, to);
  for (int k = 0; k < Count(); ++k) items_[size_t(k)].selected = k >= from && k <= to;
}

void ListItems::Mark(int first, int last, bool selected) {
  for (int k = std::max(0, first); k <= std::min(last, Count() - 1); ++k) items_[size_t(k)].selected = selected;
}

int ListItems::FirstSelected() const {
  auto it = std::find_if(items_.begin(), items_.end(), [](const ListItem& i) { return i.selected; });
  return it == items_.end() ? -1 : int(it - items_.begin());
}

int ListItems::SelectedCount() const {
  return int(std::count_if(items_.begin(), items_.end(), [](const ListItem& i) { return i.selected; }));
}

int ListItems::SelectedIndexes(int* out, int capacity) const {
  int n = 0;
  // Stops when the output is full; a capacity of 0 or less writes nothing.
  for (int k = 0; k < Count() && n < capacity; ++k)
    if (items_[size_t(k)].selected) out[n++] = k;
  return n;
}

}  // namespace nvx::platform
