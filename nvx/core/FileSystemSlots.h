/*
 * Declares the functions that fill the IFileSystem table, so that the table can be built in one
 * place and the functions defined in others.
 */
#pragma once
// The IFileSystem slots, kept in three files by topic.
#include "shared/IFileSystem.h"

namespace nvx::core::fs {

// Directories and paths.
const char* GetCurrentDir();
NvxFlag ChangeDir(const char* path);
const char* GetDrive(int index);
// A zero flag begins again at the first entry, a nonzero one goes on from the last call. Null
// means that no more entries match.
const char* FindNextDir(NvxFlag continueSearch);
const char* FindNextFile(NvxFlag continueSearch);
NvxFlag IsDirectory(const char* path);
NvxFlag IsFile(const char* path);
NvxFlag MakeDir(const char* path);
NvxFlag CreateFile(const char* path);
NvxFlag RemoveDir(const char* path);
NvxFlag DeleteFile(const char* path);
NvxFlag Rename(const char* oldPath, const char* newPath);
int GetFileSize(const char* path);

// File handles.
FileHandle* OpenRead(const char* path);
FileHandle* OpenWrite(const char* path);
FileHandle* OpenReadWrite(const char* path);
// Takes handles from the three Open functions, and each just once.
NvxFlag Close(FileHandle* file);
int Tell(FileHandle* file);
NvxFlag Seek(FileHandle* file, int position);
NvxFlag SeekRelative(FileHandle* file, int distance);
int Read(FileHandle* file, void* buffer, int count);
int Write(FileHandle* file, const void* buffer, int count);
// Tells the end of the file (null) from a blank line (empty string).
const char* ReadLine(FileHandle* file);
NvxFlag WriteLine(FileHandle* file, const char* text);
const char* ReadString(FileHandle* file);

// Archivers.
IArchiver* GetArchiverForFile(const char* fileName);
IArchiver* GetArchiver(int index);

}  // namespace nvx::core::fs
