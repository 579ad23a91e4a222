// The scroll bar control.
#include <gtest/gtest.h>

#include "platform/ui/controls/tests/ControlTest.h"

using namespace nvx::platform;
using namespace nvx::platform::test;

TEST_F(ControlTest, ScrollBarAsksItsParentForLinePageAndThumb) {
  WindowHandle bar = MakeControl(top_, kScrollBarClass, "", sbs::kVertical, 380, 0, 16, 200, 80);
  ScrollInfo info;
  info.min = 0;
  info.max = 500;
  info.page = 200;
  info.pos = 0;
  SendMessage(bar, sbm::kSetInfo, sif::kRange | sif::kPage | sif::kPos | sif::kDisableNoScroll, LParam(&info));
  Recorder::Instance().Clear();
  // Takes the log and keeps this bar's requests as pairs of code and position, without the
  // end-of-scroll marks.
  auto requests = [&] {
    std::vector<std::pair<int, int>> out;
    for (const Logged& m : Recorder::Instance().Take())
      if (m.code == msg::kVScroll && WindowHandle(m.lparam) == bar && LowWord(LParam(m.wparam)) != kScrollEnd)
        out.push_back({LowWord(LParam(m.wparam)), HighWord(LParam(m.wparam))});
    return out;
  };
  Click(bar, 8, 195);
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{{kScrollLineDown, 0}}));
  // The position is still 0 after the line request: the bar asks its parent and does not move by
  // itself.
  Click(bar, 8, 150);
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{{kScrollPageDown, 0}}));
  SendMessage(bar, sbm::kSetPos, 300, 1);
  EXPECT_EQ(SendMessage(bar, sbm::kGetPos), 300);
  Click(bar, 8, 30);
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{{kScrollPageUp, 300}}));
  SendMessage(bar, sbm::kSetPos, 0, 1);
  // At position 0 the thumb is at the top, so y 30 now grabs it where it paged before.
  Drag(bar, 8, 30, 8, 190);
  auto dragged = requests();
  ASSERT_GE(dragged.size(), 2u);
  EXPECT_EQ(dragged.front().first, kScrollThumbTrack);
  // The last position is max - page + 1: 500 - 200 + 1 = 301, where the page ends on 500.
  EXPECT_EQ(dragged.back(), (std::pair<int, int>{kScrollThumbPosition, 301})) << "dragged to the end of the range";

  // The page of 200 now covers the whole range 0 to 75.
  info.max = 75;
  SendMessage(bar, sbm::kSetInfo, sif::kRange | sif::kPage, LParam(&info));
  Click(bar, 8, 100);
  Click(bar, 8, 195);
  EXPECT_TRUE(requests().empty()) << "nothing to scroll: the bar is shown disabled";
}
