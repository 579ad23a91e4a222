#pragma once
// A buffered binary file stream.
#include <cstddef>

namespace nvx::platform {

enum class FileMode {
  Read,       // Existing file, read only.
  Write,      // Created or truncated, write only.
  ReadWrite,  // Existing file, read and write.
};

class FileStream {
 public:
  FileStream() = default;
  ~FileStream() { Close(); }
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool Open(const char* path, FileMode mode);
  bool IsOpen() const { return file_ != nullptr; }
  bool Close();  // False when buffered data could not be written.
  size_t Read(void* buffer, size_t count);
  size_t Write(const void* buffer, size_t count);
  bool Seek(long position);
  bool SeekRelative(long distance);
  long Tell();  // -1 on error.
  // Reads up to and including a line feed, at most capacity-1 bytes, and
  // terminates; returns the byte count, -1 at the end with nothing read.
  long ReadLine(char* buffer, size_t capacity);
  int ReadByte();  // -1 at the end.

 private:
  enum class LastOp { None, Read, Write };
  void SwitchTo(LastOp op);

  void* file_ = nullptr;
  LastOp last_ = LastOp::None;
};

}  // namespace nvx::platform
