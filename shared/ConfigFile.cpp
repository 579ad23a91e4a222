/*
 * Parses a configuration file into a list of folders, each holding a list of entries, and answers
 * lookups from those records. Folders and entries are allocated through the kernel table given to
 * Open and freed through the same table, so Open must come before anything that adds. Each record
 * keeps the line it was read from, or kConfigAddedLine if it was added in memory. Close hands the
 * folders to the write-back, then frees them and returns the object to its empty state.
 */
#include "shared/ConfigFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared/ConfigLine.h"
#include "shared/ConfigText.h"
#include "shared/ConfigWriteBack.h"
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/Say.h"
#include "shared/TextCompare.h"
#include "shared/TextCut.h"

namespace {

// Pool size for the entry list of a folder made by Add; folders read from the file use 0.
constexpr int kAddedFolderPool = 5;

template <typename Record>
Record* Allocate(IKernel* kernel) {
  // A missing kernel or allocator looks like a lack of memory to callers, which already handle
  // null.
  if (!kernel || !kernel->Alloc) return nullptr;
  void* block = kernel->Alloc(static_cast<int>(sizeof(Record)));
  if (block) std::memset(block, 0, sizeof(Record));
  return static_cast<Record*>(block);
}

}  // namespace

ConfigFile::ConfigFile() { Reset(); }

// Forgets the pointers without freeing anything, so Close has to release the folders before
// calling this.
void ConfigFile::Reset() {
  kernel = nullptr;
  fileSystem = nullptr;
  std::memset(static_cast<void*>(&folders), 0, sizeof folders);
  std::memset(path, 0, sizeof path);
  open = 0;
}

void ConfigFile::Report(const char* before, const char* after) { nvx::Say(kernel, "%s%s%s", before, path, after); }

NvxFlag ConfigFile::Open(IKernel* kernelTable, const char* filePath) {
  if (kernel) Close();  // A second Open keeps what the first one changed.
  Reset();
  kernel = kernelTable;
  if (kernel && kernel->GetFileSystem) fileSystem = kernel->GetFileSystem();
  folders.Init(kernel, 0);
  if (!filePath) filePath = "";
  CopyCut(path, sizeof path, filePath);
  // A path cut to the field would name another file: refuse it instead.
  bool pathFits = std::strlen(filePath) < sizeof path;
  if (pathFits) ConfigWriteBack::TakeBackAside(fileSystem, path);
  ConfigText text(kernel);
  if (!pathFits || !text.Read(fileSystem, path)) {
    Report("Could not open INI-File '", "'!\n");
    // The kernel and path stay set while open stays 0: getters can still add and return defaults,
    // and Close frees them without writing.
    return 0;
  }
  if (const char* reason = text.NotTextReason()) ConfigText::SayLeftUnchanged(kernel, path, reason);
  ReadLines(text);
  open = 1;
  return 1;
}

void ConfigFile::ReadLines(const ConfigText& text) {
  ConfigLine parsed;
  ConfigFolder* current = nullptr;
  for (int index = 0; index < text.Count(); ++index) {
    int lineNumber = index + 1;
    // The flag tells the parser whether a folder is current. The entry branch below uses current
    // unchecked, so it relies on kEntry being reported only when the flag is true.
    parsed.Parse(text.Text(index), current != nullptr);
    if (parsed.kind == ConfigLine::kFolder) {
      // Without memory for the folder its entries stay plain lines.
      current = NewFolder(parsed.name, lineNumber, 0);
    } else if (parsed.kind == ConfigLine::kEntry) {
      ConfigEntry* entry = NewEntry(parsed.name, parsed.value, lineNumber);
      // An entry the list did not take is reachable from nowhere else, so it is freed here.
      if (entry && !current->entries.Add(entry)) kernel->Free(entry);
    }
  }
}

ConfigFolder* ConfigFile::NewFolder(const char* name, int lineNumber, int poolSize) {
  auto* folder = Allocate<ConfigFolder>(kernel);
  if (!folder) return nullptr;
  CopyCut(folder->name, sizeof folder->name, name);
  folder->lineNumber = lineNumber;
  folder->entries.Init(kernel, poolSize);
  folders.Last();
  if (folders.Add(folder)) return folder;
  // Undone from the inside out: the entry list lives in the folder's block and must go before it.
  folder->entries.Destroy();
  kernel->Free(folder);
  return nullptr;
}

ConfigEntry* ConfigFile::NewEntry(const char* key, const char* value, int lineNumber) {
  auto* entry = Allocate<ConfigEntry>(kernel);
  if (!entry) return nullptr;
  CopyCut(entry->key, sizeof entry->key, key);
  CopyCut(entry->value, sizeof entry->value, value);
  entry->lineNumber = lineNumber;
  return entry;
}

ConfigFolder* ConfigFile::FindFolder(const char* name) {
  for (ItemNode* node = folders.first; node; node = node->next) {
    auto* folder = static_cast<ConfigFolder*>(node->item);
    if (SameIgnoringCase(folder->name, name)) return folder;
  }
  return nullptr;
}

ConfigEntry* ConfigFile::FindEntry(const char* folder, const char* key) {
  if (!folder || !key) return nullptr;
  for (ItemNode* node = folders.first; node; node = node->next) {
    auto* record = static_cast<ConfigFolder*>(node->item);
    // The search goes on through later folders of the same name. If the first of two "Video"
    // folders lacks the key, the second can still supply it, whereas Add puts new entries into the
    // first.
    if (!SameIgnoringCase(record->name, folder)) continue;
    for (ItemNode* at = record->entries.first; at; at = at->next) {
      auto* entry = static_cast<ConfigEntry*>(at->item);
      if (SameIgnoringCase(entry->key, key)) return entry;
    }
  }
  return nullptr;
}

char* ConfigFile::Get(const char* folder, const char* key) {
  ConfigEntry* entry = FindEntry(folder, key);
  // Points into the record itself, so a later Set changes the text behind it and Close ends its
  // life.
  return entry ? entry->value : nullptr;
}

NvxFlag ConfigFile::Set(const char* folder, const char* key, const char* value) {
  ConfigEntry* entry = FindEntry(folder, key);
  if (!entry) return Add(folder, key, value);
  CopyCut(entry->value, sizeof entry->value, value);
  return 1;
}

NvxFlag ConfigFile::Add(const char* folder, const char* key, const char* value) {
  // Does not look for an existing key; Set and the typed getters call it only after their own
  // lookup has failed.
  if (!kernel || !folder || !key) return 0;
  ConfigFolder* record = FindFolder(folder);
  if (!record) record = NewFolder(folder, kConfigAddedLine, kAddedFolderPool);
  if (!record) return 0;
  ConfigEntry* entry = NewEntry(key, value, kConfigAddedLine);
  if (!entry) return 0;
  record->entries.Last();
  if (record->entries.Add(entry)) return 1;
  kernel->Free(entry);
  return 0;
}

const char* ConfigFile::GetString(const char* folder, const char* key, const char* defaultValue) {
  if (char* value = Get(folder, key)) return value;
  if (!defaultValue) defaultValue = "";
  if (Add(folder, key, defaultValue)) {
    // Reads the entry back so the caller gets the stored copy, cut to the field if it was too
    // long. The caller's own pointer is returned only if adding failed.
    if (char* value = Get(folder, key)) return value;
  }
  return defaultValue;
}

int ConfigFile::GetInt(const char* folder, const char* key, int defaultValue) {
  if (const char* value = Get(folder, key)) {
    // Reads leading digits only: "12abc" gives 12 and "abc" gives 0. Where long is wider than int,
    // 3000000000 is held at INT_MAX by the check below.
    long number = std::strtol(value, nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%i", defaultValue);
  Add(folder, key, text);
  return defaultValue;
}

float ConfigFile::GetFloat(const char* folder, const char* key, float defaultValue) {
  if (const char* value = Get(folder, key)) return std::strtof(value, nullptr);
  char text[256];
  // Stored with four decimals, so 0.5 becomes "0.5000"; the buffer has room for the largest float
  // written out in full.
  std::snprintf(text, sizeof text, "%2.4f", static_cast<double>(defaultValue));
  Add(folder, key, text);
  return defaultValue;
}

NvxFlag ConfigFile::GetBool(const char* folder, const char* key, NvxFlag defaultValue) {
  // Only "YES" in any case counts as true; "1" and "true" give 0.
  if (const char* value = Get(folder, key)) return SameIgnoringCase(value, "YES") ? 1 : 0;
  Add(folder, key, defaultValue ? "YES" : "NO");
  return defaultValue ? 1 : 0;
}

ItemList* ConfigFile::GetFolder(const char* folder) {
  if (!folder) return nullptr;
  ConfigFolder* record = FindFolder(folder);
  return record ? &record->entries : nullptr;
}

void ConfigFile::Close() {
  // No kernel means never opened or already closed, so a repeated Close does nothing.
  if (!kernel) return;
  if (open && fileSystem) {
    ConfigWriteBack writeBack(kernel, fileSystem, path);
    writeBack.Run(folders);
  }
  // Memory goes back even when Open failed: getters may have added to it.
  ReleaseFolders();
  Reset();
}

void ConfigFile::ReleaseFolders() {
  for (ItemNode* node = folders.first; node; node = node->next) {
    auto* folder = static_cast<ConfigFolder*>(node->item);
    // Only the items are freed inside the loops. The nodes must last until Destroy, because next
    // is still read from them.
    for (ItemNode* at = folder->entries.first; at; at = at->next) kernel->Free(at->item);
    folder->entries.Destroy();
    kernel->Free(folder);
  }
  folders.Destroy();
}
