// The press tracker alone: what a release acts on under each rule, the
// moves off and back onto the pressed part, and repeat steps across the
// wrap of the kernel time.
#include "KVWindows/classes/PressTracker.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace nvx::kvwindows::test {
namespace {

constexpr int32_t kPart = 4, kOtherPart = 5;

TEST(PressTracker, AReleaseActsOnThePartItWasOnOrAnywhereWhenTheClassSaysSo) {
  struct Case {
    const char* what;
    int32_t lastUnder;  // where the last move found the pointer
    PressTracker::ReleaseRule rule;
    int32_t acts;
  } cases[] = {
      {"on the part", kPart, PressTracker::RELEASE_ON_PART, kPart},
      {"off the part", kOtherPart, PressTracker::RELEASE_ON_PART, kNoPart},
      {"off everything", kNoPart, PressTracker::RELEASE_ON_PART, kNoPart},
      {"off the part, anywhere acts", kOtherPart, PressTracker::RELEASE_ANYWHERE, kPart},
      {"on the part, anywhere acts", kPart, PressTracker::RELEASE_ANYWHERE, kPart},
  };
  for (const Case& c : cases) {
    PressTracker press;
    press.Press(kPart);
    press.Follow(c.lastUnder);
    EXPECT_EQ(press.Release(c.rule), c.acts) << c.what;
    EXPECT_FALSE(press.Held()) << c.what;
    EXPECT_EQ(press.Release(c.rule), kNoPart) << c.what << ": a second release";
  }
}

TEST(PressTracker, MovesTellLeavingAndComingBackOnce) {
  PressTracker press;
  EXPECT_EQ(press.Follow(kPart), PressTracker::MOVE_STAYED);  // nothing held
  press.Press(kPart);
  EXPECT_TRUE(press.on);
  EXPECT_EQ(press.Follow(kPart), PressTracker::MOVE_STAYED);
  EXPECT_EQ(press.Follow(kOtherPart), PressTracker::MOVE_LEFT);
  EXPECT_FALSE(press.on);
  EXPECT_EQ(press.Follow(kNoPart), PressTracker::MOVE_STAYED);
  EXPECT_EQ(press.Follow(kPart), PressTracker::MOVE_RETURNED);
  EXPECT_TRUE(press.on);
  EXPECT_EQ(press.part, kPart);
}

TEST(PressTracker, APressEndsTheHoverAReleaseWithoutOneKeepsIt) {
  PressTracker press;
  press.hover = kOtherPart;
  EXPECT_EQ(press.Release(), kNoPart);
  EXPECT_EQ(press.hover, kOtherPart);
  press.Press(kPart);
  EXPECT_EQ(press.hover, kNoPart);
  press.hover = kOtherPart;
  press.Cancel();
  EXPECT_FALSE(press.Held());
  EXPECT_EQ(press.hover, kNoPart);
  press.Press(kNoPart);  // a press on no part holds nothing
  EXPECT_FALSE(press.Held());
  EXPECT_FALSE(press.on);
}

TEST(PressTracker, RepeatStepsFallDueAcrossTheWrapOfTheTime) {
  for (uint32_t start : {1000u, 0xFFFFFF00u}) {
    PressTracker press;
    press.Press(kPart);
    press.RepeatAfter(start, 250);
    EXPECT_FALSE(press.RepeatDue(start + 250)) << start;
    EXPECT_EQ(press.Overdue(start + 100), 0) << start;
    EXPECT_TRUE(press.RepeatDue(start + 251)) << start;
    EXPECT_EQ(press.Overdue(start + 350), 100) << start;
  }
}

}  // namespace
}  // namespace nvx::kvwindows::test
