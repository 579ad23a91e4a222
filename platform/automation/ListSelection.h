#pragma once
// Items of list boxes and combo boxes, and choosing one as a user does:
// scrolled into view and clicked (a combo box is opened first and the item
// clicked in its drop-down list). When the click does not take, the
// selection is set with the control's own messages and the notification a
// user's choice sends is posted to its parent.
#include <string>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace nvx::platform::automation {

class ListSelection {
 public:
  // The item texts of a list box, a combo box or a drop-down list; none for other windows.
  static std::vector<std::string> Items(WindowHandle control);
  static bool Select(WindowHandle control, int index, std::string* error);

 private:
  static bool ClickItem(WindowHandle list, int index, std::string* error);
  static bool ListHas(WindowHandle list, int index);
  static bool SelectList(WindowHandle list, int index, std::string* error);
  static bool SelectCombo(WindowHandle combo, int index, std::string* error);
  static void SetByMessages(WindowHandle control, int index);
};

}  // namespace nvx::platform::automation
