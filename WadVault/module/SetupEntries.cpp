// The three entries that describe the archiver to the setup program.
#include <cstdio>

#include "WadVault/module/VaultState.h"

namespace nvx::wad::vault {

namespace {

ItemList* GetEntries() { return &State().setupEntries; }
ItemList* ApplyEntries(ItemList*) { return nullptr; }

// The index picks one slot in both arrays, so it must be 0, 1 or 2.
void SetEntry(int index, SetupEntryKind kind, const char* value) {
  VaultState& state = State();
  // The entry points at this copy in the module state, so the text outlives the call. A value
  // longer than 159 characters is cut to leave room for the terminator.
  std::snprintf(state.values[index], kSetupValueSize, "%s", value);
  state.entries[index] = SetupEntry{nullptr, state.values[index], kind, 0};
  state.setupEntries.Add(&state.entries[index]);
}

}  // namespace

void BuildSetupEntries() {
  VaultState& state = State();
  // The list must be initialised before SetEntry adds to it; readers then meet the entries as
  // group, title, description.
  state.setupEntries.Init(state.kernel, 3);
  SetEntry(0, SE_GROUP, "System");
  SetEntry(1, SE_TITLE, "WadVault");
  SetEntry(2, SE_DESCRIPTION, "Archiver for the Karvel WAD file format\nWritten by the NVX developers");
}

void ReleaseSetupEntries() { State().setupEntries.Destroy(); }

void FillSetupTable() { State().setup = ISetup{.GetEntries = GetEntries, .ApplyEntries = ApplyEntries}; }

ISetup* SetupTable() { return &State().setup; }

}  // namespace nvx::wad::vault
