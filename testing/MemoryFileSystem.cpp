/*
 * Keeps a map from path to bytes and serves it through a table of plain functions. An open handle
 * is a heap object with a path, a position and its access rights, but no pointer to the bytes:
 * reads, writes and seeks find the file again through FileOf. Paths are compared as exact strings.
 * The map, the size limit and the line buffer are shared by all handles without a lock.
 */
#include "testing/MemoryFileSystem.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace nvx::test {

namespace {

struct MemoryHandle {
  std::string path;
  size_t position = 0;
  bool canRead = false;
  bool canWrite = false;
};

struct State {
  std::map<std::string, std::vector<uint8_t>> files;
  size_t sizeLimit = SIZE_MAX;
  char line[2048];
};

State& S() {
  static State state;
  return state;
}

MemoryHandle* H(FileHandle* file) { return reinterpret_cast<MemoryHandle*>(file); }

// Looks the path up at each call, so a handle outlives DeleteFile: its reads and writes give 0
// until a file of that path exists again.
std::vector<uint8_t>* FileOf(FileHandle* file) {
  if (!file) return nullptr;
  auto found = S().files.find(H(file)->path);
  return found == S().files.end() ? nullptr : &found->second;
}

const char* Name() { return "Memory Filesystem"; }
void Nothing() {}
NvxFlag Zero() { return 0; }

NvxFlag IsFile(const char* path) { return path && S().files.count(path) ? 1 : 0; }
NvxFlag IsDirectory(const char*) { return 0; }

NvxFlag CreateFile(const char* path) {
  if (!path || !*path) return 0;
  S().files[path].clear();
  return 1;
}

NvxFlag DeleteFile(const char* path) { return path && S().files.erase(path) ? 1 : 0; }

FileHandle* Open(const char* path, bool read, bool write, bool truncate) {
  if (!path || !*path) return nullptr;
  if (!truncate && !S().files.count(path)) return nullptr;
  if (truncate) S().files[path].clear();
  // The caller owns the handle until Close deletes it, so it must be closed exactly once.
  auto* handle = new MemoryHandle{path, 0, read, write};
  return reinterpret_cast<FileHandle*>(handle);
}

FileHandle* OpenRead(const char* path) { return Open(path, true, false, false); }
FileHandle* OpenWrite(const char* path) { return Open(path, false, true, true); }
FileHandle* OpenReadWrite(const char* path) { return Open(path, true, true, false); }

NvxFlag Close(FileHandle* file) {
  if (!file) return 0;
  delete H(file);
  return 1;
}

// A missing file gives 0, the same as an empty one; IsFile tells them apart.
int GetFileSize(const char* path) {
  auto found = path ? S().files.find(path) : S().files.end();
  return found == S().files.end() ? 0 : static_cast<int>(std::min<size_t>(found->second.size(), INT_MAX));
}

int Tell(FileHandle* file) { return file ? static_cast<int>(H(file)->position) : 0; }

// A position past the end is accepted: a read there gives 0, and a write fills the gap with zeros.
NvxFlag Seek(FileHandle* file, int position) {
  if (!FileOf(file) || position < 0) return 0;
  H(file)->position = static_cast<size_t>(position);
  return 1;
}

NvxFlag SeekRelative(FileHandle* file, int distance) {
  if (!FileOf(file)) return 0;
  // Widened and signed, so going back too far shows as a negative: position 4 with distance -6
  // gives -2, which is refused, and the position stays 4.
  long long target = static_cast<long long>(H(file)->position) + distance;
  if (target < 0) return 0;
  H(file)->position = static_cast<size_t>(target);
  return 1;
}

int Read(FileHandle* file, void* buffer, int count) {
  std::vector<uint8_t>* bytes = FileOf(file);
  if (!bytes || !H(file)->canRead || count <= 0) return 0;
  size_t at = H(file)->position;
  // Compared first because the sizes are unsigned: past the end, the subtraction would wrap to a
  // huge count.
  size_t n = at >= bytes->size() ? 0 : std::min<size_t>(count, bytes->size() - at);
  if (n) std::memcpy(buffer, bytes->data() + at, n);
  H(file)->position += n;
  return static_cast<int>(n);
}

int Write(FileHandle* file, const void* buffer, int count) {
  std::vector<uint8_t>* bytes = FileOf(file);
  if (!bytes || !H(file)->canWrite || count <= 0) return 0;
  size_t at = H(file)->position;
  if (at >= S().sizeLimit) return 0;
  // Cuts the write at the limit, which holds for each file, not for their sum: limit 10, position
  // 8 and count 5 store 2 bytes and return 2.
  size_t n = std::min<size_t>(count, S().sizeLimit - at);
  if (bytes->size() < at + n) bytes->resize(at + n);
  std::memcpy(bytes->data() + at, buffer, n);
  H(file)->position += n;
  return static_cast<int>(n);
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The text lies in the one shared buffer, so the next ReadLine on any handle overwrites it. Null
// means nothing was left to read or the handle cannot read; a blank line gives an empty text
// instead.
const char* ReadLine(FileHandle* file) {
  std::vector<uint8_t>* bytes = FileOf(file);
  if (!bytes || !H(file)->canRead) return nullptr;
  size_t& at = H(file)->position;
  size_t length = 0;
  char* line = S().line;
  // One byte stays free for the terminator, so a call takes at most 2047 characters and the next
  // call goes on with the rest of the line.
  while (length + 1 < sizeof S().line && at < bytes->size()) {
    char c = static_cast<char>((*bytes)[at++]);
    line[length++] = c;
    if (c == '\n') break;
  }
  if (length == 0) return nullptr;
  line[length] = '\0';
  if (length > 0 && IsLineEnd(line[length - 1])) line[--length] = '\0';
  if (length > 0 && IsLineEnd(line[length - 1])) line[--length] = '\0';
  while (*line >= 1 && *line <= 30) ++line;
  return line;
}

NvxFlag WriteLine(FileHandle* file, const char* text) {
  if (!text) return 0;
  int length = static_cast<int>(std::strlen(text));
  // When either part is cut short the answer is 0, but the bytes already stored stay in the file.
  return Write(file, text, length) == length && Write(file, "\r\n", 2) == 2 ? 1 : 0;
}

IFileSystem MakeTable() {
  return IFileSystem{
      .GetName = Name,
      .GetVersion = Name,
      .GetAuthor = Name,
      .Reserved = Nothing,
      .GetCurrentDir = nullptr,
      .ChangeDir = nullptr,
      .GetDrive = nullptr,
      .FindNextDir = nullptr,
      .FindNextFile = nullptr,
      .IsDirectory = IsDirectory,
      .IsFile = IsFile,
      .MakeDir = nullptr,
      .CreateFile = CreateFile,
      .RemoveDir = nullptr,
      .DeleteFile = DeleteFile,
      .Unsupported1 = Zero,
      .Rename = nullptr,
      .OpenRead = OpenRead,
      .OpenWrite = OpenWrite,
      .OpenReadWrite = OpenReadWrite,
      .Close = Close,
      .GetFileSize = GetFileSize,
      .Tell = Tell,
      .Seek = Seek,
      .Read = Read,
      .Write = Write,
      .ReadLine = ReadLine,
      .WriteLine = WriteLine,
      .Unsupported2 = Zero,
      .GetArchiverForFile = nullptr,
      .GetArchiver = nullptr,
      .SeekRelative = SeekRelative,
      .ReadString = nullptr,
  };
}

}  // namespace

IFileSystem* MemoryFileSystem::Table() {
  static IFileSystem table = MakeTable();
  return &table;
}

// Open handles are not freed here; their owners still have to close them.
void MemoryFileSystem::Reset() {
  S().files.clear();
  S().sizeLimit = SIZE_MAX;
}

// The reference holds until the file is deleted or Reset runs. Changes made through it are not
// held to the size limit.
std::vector<uint8_t>& MemoryFileSystem::Bytes(const std::string& path) { return S().files[path]; }
bool MemoryFileSystem::Exists(const std::string& path) { return S().files.count(path) != 0; }
void MemoryFileSystem::SetSizeLimit(size_t bytes) { S().sizeLimit = bytes; }
std::map<std::string, std::vector<uint8_t>>& MemoryFileSystem::Files() { return S().files; }

}  // namespace nvx::test
