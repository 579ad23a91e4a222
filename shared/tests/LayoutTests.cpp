// The public headers give C and C++ the same layout: every size, alignment
// and field offset the C probe measured equals the C++ one. The item list
// runs from C through its C functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shared/tests/LayoutProbe.h"

namespace {

TEST(PublicHeaderLayout, CAndCxxMeasureTheSameSizesAlignmentsAndOffsets) {
  size_t cCount = 0, cxxCount = 0;
  const LayoutEntry* c = LayoutProbeC(&cCount);
  const LayoutEntry* cxx = LayoutProbeCxx(&cxxCount);
  ASSERT_EQ(cCount, cxxCount);
  ASSERT_GT(cCount, 0u);
  for (size_t i = 0; i < cCount; ++i) {
    ASSERT_STREQ(c[i].what, cxx[i].what);
    EXPECT_EQ(c[i].value, cxx[i].value) << c[i].what;
  }
}

TEST(ItemListFromC, AddFindWalkAndRemoveThroughTheCFunctions) {
  EXPECT_EQ(ItemListCJourney(), 0) << "the step of ItemListJourney.c that failed";
}

}  // namespace
