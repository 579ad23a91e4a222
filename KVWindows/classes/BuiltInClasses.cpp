/*
 * Turns the class list into two compile-time tables: one in list order, one indexed by type
 * number. Start-up sets the shared gui pointer, then walks the ordered table to run the
 * initialisers; lookups read the indexed one.
 */
#include "KVWindows/classes/BuiltInClasses.h"

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/objects/ObjectModel.h"

namespace nvx::kvwindows {

#define NVX_CLASS(type, entry) extern const BuiltInClass entry;
#include "KVWindows/classes/ClassList.h"
#undef NVX_CLASS

namespace {

struct ListedClass {
  int32_t type;
  const BuiltInClass* builtIn;
};

// In start order.
constexpr ListedClass kListed[] = {
#define NVX_CLASS(type, entry) {type, &entry},
#include "KVWindows/classes/ClassList.h"
#undef NVX_CLASS
};

constexpr int32_t TypeCount() {
  int32_t count = 0;
  // The highest type plus one, whatever the list order: types 2 and 5 alone would give 6 slots,
  // with 0, 1, 3 and 4 left null.
  for (const ListedClass& listed : kListed) count = listed.type >= count ? listed.type + 1 : count;
  return count;
}
constexpr int32_t kTypeCount = TypeCount();

constexpr bool TypesDistinct() {
  for (const ListedClass& a : kListed)
    for (const ListedClass& b : kListed)
      if (&a != &b && a.type == b.type) return false;
  return true;
}
static_assert(TypesDistinct(), "two classes in ClassList.h have one type number");

// Indexed by type number; null where no class is listed.
struct ClassesByType {
  const BuiltInClass* byType[kTypeCount] = {};
  constexpr ClassesByType() {
    for (const ListedClass& listed : kListed) byType[listed.type] = listed.builtIn;
  }
};
constexpr ClassesByType kClassesByType;

}  // namespace

const BuiltInClass* BuiltInClassOf(int32_t type) {
  // Rejects numbers outside the table before indexing; a gap inside it answers null by itself.
  if (type < 0 || type >= kTypeCount) return nullptr;
  return kClassesByType.byType[type];
}

void InitBuiltInClasses() {
  gui = Gui();
  for (const ListedClass& listed : kListed)
    if (listed.builtIn->Init) listed.builtIn->Init();
}

}  // namespace nvx::kvwindows
