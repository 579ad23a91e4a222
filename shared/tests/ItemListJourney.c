// The item list from C: the C functions over a kernel table with only the
// memory slots, as a C module would use them.
#include <stdlib.h>
#include <string.h>

#include "shared/IKernel.h"
#include "shared/ItemList.h"
#include "shared/tests/LayoutProbe.h"

static void* Alloc(int size) { return malloc(size > 0 ? (size_t)size : 1); }
static void Free(void* block) { free(block); }

int ItemListCJourney(void) {
  IKernel kernel;
  memset(&kernel, 0, sizeof kernel);
  kernel.Alloc = Alloc;
  kernel.Free = Free;
  int items[4] = {10, 20, 30, 40};
  ItemList list;
  ItemListInit(&list, &kernel, 2);  // two pool nodes, then heap nodes
  int ids[4];
  for (int i = 0; i < 4; ++i) {
    ItemListLast(&list);
    ids[i] = ItemListAdd(&list, &items[i]);
    if (ids[i] == 0) return 1;
  }
  if (ItemListCount(&list) != 4) return 2;
  if (ItemListFind(&list, ids[2]) != &items[2]) return 3;
  ItemListRemoveCurrent(&list);
  int sum = 0;
  for (int* item = (int*)ItemListFirst(&list); item; item = (int*)ItemListNext(&list)) sum += *item;
  if (sum != 70) return 4;
  ItemListFirst(&list);
  if (ItemListInsertBefore(&list, &items[2]) == 0 || ItemListFirst(&list) != &items[2]) return 5;
  ItemListRemoveById(&list, ids[0]);
  if (ItemListCount(&list) != 3 || ItemListFind(&list, ids[0]) != NULL) return 6;
  if (ItemListAdd(NULL, &items[0]) != 0 || ItemListCount(NULL) != 0 || ItemListFirst(NULL) != NULL) return 7;
  ItemListDestroy(&list);
  if (ItemListCount(&list) != 0 || list.first != NULL) return 8;
  return 0;
}
