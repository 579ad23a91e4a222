#include "shared/program/ProgramModule.h"

#include "shared/Say.h"

namespace nvx::program {

NvxFlag ProgramModule::Init(IKernel* kernel, ModuleHandle self, const ProgramText& text) {
  kernel_ = kernel;
  self_ = self;
  fileSystem_ = kernel && kernel->GetFileSystem ? kernel->GetFileSystem() : nullptr;
  component_ = IProgramComponent{
      .GetName = text.name,
      .GetVersion = text.version,
      .GetAuthor = text.author,
      .Reserved = nullptr,
      .Terminate = text.terminate,
      .Unused = nullptr,
  };
  quit_.store(false);
  return 1;
}

void ProgramModule::Print(const char* text) const {
  if (text) Say(kernel_, "%s", text);
}

}  // namespace nvx::program
