#include "shared/ConfigWriteBack.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "shared/IFileSystem.h"
#include "shared/IKernel.h"

ConfigWriteBack::ConfigWriteBack(IKernel* kernel, IFileSystem* fileSystem, const char* path)
    : kernel_(kernel), fileSystem_(fileSystem), path_(path) {}

ConfigWriteBack::~ConfigWriteBack() { Release(); }

void ConfigWriteBack::Report(const char* before, const char* after) {
  if (!kernel_->Print) return;
  char message[1200];
  std::snprintf(message, sizeof message, "%s%s%s", before, path_, after);
  kernel_->Print(message);
}

void ConfigWriteBack::Run(ItemList& folders) {
  if (!ReadFile()) {
    Report("Can't open INI-file '", "' for reading! The file will not be updated!\n");
    return;
  }
  ReplaceEntryLines(folders);
  // Without memory for the added folders the file keeps its old form.
  if (!AppendAddedFolders(folders)) return;
  MarkHeaders(folders);
  if (!WriteFile()) {
    Report("Can't open INI-file '", "' for writing!\nThe file will not be updated!\n");
  }
}

bool ConfigWriteBack::AppendLine(char* text) {
  if (count_ == capacity_) {
    if (capacity_ > INT_MAX / 2 / static_cast<int>(sizeof(Line))) return false;
    int capacity = capacity_ ? capacity_ * 2 : 256;
    auto* lines = static_cast<Line*>(kernel_->Alloc(capacity * static_cast<int>(sizeof(Line))));
    if (!lines) return false;
    if (count_) std::memcpy(lines, lines_, sizeof(Line) * count_);
    if (lines_) kernel_->Free(lines_);
    lines_ = lines;
    capacity_ = capacity;
  }
  lines_[count_++] = Line{text, nullptr, nullptr};
  return true;
}

bool ConfigWriteBack::HoldsZeroByte() {
  if (!fileSystem_->Read) return false;
  FileHandle* file = fileSystem_->OpenRead(path_);
  if (!file) return false;
  char block[4096];
  bool found = false;
  for (int got; !found && (got = fileSystem_->Read(file, block, sizeof block)) > 0;) {
    found = std::memchr(block, 0, static_cast<size_t>(got)) != nullptr;
  }
  if (fileSystem_->Close) fileSystem_->Close(file);
  return found;
}

bool ConfigWriteBack::ReadFile() {
  if (!fileSystem_->OpenRead || !fileSystem_->ReadLine) return false;
  // Lines end at a zero byte, so such a file (not a text at all) would lose
  // what follows each one: it is left as it is.
  if (HoldsZeroByte()) return false;
  FileHandle* file = fileSystem_->OpenRead(path_);
  if (!file) return false;
  bool complete = true;
  for (const char* text; complete && (text = fileSystem_->ReadLine(file)) != nullptr;) {
    char* copy = nullptr;
    if (*text) {
      size_t length = std::strlen(text);
      copy = static_cast<char*>(kernel_->Alloc(static_cast<int>(length + 1)));
      if (copy) std::memcpy(copy, text, length + 1);
    }
    complete = (copy || !*text) && AppendLine(copy);
    if (!complete && copy) kernel_->Free(copy);
  }
  if (fileSystem_->Close) fileSystem_->Close(file);
  // A copy with lines missing must never replace the file.
  if (!complete) return false;
  readCount_ = count_;
  if (count_ > 0 && lines_[count_ - 1].text) return AppendLine(nullptr);
  return true;
}

void ConfigWriteBack::ReplaceEntryLines(ItemList& folders) {
  for (ItemNode* node = folders.first; node; node = node->next) {
    auto* folder = static_cast<ConfigFolder*>(node->item);
    // The file shrank while it was open and the header is gone: the folder
    // is written anew at the end rather than over foreign lines.
    if (folder->lineNumber > readCount_) folder->lineNumber = kConfigAddedLine;
    for (ItemNode* at = folder->entries.first; at; at = at->next) {
      auto* entry = static_cast<ConfigEntry*>(at->item);
      if (entry->lineNumber == kConfigAddedLine) continue;
      if (entry->lineNumber < 1 || entry->lineNumber > readCount_) {
        entry->lineNumber = kConfigAddedLine;  // Its line is gone likewise.
        continue;
      }
      lines_[entry->lineNumber - 1].entry = entry;
    }
  }
}

bool ConfigWriteBack::AppendAddedFolders(ItemList& folders) {
  for (ItemNode* node = folders.first; node; node = node->next) {
    auto* folder = static_cast<ConfigFolder*>(node->item);
    if (folder->lineNumber != kConfigAddedLine) continue;
    char text[sizeof folder->name + 2];
    int length = std::snprintf(text, sizeof text, "[%s]", folder->name);
    auto* header = static_cast<char*>(kernel_->Alloc(length + 1));
    if (!header) return false;
    std::memcpy(header, text, static_cast<size_t>(length) + 1);
    if (!AppendLine(header)) {
      kernel_->Free(header);
      return false;
    }
    if (!AppendLine(nullptr)) return false;
    folder->lineNumber = count_ - 1;
  }
  return true;
}

void ConfigWriteBack::MarkHeaders(ItemList& folders) {
  for (ItemNode* node = folders.first; node; node = node->next) {
    auto* folder = static_cast<ConfigFolder*>(node->item);
    if (folder->lineNumber >= 1 && folder->lineNumber <= count_) lines_[folder->lineNumber - 1].header = folder;
  }
}

bool ConfigWriteBack::WriteEntry(FileHandle* file, const ConfigEntry& entry) {
  char text[sizeof entry.key + sizeof entry.value + 8];
  std::snprintf(text, sizeof text, "%s = \"%s\"", entry.key, entry.value);
  return fileSystem_->WriteLine(file, text) != 0;
}

bool ConfigWriteBack::WriteAddedEntries(FileHandle* file, ConfigFolder* folder) {
  bool written = true;
  for (ItemNode* at = folder->entries.last; at; at = at->previous) {
    auto* entry = static_cast<ConfigEntry*>(at->item);
    if (entry->lineNumber == kConfigAddedLine) written = WriteEntry(file, *entry) && written;
  }
  return written;
}

bool ConfigWriteBack::WriteFile() {
  if (!fileSystem_->OpenWrite || !fileSystem_->WriteLine) return false;
  FileHandle* file = fileSystem_->OpenWrite(path_);
  if (!file) return false;
  for (int i = 0; i < count_; ++i) {
    const Line& line = lines_[i];
    if (line.entry) {
      WriteEntry(file, *line.entry);
    } else {
      fileSystem_->WriteLine(file, line.text ? line.text : "");
    }
    if (line.header) WriteAddedEntries(file, line.header);
  }
  if (fileSystem_->Close) fileSystem_->Close(file);
  return true;
}

void ConfigWriteBack::Release() {
  for (int i = 0; i < count_; ++i) {
    if (lines_[i].text) kernel_->Free(lines_[i].text);
  }
  if (lines_) kernel_->Free(lines_);
  lines_ = nullptr;
  count_ = capacity_ = 0;
}
