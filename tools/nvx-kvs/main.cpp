// nvx-kvs: creates, lists and edits KVS sprite archives.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/ToolSession.h"
#include "tools/nvx-kvs/KvsCommands.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  bool verbose = false;
  // Recognised only as the first word; anywhere later it is passed on as a word of the
  // sub-command.
  if (!words.empty() && words[0] == "--verbose") {
    verbose = true;
    words.erase(words.begin());
  }
  if (words.empty()) return nvx::tools::Fail("nvx-kvs", "give a command (see --help)");
  // Answered before the session is made, so help does not depend on the file system starting.
  if (words[0] == "--help" || words[0] == "-h") {
    std::fputs(nvx::tools::kKvsUsage, stdout);
    return 0;
  }
  nvx::tools::ToolSession session(verbose);
  if (!session.Started()) return nvx::tools::Fail("nvx-kvs", "the file system did not start");
  // The command name goes separately, so args[0] in each sub-command is the archive file.
  return nvx::tools::RunKvsCommand(session.FileSystem(), words[0],
                                   std::vector<std::string>(words.begin() + 1, words.end()));
}
