/*
 * Checks the item list through its cursor: adding, inserting, removing and finding all act
 * relative to it or move it. Nodes come from a pool allocated once by Init and, when no free slot
 * is found there, one by one from the kernel. The tests tell the two apart by the counters of
 * TestKernel and by poolIndex, which is -1 for a heap node. Many expectations depend on where the
 * previous call left the cursor, so the order of calls within a test matters.
 */
#include "shared/ItemList.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/TestKernel.h"

namespace {

using nvx::test::TestKernel;

// Init is left to each test, since the pool size decides which allocations it will see.
class ItemListTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Must run before the comparison: the pool and any nodes still linked count as allocated but
    // not yet freed.
    list.Destroy();
    EXPECT_EQ(TestKernel::allocs, TestKernel::frees) << "nodes or pool leaked";
  }
  void Init(int poolSize) { list.Init(kernel, poolSize); }
  // Items are addresses of this array; the list never reads them.
  void* Item(int i) { return &items[i]; }
  // Moves the cursor as a side effect: on a filled list it ends on the last node, so an Add
  // straight after a Walk appends.
  std::vector<void*> Walk() {
    std::vector<void*> seen;
    for (void* item = list.First(); item; item = list.Next()) seen.push_back(item);
    return seen;
  }

  IKernel* kernel = TestKernel::Counting();
  ItemList list{};
  int items[64] = {};
};

TEST_F(ItemListTest, SearchLengthIsCapacityOverFifteenButAtLeastTwo) {
  // The division rounds down: 44 / 15 gives 2 and 45 / 15 gives 3, while a pool of 1 would give 0
  // and is raised to 2.
  struct Case {
    int pool, searchLength;
  } cases[] = {{1, 2}, {10, 2}, {44, 2}, {45, 3}, {100, 6}, {1000, 66}};
  for (const Case& c : cases) {
    ItemList other;
    other.Init(kernel, c.pool);
    EXPECT_EQ(other.searchLength, c.searchLength) << "pool " << c.pool;
    EXPECT_EQ(other.poolCapacity, c.pool);
    EXPECT_EQ(other.nextFreeSlot, 0);
    for (int i = 0; i < c.pool; ++i) {
      EXPECT_EQ(other.pool[i].id, -1);
      EXPECT_EQ(other.pool[i].poolIndex, i);
    }
    other.Destroy();
    EXPECT_EQ(other.pool, nullptr);
    EXPECT_EQ(other.poolCapacity, 0);
  }
  int before = TestKernel::allocs;
  Init(0);
  EXPECT_EQ(list.pool, nullptr);
  EXPECT_EQ(TestKernel::allocs, before);
}

TEST_F(ItemListTest, AddAfterWalkAppendsAndAddAfterFirstInsertsSecond) {
  Init(0);
  list.Add(Item(0));
  list.Add(Item(1));
  list.Add(Item(2));
  EXPECT_EQ(Walk().size(), 3u);
  EXPECT_EQ(list.Current(), Item(2)) << "a finished walk rests on the last node";
  list.Add(Item(3));
  // Puts the cursor on item 0, so item 4 is linked right behind it instead of at the end.
  list.First();
  list.Add(Item(4));
  EXPECT_EQ(Walk(), (std::vector<void*>{Item(0), Item(4), Item(1), Item(2), Item(3)}));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.last->item, Item(3));
  EXPECT_EQ(list.first->previous, nullptr);
  EXPECT_EQ(list.last->next, nullptr);
}

TEST_F(ItemListTest, InsertBeforeTheFirstNodeMakesItFirst) {
  Init(4);
  list.InsertBefore(Item(0));  // Empty list: the only node.
  list.Add(Item(1));
  list.First();
  list.InsertBefore(Item(2));
  EXPECT_EQ(list.first->item, Item(2));
  EXPECT_EQ(list.Current(), Item(2));
  list.Last();
  // The list is 2, 0, 1 here with the cursor on 1, so item 3 lands between 0 and 1.
  list.InsertBefore(Item(3));
  EXPECT_EQ(Walk(), (std::vector<void*>{Item(2), Item(0), Item(3), Item(1)}));
}

TEST_F(ItemListTest, RemoveCurrentMovesTheCursorToTheNeighbour) {
  Init(0);
  for (int i = 0; i < 4; ++i) list.Add(Item(i));
  list.Last();
  list.RemoveCurrent();
  EXPECT_EQ(list.Current(), Item(2)) << "removing the last leaves the cursor on the new last";
  EXPECT_EQ(list.last->next, nullptr);
  // Items 0, 1, 2 are left. Removing 1 from the middle and then 0 from the front both leave the
  // cursor on 2, which the last removal takes out.
  list.First();
  list.Next();
  list.RemoveCurrent();
  EXPECT_EQ(list.Current(), Item(2)) << "removing a middle node moves to the following one";
  list.First();
  list.RemoveCurrent();
  EXPECT_EQ(list.Current(), Item(2)) << "removing the first moves to the new first";
  EXPECT_EQ(list.first->previous, nullptr);
  list.RemoveCurrent();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.last, nullptr);
  EXPECT_EQ(list.GetCursor(), nullptr);
  list.RemoveCurrent();  // Nothing to remove.
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(list.Current(), nullptr);
}

TEST_F(ItemListTest, FindMovesTheCursorOnlyWhenFound) {
  Init(0);
  int a = list.Add(Item(0));
  int b = list.Add(Item(1));
  list.Add(Item(2));
  EXPECT_EQ(list.Find(a), Item(0));
  EXPECT_EQ(list.Current(), Item(0));
  list.RemoveById(b);
  list.Last();
  EXPECT_EQ(list.Find(b), nullptr);
  EXPECT_EQ(list.Current(), Item(2));
  // Ids start at 1 and 0 is the failure result of Add, so looking up or removing 0 must match no
  // node.
  EXPECT_EQ(list.Find(0), nullptr);
  list.RemoveById(0);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(ItemListTest, IdsKeepGrowingAfterRemovals) {
  Init(3);
  EXPECT_EQ(list.Add(Item(0)), 1);
  list.RemoveCurrent();
  EXPECT_EQ(list.Add(Item(0)), 2);
  list.Clear();
  EXPECT_EQ(list.InsertBefore(Item(1)), 3);
  // A null item is refused before an id is used up, so lastId stays at 3.
  EXPECT_EQ(list.Add(nullptr), 0);
  EXPECT_EQ(list.InsertBefore(nullptr), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.lastId, 3);
}

TEST_F(ItemListTest, ExhaustedPoolFallsBackToTheHeap) {
  Init(3);
  ASSERT_EQ(TestKernel::allocs, 1);  // The pool.
  for (int i = 0; i < 3; ++i) list.Add(Item(i));
  EXPECT_EQ(TestKernel::allocs, 1);
  int fourth = list.Add(Item(3));
  EXPECT_EQ(TestKernel::allocs, 2);
  EXPECT_EQ(list.cursor->poolIndex, -1);
  // The slot is remembered because freeing a heap node, which has no place in the pool, must leave
  // it alone.
  int slot = list.nextFreeSlot;
  list.RemoveById(fourth);
  EXPECT_EQ(TestKernel::frees, 1);
  EXPECT_EQ(list.nextFreeSlot, slot) << "a heap node does not move the free slot";
  list.First();
  list.Next();
  list.RemoveCurrent();  // Pool node 1.
  EXPECT_EQ(list.nextFreeSlot, 1);
  list.Add(Item(4));
  EXPECT_EQ(TestKernel::allocs, 2) << "the freed pool slot is reused";
}

// With pool capacity 30 (search length 2) and the next free slot on a taken
// node at 2, a free node up to slot 4 is found; one at slot 5 is not.
TEST_F(ItemListTest, PoolSearchExaminesSearchLengthFurtherSlots) {
  struct Case {
    int freeAt;
    bool fromPool;
  } cases[] = {{2, true}, {3, true}, {4, true}, {5, false}};
  for (const Case& c : cases) {
    ItemList other;
    other.Init(kernel, 30);
    std::vector<int> ids;
    for (int i = 0; i < 30; ++i) ids.push_back(other.Add(Item(0)));
    other.RemoveById(ids[c.freeAt]);
    // Removed second so that the next free slot points to 1, not to freeAt. The following Add
    // fills slot 1 and moves on to 2, where the search under test begins.
    other.RemoveById(ids[1]);
    other.Add(Item(0));  // Takes slot 1; the next free slot is then 2.
    ASSERT_EQ(other.nextFreeSlot, 2);
    int before = TestKernel::allocs;
    other.Add(Item(1));
    EXPECT_EQ(other.cursor->poolIndex, c.fromPool ? c.freeAt : -1) << "free at " << c.freeAt;
    EXPECT_EQ(TestKernel::allocs - before, c.fromPool ? 0 : 1);
    other.Destroy();
  }
}

TEST_F(ItemListTest, PoolAddAndRemoveTakeNoHeapMemory) {
  Init(64);
  ASSERT_EQ(TestKernel::allocs, 1);
  for (int round = 0; round < 2000; ++round) {
    // At most 4 nodes carry over from the round before, so no more than 44 of the 64 slots are
    // taken. The search looks only 4 slots further (64 / 15), so this also checks that scattered
    // removals do not drive it to the heap.
    for (int i = 0; i < 40; ++i) (i % 3 ? list.Add(Item(i)) : list.InsertBefore(Item(i)));
    while (list.Count() > (round % 5)) {
      list.First();
      // Odd rounds remove the second node, to free slots in another order. With one node left Next
      // stays on it, so the loop still ends.
      if (round % 2) list.Next();
      list.RemoveCurrent();
    }
  }
  EXPECT_EQ(TestKernel::allocs, 1);
  EXPECT_EQ(TestKernel::frees, 0);
}

TEST_F(ItemListTest, SavedCursorIsRestored) {
  Init(0);
  for (int i = 0; i < 3; ++i) list.Add(Item(i));
  list.First();
  list.Next();
  ItemNode* saved = list.GetCursor();
  Walk();
  // The saved pointer is usable because its node was not removed in between.
  list.SetCursor(saved);
  EXPECT_EQ(list.Current(), Item(1));
  EXPECT_EQ(list.Next(), Item(2));
  EXPECT_EQ(list.Next(), nullptr);
  EXPECT_EQ(list.Current(), Item(2));
}

TEST_F(ItemListTest, ClearedCursorOnAFilledListStillLinksSafely) {
  Init(0);
  list.Add(Item(0));
  list.Add(Item(1));
  // Without a cursor Add falls back to the end of the list and InsertBefore to the front.
  list.SetCursor(nullptr);
  list.Add(Item(2));
  list.SetCursor(nullptr);
  list.InsertBefore(Item(3));
  EXPECT_EQ(Walk(), (std::vector<void*>{Item(3), Item(0), Item(1), Item(2)}));
}

TEST_F(ItemListTest, ClearReleasesNodesAndKeepsThePool) {
  Init(2);
  for (int i = 0; i < 5; ++i) list.Add(Item(i));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetCursor(), nullptr);
  // Five items over a pool of two make three heap nodes. The pool itself is freed only by Destroy
  // in TearDown.
  EXPECT_EQ(TestKernel::frees, 3) << "the three heap nodes";
  EXPECT_NE(list.pool, nullptr);
  EXPECT_EQ(list.pool[0].id, -1);
  EXPECT_EQ(list.pool[1].id, -1);
  EXPECT_EQ(items[0], 0) << "items are not touched";
}

TEST_F(ItemListTest, PoolTooLargeForSixteenBitIndexIsCut) {
  Init(40000);
  EXPECT_EQ(list.poolCapacity, ItemList::kMaxPoolSize);
  // More items than the cut pool has slots, so pool and heap nodes are mixed and each must be
  // released its own way.
  for (int i = 0; i < 40000; ++i) list.Add(Item(0));
  while (list.Count()) {
    list.Last();
    list.RemoveCurrent();
  }
  // The one allocation subtracted is the pool, still held at this point.
  EXPECT_EQ(TestKernel::allocs - 1, TestKernel::frees) << "only heap nodes were freed";
}

TEST_F(ItemListTest, FailingAllocLeavesAWorkingList) {
  TestKernel::failAfter = 0;
  Init(8);
  EXPECT_EQ(list.pool, nullptr);
  EXPECT_EQ(list.poolCapacity, 0);
  EXPECT_EQ(list.Add(Item(0)), 0);
  EXPECT_EQ(list.Count(), 0);
  TestKernel::failAfter = -1;
  // The failed Add used up no id, so the first success still gets 1.
  EXPECT_EQ(list.Add(Item(0)), 1);
}

}  // namespace
