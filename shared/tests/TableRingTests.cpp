/*
 * Checks that a TableRing holds ten copies of a table, hands them out in turn and rewrites them
 * all on a refresh. The first test follows the order on one thread; the second lets four threads
 * draw from one ring and adds up how often each copy came out.
 */
#include "shared/TableRing.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "shared/IComponent.h"

namespace {

const char* NameA() { return "A"; }
const char* NameB() { return "B"; }

TEST(TableRingTest, HandsOutTenCopiesInTurnAndRefreshesThem) {
  TableRing<IComponent> ring;
  IComponent master{.GetName = NameA, .GetVersion = nullptr, .GetAuthor = nullptr, .Reserved = nullptr};
  ring.Fill(master);
  std::set<IComponent*> copies;
  IComponent* first = ring.Next();
  for (int i = 1; i < 10; ++i) copies.insert(ring.Next());
  copies.insert(first);
  EXPECT_EQ(copies.size(), 10u);
  EXPECT_EQ(copies.count(&master), 0u);
  EXPECT_EQ(ring.Next(), first);
  first->GetName = NameB;  // A caller spoils only its own copy.
  // The round began again with first, so this call gives the second copy, which still holds the
  // master's value.
  EXPECT_EQ(ring.Next()->GetName, NameA);
  master.GetVersion = NameB;
  ring.Refresh(master);
  for (IComponent* copy : copies) EXPECT_EQ(copy->GetVersion, NameB) << "copies taken before see later slots";
  EXPECT_EQ(first->GetName, NameA) << "a refresh restores what a caller wrote";
}

TEST(TableRingTest, ThreadsShareTheCopiesEvenly) {
  TableRing<IComponent> ring;
  ring.Fill(IComponent{});
  std::mutex lock;
  std::map<IComponent*, int> handedOut;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      std::map<IComponent*, int> mine;
      // The private map keeps the lock out of the loop, so the calls to Next can overlap.
      for (int i = 0; i < 2500; ++i) ++mine[ring.Next()];
      std::lock_guard guard(lock);
      for (auto& [copy, count] : mine) handedOut[copy] += count;
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(handedOut.size(), 10u);
  // 4 threads times 2500 calls is 10000, shared by 10 copies.
  for (auto& [copy, count] : handedOut) EXPECT_EQ(count, 1000);
}

}  // namespace
