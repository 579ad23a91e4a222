#pragma once
// The frame every program module shares: its exports, its kernel tables and
// its IProgramComponent.
#include <atomic>

#include "shared/IComponent.h"
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/ModuleExport.h"

namespace nvx::program {

struct ProgramText {
  const char* (*name)();
  const char* (*version)();
  const char* (*author)();
  void (*terminate)();  // null: Terminate sets the quit flag of this module's frame
};

class ProgramModule {
 public:
  // DLLInit: keeps both, fetches the file system, fills the IComponent.
  NvxFlag Init(IKernel* kernel, ModuleHandle self, const ProgramText& text);
  IComponent* Interface() { return reinterpret_cast<IComponent*>(&component_); }
  IKernel* Kernel() const { return kernel_; }
  IFileSystem* FileSystem() const { return fileSystem_; }
  ModuleHandle Self() const { return self_; }
  void Print(const char* text) const;

  // At the system's stop the kernel posts a quit message to the program's
  // thread before it calls Terminate; a Terminate without one came from
  // elsewhere (the engine window's close box). Both on Run's thread:
  // WatchSystemStop before the program starts waiting, SystemStopping once
  // it was asked to end.
  static void WatchSystemStop();
  static bool SystemStopping();

  bool QuitRequested() const { return quit_.load(); }
  void RequestQuit() { quit_.store(true); }
  void ClearQuit() { quit_.store(false); }

 private:
  IKernel* kernel_ = nullptr;
  IFileSystem* fileSystem_ = nullptr;
  ModuleHandle self_ = nullptr;
  IProgramComponent component_{};
  std::atomic<bool> quit_{false};
};

}  // namespace nvx::program
