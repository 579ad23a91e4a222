#pragma once
// Rewrites a configuration file from its folders: every entry read from the
// file replaces its own line, added folders go to the end, added entries go
// directly under their folder's header (the most recent first), and every
// other line stays as it was. Runs in time linear in lines plus entries.
#include "shared/ConfigRecords.h"

struct IKernel;
struct IFileSystem;
struct FileHandle;

class ConfigWriteBack {
 public:
  ConfigWriteBack(IKernel* kernel, IFileSystem* fileSystem, const char* path);
  ~ConfigWriteBack();
  ConfigWriteBack(const ConfigWriteBack&) = delete;
  ConfigWriteBack& operator=(const ConfigWriteBack&) = delete;

  void Run(ItemList& folders);

 private:
  bool ReadFile();
  bool HoldsZeroByte();
  struct Line {
    char* text;            // Null stands for an empty line.
    ConfigEntry* entry;    // The entry written in place of the text, if any.
    ConfigFolder* header;  // The folder whose header this line is, if any.
  };

  bool AppendLine(char* text);
  void ReplaceEntryLines(ItemList& folders);
  bool AppendAddedFolders(ItemList& folders);
  void MarkHeaders(ItemList& folders);
  bool WriteFile();
  bool WriteAddedEntries(FileHandle* file, ConfigFolder* folder);
  bool WriteEntry(FileHandle* file, const ConfigEntry& entry);
  void Report(const char* before, const char* after);
  void Release();

  IKernel* kernel_;
  IFileSystem* fileSystem_;
  const char* path_;
  Line* lines_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
  int readCount_ = 0;
};
