#include "shared/program/ProgramModule.h"

#include "platform/ui/MessageCodes.h"
#include "platform/ui/WindowSystem.h"
#include "shared/Say.h"

namespace nvx::program {
namespace {

// This library is linked into each program module on its own, so the one
// frame of the module is the one a default Terminate stops.
ProgramModule* gFrame = nullptr;

void RequestQuitOfFrame() {
  if (gFrame) gFrame->RequestQuit();
}

}  // namespace

NvxFlag ProgramModule::Init(IKernel* kernel, ModuleHandle self, const ProgramText& text) {
  kernel_ = kernel;
  self_ = self;
  gFrame = this;
  fileSystem_ = kernel && kernel->GetFileSystem ? kernel->GetFileSystem() : nullptr;
  component_ = IProgramComponent{
      .GetName = text.name,
      .GetVersion = text.version,
      .GetAuthor = text.author,
      .Reserved = nullptr,
      .Terminate = text.terminate ? text.terminate : RequestQuitOfFrame,
      .Unused = nullptr,
  };
  quit_.store(false);
  return 1;
}

void ProgramModule::WatchSystemStop() { platform::EnsureMessageQueue(); }

bool ProgramModule::SystemStopping() {
  platform::Message message;
  bool quit = false;
  while (platform::PeekMessage(message)) quit = quit || message.code == platform::msg::kQuit;
  return quit;
}

void ProgramModule::Print(const char* text) const {
  if (text) Say(kernel_, "%s", text);
}

}  // namespace nvx::program
