// The IFileSystem table, and starting and stopping the file system.
#include "nvx/core/FileSystemSlots.h"
#include "nvx/core/FileSystemState.h"
#include "nvx/core/KernelServices.h"
#include "platform/Directory.h"
#include "shared/Say.h"

namespace nvx::kernel {
namespace {

const char* Name() { return "NVX Filesystem"; }
const char* Version() { return "1.0"; }
const char* Author() { return "The NVX developers"; }
void Reserved() {}
NvxFlag Unsupported() { return 0; }

IFileSystem gTable = {
    Name,           Version,        Author,         Reserved,
    fs::GetCurrentDir, fs::ChangeDir, fs::GetDrive, fs::FindNextDir,
    fs::FindNextFile, fs::IsDirectory, fs::IsFile,  fs::MakeDir,
    fs::CreateFile, fs::RemoveDir,  fs::DeleteFile, Unsupported,
    fs::Rename,     fs::OpenRead,   fs::OpenWrite,  fs::OpenReadWrite,
    fs::Close,      fs::GetFileSize, fs::Tell,      fs::Seek,
    fs::Read,       fs::Write,      fs::ReadLine,   fs::WriteLine,
    Unsupported,    fs::GetArchiverForFile, fs::GetArchiver, fs::SeekRelative,
    fs::ReadString,
};

IFileSystem* GetFileSystemSlot() { return &gTable; }

void CollectDrives(FileSystemState& state) {
  state.driveCount = 0;
  for (int i = 0; i < kMaxDrives; ++i) {
    if (const char* root = platform::DriveRoot(i)) state.drives[state.driveCount++] = root;
  }
}

void PublishSlot(IFileSystem* (*slot)()) {
  MasterTable()->GetFileSystem = slot;
  RefreshRing();
}

}  // namespace

bool StartFileSystem() {
  FileSystemState& state = FsState();
  {
    platform::LockGuard guard(state.lock);
    if (!state.started) {
      if (!MasterTable()->Alloc) return false;  // The kernel table comes first.
      state.kernel = NextTableCopy();
      {
        platform::LockGuard archiverGuard(state.archiverLock);
        state.archivers.Init(state.kernel, 10);
      }
      RefreshCurrentDir(nullptr, 0);
      CollectDrives(state);
      state.enumeration.Restart();
      state.dirCursor = state.fileCursor = 0;
      state.started = true;
    }
  }
  PublishSlot(GetFileSystemSlot);
  Say(MasterTable(), "<kernel> File System started...\n");
  return true;
}

void StopFileSystem() {
  FileSystemState& state = FsState();
  {
    platform::LockGuard guard(state.lock);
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
ItemList& FileSystemArchiverList() { return FsState().archivers; }
platform::RecursiveLock& FileSystemArchiverLock() { return FsState().archiverLock; }

}  // namespace nvx::kernel
