/*
 * Stresses the module loader from several threads and checks what other threads can do while a
 * DLLInit runs. Both fixtures replace the print service with a function of their own, so the
 * counting module's messages call back into the test on the loading thread. The first counts inits
 * against closes; the second runs gDuringInit at the init message, which places test code in the
 * middle of a load. Counters and hook are globals, so the fixtures reset them between cases.
 */
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <cstring>
#include <thread>
#include <vector>

#include "nvx/core/ModuleLoader.h"
#include "nvx/core/tests/TestKernel.h"
#include "platform/Thread.h"

namespace nvx::core::test {
namespace {

const char* kCounting = "test-modules/core/CountingModule.so";

// Inits minus closes; above 1 means a second DLLInit ran with no DLLClose in between.
std::atomic<int> gLive{0};
std::atomic<int> gInits{0};
std::atomic<int> gCloses{0};
std::atomic<bool> gDoubleInit{false};

void LifePrint(const char* text) {
  if (std::strcmp(text, "counting: init\n") == 0) {
    ++gInits;
    if (++gLive > 1) gDoubleInit = true;
  } else if (std::strcmp(text, "counting: close\n") == 0) {
    ++gCloses;
    --gLive;
  }
}

class ModuleThreadTest : public KernelFixture {
 protected:
  void SetUp() override {
    KernelFixture::SetUp();
    SetPrintService(LifePrint);
    gLive = gInits = gCloses = 0;
    gDoubleInit = false;
  }

  // Each thread loads, uses and unloads the module again and again.
  void Hammer(int threads, int rounds) {
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        for (int i = 0; i < rounds; ++i) {
          ModuleHandle module = kernel->LoadModule(kCounting);
          auto work = reinterpret_cast<int (*)()>(kernel->GetModuleProc(module, "Work"));
          // Work gives 7 between DLLInit and DLLClose and -1 after it, so a module closed under a
          // user shows up as a failure.
          if (!module || !work || work() != 7) ++failures;
          if (kernel->UnloadModule(module) != 1) ++failures;
        }
      });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(failures.load(), 0);
  }
};

TEST_F(ModuleThreadTest, ConcurrentLoadsAndUnloadsNeverInitTwiceOrLoseAReference) {
  // 8 threads of 150 rounds make 1200 load and unload pairs. How many run DLLInit depends on the
  // overlap, so inits are compared with closes, not with a fixed number.
  Hammer(8, 150);
  EXPECT_FALSE(gDoubleInit.load());
  EXPECT_GE(gInits.load(), 1);
  EXPECT_EQ(gInits.load(), gCloses.load());
  EXPECT_EQ(gLive.load(), 0);
}

TEST_F(ModuleThreadTest, AHeldReferenceKeepsOneInitThroughTheStorm) {
  ModuleHandle held = kernel->LoadModule(kCounting);
  ASSERT_NE(held, nullptr);
  Hammer(8, 150);
  EXPECT_EQ(gInits.load(), 1);
  EXPECT_EQ(gCloses.load(), 0);
  EXPECT_EQ(ModuleReferenceCount(held), 1);
  EXPECT_EQ(kernel->UnloadModule(held), 1);
  EXPECT_EQ(gCloses.load(), 1);
}

}  // namespace
}  // namespace nvx::core::test

namespace nvx::core::test {
namespace {

const std::string kGood = std::string(CORE_TEST_MODULE_DIR) + "/GoodModule.so";

// Runs once, inside the counting module's DLLInit, on the loading thread.
std::function<void()> gDuringInit;

void InitHookPrint(const char* text) {
  if (std::strcmp(text, "counting: init\n") == 0) {
    ++gInits;
    // The exchange empties the hook before calling it, so an init message during the call does not
    // run it again.
    if (gDuringInit) std::exchange(gDuringInit, nullptr)();
  }
}

class ModuleInitHookTest : public KernelFixture {
 protected:
  void SetUp() override {
    KernelFixture::SetUp();
    gInits = 0;
    SetPrintService(InitHookPrint);
  }
  void TearDown() override {
    // A std::thread destroyed while joinable ends the program, and the helper uses the kernel, so
    // it is joined before the teardown.
    if (helper.joinable()) helper.join();
    gDuringInit = nullptr;
    KernelFixture::TearDown();
  }
  std::thread helper;
};

TEST_F(ModuleInitHookTest, OtherThreadsLoadOtherModulesWhileDLLInitRuns) {
  std::atomic<bool> loaded{false};
  bool loadedDuringInit = false;
  gDuringInit = [&] {
    helper = std::thread([&] { loaded = kernel->LoadModule(kGood.c_str()) != nullptr; });
    // Waits at most 2000 rounds, so a loader that blocks the helper here makes the case fail and
    // not hang.
    for (int i = 0; i < 2000 && !loaded; ++i) platform::SleepMilliseconds(1);
    loadedDuringInit = loaded;
  };
  ASSERT_NE(kernel->LoadModule(kCounting), nullptr);
  EXPECT_TRUE(loadedDuringInit);
}

TEST_F(ModuleInitHookTest, ALoadOfTheSamePathWaitsForDLLInitToFinish) {
  std::atomic<bool> returned{false};
  std::atomic<ModuleHandle> second{nullptr};
  // Starts true, so the case also fails if the hook did not run.
  bool returnedEarly = true;
  gDuringInit = [&] {
    helper = std::thread([&] {
      second = kernel->LoadModule(kCounting);
      returned = true;
    });
    platform::SleepMilliseconds(100);
    returnedEarly = returned;
  };
  ModuleHandle first = kernel->LoadModule(kCounting);
  ASSERT_NE(first, nullptr);
  helper.join();
  EXPECT_FALSE(returnedEarly);
  EXPECT_EQ(second.load(), first);
  EXPECT_EQ(gInits.load(), 1);
  EXPECT_EQ(ModuleReferenceCount(first), 2);
}

TEST_F(ModuleInitHookTest, AModuleLoadingItselfFromDLLInitIsRefused) {
  // A non-null start value, so the null seen below proves that the inner load was tried and
  // refused.
  ModuleHandle inner = reinterpret_cast<ModuleHandle>(1);
  gDuringInit = [&] { inner = kernel->LoadModule(kCounting); };
  ModuleHandle outer = kernel->LoadModule(kCounting);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(inner, nullptr);
  EXPECT_EQ(ModuleReferenceCount(outer), 1);
}

}  // namespace
}  // namespace nvx::core::test
