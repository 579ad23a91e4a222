#pragma once
// The items of a list box or a combo box: texts with their data and the
// list box's selection marks, in insertion or sorted order (ignoring case),
// found by text, and read through the messages both controls answer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace nvx::platform {

struct ListItem {
  std::string text;
  intptr_t data = 0;
  bool selected = false;
};

class ListItems {
 public:
  int Count() const { return int(items_.size()); }
  bool Empty() const { return items_.empty(); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  ListItem& operator[](int index) { return items_[size_t(index)]; }
  const ListItem& operator[](int index) const { return items_[size_t(index)]; }
  std::vector<ListItem>::const_iterator begin() const { return items_.begin(); }
  std::vector<ListItem>::const_iterator end() const { return items_.end(); }

  // Where the item went: the end or its sorted place (after equal texts).
  int Add(const char* text, bool sorted);
  // Before `index`; -1 or past the end: at the end.
  int InsertAt(int index, const char* text);
  void Erase(int index) { items_.erase(items_.begin() + index); }
  void Clear() { items_.clear(); }
  // The first item after `after` (wrapping round) whose text begins with,
  // or with `exact` equals, the given text; -1 when none does.
  int Find(const char* text, int after, bool exact) const;

  // The answers to the messages both controls share, kListError for an
  // index out of range: the text copied to `buffer` (large enough), its
  // length, and the item's data.
  LResult CopyText(int index, LParam buffer) const;
  LResult TextLength(int index) const;
  LResult Data(int index) const;
  LResult SetData(int index, LParam data);

  // Selection marks.
  void SelectOnly(int index);  // -1: none
  void SelectRange(int from, int to);
  void Mark(int first, int last, bool selected);  // others keep their marks
  void Toggle(int index) { items_[size_t(index)].selected = !items_[size_t(index)].selected; }
  int FirstSelected() const;  // -1: none
  int SelectedCount() const;
  // Up to `capacity` selected indexes in order; how many were stored.
  int SelectedIndexes(int* out, int capacity) const;

 private:
  int SortedPosition(const std::string& text) const;
  std::vector<ListItem> items_;
};

}  // namespace nvx::platform
