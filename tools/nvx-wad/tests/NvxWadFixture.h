/*
 * Tests write input files into the scratch folder, run the tool there through the shell, and
 * compare its exit code, its two output streams and the files it leaves. Run sends the streams to
 * .out and .err in that folder, and the next run overwrites both.
 */
#pragma once
// Runs nvx-wad as a separate process in a scratch folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testing/ScratchFolder.h"

namespace nvxwadtest {

namespace fsys = std::filesystem;

struct Result {
  int code;
  std::string out;
  std::string err;
};

class NvxWad : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.empty()); }

  // Each argument quoted for the shell, so that any byte but NUL passes.
  Result RunArgs(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
      line += " '";
      // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
      // and opens them again: a'b becomes 'a'\''b'.
      for (char c : argument) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
      line += "'";
    }
    return Run(line);
  }
  Result Run(const std::string& arguments) {
    std::string command = "cd " + dir + " && " NVX_WAD_BINARY " " + arguments + " >" + dir + "/.out 2>" + dir + "/.err";
    int status = std::system(command.c_str());
    return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".out"), Read(".err")};
  }
  // A file that cannot be opened gives an empty string, just as an empty file does.
  std::string Read(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  // Writes a name into the FAT entry at the offset, as another writer could.
  void SetName(const std::string& archive, size_t entryOffset, const std::string& name) {
    std::string bytes = Read(archive);
    // The name field takes the 32 bytes from offset 4 of the entry, so it ends at 36.
    ASSERT_GE(bytes.size(), entryOffset + 36);
    bytes.replace(entryOffset + 4, 32, std::string(32, '\0'));
    bytes.replace(entryOffset + 4, name.size(), name);
    Write(archive, bytes);
  }
  void ExpectFailure(const std::string& arguments, const std::string& message) {
    Result result = Run(arguments);
    EXPECT_EQ(result.code, 1) << arguments;
    EXPECT_EQ(result.err, "nvx-wad: " + message + "\n") << arguments;
  }

  nvx::test::ScratchFolder scratch;
  // Must stay below scratch: members are initialized in the order of their declaration.
  const std::string dir = scratch.Path();
};

inline std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

}  // namespace nvxwadtest
