/*
 * Reads the items of list and combo boxes and selects one by its index. Reading goes through
 * messages; selecting first clicks like a user and waits for the control to show the result, and
 * only when that does not happen sets the selection by messages and posts the notification to the
 * parent. A combo box is clicked open first, and its drop-down, a separate top-level window, is
 * then clicked like any list.
 */
#include "platform/automation/ListSelection.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "platform/automation/Automation.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform::automation {
namespace {

constexpr int kSettleMs = 1000;

// Only the window's class name is upper-cased before comparing, so `name` has to be upper case
// already.
bool IsClass(WindowHandle window, const char* name) {
  std::string cls = GetClassName(window);
  if (cls.size() != std::char_traits<char>::length(name)) return false;
  for (size_t i = 0; i < cls.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(cls[i])) != static_cast<unsigned char>(name[i])) return false;
  }
  return true;
}

bool IsList(WindowHandle w) { return IsClass(w, kListBoxClass) || IsClass(w, kComboListClass); }

template <typename Pred>
bool WaitFor(Pred pred, int timeoutMs) {
  // The condition is tested before the deadline, so it runs at least once even with a timeout of
  // 0. A steady clock keeps changes of the system time from stretching or cutting the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

WindowHandle OpenDropDown(WindowHandle combo) {
  for (WindowHandle w : GetTopLevelWindows()) {
    // One drop-down list is open at a time; it is owned by the combo box's window.
    WindowHandle owner = GetOwner(w);
    // The owner may be the combo box itself or the top-level window it sits in, so both are
    // accepted.
    bool ours = owner == combo || owner == GetTopLevel(combo);
    if (ours && IsClass(w, kComboListClass) && IsWindowVisible(w)) return w;
  }
  return kNoWindow;
}

}  // namespace

std::vector<std::string> ListSelection::Items(WindowHandle control) {
  bool list = IsList(control);
  bool combo = IsClass(control, kComboBoxClass);
  std::vector<std::string> items;
  if (!list && !combo) return items;
  LResult count = SendMessage(control, list ? lb::kGetCount : cb::kGetCount);
  for (LResult i = 0; i < count; ++i) {
    LResult length = SendMessage(control, list ? lb::kGetTextLen : cb::kGetLbTextLen, WParam(i));
    if (length < 0) continue;
    // One byte more than the text, for the terminating null the control writes; the resize below
    // cuts it off again.
    std::string text(size_t(length) + 1, '\0');
    SendMessage(control, list ? lb::kGetText : cb::kGetLbText, WParam(i), LParam(text.data()));
    text.resize(size_t(length));
    items.push_back(std::move(text));
  }
  return items;
}

bool ListSelection::Select(WindowHandle control, int index, std::string* error) {
  if (IsClass(control, kComboBoxClass)) return SelectCombo(control, index, error);
  if (IsList(control)) return SelectList(control, index, error);
  if (error) *error = "control is no list box or combo box";
  return false;
}

bool ListSelection::ClickItem(WindowHandle list, int index, std::string* error) {
  int itemHeight = std::max(1, int(SendMessage(list, lb::kGetItemHeight)));
  Rect client = GetClientRect(list);
  // Counts whole rows only, so an item cut off at the bottom is scrolled into view before the
  // click. With a height of 100 and rows of 16 this is 6: item 6 with top 0 scrolls, item 5 does
  // not.
  int visible = std::max(1, client.Height() / itemHeight);
  int top = int(SendMessage(list, lb::kGetTopIndex));
  if (index < top || index >= top + visible) {
    SendMessage(list, lb::kSetTopIndex, WParam(index));
    // Read back instead of assumed to be `index`, because a list near its end may not scroll that
    // far; the click position below depends on the real top.
    top = int(SendMessage(list, lb::kGetTopIndex));
  }
  // Near the left edge, away from a scroll bar at the right.
  int x = std::min(8, client.Width() / 2);
  // Aims at the middle of the row: item 7 with top 5 and rows of 16 gives y = 2 * 16 + 8 = 40.
  return Automation::ClickAt(list, x, (index - top) * itemHeight + itemHeight / 2, error);
}

bool ListSelection::ListHas(WindowHandle list, int index) {
  // Lists with multiple or extended selection are asked about the item itself, since several can
  // be selected at once; the others have one current item to compare.
  bool multiple = GetWindowStyle(list) & (lbs::kMultipleSel | lbs::kExtendedSel);
  return multiple ? SendMessage(list, lb::kGetSel, WParam(index)) > 0 : SendMessage(list, lb::kGetCurSel) == index;
}

bool ListSelection::SelectList(WindowHandle list, int index, std::string* error) {
  // A click toggles an item of a multiple-selection list: one chosen already
  // stays. With extended selection as well, a click chooses that item alone.
  uint32_t styles = GetWindowStyle(list);
  bool toggles = (styles & lbs::kMultipleSel) && !(styles & lbs::kExtendedSel);
  if (toggles && ListHas(list, index)) return true;
  if (!ClickItem(list, index, error)) return false;
  // The click may take effect late or not at all, so the list is polled for up to kSettleMs before
  // the selection is forced.
  if (!WaitFor([&] { return ListHas(list, index); }, kSettleMs)) SetByMessages(list, index);
  return true;
}

bool ListSelection::SelectCombo(WindowHandle combo, int index, std::string* error) {
  auto chosen = [&] { return SendMessage(combo, cb::kGetCurSel) == index; };
  WindowHandle dropDown = kNoWindow;
  if (!Automation::ClickWindow(combo, error)) return false;
  if (WaitFor([&] { return (dropDown = OpenDropDown(combo)) != kNoWindow; }, kSettleMs))
    ClickItem(dropDown, index, error);
  // Both tests are needed: if the item was current before the click, `chosen` holds at once while
  // the list may still be open.
  if (WaitFor(chosen, kSettleMs) && OpenDropDown(combo) == kNoWindow) return true;
  if (OpenDropDown(combo) != kNoWindow) Automation::ClickWindow(combo, error);  // closes it again
  // Asked again after the closing click, so messages are used only if the selection is still not
  // the wanted one.
  if (!chosen()) SetByMessages(combo, index);
  return true;
}

void ListSelection::SetByMessages(WindowHandle control, int index) {
  int id = GetControlId(control);
  if (IsClass(control, kComboBoxClass)) {
    SendMessage(control, cb::kSetCurSel, WParam(index));
    // Posted, not sent, so the parent's handler runs later on its own thread and this call does
    // not wait for it. Control id and notification code travel packed in one parameter.
    PostMessage(GetParent(control), msg::kCommand, WParam(MakeParam(id, notify::kComboSelectionChange)),
                LParam(control));
    return;
  }
  uint32_t styles = GetWindowStyle(control);
  if (styles & (lbs::kMultipleSel | lbs::kExtendedSel)) {
    // An index of -1 addresses all items: the old selection is cleared first, so `index` ends up
    // as the only one selected.
    SendMessage(control, lb::kSetSel, 0, -1);
    SendMessage(control, lb::kSetSel, 1, LParam(index));
    SendMessage(control, lb::kSetCaretIndex, WParam(index));
  } else {
    SendMessage(control, lb::kSetCurSel, WParam(index));
  }
  // A list without this style does not report selection changes to its parent, so none is posted
  // for it here either.
  if (styles & lbs::kNotify) {
    PostMessage(GetParent(control), msg::kCommand, WParam(MakeParam(id, notify::kListSelectionChange)),
                LParam(control));
  }
}

}  // namespace nvx::platform::automation
