/*
 * Declares a table of function pointers through which a module works with paths, directories, open
 * files and archivers. The open calls turn a path into a FileHandle, which the position, read,
 * write and line calls then take until Close. Slots are reached by position, so the order of the
 * members is part of the contract.
 */
#pragma once
// The kernel's file-system table: the one way modules reach files.
#include "Types.h"

typedef struct IArchiver IArchiver;
typedef struct FileHandle FileHandle;  // Opaque; owned by the file system until Close.

typedef struct IFileSystem IFileSystem;
struct IFileSystem {
  NVX_TABLE_HEAD;
  const char* (*GetCurrentDir)(void);
  NvxFlag (*ChangeDir)(const char* path);
  const char* (*GetDrive)(int index);
  const char* (*FindNextDir)(NvxFlag continueSearch);
  const char* (*FindNextFile)(NvxFlag continueSearch);
  NvxFlag (*IsDirectory)(const char* path);
  NvxFlag (*IsFile)(const char* path);
  NvxFlag (*MakeDir)(const char* path);
  NvxFlag (*CreateFile)(const char* path);
  NvxFlag (*RemoveDir)(const char* path);
  NvxFlag (*DeleteFile)(const char* path);
  // Holds its place in the table: taking it out would move Rename and all slots after it.
  NvxFlag (*Unsupported1)(void);
  NvxFlag (*Rename)(const char* oldPath, const char* newPath);
  FileHandle* (*OpenRead)(const char* path);
  FileHandle* (*OpenWrite)(const char* path);
  FileHandle* (*OpenReadWrite)(const char* path);
  NvxFlag (*Close)(FileHandle* file);
  int (*GetFileSize)(const char* path);
  int (*Tell)(FileHandle* file);
  NvxFlag (*Seek)(FileHandle* file, int position);
  int (*Read)(FileHandle* file, void* buffer, int count);
  int (*Write)(FileHandle* file, const void* buffer, int count);
  const char* (*ReadLine)(FileHandle* file);
  NvxFlag (*WriteLine)(FileHandle* file, const char* text);
  NvxFlag (*Unsupported2)(void);
  IArchiver* (*GetArchiverForFile)(const char* fileName);
  IArchiver* (*GetArchiver)(int index);
  NvxFlag (*SeekRelative)(FileHandle* file, int distance);
  const char* (*ReadString)(FileHandle* file);
};
// The 29 pointers above and four head slots make 33. Swapping two members keeps the count, so this
// check does not notice it.
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IFileSystem) == 33);
