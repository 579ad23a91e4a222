/*
 * Implements a doubly linked list that keeps item pointers in nodes taken from a preallocated pool
 * or, failing that, from the kernel's heap. Adding goes through NewNode for the memory and Link
 * for the pointers, id and count; removal unlinks first and then hands the node to ReleaseNode.
 * The cursor is shared state: walks, searches, insertions and removals all move it, and the next
 * insertion or removal acts where it stands. Init must run before any other call.
 */
#include "shared/ItemList.h"

#include <cstring>

#include "shared/IKernel.h"

// Overwrites the whole record without releasing anything, so calling it on a filled list loses the
// nodes and the pool.
void ItemList::Init(IKernel* kernelTable, int poolSize) {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  kernel = kernelTable;
  if (poolSize <= 0 || !kernel) return;
  // A node keeps its pool index in 16 bits; a larger request is cut so no
  // index can wrap to -1 and be mistaken for a heap node.
  if (poolSize > kMaxPoolSize) poolSize = kMaxPoolSize;
  pool = static_cast<ItemNode*>(kernel->Alloc(static_cast<int>(sizeof(ItemNode)) * poolSize));
  if (!pool) return;  // Without a pool every node comes from the heap.
  poolCapacity = poolSize;
  // Limits how far NewNode looks for a free slot: a pool of 100 gives 6, while a pool of 20 would
  // give 1 and is raised to 2.
  searchLength = poolSize / 15 < 2 ? 2 : poolSize / 15;
  for (int i = 0; i < poolSize; ++i) {
    pool[i] = ItemNode{nullptr, nullptr, nullptr, -1, static_cast<int16_t>(i)};
  }
}

// Clear has to come first, since it still reads and marks nodes inside the pool. The kernel
// pointer stays, so a later Add works with heap nodes.
void ItemList::Destroy() {
  Clear();
  if (poolCapacity > 0) {
    kernel->Free(pool);
    pool = nullptr;
    poolCapacity = 0;
  }
}

void ItemList::Clear() {
  ItemNode* node = first;
  while (node) {
    // Read before the release, because a heap node's memory is gone afterwards.
    ItemNode* following = node->next;
    ReleaseNode(node);
    --count;
    node = following;
  }
  // lastId is left alone, so ids given out before the clear are not handed out again by the next
  // additions.
  first = last = cursor = nullptr;
}

void ItemList::AdvanceFreeSlot() {
  if (++nextFreeSlot == poolCapacity) nextFreeSlot = 0;
}

ItemNode* ItemList::TakePoolNode() {
  ItemNode* node = &pool[nextFreeSlot];
  // Any value but -1 marks the slot as taken; Link replaces it with the real id.
  node->id = 0;
  AdvanceFreeSlot();
  return node;
}

// Tries the slot at nextFreeSlot, then up to searchLength slots after it, wrapping at the end.
// When all of these are taken the node comes from the heap, even if a free slot lies further on,
// which keeps the cost of an addition bounded.
ItemNode* ItemList::NewNode() {
  if (poolCapacity > 0) {
    if (pool[nextFreeSlot].id == -1) return TakePoolNode();
    for (int i = 0; i < searchLength; ++i) {
      if (pool[nextFreeSlot].id == -1) break;
      AdvanceFreeSlot();
    }
    if (pool[nextFreeSlot].id == -1) return TakePoolNode();
  }
  if (!kernel) return nullptr;
  auto* node = static_cast<ItemNode*>(kernel->Alloc(static_cast<int>(sizeof(ItemNode))));
  // Heap memory has no slot; ReleaseNode relies on this mark to choose between Free and returning
  // the node to the pool.
  if (node) node->poolIndex = -1;
  return node;
}

void ItemList::ReleaseNode(ItemNode* node) {
  if (node->poolIndex == -1) {
    kernel->Free(node);
    return;
  }
  node->id = -1;
  // The slot just freed is tried first by the next NewNode, so a removal followed by an addition
  // needs no search.
  nextFreeSlot = node->poolIndex;
}

int ItemList::Link(ItemNode* node, void* item, bool before) {
  // Counting up from 0 makes the first id 1, which leaves 0 free to mean failure.
  node->id = ++lastId;
  node->item = item;
  node->next = node->previous = nullptr;
  // A cursor cleared with SetCursor on a filled list would leave no place to
  // link at; such an Add appends and such an InsertBefore prepends.
  if (first && !cursor) cursor = before ? first : last;
  if (!first) {
    first = last = node;
  } else if (before) {
    // With A B C and the cursor on B, inserting X before gives A X B C; the branch below gives A B
    // X C. The neighbour's link is changed before the cursor's own, as it is found through the
    // cursor.
    node->next = cursor;
    node->previous = cursor->previous;
    if (cursor->previous) cursor->previous->next = node;
    else first = node;
    cursor->previous = node;
  } else {
    node->previous = cursor;
    node->next = cursor->next;
    if (cursor->next) cursor->next->previous = node;
    else last = node;
    cursor->next = node;
  }
  ++count;
  cursor = node;
  return node->id;
}

int ItemList::Add(void* item) {
  // A null item is refused because First, Next and Find answer null for "nothing there".
  if (!item) return 0;
  ItemNode* node = NewNode();
  return node ? Link(node, item, false) : 0;
}

int ItemList::InsertBefore(void* item) {
  if (!item) return 0;
  ItemNode* node = NewNode();
  return node ? Link(node, item, true) : 0;
}

void* ItemList::First() {
  cursor = first;
  return cursor ? cursor->item : nullptr;
}

void* ItemList::Last() {
  cursor = last;
  return cursor ? cursor->item : nullptr;
}

void* ItemList::Next() {
  if (!cursor) return nullptr;
  cursor = cursor->next;
  if (cursor) return cursor->item;
  // Stepping back onto the last node lets an Add after a complete walk append at the end.
  cursor = last;
  return nullptr;
}

void* ItemList::Current() const { return cursor ? cursor->item : nullptr; }

// Tries the cursor's node before searching from the front. A failed search leaves the cursor where
// it was.
void* ItemList::Find(int id) {
  if (cursor && cursor->id == id) return cursor->item;
  for (ItemNode* node = first; node; node = node->next) {
    if (node->id == id) {
      cursor = node;
      return node->item;
    }
  }
  return nullptr;
}

void ItemList::RemoveCurrent() {
  ItemNode* node = cursor;
  if (!node) return;
  if (node == first && node == last) {
    first = last = cursor = nullptr;
  } else if (node == first) {
    first = node->next;
    first->previous = nullptr;
    cursor = first;
  } else if (node == last) {
    last = node->previous;
    last->next = nullptr;
    cursor = last;
  } else {
    node->previous->next = node->next;
    node->next->previous = node->previous;
    // The cursor now stands on the following item, so a loop that removes while walking must read
    // Current; calling Next would skip one. After removing the last node it stands on the one
    // before instead.
    cursor = node->next;
  }
  ReleaseNode(node);
  --count;
}

void ItemList::RemoveById(int id) {
  if (id == 0) return;
  if (Find(id)) RemoveCurrent();
}

// The C entry points.
extern "C" {

void ItemListInit(ItemList* list, IKernel* kernel, int poolSize) {
  if (list) list->Init(kernel, poolSize);
}
void ItemListDestroy(ItemList* list) {
  if (list) list->Destroy();
}
void ItemListClear(ItemList* list) {
  if (list) list->Clear();
}
int ItemListAdd(ItemList* list, void* item) { return list ? list->Add(item) : 0; }
int ItemListInsertBefore(ItemList* list, void* item) { return list ? list->InsertBefore(item) : 0; }
void* ItemListFirst(ItemList* list) { return list ? list->First() : nullptr; }
void* ItemListLast(ItemList* list) { return list ? list->Last() : nullptr; }
void* ItemListNext(ItemList* list) { return list ? list->Next() : nullptr; }
void* ItemListCurrent(const ItemList* list) { return list ? list->Current() : nullptr; }
void* ItemListFind(ItemList* list, int id) { return list ? list->Find(id) : nullptr; }
void ItemListRemoveCurrent(ItemList* list) {
  if (list) list->RemoveCurrent();
}
void ItemListRemoveById(ItemList* list, int id) {
  if (list) list->RemoveById(id);
}
int ItemListCount(const ItemList* list) { return list ? list->Count() : 0; }

}  // extern "C"
