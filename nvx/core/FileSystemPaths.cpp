// The directory and path slots of IFileSystem.
#include "nvx/core/FileSystemSlots.h"
#include "nvx/core/FileSystemState.h"
#include "nvx/core/ResultBuffer.h"
#include "platform/Directory.h"
#include "platform/FileStream.h"

namespace nvx::core::fs {
namespace {

// Steps the one enumeration from cursor on to the next entry that is (or
// is not) a directory.
const char* FindNext(int& cursor, NvxFlag continueSearch, bool wantDirectory) {
  FileSystemState& state = FsState();
  // Both searches share the one enumeration. RefreshCurrentDir takes this lock again, so it has to
  // be recursive.
  platform::LockGuard guard(state.lock);
  RefreshCurrentDir(nullptr, 0);
  if (!continueSearch) cursor = 0;
  while (true) {
    bool moved = state.enumeration.MoveTo(cursor);
    // Moved on before the entry is judged, so the next call starts behind a match. With a
    // directory, a file and a directory, a directory search returns entry 0 (cursor 1), then entry
    // 2 (cursor 3), then null.
    ++cursor;
    if (!moved) return nullptr;
    if (state.enumeration.Entry().isDirectory == wantDirectory) break;
  }
  return ReturnText(state.enumeration.Entry().name);
}

NvxFlag Flag(bool value) { return value ? 1 : 0; }

}  // namespace

const char* GetCurrentDir() {
  FileSystemState& state = FsState();
  platform::LockGuard guard(state.lock);
  // Asks the platform again, so a change of directory made without ChangeDir is seen too.
  RefreshCurrentDir(nullptr, 0);
  return ReturnText(state.currentDir);
}

NvxFlag ChangeDir(const char* path) {
  FileSystemState& state = FsState();
  platform::LockGuard guard(state.lock);
  if (!platform::ChangeDirectory(path)) return 0;
  RefreshCurrentDir(nullptr, 0);
  // The open search still belongs to the old directory, and the Find slots would go on listing it.
  state.enumeration.Restart();
  return 1;
}

const char* GetDrive(int index) {
  FileSystemState& state = FsState();
  platform::LockGuard guard(state.lock);
  // Null past the last drive lets a caller count up until it gets null.
  return index >= 0 && index < state.driveCount ? state.drives[index] : nullptr;
}

// Directories and files have a cursor each, so a caller can take turns between the two searches.
const char* FindNextDir(NvxFlag continueSearch) { return FindNext(FsState().dirCursor, continueSearch, true); }

const char* FindNextFile(NvxFlag continueSearch) { return FindNext(FsState().fileCursor, continueSearch, false); }

NvxFlag IsDirectory(const char* path) {
  platform::PathInfo info = platform::LookupPath(path);
  return Flag(info.exists && info.isDirectory);
}

NvxFlag IsFile(const char* path) {
  platform::PathInfo info = platform::LookupPath(path);
  return Flag(info.exists && !info.isDirectory);
}

NvxFlag MakeDir(const char* path) {
  RefreshCurrentDir(nullptr, 0);
  return Flag(platform::MakeDirectory(path));
}

NvxFlag CreateFile(const char* path) {
  RefreshCurrentDir(nullptr, 0);
  // Only a file is removed first, never a directory; whether the new file can be opened and closed
  // decides the result.
  if (IsFile(path)) platform::DeleteFile(path);
  platform::FileStream stream;
  return Flag(stream.Open(path, platform::FileMode::Write) && stream.Close());
}

NvxFlag RemoveDir(const char* path) {
  RefreshCurrentDir(nullptr, 0);
  return Flag(platform::RemoveDirectory(path));
}

NvxFlag DeleteFile(const char* path) {
  RefreshCurrentDir(nullptr, 0);
  return Flag(platform::DeleteFile(path));
}

NvxFlag Rename(const char* oldPath, const char* newPath) {
  RefreshCurrentDir(nullptr, 0);
  return Flag(platform::RenamePath(oldPath, newPath));
}

int GetFileSize(const char* path) {
  platform::PathInfo info = platform::LookupPath(path);
  // Keeps the low 32 bits, so a size of 3 GiB comes back as -1,073,741,824. A missing path gives
  // 0, like an empty file.
  return info.exists ? static_cast<int>(static_cast<uint32_t>(info.size)) : 0;
}

}  // namespace nvx::core::fs
