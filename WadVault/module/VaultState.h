#pragma once
// The state of one loaded WadVault module.
#include <atomic>
#include <mutex>

#include "shared/IArchiver.h"
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/ISetup.h"
#include "shared/ItemList.h"
#include "shared/TableRing.h"

namespace nvx::wad::vault {

inline constexpr int kSetupValueSize = 160;

struct VaultState {
  IKernel* kernel = nullptr;
  IFileSystem* fs = nullptr;
  TableRing<IArchiver> ring;
  std::mutex openArchivesLock;  // Guards openArchives: programs open archives from their own threads.
  ItemList openArchives{};      // WadArchive* records.
  bool openArchivesReady = false;
  ItemList setupEntries{};
  SetupEntry entries[3]{};
  char values[3][kSetupValueSize]{};
  ISetup setup{};
};

VaultState& State();

// The master of the copies the ring hands out.
const IArchiver& ArchiverTable();
void BuildSetupEntries();
void ReleaseSetupEntries();
void FillSetupTable();
ISetup* SetupTable();

}  // namespace nvx::wad::vault
