#pragma once
// Rewrites a configuration file from its folders. The file is read again;
// an entry whose key or value changed replaces its own line in the normal
// form, added folders go to the end, added entries go directly under their
// folder's header (the most recent first), and every other line, unchanged
// entries among them, is written exactly as it was read, line end and all.
// New lines take the line end the file uses. A file that would come out
// with no change is not written at all, nor is one that is not text (see
// ConfigText). Runs in time linear in lines plus entries.
//
// The new text goes to a file beside the old one and takes the old one's
// name only once it is complete, so a crash, a full disk or a failed write
// leaves the old file whole. The file system never renames over a file:
// the old one steps aside for the moment of the swap, and Open takes it
// back should a crash have fallen right there.
#include <cstddef>

#include "shared/ConfigRecords.h"
#include "shared/ConfigText.h"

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

  // The file named by path and suffix; false when the name does not fit.
  static bool SidePath(const char* path, const char* suffix, char* out, size_t capacity);
  // Gives a file that is missing its old self back when the swap was cut short.
  static void TakeBackAside(IFileSystem* fileSystem, const char* path);
  static constexpr const char* kNewSuffix = ".nvx-new";
  static constexpr const char* kAsideSuffix = ".nvx-old";
  static constexpr size_t kSidePathRoom = 1024 + 16;

 private:
  struct Line {
    int source;               // Index of the line read, or -1 for a new one.
    ConfigEntry* entry;       // Written in the normal form in place of the line.
    ConfigFolder* header;     // Entries added to this folder follow the line.
    ConfigFolder* newFolder;  // The line is the header of this added folder.
  };

  bool TakeLines(ItemList& folders);
  bool Unchanged(const ConfigEntry& entry, int source) const;
  void ReplaceChangedEntries(ItemList& folders);
  void AppendAddedFolders(ItemList& folders);
  void MarkHeaders(ItemList& folders);
  void WriteFile();
  bool CanSwap() const;
  bool Writable();
  void WriteLines(FileHandle* file);
  void Swap(const char* fresh);
  void SayNotWritten(int error);
  void WriteLine(FileHandle* file, const Line& line);
  void WriteAddedEntries(FileHandle* file, ConfigFolder* folder);
  void WriteEntry(FileHandle* file, const ConfigEntry& entry, const char* lineEnd);
  void WriteBytes(FileHandle* file, const char* bytes, size_t length);
  void Report(const char* before, const char* after);
  static const char* Reason(int error);

  IKernel* kernel_;
  IFileSystem* fileSystem_;
  const char* path_;
  ConfigText text_;
  Line* lines_ = nullptr;
  int count_ = 0;
  bool changed_ = false;
  int writeError_ = 0;  // errno of the first failed write, -1 when it gave none
};
