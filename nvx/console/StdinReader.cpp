/*
 * Has the kernel start a thread that passes standard input to ExecuteCommand line by line, without
 * the line ends.
 */
#include "nvx/console/StdinReader.h"

#include <cstdio>
#include <cstdlib>

namespace nvx {

bool StdinReader::Start(IKernel* kernel) { return kernel->StartThread && kernel->StartThread(Run, kernel) != 0; }

unsigned StdinReader::Run(void* raw) {
  auto* kernel = static_cast<IKernel*>(raw);
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t length;
  // getline reuses and grows one buffer, so it is freed once, after the loop.
  while ((length = getline(&line, &capacity, stdin)) >= 0) {
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
    if (kernel->ExecuteCommand) kernel->ExecuteCommand(line);
  }
  std::free(line);
  return 0;
}

}  // namespace nvx
