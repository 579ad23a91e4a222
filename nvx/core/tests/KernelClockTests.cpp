#include "nvx/core/KernelClock.h"
#include "nvx/core/tests/TestKernel.h"

namespace nvx::core::test {
namespace {

int64_t gCounter = 0;
uint32_t gTicks = 0;
int64_t FakeCounter() { return gCounter; }
uint32_t FakeTicks() { return gTicks; }

constexpr int64_t kFrequency = 3579545;  // Not a multiple of the base.

class KernelClockTest : public KernelFixture {
 protected:
  void SetUp() override {
    gCounter = 1234567890123LL;
    gTicks = 4000000000u;
    SetClockSource(FakeCounter, kFrequency, FakeTicks);
    KernelFixture::SetUp();  // Sets the base to 500 and resets the clock.
  }
  void TearDown() override {
    KernelFixture::TearDown();
    SetClockSource(nullptr, 0, nullptr);
  }
};

TEST_F(KernelClockTest, FiveSecondsAfterResetAreTwoThousandFiveHundredUnits) {
  EXPECT_EQ(kernel->GetTime(), 0u);
  gCounter += 5 * kFrequency;
  EXPECT_EQ(kernel->GetTime(), 2500u);
}

TEST_F(KernelClockTest, GetTimeDividesByWholeTicksPerUnit) {
  const int64_t ticksPerUnit = kFrequency / 500;
  gCounter += ticksPerUnit * 7 - 1;
  EXPECT_EQ(kernel->GetTime(), 6u);
  gCounter += 1;
  EXPECT_EQ(kernel->GetTime(), 7u);
}

TEST_F(KernelClockTest, NewBaseDividesTheWholeElapsedCountWithoutRestart) {
  gCounter += 2 * kFrequency;
  kernel->SetTimeBase(1000);
  EXPECT_EQ(kernel->GetTime(), static_cast<uint32_t>(2 * kFrequency / (kFrequency / 1000)));
  kernel->ResetTime();
  EXPECT_EQ(kernel->GetTime(), 0u);
}

TEST_F(KernelClockTest, ZeroOrTooFineBaseNeverDividesByZero) {
  kernel->SetTimeBase(0);  // Ignored.
  gCounter += kFrequency;
  EXPECT_EQ(kernel->GetTime(), 500u);
  kernel->SetTimeBase(4000000000u);  // Finer than the counter: one tick a unit.
  EXPECT_EQ(kernel->GetTime(), static_cast<uint32_t>(kFrequency));
}

TEST_F(KernelClockTest, TickCountsConvertWithUnsignedWrap) {
  struct Case {
    uint32_t ticksAfterReset;
    uint32_t expected;
  } cases[] = {
      {0, 0},
      {1000, 500},
      {2, 1},
      {500000, 250000},
      // 9,000,000 ms: the product 4.5e9 wraps modulo 2^32.
      {9000000, static_cast<uint32_t>(9000000u * 500u) / 1000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticksAfterReset);
    // The reset tick count sits near the top, so the sum wraps too.
    EXPECT_EQ(kernel->TickCountToTime(gTicks + c.ticksAfterReset), c.expected);
  }
}

TEST(KernelClockPlatform, RealCounterAdvancesMonotonically) {
  InitKernelTable("/r", "/c");
  IKernel* table = NextTableCopy();
  uint32_t before = table->GetTime();
  table->Sleep(10);
  uint32_t after = table->GetTime();
  EXPECT_GE(after, before + 4);  // 10 ms is 5 units; allow the counter's rounding.
}

}  // namespace
}  // namespace nvx::core::test
