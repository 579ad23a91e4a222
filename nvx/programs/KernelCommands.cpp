/*
 * Turns console lines into calls on the kernel, its file system and the program handler. Register
 * stores the kernel pointer and hands Handle to the kernel as a command handler. Handle reads that
 * pointer back on each call and returns 1 for a command it took, 0 for one it leaves alone or when
 * no kernel is stored yet.
 */
#include "nvx/programs/KernelCommands.h"

#include <atomic>

#include "nvx/programs/ProgramHandler.h"
#include "shared/IFileSystem.h"
#include "shared/Say.h"
#include "shared/TextCompare.h"

namespace nvx {
namespace {
std::atomic<IKernel*> commandKernel{nullptr};
bool gRegistered = false;
}  // namespace

void KernelCommands::Register(IKernel* kernel) {
  commandKernel.store(kernel);
  // Without the AddCommandHandler slot nothing is marked as registered, so a later call can still
  // hook Handle in.
  if (gRegistered || !kernel->AddCommandHandler) return;
  kernel->AddCommandHandler(Handle);
  gRegistered = true;
}

void KernelCommands::PrintCurrentDir() {
  IKernel* kernel = commandKernel.load();
  IFileSystem* fs = kernel->GetFileSystem ? kernel->GetFileSystem() : nullptr;
  const char* dir = fs ? fs->GetCurrentDir() : nullptr;
  Say(kernel, "<kernel> Current Dir: %s\n", dir ? dir : "");
}

void KernelCommands::ChangeDir(const char* rest) {
  IKernel* kernel = commandKernel.load();
  while (*rest == ' ') rest++;
  IFileSystem* fs = kernel->GetFileSystem ? kernel->GetFileSystem() : nullptr;
  if (!fs || !fs->ChangeDir(rest)) {
    Say(kernel, "<kernel> Directory %s not found!\n", rest);
    return;
  }
  PrintCurrentDir();
}

NvxFlag KernelCommands::Handle(const char* command) {
  IKernel* kernel = commandKernel.load();
  if (!command || !kernel) return 0;
  ProgramHandler& handler = ProgramHandler::Instance();
  if (SameIgnoringCase(command, "shutdown") || SameIgnoringCase(command, "exit")) {
    kernel->Shutdown();
    return 1;
  }
  if (SameIgnoringCase(command, "kernel.plist")) {
    handler.PrintProcessList();
    return 1;
  }
  if (CompareIgnoringCase(command, "RUN ", 4) == 0) {
    handler.StartProgram(command + 4);
    return 1;
  }
  if (CompareIgnoringCase(command, "KICK ", 5) == 0) {
    handler.Kick(command + 5);
    return 1;
  }
  // CD alone prints the directory; "CD games" passes " games" on, and ChangeDir strips the blank.
  if (CompareIgnoringCase(command, "CD", 2) == 0) {
    if (command[2] == '\0') {
      PrintCurrentDir();
    } else {
      ChangeDir(command + 2);
    }
    return 1;
  }
  return 0;
}

}  // namespace nvx
