#pragma once
// The system's one container: a doubly linked list of untyped item pointers
// with a cursor, node ids and an optional pool of preallocated nodes. Lists
// cross module boundaries, so the record layout is fixed and the type stays
// standard-layout (no virtuals, no non-trivial members). C++ calls the
// members; C calls the ItemList* functions below, which run the same code.
#include "Types.h"

typedef struct IKernel IKernel;

typedef struct ItemNode ItemNode;
struct ItemNode {
  ItemNode* next;
  ItemNode* previous;
  void* item;
  int id;             // -1 marks a free pool node.
  int16_t poolIndex;  // -1 for a node taken from the heap.
};

typedef struct ItemList ItemList;
struct ItemList {
#ifdef __cplusplus
  static constexpr int kMaxPoolSize = INT16_MAX;
#endif

  IKernel* kernel;
  int poolCapacity;
  ItemNode* pool;
  int nextFreeSlot;
  int searchLength;
  int lastId;
  ItemNode* first;
  ItemNode* last;
  ItemNode* cursor;
  int count;

#ifdef __cplusplus
  void Init(IKernel* kernelTable, int poolSize);
  void Destroy();
  void Clear();
  int Add(void* item);
  int InsertBefore(void* item);
  void* First();
  void* Last();
  void* Next();
  void* Current() const;
  ItemNode* GetCursor() const { return cursor; }
  void SetCursor(ItemNode* node) { cursor = node; }
  void* Find(int id);
  void RemoveCurrent();
  void RemoveById(int id);
  int Count() const { return count; }

 private:
  ItemNode* NewNode();
  ItemNode* TakePoolNode();
  void AdvanceFreeSlot();
  void ReleaseNode(ItemNode* node);
  int Link(ItemNode* node, void* item, bool before);
#endif
};

// The list operations for C, one per member above. They are hidden in the
// module that links them, so every module runs its own copy.
#define NVX_ITEMLIST_API __attribute__((visibility("hidden")))
NVX_C_BEGIN
// Zero-fills the record; a pool of poolSize nodes (cut to 32767) when
// poolSize > 0. The kernel table gives Alloc and Free for nodes and pool.
NVX_ITEMLIST_API void ItemListInit(ItemList* list, IKernel* kernel, int poolSize);
NVX_ITEMLIST_API void ItemListDestroy(ItemList* list);  // Clear, then frees the pool.
NVX_ITEMLIST_API void ItemListClear(ItemList* list);    // the items themselves stay the caller's
// Add links after the cursor (at the end when the cursor is null),
// InsertBefore before it; both move the cursor to the new node and answer
// its id, 0 when no node could be had.
NVX_ITEMLIST_API int ItemListAdd(ItemList* list, void* item);
NVX_ITEMLIST_API int ItemListInsertBefore(ItemList* list, void* item);
// Cursor walks: the item at the new cursor; null on an empty list, and
// from Next past the end (the cursor then stays on the last node). Every
// function takes a null list and does nothing (answers 0 or null).
NVX_ITEMLIST_API void* ItemListFirst(ItemList* list);
NVX_ITEMLIST_API void* ItemListLast(ItemList* list);
NVX_ITEMLIST_API void* ItemListNext(ItemList* list);
NVX_ITEMLIST_API void* ItemListCurrent(const ItemList* list);
NVX_ITEMLIST_API void* ItemListFind(ItemList* list, int id);  // moves the cursor there
NVX_ITEMLIST_API void ItemListRemoveCurrent(ItemList* list);
NVX_ITEMLIST_API void ItemListRemoveById(ItemList* list, int id);
NVX_ITEMLIST_API int ItemListCount(const ItemList* list);
NVX_C_END
