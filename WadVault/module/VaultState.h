#pragma once
// The state of one loaded WadVault module.
#include <atomic>
#include <mutex>

#include "shared/IArchiver.h"
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/ISetup.h"
#include "shared/ItemList.h"

namespace nvx::wad::vault {

inline constexpr int kRingSize = 10;
inline constexpr int kSetupValueSize = 160;

struct VaultState {
  IKernel* kernel = nullptr;
  IFileSystem* fs = nullptr;
  IArchiver archiverTemplate{};
  IArchiver ring[kRingSize]{};
  std::atomic<int> ringIndex{0};
  std::mutex openArchivesLock;  // Guards openArchives: programs open archives from their own threads.
  ItemList openArchives{};      // WadArchive* records.
  bool openArchivesReady = false;
  ItemList setupEntries{};
  SetupEntry entries[3]{};
  char values[3][kSetupValueSize]{};
  ISetup setup{};
};

VaultState& State();

void FillArchiverTable(IArchiver& table);
void BuildSetupEntries();
void ReleaseSetupEntries();
void FillSetupTable();
ISetup* SetupTable();

}  // namespace nvx::wad::vault
