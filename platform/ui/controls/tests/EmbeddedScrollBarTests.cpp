// The scroll bar the multi-line edit and the list box draw of their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/controls/tests/ControlTest.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

namespace {

struct Scrolled {
  const char* what;
  std::function<WindowHandle(WindowHandle top)> make;  // a control with 40 lines, 5 in view
  uint32_t firstVisible;                               // the message that tells the top line
};

// Each line ends in a break, so an empty line follows the forty. The text is set in one go, and
// the view is expected to stay at the top, where the test starts counting.
WindowHandle FortyLineEdit(WindowHandle top) {
  WindowHandle e = MakeControl(top, kEditClass, "", es::kMultiLine | style::kVScroll, 0, 0, 150, 80, 1);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  SetWindowText(e, text.c_str());
  return e;
}

WindowHandle FortyItemList(WindowHandle top) {
  WindowHandle list = MakeControl(top, kListBoxClass, "", style::kVScroll, 0, 0, 150, 80, 1);
  for (int i = 0; i < 40; ++i) SendMessage(list, lb::kAddString, 0, LParam(("item " + std::to_string(i)).c_str()));
  return list;
}

}  // namespace

TEST_F(ControlTest, HoldingAnArrowOfTheEmbeddedScrollBarRepeatsUntilReleased) {
  const Scrolled cases[] = {
      {"multi-line edit", FortyLineEdit, em::kGetFirstVisibleLine},
      {"list box", FortyItemList, lb::kGetTopIndex},
  };
  for (const Scrolled& c : cases) {
    SCOPED_TRACE(c.what);
    WindowHandle control = c.make(top_);
    Rect r = GetClientRect(control);
    // Mouse input goes to the top-level window in its own coordinates, so the point in the
    // control's down arrow is converted by way of the screen.
    Point arrow = ScreenToClient(top_, ClientToScreen(control, {r.right - 8, r.bottom - 3}));
    // No release follows until the end, so the button counts as held meanwhile.
    DisplayMouse(top_, MouseAction::Down, MouseButton::Left, arrow.x, arrow.y, 0);
    Pump();
    EXPECT_EQ(SendMessage(control, c.firstVisible), 1) << "the press scrolls one line";
    for (int i = 0; i < 1000 && SendMessage(control, c.firstVisible) < 3; ++i) {
      WaitForHandleOrMessage(-1, 20);
      Pump();
    }
    EXPECT_GE(SendMessage(control, c.firstVisible), 3) << "held, it goes on scrolling";
    DisplayMouse(top_, MouseAction::Up, MouseButton::Left, arrow.x, arrow.y, 0);
    Pump();
    EXPECT_EQ(GetCapture(), kNoWindow) << "the release lets go of the mouse";
    DestroyWindow(control);
  }
}
