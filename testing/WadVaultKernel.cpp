/*
 * Runs the WadVault archiver module on the real kernel services, seen through TestKernel's table
 * so that its allocations are counted and its prints recorded. Load comes first, then Start, and
 * Unload ends both.
 */
#include "testing/WadVaultKernel.h"

#include <cstdlib>

#include "nvx/core/KernelServices.h"
#include "testing/PrintRecorder.h"
#include "testing/TestKernel.h"

namespace nvx::test {
namespace {

template <typename T>
T Entry(IKernel* kernel, ModuleHandle module, const char* name) {
  return reinterpret_cast<T>(kernel->GetModuleProc(module, name));
}

}  // namespace

bool WadVaultKernel::Load(std::string* why) {
  const char* root = std::getenv("NVX_ROOT");
  // The comma stores the reason and then returns false, so why must not be null.
  if (!root) return *why = "NVX_ROOT is not set", false;
  core::InitKernelTable(root, (std::string(root) + "/System/Config").c_str());
  if (!core::StartFileSystem()) return *why = "the kernel file system did not start", false;
  core::SetPrintService(PrintRecorder::Record);
  PrintRecorder::Clear();
  // Clears settings of earlier tests before the real services are put underneath.
  TestKernel::Plain(nullptr);
  TestKernel::UseServicesOf(core::NextTableCopy());
  kernel = TestKernel::Table();
  std::string path = std::string(root) + "/System/Archivers/WadVault.so";
  module = kernel->LoadModule(path.c_str());
  if (!module) return *why = "cannot load " + path, false;
  init = Entry<ArchiverInitProc>(kernel, module, "Init");
  done = Entry<ArchiverDoneProc>(kernel, module, "Done");
  getArchiver = Entry<GetArchiverIProc>(kernel, module, "GetArchiverI");
  supports = Entry<SupportsExtensionProc>(kernel, module, "SupportsExtension");
  getSetup = Entry<GetSetupIProc>(kernel, module, "GetSetupI");
  if (!init || !done || !getArchiver || !supports || !getSetup) return *why = path + " lacks an entry point", false;
  return true;
}

IArchiver* WadVaultKernel::Start() {
  // Only an answer of 1 counts as started, and only then does Unload call done.
  if (init(kernel) != 1) return nullptr;
  started = true;
  return getArchiver();
}

void WadVaultKernel::Unload() {
  // Done is code inside the module, so it must run before the module is unloaded; the file system
  // stops last.
  if (started) done();
  started = false;
  if (module) kernel->UnloadModule(module);
  module = nullptr;
  core::UnloadAllModules();
  core::StopFileSystem();
}

}  // namespace nvx::test
