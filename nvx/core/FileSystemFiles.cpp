// The file-handle slots of IFileSystem.
#include <climits>
#include <cstring>
#include <new>

#include "nvx/core/FileHandle.h"
#include "nvx/core/FileSystemSlots.h"
#include "nvx/core/FileSystemState.h"
#include "nvx/core/KernelServices.h"
#include "nvx/core/ResultBuffer.h"

namespace nvx::core::fs {
namespace {

// Until StartFileSystem has stored its table copy, the master table serves, so files can be opened
// before that.
IKernel* Kernel() {
  IKernel* kernel = FsState().kernel;
  return kernel ? kernel : MasterTable();
}

FileHandle* Open(const char* path, platform::FileMode mode, bool canRead, bool canWrite) {
  IKernel* kernel = Kernel();
  if (!path || !kernel->Alloc) return nullptr;
  void* block = kernel->Alloc(static_cast<int>(sizeof(FileHandle)));
  if (!block) return nullptr;
  // Alloc gives raw memory, so the handle is constructed in place. It has to be destroyed by hand
  // before Free, here and in Close.
  auto* file = new (block) FileHandle;
  if (!file->stream.Open(path, mode)) {
    file->~FileHandle();
    kernel->Free(block);
    return nullptr;
  }
  file->canRead = canRead;
  file->canWrite = canWrite;
  return file;
}

bool IsLineEnd(char byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

FileHandle* OpenRead(const char* path) { return Open(path, platform::FileMode::Read, true, false); }

FileHandle* OpenWrite(const char* path) {
  RefreshCurrentDir(nullptr, 0);
  return Open(path, platform::FileMode::Write, false, true);
}

FileHandle* OpenReadWrite(const char* path) { return Open(path, platform::FileMode::ReadWrite, true, true); }

// The handle is gone afterwards even when the result is 0, which only tells that closing the
// stream failed.
NvxFlag Close(FileHandle* file) {
  if (!file) return 0;
  bool closed = file->stream.Close();
  file->~FileHandle();
  Kernel()->Free(file);
  return closed ? 1 : 0;
}

// 0 stands for the start of the file, but also for a null handle, an error or a position beyond
// INT_MAX.
int Tell(FileHandle* file) {
  if (!file) return 0;
  long position = file->stream.Tell();
  return position < 0 || position > INT_MAX ? 0 : static_cast<int>(position);
}

NvxFlag Seek(FileHandle* file, int position) { return file && file->stream.Seek(position) ? 1 : 0; }

NvxFlag SeekRelative(FileHandle* file, int distance) { return file && file->stream.SeekRelative(distance) ? 1 : 0; }

int Read(FileHandle* file, void* buffer, int count) {
  // A negative count has to stop here, as the cast to size_t would make it huge.
  if (!file || !file->canRead || count <= 0) return 0;
  return static_cast<int>(file->stream.Read(buffer, static_cast<size_t>(count)));
}

int Write(FileHandle* file, const void* buffer, int count) {
  if (!file || !file->canWrite || count <= 0) return 0;
  return static_cast<int>(file->stream.Write(buffer, static_cast<size_t>(count)));
}

const char* ReadLine(FileHandle* file) {
  if (!file) return nullptr;
  char* line = ResultBuffer();
  long length = file->stream.ReadLine(line, kResultBufferSize);
  if (length < 0) return nullptr;
  // Two steps remove a "\r\n" pair: "ab\r\n" shrinks from 4 to 3 to 2. After that, leading bytes
  // from 1 to 30 are skipped, so the result may point past the start of the buffer.
  if (length > 0 && IsLineEnd(line[length - 1])) line[--length] = '\0';
  if (length > 0 && IsLineEnd(line[length - 1])) line[--length] = '\0';
  while (*line >= 1 && *line <= 30) ++line;
  return line;
}

NvxFlag WriteLine(FileHandle* file, const char* text) {
  if (!file || !text || !file->canWrite) return 0;
  size_t length = std::strlen(text);
  // An empty text passes and writes just the line break. A failure can leave part of the line in
  // the file.
  if (file->stream.Write(text, length) != length && length > 0) return 0;
  return file->stream.Write("\r\n", 2) == 2 ? 1 : 0;
}

const char* ReadString(FileHandle* file) {
  if (!file) return nullptr;
  char* text = ResultBuffer();
  size_t length = 0;
  // Leaves room for the closing zero; a longer string is split, and the next call goes on with the
  // rest.
  while (length + 1 < kResultBufferSize) {
    int byte = file->stream.ReadByte();
    // At the end of the file the result is therefore an empty string, not null.
    if (byte <= 0) break;  // A zero byte or the end of the file.
    text[length++] = static_cast<char>(byte);
  }
  text[length] = '\0';
  return text;
}

}  // namespace nvx::core::fs

namespace nvx::core {

// Not a slot of the table; it is for callers within the core.
bool FlushFile(FileHandle* file) { return file && file->stream.Flush(); }

}  // namespace nvx::core
