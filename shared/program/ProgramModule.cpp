#include "shared/program/ProgramModule.h"

#include "shared/Say.h"

namespace nvx::program {

NvxFlag ProgramModule::Init(IKernel* kernel, ModuleHandle self, const ProgramText& text) {
  kernel_ = kernel;
  self_ = self;
  fileSystem_ = kernel && kernel->GetFileSystem ? kernel->GetFileSystem() : nullptr;
  component_ = ProgramComponent{};
  component_.GetName = text.name;
  component_.GetVersion = text.version;
  component_.GetAuthor = text.author;
  component_.Reserved = nullptr;
  component_.Terminate = text.terminate;
  component_.Unused = nullptr;
  quit_.store(false);
  return 1;
}

void ProgramModule::Print(const char* text) const {
  if (text) Say(kernel_, "%s", text);
}

}  // namespace nvx::program
