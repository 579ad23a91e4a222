#pragma once
// The kernel's console commands: shutdown, exit, kernel.plist, RUN, KICK, CD.
#include "shared/IKernel.h"

namespace nvx {

class KernelCommands {
 public:
  static void Register(IKernel* kernel);  // once; later calls only refresh the table
  static NvxFlag Handle(const char* command);

 private:
  static void ChangeDir(const char* rest);
  static void PrintCurrentDir();
};

}  // namespace nvx
