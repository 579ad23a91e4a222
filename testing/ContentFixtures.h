/*
 * Gives tests one started file system and moves whole files in and out of byte vectors.
 * EncodeBmp24 builds its image with Put16 and Put32, which append the low byte first; Le16 and
 * Le32 read that same order at an offset. RunTool goes through the shell with both output streams
 * sent to files, which it then loads with ReadBytes.
 */
#pragma once
// Helpers the content-format tests share: a started kernel file system
// printing into the PrintRecorder, a scratch folder, file bytes, a BMP writer and a
// runner for the command-line tools.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "testing/PrintRecorder.h"
#include "testing/RealKernel.h"
#include "testing/ScratchFolder.h"

namespace nvx::test {

// The real file system, started once per test program.
inline IFileSystem& FileSystem() {
  // The lambda runs on the first call only, as the initialiser of a static. Lines printed during
  // the start are cleared so that tests do not find them among their own.
  static IFileSystem* fs = [] {
    StartRealKernel("/tmp", "/tmp", PrintRecorder::Record);
    StartRealFileSystem();
    PrintRecorder::Clear();
    return RealFileSystem();
  }();
  return *fs;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The index is not checked, so at + 3 must lie inside the vector. The bytes 0x78, 0x56, 0x34, 0x12
// give 0x12345678.
inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 0; s < 32; s += 8) out.push_back(uint8_t(v >> s));
}

inline void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// A 24-bit bottom-up BMP file image of the bitmap.
inline std::vector<uint8_t> EncodeBmp24(const platform::Bitmap& bitmap) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and 15 + 3 = 18
  // rounded down gives 16.
  const uint32_t rowSize = (uint32_t(bitmap.width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowSize * uint32_t(bitmap.height);
  std::vector<uint8_t> out = {'B', 'M'};
  // The pixels start at byte 54, after a file header of 14 bytes and an info header of 40.
  Put32(out, 54 + pixelBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, uint32_t(bitmap.width));
  Put32(out, uint32_t(bitmap.height));
  Put16(out, 1);
  Put16(out, 24);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  // A positive height in the header means that the bottom row comes first.
  for (int y = bitmap.height - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < bitmap.width; ++x) {
      uint32_t c = bitmap.GetPixel(x, y);
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
      out.push_back(uint8_t(c >> 16));
    }
    out.resize(start + rowSize, 0);
  }
  return out;
}

inline void WriteBmp(const std::string& path, const platform::Bitmap& bitmap) { WriteBytes(path, EncodeBmp24(bitmap)); }

struct ToolResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a tool of $NVX_ROOT/bin with the given argument text (already quoted).
inline ToolResult RunTool(const std::string& tool, const std::string& arguments, const std::string& scratchOut) {
  const char* root = std::getenv("NVX_ROOT");
  std::string outFile = scratchOut + ".stdout";
  std::string errFile = scratchOut + ".stderr";
  std::string command = std::string(root ? root : ".") + "/bin/" + tool + " " + arguments + " >" + outFile + " 2>" +
                        errFile;
  ToolResult result;
  int status = std::system(command.c_str());
  // -1 means that the shell could not be started or did not exit normally; it cannot be mistaken
  // for an exit code, which is 0 to 255.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto out = ReadBytes(outFile);
  auto err = ReadBytes(errFile);
  result.out.assign(out.begin(), out.end());
  result.err.assign(err.begin(), err.end());
  return result;
}

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

}  // namespace nvx::test
