#pragma once
// Reading and changing a device's setup page in tests: an entry by name, a
// new value handed to ApplyEntries alone, and the device's ini file as text.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shared/IKernel.h"
#include "shared/ISetup.h"
#include "shared/ItemList.h"

namespace nvx::devices::testing {

inline SetupEntry* EntryNamed(ISetup* setup, const std::string& name) {
  ItemList* list = setup->GetEntries();
  for (void* item = list ? list->First() : nullptr; item; item = list->Next()) {
    auto* entry = static_cast<SetupEntry*>(item);
    if (entry->name && name == entry->name) return entry;
  }
  return nullptr;
}

// Writes the value (cut to capacity) and applies the entry alone; the
// number of accepted entries, or -1 for a null answer.
inline int ApplyValue(IKernel* kernel, ISetup* setup, const std::string& name, const char* value, size_t capacity) {
  SetupEntry* entry = EntryNamed(setup, name);
  if (!entry) return -2;
  std::snprintf(entry->value, capacity, "%s", value);
  ItemList changed{};
  changed.Init(kernel, 0);
  changed.Add(entry);
  ItemList* accepted = setup->ApplyEntries(&changed);
  const int count = accepted ? accepted->Count() : -1;
  changed.Destroy();
  return count;
}

inline std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace nvx::devices::testing
