#pragma once
// The system's one container: a doubly linked list of untyped item pointers
// with a cursor, node ids and an optional pool of preallocated nodes. Lists
// cross module boundaries, so the record layout is fixed and the type stays
// standard-layout (no virtuals, no non-trivial members).
#include <cstdint>

struct IKernel;

struct ItemNode {
  ItemNode* next;
  ItemNode* previous;
  void* item;
  int id;             // -1 marks a free pool node.
  int16_t poolIndex;  // -1 for a node taken from the heap.
};

struct ItemList {
  static constexpr int kMaxPoolSize = INT16_MAX;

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
};
