#include "platform/FileStream.h"

#include <limits.h>

#include <cstdio>

#include "platform/Directory.h"

namespace nvx::platform {
namespace {

const char* ModeText(FileMode mode) {
  switch (mode) {
    case FileMode::Read: return "rb";
    case FileMode::Write: return "wb";
    case FileMode::ReadWrite: return "r+b";
  }
  return "rb";
}

FILE* Stream(void* file) { return static_cast<FILE*>(file); }

}  // namespace

bool FileStream::Open(const char* path, FileMode mode) {
  Close();
  char native[PATH_MAX];
  if (!path || !ToNativePath(path, native, sizeof native) || !native[0]) return false;
  file_ = std::fopen(native, ModeText(mode));
  last_ = LastOp::None;
  return file_ != nullptr;
}

bool FileStream::Close() {
  if (!file_) return false;
  bool ok = std::fclose(Stream(file_)) == 0;
  file_ = nullptr;
  return ok;
}

// A stream open for both needs a positioning call between reads and writes.
void FileStream::SwitchTo(LastOp op) {
  if (last_ != LastOp::None && last_ != op) std::fseek(Stream(file_), 0, SEEK_CUR);
  last_ = op;
}

size_t FileStream::Read(void* buffer, size_t count) {
  if (!file_ || !buffer || count == 0) return 0;
  SwitchTo(LastOp::Read);
  return std::fread(buffer, 1, count, Stream(file_));
}

size_t FileStream::Write(const void* buffer, size_t count) {
  if (!file_ || !buffer || count == 0) return 0;
  SwitchTo(LastOp::Write);
  return std::fwrite(buffer, 1, count, Stream(file_));
}

bool FileStream::Seek(long position) {
  if (!file_ || position < 0) return false;
  last_ = LastOp::None;
  return std::fseek(Stream(file_), position, SEEK_SET) == 0;
}

bool FileStream::SeekRelative(long distance) {
  if (!file_) return false;
  last_ = LastOp::None;
  return std::fseek(Stream(file_), distance, SEEK_CUR) == 0;
}

long FileStream::Tell() { return file_ ? std::ftell(Stream(file_)) : -1; }

long FileStream::ReadLine(char* buffer, size_t capacity) {
  if (!file_ || !buffer || capacity == 0) return -1;
  SwitchTo(LastOp::Read);
  size_t length = 0;
  while (length + 1 < capacity) {
    int byte = std::getc(Stream(file_));
    if (byte == EOF) break;
    buffer[length++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  buffer[length] = '\0';
  return length == 0 ? -1 : static_cast<long>(length);
}

int FileStream::ReadByte() {
  if (!file_) return -1;
  SwitchTo(LastOp::Read);
  int byte = std::getc(Stream(file_));
  return byte == EOF ? -1 : byte;
}

}  // namespace nvx::platform
