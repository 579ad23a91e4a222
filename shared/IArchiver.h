/*
 * Declares the calls through which a program works with archives and the contents in them. An
 * archive handle comes from OpenArchive or CreateArchive, and with a name it yields a content
 * handle from OpenContent or CreateContent. Reading, writing and seeking then take the content
 * handle alone.
 */
#pragma once
// The table of an archiver; archive and content handles are opaque and owned
// by the archiver until they are closed.
#include "Types.h"

typedef struct ISetup ISetup;
typedef struct IKernel IKernel;
typedef void* ArchiveHandle;
// Both handle types are void pointers, so the compiler accepts one where the other is meant.
typedef void* ContentHandle;

// Operation codes asked through Supports.
typedef enum NVX_ENUM(ArchiverOperation, int) {
  ARCHIVER_CREATE_CONTENTS = 2,
  ARCHIVER_REMOVE_CONTENTS = 3,
  ARCHIVER_DEFRAGMENT = 4,
  ARCHIVER_CREATE_ARCHIVES = 6,
} ArchiverOperation;

typedef struct IArchiver IArchiver;
struct IArchiver {
  NVX_TABLE_HEAD;
  NvxFlag (*Supports)(int operation);
  const char* (*GetExtension)(int index);
  ArchiveHandle (*OpenArchive)(const char* path);
  const char* (*GetContentName)(ArchiveHandle archive, uint32_t index);
  void (*CloseArchive)(ArchiveHandle archive);
  NvxFlag (*Defragment)(ArchiveHandle archive);
  ArchiveHandle (*CreateArchive)(const char* path);
  ContentHandle (*OpenContent)(ArchiveHandle archive, const char* name);
  void (*CloseContent)(ContentHandle content);
  NvxFlag (*RenameContent)(ArchiveHandle archive, const char* oldName, const char* newName);
  ContentHandle (*CreateContent)(ArchiveHandle archive, const char* name);
  NvxFlag (*RemoveContent)(ArchiveHandle archive, const char* name);
  uint32_t (*GetContentSize)(ContentHandle content);
  uint32_t (*GetContentPos)(ContentHandle content);
  NvxFlag (*SeekContent)(ContentHandle content, uint32_t position);
  uint32_t (*ReadContent)(ContentHandle content, void* buffer, uint32_t count);
  uint32_t (*WriteContent)(ContentHandle content, const void* buffer, uint32_t count);
  const char* (*ReadContentLine)(ContentHandle content);
  NvxFlag (*WriteContentLine)(ContentHandle content, const char* text);
  ISetup* (*GetSetupI)(void);
};
// The 20 pointers above plus the 4 slots of NVX_TABLE_HEAD. The count catches an added or removed
// member but not two that changed places, and callers reach a function by its position.
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(IArchiver) == 24);

// Exports of an archiver module.
typedef NvxFlag (*ArchiverInitProc)(IKernel* kernel);
typedef NvxFlag (*ArchiverDoneProc)(void);
typedef IArchiver* (*GetArchiverIProc)(void);
typedef NvxFlag (*SupportsExtensionProc)(const char* extension);
