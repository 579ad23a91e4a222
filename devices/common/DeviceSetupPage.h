#pragma once
// A device's setup page: its entries in a list for GetEntries, and the list
// of accepted entries that ApplyEntries answers. The device decides for each
// changed entry whether it takes it.
//
//   DeviceSetupPage page;
//   page.Build(kernel, entries, std::size(entries));   // DLLInit
//   ItemList* Apply(ItemList* changed) { return page.Apply(changed, Take); }
//   page.Free();                                        // DLLClose
#include "shared/IKernel.h"
#include "shared/ISetup.h"
#include "shared/ItemList.h"

namespace nvx::devices {

class DeviceSetupPage {
 public:
  void Build(IKernel* kernel, SetupEntry* entries, int count) {
    Free();
    list_.Init(kernel, count);
    accepted_.Init(kernel, count);
    for (int i = 0; i < count; ++i) list_.Add(&entries[i]);
    built_ = true;
  }

  void Free() {
    if (!built_) return;
    list_.Destroy();
    accepted_.Destroy();
    built_ = false;
  }

  ItemList* Entries() { return built_ ? &list_ : nullptr; }

  // take answers whether it took the entry (which has a name and a value).
  ItemList* Apply(ItemList* changed, bool (*take)(SetupEntry& entry)) {
    if (!built_) return nullptr;
    accepted_.Clear();
    for (void* item = changed ? changed->First() : nullptr; item; item = changed->Next()) {
      auto* entry = static_cast<SetupEntry*>(item);
      if (entry && entry->name && entry->value && take(*entry)) accepted_.Add(entry);
    }
    return &accepted_;
  }

 private:
  ItemList list_{};
  ItemList accepted_{};
  bool built_ = false;
};

}  // namespace nvx::devices
