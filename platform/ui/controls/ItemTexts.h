#pragma once
// What list boxes and combo boxes share about their item texts: where a new
// item goes and how an item is found by its text. Items have a `text` member.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace nvx::platform {

constexpr int kSortedPosition = -2;  // Among equal texts, after them.
constexpr int kEndPosition = -1;

template <class Item>
int InsertPosition(const std::vector<Item>& items, int index, const std::string& text) {
  if (index == kSortedPosition) {
    auto it = std::upper_bound(items.begin(), items.end(), text, [](const std::string& t, const Item& b) {
      return strcasecmp(t.c_str(), b.text.c_str()) < 0;
    });
    return int(it - items.begin());
  }
  return index < 0 ? int(items.size()) : index;
}

// The first item after `after` (wrapping round) whose text begins with, or
// with exact set equals, the given text, ignoring case; -1 when none does.
template <class Item>
int FindItemText(const std::vector<Item>& items, const char* text, int after, bool exact) {
  int count = int(items.size());
  if (!text) return -1;
  size_t length = std::strlen(text);
  for (int step = 1; step <= count; ++step) {
    int k = ((after < 0 ? -1 : after) + step) % count;
    const char* candidate = items[size_t(k)].text.c_str();
    if (exact ? strcasecmp(candidate, text) == 0 : strncasecmp(candidate, text, length) == 0) return k;
  }
  return -1;
}

}  // namespace nvx::platform
