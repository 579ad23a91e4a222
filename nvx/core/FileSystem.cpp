// The IFileSystem table, and starting and stopping the file system.
#include "nvx/core/FileSystemSlots.h"
#include "nvx/core/FileSystemState.h"
#include "nvx/core/KernelServices.h"
#include "platform/Directory.h"
#include "shared/Say.h"

namespace nvx::core {
namespace {

const char* Name() { return "NVX Filesystem"; }
const char* Version() { return "1.0"; }
const char* Author() { return "The NVX developers"; }
void Reserved() {}
// Fills table slots that have no function behind them, so a caller gets 0 instead of jumping
// through a null pointer.
NvxFlag Unsupported() { return 0; }

// Handed out as it is: modules hold a pointer to it, so it stays writable.
IFileSystem gTable = {
    .GetName = Name,
    .GetVersion = Version,
    .GetAuthor = Author,
    .Reserved = Reserved,
    .GetCurrentDir = fs::GetCurrentDir,
    .ChangeDir = fs::ChangeDir,
    .GetDrive = fs::GetDrive,
    .FindNextDir = fs::FindNextDir,
    .FindNextFile = fs::FindNextFile,
    .IsDirectory = fs::IsDirectory,
    .IsFile = fs::IsFile,
    .MakeDir = fs::MakeDir,
    .CreateFile = fs::CreateFile,
    .RemoveDir = fs::RemoveDir,
    .DeleteFile = fs::DeleteFile,
    .Unsupported1 = Unsupported,
    .Rename = fs::Rename,
    .OpenRead = fs::OpenRead,
    .OpenWrite = fs::OpenWrite,
    .OpenReadWrite = fs::OpenReadWrite,
    .Close = fs::Close,
    .GetFileSize = fs::GetFileSize,
    .Tell = fs::Tell,
    .Seek = fs::Seek,
    .Read = fs::Read,
    .Write = fs::Write,
    .ReadLine = fs::ReadLine,
    .WriteLine = fs::WriteLine,
    .Unsupported2 = Unsupported,
    .GetArchiverForFile = fs::GetArchiverForFile,
    .GetArchiver = fs::GetArchiver,
    .SeekRelative = fs::SeekRelative,
    .ReadString = fs::ReadString,
};

IFileSystem* GetFileSystemSlot() { return &gTable; }

// Packs the roots without gaps: if only 0 and 2 have one, they become drives 0 and 1.
void CollectDrives(FileSystemState& state) {
  state.driveCount = 0;
  for (int i = 0; i < kMaxDrives; ++i) {
    if (const char* root = platform::DriveRoot(i)) state.drives[state.driveCount++] = root;
  }
}

// The slot is written first, so the refresh works with the new value.
void PublishSlot(IFileSystem* (*slot)()) {
  MasterTable()->GetFileSystem = slot;
  RefreshRing();
}

}  // namespace

// A repeated call skips the setup, but publishes the slot again and reports success.
bool StartFileSystem() {
  FileSystemState& state = FsState();
  {
    platform::LockGuard guard(state.lock);
    if (!state.started) {
      // Checked before any state changes, so a start that came too early can simply be tried
      // again.
      if (!MasterTable()->Alloc) return false;  // The kernel table comes first.
      state.kernel = NextTableCopy();
      {
        // archiverLock is taken inside lock, here and in StopFileSystem. Code that needs both must
        // keep this order, or two threads can block each other.
        platform::LockGuard archiverGuard(state.archiverLock);
        state.archivers.Init(state.kernel, 10);
      }
      RefreshCurrentDir(nullptr, 0);
      CollectDrives(state);
      // Opens the search in the current directory; both cursors then begin at its first entry.
      state.enumeration.Restart();
      state.dirCursor = state.fileCursor = 0;
      state.started = true;
    }
  }
  // Published only when the state is complete, and after the locks are released.
  PublishSlot(GetFileSystemSlot);
  Say(MasterTable(), "<kernel> File System started...\n");
  return true;
}

void StopFileSystem() {
  FileSystemState& state = FsState();
  {
    platform::LockGuard guard(state.lock);
    // Stopping twice, or without a start, does nothing.
    if (!state.started) return;
    state.enumeration.Close();
    {
      platform::LockGuard archiverGuard(state.archiverLock);
      state.archivers.Destroy();
    }
    state.started = false;
  }
  PublishSlot(nullptr);
}

IFileSystem* FileSystemTable() { return &gTable; }
// Handed out without its lock: hold FileSystemArchiverLock for a whole walk, because First and
// Next keep their place in the list itself.
ItemList& FileSystemArchiverList() { return FsState().archivers; }
platform::RecursiveLock& FileSystemArchiverLock() { return FsState().archiverLock; }

}  // namespace nvx::core
