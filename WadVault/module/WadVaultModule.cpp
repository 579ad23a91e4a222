// The module's exports: the kernel binds these by name.
#include "WadVault/module/VaultState.h"
#include "shared/ModuleExport.h"
#include "shared/TextCompare.h"

namespace nvx::wad::vault {

// The state is built on the first call and shared by the exports; the language guarantees that
// threads racing for that first call still get one instance.
VaultState& State() {
  static VaultState state;
  return state;
}

}  // namespace nvx::wad::vault

using nvx::wad::vault::State;
using nvx::wad::vault::VaultState;

// The setup entries live from here to DLLClose, not from Init to Done, so a Done followed by a new
// Init leaves them in place.
NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle) {
  State().kernel = kernel;
  nvx::wad::vault::BuildSetupEntries();
  return 1;
}

NVX_EXPORT void DLLClose() { nvx::wad::vault::ReleaseSetupEntries(); }

NVX_EXPORT NvxFlag Init(IKernel* kernel) {
  VaultState& state = State();
  state.kernel = kernel;
  state.fs = kernel && kernel->GetFileSystem ? kernel->GetFileSystem() : nullptr;
  if (!state.fs) return 0;  // Without a file system no archive could be opened.
  nvx::wad::vault::FillSetupTable();
  state.ring.Fill(nvx::wad::vault::ArchiverTable());
  // The list and its ready flag change together under this lock, as they do in Done.
  std::lock_guard<std::mutex> guard(state.openArchivesLock);
  state.openArchives.Init(kernel, 0);
  state.openArchivesReady = true;
  return 1;
}

NVX_EXPORT NvxFlag Done() {
  VaultState& state = State();
  std::lock_guard<std::mutex> guard(state.openArchivesLock);
  // The flag keeps a second Done, or a Done after a failed Init, from destroying a list that was
  // not set up.
  if (state.openArchivesReady) state.openArchives.Destroy();
  state.openArchivesReady = false;
  return 1;
}

NVX_EXPORT IArchiver* GetArchiverI() { return State().ring.Next(); }

NVX_EXPORT NvxFlag SupportsExtension(const char* extension) {
  // The extension is compared without its dot: "wad" matches, ".wad" does not, and null gives 0.
  return extension && SameIgnoringCase(extension, "WAD") ? 1 : 0;
}

NVX_EXPORT ISetup* GetSetupI() { return nvx::wad::vault::SetupTable(); }
