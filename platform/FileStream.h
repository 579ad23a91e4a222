#pragma once
// A buffered binary file stream.
//
// Reads are served from a read-ahead window; writes collect in one buffer of
// contiguous bytes that goes to the file in a single call when the position
// moves elsewhere, when the buffer is full, and on Close; a big piece that
// follows the buffered bytes goes out together with them. Pending bytes reach the
// file in the order they were written, so a process that dies leaves the
// file as it was after some prefix of its writes. Reads always see the bytes
// written before, buffered or not. A stream takes no lock: one thread at a
// time uses it.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace nvx::platform {

enum class FileMode {
  Read,   // Existing file, read only.
  Write,  // Created or truncated, write only.
  // Created or written over in place, write only; Close cuts the file at
  // the position reached. The same file as Write gives, but a file that
  // keeps its size keeps its blocks (no freeing and flushing of them).
  Overwrite,
  ReadWrite,  // Existing file, read and write.
};

class FileStream {
 public:
  FileStream() = default;
  ~FileStream() { Close(); }
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool Open(const char* path, FileMode mode);
  bool IsOpen() const { return fd_ >= 0; }
  // False when buffered data could not be written, now or by an earlier
  // flush whose bytes were lost.
  bool Close();
  size_t Read(void* buffer, size_t count);
  // Returns count once the bytes are buffered; 0 when the pending bytes
  // could not be written first.
  size_t Write(const void* buffer, size_t count);
  // Hands the pending bytes to the file; false when they could not be written.
  bool Flush();
  bool Seek(long position);
  bool SeekRelative(long distance);
  long Tell();  // -1 on error.
  // Reads up to and including a line feed, at most capacity-1 bytes, and
  // terminates; returns the byte count, -1 at the end with nothing read.
  long ReadLine(char* buffer, size_t capacity);
  int ReadByte();  // -1 at the end.

  static constexpr size_t kReadAhead = 64 * 1024;
  static constexpr size_t kWriteBuffer = 64 * 1024;
  // Pieces from these sizes on go between the file and the caller directly.
  static constexpr size_t kDirectRead = kReadAhead / 2;
  static constexpr size_t kDirectWrite = kWriteBuffer / 2;

 private:
  bool MoveTo(int64_t position);
  bool InReadWindow(int64_t position) const;
  bool AtSeenEnd() const { return position_ == endSeenAt_; }
  bool FillReadWindow(int64_t position);
  size_t ReadAt(int64_t offset, uint8_t* bytes, size_t count);
  size_t AddPendingBytes(int64_t offset, uint8_t* bytes, size_t count, size_t got, bool atEnd);
  size_t ReadFromFile(int64_t offset, uint8_t* bytes, size_t count, bool& atEnd);
  size_t WriteAt(int64_t offset, const uint8_t* bytes, size_t count);
  size_t WriteGathered(int64_t offset, const uint8_t* first, size_t firstCount, const uint8_t* second,
                       size_t secondCount);
  bool FollowsPending(size_t count) const;
  size_t WriteWithPending(const uint8_t* bytes, size_t count);
  size_t Wrote(const uint8_t* bytes, size_t count, size_t written);
  bool FitsWriteBuffer(int64_t position, size_t count) const;
  void PatchReadWindow(int64_t position, const uint8_t* bytes, size_t count);
  void Reset();

  int fd_ = -1;
  bool canRead_ = false;
  bool canWrite_ = false;
  bool seekable_ = true;
  bool lostWrite_ = false;   // A flush failed since Open.
  bool cutAtClose_ = false;  // FileMode::Overwrite
  int64_t position_ = 0;
  // Reading stops at an end once met, as long as nothing moves the
  // position or writes: a file that grows meanwhile is read after a seek.
  int64_t endSeenAt_ = -1;

  std::unique_ptr<uint8_t[]> readWindow_;
  int64_t readStart_ = 0;
  size_t readLength_ = 0;

  std::unique_ptr<uint8_t[]> writeBuffer_;
  int64_t writeStart_ = 0;
  size_t writeLength_ = 0;
};

}  // namespace nvx::platform
