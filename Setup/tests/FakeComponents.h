#pragma once
// Components that publish setup entries, for the setup component's tests:
// up to four independent ISetup tables (their slots take no context), each
// with the entries a test gives it, recording what ApplyEntries received and
// answering a list the test chooses.
#include <string>
#include <vector>

#include "shared/ISetup.h"
#include "shared/ItemList.h"
#include "shared/IKernel.h"

namespace nvx::setup::test {

struct EntryText {
  const char* name;
  std::string value;
  int32_t type;
  int16_t hidden = 0;
};

class FakeComponent {
 public:
  static constexpr int kCount = 4;
  static FakeComponent& Get(int n);
  static void ResetAll(IKernel* kernel);

  ISetup* Table() { return table_; }
  void SetEntries(const std::vector<EntryText>& texts);
  void SetNullEntries() { nullEntries_ = true; }
  // ApplyEntries answers the changed list itself (true) or null (false).
  void SetEchoApplied(bool echo) { echo_ = echo; }
  SetupEntry& Entry(int i) { return entries_[i]; }
  const char* Value(int i) { return entries_[i].value; }
  const std::vector<std::string>& Applied() const { return applied_; }  // "name=value"

  ItemList* GetEntries() { return nullEntries_ ? nullptr : &list_; }
  ItemList* ApplyEntries(ItemList* changed);

 private:
  explicit FakeComponent(ISetup* table) : table_(table) {}
  ISetup* table_;
  IKernel* kernel_ = nullptr;
  std::vector<SetupEntry> entries_;
  std::vector<std::vector<char>> buffers_;
  ItemList list_{};
  bool listBuilt_ = false;
  bool nullEntries_ = false;
  bool echo_ = true;
  std::vector<std::string> applied_;
};

}  // namespace nvx::setup::test
