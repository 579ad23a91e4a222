/*
 * Hands made-up setup entries to the code under test through plain function tables. The slots
 * carry no context, so TableOf makes a separate table for each component number, and its slots
 * forward to the FakeComponent of that number. A test calls ResetAll first, because it supplies
 * the kernel that SetEntries needs to build the list; ApplyEntries then records what comes back.
 */
#include "Setup/tests/FakeComponents.h"

#include <algorithm>

namespace nvx::setup::test {
namespace {

template <int N>
ISetup* TableOf() {
  static ISetup table = {
      .GetEntries = [] { return FakeComponent::Get(N).GetEntries(); },
      .ApplyEntries = [](ItemList* changed) { return FakeComponent::Get(N).ApplyEntries(changed); },
  };
  return &table;
}

}  // namespace

FakeComponent& FakeComponent::Get(int n) {
  static FakeComponent components[kCount] = {FakeComponent(TableOf<0>()), FakeComponent(TableOf<1>()),
                                             FakeComponent(TableOf<2>()), FakeComponent(TableOf<3>())};
  return components[n];
}

void FakeComponent::ResetAll(IKernel* kernel) {
  for (int n = 0; n < kCount; ++n) {
    FakeComponent& c = Get(n);
    if (c.listBuilt_) c.list_.Destroy();
    c.listBuilt_ = false;
    c.kernel_ = kernel;
    c.entries_.clear();
    c.buffers_.clear();
    c.nullEntries_ = false;
    c.echo_ = true;
    c.applied_.clear();
  }
}

void FakeComponent::SetEntries(const std::vector<EntryText>& texts) {
  // The list holds pointers into entries_, so it is destroyed before they are cleared and refilled
  // after entries_ has stopped growing.
  if (listBuilt_) list_.Destroy();
  entries_.clear();
  buffers_.clear();
  for (const EntryText& text : texts) {
    // A 10-character value gets 64 bytes, a 100-character one 101.
    std::vector<char> buffer(text.value.begin(), text.value.end());
    // Room to write a value back, and a terminator after a long one.
    buffer.resize(std::max<size_t>(buffer.size() + 1, 64), '\0');
    buffers_.push_back(std::move(buffer));
  }
  for (size_t i = 0; i < texts.size(); ++i)
    entries_.push_back({texts[i].name, buffers_[i].data(), texts[i].type, texts[i].hidden});
  list_.Init(kernel_, 0);
  listBuilt_ = true;
  for (SetupEntry& entry : entries_) list_.Add(&entry);
}

ItemList* FakeComponent::ApplyEntries(ItemList* changed) {
  for (void* item = changed ? changed->First() : nullptr; item; item = changed->Next()) {
    auto* entry = static_cast<SetupEntry*>(item);
    applied_.push_back(std::string(entry->name ? entry->name : "") + "=" + entry->value);
  }
  return echo_ ? changed : nullptr;
}

}  // namespace nvx::setup::test
