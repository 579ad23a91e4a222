#include "KVWindows/setup/GuiSetupPage.h"

#include "KVWindows/module/GuiDevice.h"
#include "shared/ItemList.h"

namespace nvx::kvwindows {
namespace {

// The page has no entries yet; the lists exist so that a setup program can
// ask for them.
ItemList entries;
ItemList accepted;

ItemList* GetEntries() { return &entries; }

ItemList* ApplyEntries(ItemList*) {
  accepted.Clear();
  return &accepted;
}

ISetup setupTable = {.GetEntries = GetEntries, .ApplyEntries = ApplyEntries};

}  // namespace

NvxFlag BuildSetupPage() {
  entries.Init(Device().kernel, 20);
  accepted.Init(Device().kernel, 4);
  return 1;
}

void FreeSetupPage() {
  entries.Destroy();
  accepted.Destroy();
}

void BuildBindingTexts() {}

ISetup* SetupTable() { return &setupTable; }

}  // namespace nvx::kvwindows
