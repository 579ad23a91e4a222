/*
 * Gives buffered access to one open file through a read window and a write buffer that share
 * position_. Small reads come from the window and large ones straight from the file, with pending
 * writes laid over what the file returned. Small writes gather in the buffer and are copied into
 * the window too, so a read sees them before the file has them. Pending bytes go out on a flush, a
 * move, a write that does not fit, or a close. A failed flush is remembered in lostWrite_, so the
 * result of Close covers the earlier buffered writes as well.
 */
#include "platform/FileStream.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/Directory.h"

namespace nvx::platform {
namespace {

int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::Read: return O_RDONLY;
    case FileMode::Write: return O_WRONLY | O_CREAT | O_TRUNC;
    // Without O_TRUNC the old bytes stay until Close cuts the file at the final position.
    case FileMode::Overwrite: return O_WRONLY | O_CREAT;
    case FileMode::ReadWrite: return O_RDWR;
  }
  return O_RDONLY;
}

}  // namespace

bool FileStream::Open(const char* path, FileMode mode) {
  Close();
  char native[PATH_MAX];
  if (!path || !ToNativePath(path, native, sizeof native) || !native[0]) return false;
  int fd;
  do {
    fd = ::open(native, OpenFlags(mode) | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  Reset();
  fd_ = fd;
  canRead_ = mode == FileMode::Read || mode == FileMode::ReadWrite;
  canWrite_ = mode != FileMode::Read;
  cutAtClose_ = mode == FileMode::Overwrite;
  return true;
}

void FileStream::Reset() {
  fd_ = -1;
  canRead_ = canWrite_ = false;
  seekable_ = true;
  lostWrite_ = false;
  cutAtClose_ = false;
  position_ = 0;
  endSeenAt_ = -1;
  readLength_ = 0;
  writeLength_ = 0;
  readWindow_.reset();
  writeBuffer_.reset();
}

bool FileStream::Close() {
  if (fd_ < 0) return false;
  bool flushed = Flush();
  // Runs after the flush, so that the size includes the pending bytes. With an old file of 100
  // bytes and a position of 40, the file is cut to 40; a file that already ends at or before the
  // position is left alone. The cut follows position_, not the highest byte written, so a seek
  // before Close changes where the file ends.
  if (cutAtClose_) {
    struct stat st;
    if (fstat(fd_, &st) != 0 || (st.st_size > position_ && ftruncate(fd_, off_t(position_)) != 0)) flushed = false;
  }
  bool closed = ::close(fd_) == 0;
  bool ok = flushed && closed && !lostWrite_;
  Reset();
  return ok;
}

bool FileStream::Flush() {
  if (fd_ < 0) return false;
  if (writeLength_ == 0) return true;
  size_t length = writeLength_;
  // Emptied before the write, so bytes that fail to go out are dropped and not tried again by the
  // next flush or by Close.
  writeLength_ = 0;
  if (WriteAt(writeStart_, writeBuffer_.get(), length) == length) return true;
  // What the window holds may now differ from the file.
  lostWrite_ = true;
  readLength_ = 0;
  return false;
}

bool FileStream::Seek(long position) {
  if (fd_ < 0 || position < 0) return false;
  return MoveTo(position);
}

bool FileStream::SeekRelative(long distance) {
  if (fd_ < 0) return false;
  long target;
  // The sum is checked for overflow as well as for a target before the start; either one leaves
  // the position as it was.
  if (__builtin_add_overflow(static_cast<long>(position_), distance, &target) || target < 0) return false;
  return MoveTo(target);
}

// Moving away hands the pending bytes to the file, so that whoever else
// reads the file sees every write but those since the last move.
bool FileStream::MoveTo(int64_t position) {
  // A move to the current position flushes nothing, but it still forgets the seen end below, so a
  // reader can look again at a file that has grown. If the flush fails, the position stays.
  if (position != position_ && !Flush()) return false;
  position_ = position;
  endSeenAt_ = -1;
  return true;
}

long FileStream::Tell() { return fd_ >= 0 ? static_cast<long>(position_) : -1; }

// ---- Reading ----

bool FileStream::InReadWindow(int64_t position) const {
  return readLength_ > 0 && position >= readStart_ && position - readStart_ < static_cast<int64_t>(readLength_);
}

bool FileStream::FillReadWindow(int64_t position) {
  if (!readWindow_) readWindow_.reset(new uint8_t[kReadAhead]);
  readStart_ = position;
  // ReadAt lays the pending writes over the file's bytes, so the window shows unflushed data too.
  // A length of 0, at the end or after an error, marks the window as empty.
  readLength_ = ReadAt(position, readWindow_.get(), kReadAhead);
  return readLength_ > 0;
}

size_t FileStream::ReadFromFile(int64_t offset, uint8_t* bytes, size_t count, bool& atEnd) {
  size_t got = 0;
  atEnd = false;
  while (got < count) {
    ssize_t n = seekable_ ? ::pread(fd_, bytes + got, count - got, offset + static_cast<int64_t>(got))
                          : ::read(fd_, bytes + got, count - got);
    // The first pread on a pipe fails with ESPIPE. From then on offsets are ignored and the loop
    // goes round again with plain read.
    if (n < 0 && errno == ESPIPE && seekable_) {
      seekable_ = false;  // A pipe or terminal: read in sequence.
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Only a result of 0 counts as the end; an error also stops the loop but leaves atEnd false,
      // so no end is recorded for it.
      atEnd = n == 0;
      break;
    }
    got += static_cast<size_t>(n);
    // A regular file gives less only at its end; a pipe gives what it has.
    if (got < count) {
      atEnd = seekable_;
      break;
    }
  }
  return got;
}

size_t FileStream::ReadAt(int64_t offset, uint8_t* bytes, size_t count) {
  bool atEnd;
  size_t got = ReadFromFile(offset, bytes, count, atEnd);
  if (writeLength_ > 0 && seekable_) got = AddPendingBytes(offset, bytes, count, got, atEnd);
  // Remembered so that reads can stop here without asking the file again. Any successful seek, and
  // any write that gets past its argument checks, resets it to -1.
  if (atEnd && got < count) endSeenAt_ = offset + static_cast<int64_t>(got);
  return got;
}

// Makes the bytes read the file's bytes as they will be once the pending writes are flushed:
// those that lie beyond the file's current end (and the gap before them,
// which reads as zeros) come from the write buffer.
size_t FileStream::AddPendingBytes(int64_t offset, uint8_t* bytes, size_t count, size_t got, bool atEnd) {
  int64_t writeEnd = writeStart_ + static_cast<int64_t>(writeLength_);
  int64_t end = offset + static_cast<int64_t>(count);
  // Take a file of 10 bytes, 4 pending bytes at offset 20, and a read of 30 bytes from 0. The file
  // gives 10, bytes 10 to 23 are zeroed and got becomes 24; the copy below then puts the pending
  // bytes at 20 to 23. Without a seen end nothing is extended, because the missing bytes may exist
  // in the file.
  if (atEnd && writeEnd > offset + static_cast<int64_t>(got)) {
    size_t upTo = static_cast<size_t>(std::min(end, writeEnd) - offset);
    std::memset(bytes + got, 0, upTo - got);
    got = upTo;
  }
  int64_t from = std::max(offset, writeStart_);
  int64_t to = std::min(offset + static_cast<int64_t>(got), writeEnd);
  if (from < to)
    std::memcpy(bytes + (from - offset), writeBuffer_.get() + (from - writeStart_), static_cast<size_t>(to - from));
  return got;
}

size_t FileStream::Read(void* buffer, size_t count) {
  if (fd_ < 0 || !canRead_ || !buffer || count == 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    if (InReadWindow(position_)) {
      size_t at = static_cast<size_t>(position_ - readStart_);
      size_t take = std::min(readLength_ - at, count - done);
      std::memcpy(out + done, readWindow_.get() + at, take);
      done += take;
      position_ += static_cast<int64_t>(take);
      continue;
    }
    if (AtSeenEnd()) break;
    // A window would only be copied out again.
    if (count - done >= kDirectRead) {
      size_t got = ReadAt(position_, out + done, count - done);
      done += got;
      position_ += static_cast<int64_t>(got);
      // One call is enough: ReadFromFile has already repeated until the count was met, the end
      // came, an error occurred or a pipe ran short.
      break;
    }
    if (!FillReadWindow(position_)) break;
  }
  return done;
}

// The newline stays in the buffer and is counted in the result. With capacity 8, "hello\nworld"
// gives "hello\n" and 6; with capacity 4 a line "hello\n" comes in two pieces, "hel" and "lo\n".
// The result is -1 when nothing was read, which includes a capacity of 1, as that leaves room only
// for the terminator.
long FileStream::ReadLine(char* buffer, size_t capacity) {
  if (fd_ < 0 || !canRead_ || !buffer || capacity == 0) return -1;
  size_t length = 0;
  bool lineEnd = false;
  while (!lineEnd && length + 1 < capacity) {
    if (!InReadWindow(position_) && (AtSeenEnd() || !FillReadWindow(position_))) break;
    size_t at = static_cast<size_t>(position_ - readStart_);
    size_t take = std::min(readLength_ - at, capacity - 1 - length);
    const uint8_t* from = readWindow_.get() + at;
    if (const void* feed = std::memchr(from, '\n', take)) {
      take = static_cast<size_t>(static_cast<const uint8_t*>(feed) - from) + 1;
      lineEnd = true;
    }
    std::memcpy(buffer + length, from, take);
    length += take;
    position_ += static_cast<int64_t>(take);
  }
  buffer[length] = '\0';
  return length == 0 ? -1 : static_cast<long>(length);
}

int FileStream::ReadByte() {
  if (fd_ < 0 || !canRead_) return -1;
  if (!InReadWindow(position_) && (AtSeenEnd() || !FillReadWindow(position_))) return -1;
  // The window holds unsigned bytes, so a byte of 255 cannot be mistaken for the -1 that means no
  // byte.
  return readWindow_[static_cast<size_t>(position_++ - readStart_)];
}

// ---- Writing ----

size_t FileStream::WriteAt(int64_t offset, const uint8_t* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = seekable_ ? ::pwrite(fd_, bytes + done, count - done, offset + static_cast<int64_t>(done))
                          : ::write(fd_, bytes + done, count - done);
    if (n < 0 && errno == ESPIPE && seekable_) {
      seekable_ = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 ends the loop too, as otherwise it could spin without progress. Callers see a
    // failure as a count below the one they asked for.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t FileStream::WriteGathered(int64_t offset, const uint8_t* first, size_t firstCount, const uint8_t* second,
                                 size_t secondCount) {
  size_t total = firstCount + secondCount;
  size_t done = 0;
  while (done < total) {
    iovec parts[2];
    int used = 0;
    // After a partial write only the rest is offered again. With 100 and 5000 bytes and 300
    // written, the first part is left out and the second starts at 200 with 4800 to go.
    if (done < firstCount) parts[used++] = {const_cast<uint8_t*>(first + done), firstCount - done};
    size_t intoSecond = done > firstCount ? done - firstCount : 0;
    parts[used++] = {const_cast<uint8_t*>(second + intoSecond), secondCount - intoSecond};
    ssize_t n = ::pwritev(fd_, parts, used, offset + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool FileStream::FollowsPending(size_t count) const {
  return writeLength_ > 0 && seekable_ && count >= kDirectWrite &&
         position_ == writeStart_ + static_cast<int64_t>(writeLength_);
}

// A big piece right behind the pending bytes goes out with them in one call,
// so a record and the bytes behind it cost one write.
size_t FileStream::WriteWithPending(const uint8_t* bytes, size_t count) {
  size_t pending = writeLength_;
  writeLength_ = 0;
  size_t done = WriteGathered(writeStart_, writeBuffer_.get(), pending, bytes, count);
  // Not even the earlier bytes all went out, and their writes were already reported as done. The
  // loss is kept for Close, and none of the new bytes count as written.
  if (done < pending) {
    lostWrite_ = true;
    readLength_ = 0;
    return 0;
  }
  // Only the caller's own bytes are reported: with 100 pending, 5000 new and 3100 written in
  // total, the result is 3000.
  return Wrote(bytes, count, done - pending);
}

// After a write that went straight to the file: the window keeps what the
// file holds, and the position moves by what was written.
size_t FileStream::Wrote(const uint8_t* bytes, size_t count, size_t written) {
  if (written == count) {
    PatchReadWindow(position_, bytes, count);
  } else {
    // After a short write the window is dropped instead of patched, and the next small read
    // fetches it anew.
    readLength_ = 0;
  }
  position_ += static_cast<int64_t>(written);
  return written;
}

// The buffer takes bytes that overwrite or extend what it holds.
bool FileStream::FitsWriteBuffer(int64_t position, size_t count) const {
  // Copying big pieces gains little: the buffer would go with the next move.
  if (writeLength_ == 0) return count < kDirectWrite;
  // The buffer holds one unbroken run. Reads advance the position without a flush, so a gap can
  // arise: with 10 pending bytes at 0 and 5 more read, position 15 lies past the end at 10, and
  // the bytes are refused.
  int64_t writeEnd = writeStart_ + static_cast<int64_t>(writeLength_);
  return position >= writeStart_ && position <= writeEnd &&
         position - writeStart_ + static_cast<int64_t>(count) <= static_cast<int64_t>(kWriteBuffer);
}

void FileStream::PatchReadWindow(int64_t position, const uint8_t* bytes, size_t count) {
  if (readLength_ == 0) return;
  int64_t windowEnd = readStart_ + static_cast<int64_t>(readLength_);
  // Only the overlap is copied; the window never grows. For a window over 100 to 199 and 50 bytes
  // written at 180, bytes 180 to 199 are replaced.
  int64_t from = std::max(position, readStart_);
  int64_t to = std::min(position + static_cast<int64_t>(count), windowEnd);
  if (from < to)
    std::memcpy(readWindow_.get() + (from - readStart_), bytes + (from - position), static_cast<size_t>(to - from));
}

size_t FileStream::Write(const void* buffer, size_t count) {
  if (fd_ < 0 || !canWrite_ || !buffer || count == 0) return 0;
  // Keeps the position within what a long can hold, since Tell returns it as one.
  if (count > static_cast<size_t>(LONG_MAX - position_)) return 0;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  endSeenAt_ = -1;
  // Has to come before the flush below, which would empty the buffer and turn the single call into
  // two.
  if (!FitsWriteBuffer(position_, count) && FollowsPending(count)) return WriteWithPending(bytes, count);
  if (!FitsWriteBuffer(position_, count) && !Flush()) return 0;
  // Asked again because the flush may have emptied the buffer, and a small piece that was refused
  // before now fits.
  if (FitsWriteBuffer(position_, count)) {
    if (!writeBuffer_) writeBuffer_.reset(new uint8_t[kWriteBuffer]);
    if (writeLength_ == 0) writeStart_ = position_;
    size_t at = static_cast<size_t>(position_ - writeStart_);
    std::memcpy(writeBuffer_.get() + at, bytes, count);
    // Overwriting bytes inside the run must not shorten it, hence the larger of the two ends.
    writeLength_ = std::max(writeLength_, at + count);
    PatchReadWindow(position_, bytes, count);
    position_ += static_cast<int64_t>(count);
    // The bytes are accepted, not yet in the file; a later failure shows up in Flush or Close.
    return count;
  }
  return Wrote(bytes, count, WriteAt(position_, bytes, count));
}

}  // namespace nvx::platform
