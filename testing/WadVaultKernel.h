#pragma once
// TestKernel on the kernel's own services and file system, started on
// the build's installation tree ($NVX_ROOT), printing into the
// PrintRecorder, with the WadVault archiver module of that tree loaded
// through the table the way the archiver manager loads it. Start calls
// the module's Init; Unload takes all of it down again (Done first when
// started).
#include <string>

#include "shared/IArchiver.h"
#include "shared/ISetup.h"

namespace nvx::test {

class WadVaultKernel {
 public:
  // False, with the reason in *why, when the tree, the module or one of
  // its entry points is missing; Unload is then still to be called.
  bool Load(std::string* why);
  void Unload();
  // Init; the archiver's table, or null when Init fails.
  IArchiver* Start();

  IKernel* kernel = nullptr;
  ModuleHandle module = nullptr;
  ArchiverInitProc init = nullptr;
  ArchiverDoneProc done = nullptr;
  GetArchiverIProc getArchiver = nullptr;
  SupportsExtensionProc supports = nullptr;
  GetSetupIProc getSetup = nullptr;
  bool started = false;
};

}  // namespace nvx::test
