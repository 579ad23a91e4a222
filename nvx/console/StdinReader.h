#pragma once
// Feeds every line of standard input to ExecuteCommand, from a thread of
// its own. The end of input ends the thread, not the system.
#include "shared/IKernel.h"

namespace nvx {

class StdinReader {
 public:
  static bool Start(IKernel* kernel);

 private:
  static unsigned Run(void* kernel);
};

}  // namespace nvx
