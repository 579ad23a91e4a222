#pragma once
// The fixture of the control tests: a top-level window to put controls in
// and what its controls told it.
#include <algorithm>
#include <set>
#include <vector>

#include "platform/ui/tests/UiTestSupport.h"

namespace nvx::platform::test {

class ControlTest : public TopLevelTest {
 protected:
  // Notification codes the parent got from the control with this id.
  std::vector<int> Notifications(int id) {
    std::vector<int> codes;
    for (const Logged& m : Recorder::Instance().Commands())
      if (LowWord(LParam(m.wparam)) == id) codes.push_back(HighWord(LParam(m.wparam)));
    return codes;
  }
  int Count(const std::vector<int>& codes, int code) { return int(std::count(codes.begin(), codes.end(), code)); }
  std::set<int> SelectedItems(WindowHandle list) {
    std::vector<int> items(64);
    LResult n = SendMessage(list, lb::kGetSelItems, items.size(), LParam(items.data()));
    return std::set<int>(items.begin(), items.begin() + std::max<LResult>(n, 0));
  }
};

}  // namespace nvx::platform::test
