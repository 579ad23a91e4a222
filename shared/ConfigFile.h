#pragma once
// The INI-style configuration store: read whole on Open, answered from
// memory, written back on Close keeping every line it does not own. The
// file is only read until Close writes; a file that is not text (see
// ConfigText) is read as far as its lines parse and never written.
#include "ConfigRecords.h"
#include "ItemList.h"
#include "Types.h"

struct IKernel;
struct IFileSystem;
class ConfigText;

class ConfigFile {
 public:
  ConfigFile();
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;
  ~ConfigFile() = default;  // Close is the owner's call: it writes the file.

  NvxFlag Open(IKernel* kernelTable, const char* filePath);
  NvxFlag IsOpen() const { return open; }
  void Close();

  // Folder names and keys are compared ignoring case; the first match wins.
  char* Get(const char* folder, const char* key);
  NvxFlag Set(const char* folder, const char* key, const char* value);
  NvxFlag Add(const char* folder, const char* key, const char* value);

  // Typed getters add a missing key with its default.
  const char* GetString(const char* folder, const char* key, const char* defaultValue);
  int GetInt(const char* folder, const char* key, int defaultValue);
  float GetFloat(const char* folder, const char* key, float defaultValue);
  NvxFlag GetBool(const char* folder, const char* key, NvxFlag defaultValue);

  ItemList* GetFolder(const char* folder);
  ItemList* GetFolders() { return &folders; }

  // The record, in this order.
  IKernel* kernel;
  IFileSystem* fileSystem;
  ItemList folders;
  char path[1024];
  NvxFlag open;

 private:
  void Reset();
  void ReadLines(const ConfigText& text);
  ConfigFolder* NewFolder(const char* name, int lineNumber, int poolSize);
  ConfigEntry* NewEntry(const char* key, const char* value, int lineNumber);
  ConfigFolder* FindFolder(const char* name);
  ConfigEntry* FindEntry(const char* folder, const char* key);
  void ReleaseFolders();
  void Report(const char* before, const char* after);
};
