#include "shared/ConfigWriteBack.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "shared/ConfigLine.h"
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/Say.h"

namespace {

// Folders added while the file was open, and those whose header is gone.
int NewFolders(ItemList& folders, int linesRead) {
  int added = 0;
  for (ItemNode* node = folders.first; node; node = node->next) {
    int line = static_cast<ConfigFolder*>(node->item)->lineNumber;
    if (line == kConfigAddedLine || line > linesRead) ++added;
  }
  return added;
}

bool HasAddedEntries(const ConfigFolder& folder) {
  for (ItemNode* at = folder.entries.first; at; at = at->next) {
    if (static_cast<ConfigEntry*>(at->item)->lineNumber == kConfigAddedLine) return true;
  }
  return false;
}

}  // namespace

ConfigWriteBack::ConfigWriteBack(IKernel* kernel, IFileSystem* fileSystem, const char* path)
    : kernel_(kernel), fileSystem_(fileSystem), path_(path), text_(kernel) {}

ConfigWriteBack::~ConfigWriteBack() {
  if (lines_) kernel_->Free(lines_);
}

void ConfigWriteBack::Report(const char* before, const char* after) {
  nvx::Say(kernel_, "%s%s%s", before, path_, after);
}

void ConfigWriteBack::Run(ItemList& folders) {
  if (!text_.Read(fileSystem_, path_)) {
    Report("Can't open INI-file '", "' for reading! The file will not be updated!\n");
    return;
  }
  // Without memory for the line table the file keeps its old form.
  if (!TakeLines(folders)) return;
  ReplaceChangedEntries(folders);
  AppendAddedFolders(folders);
  MarkHeaders(folders);
  if (!changed_) return;
  if (!WriteFile()) {
    Report("Can't open INI-file '", "' for writing!\nThe file will not be updated!\n");
  }
}

// One slot for every line read, an empty last line when the file does not
// end in one (so an entry's line always has a following line), and two for
// every added folder.
bool ConfigWriteBack::TakeLines(ItemList& folders) {
  int read = text_.Count();
  bool endsEmpty = read == 0 || text_.Length(read - 1) == 0;
  long long total = read + (endsEmpty ? 0 : 1) + 2LL * NewFolders(folders, read);
  if (total * static_cast<long long>(sizeof(Line)) > INT_MAX / 2) return false;
  if (total == 0) return true;
  lines_ = static_cast<Line*>(kernel_->Alloc(static_cast<int>(total * sizeof(Line))));
  if (!lines_) return false;
  for (int i = 0; i < read; ++i) lines_[count_++] = Line{i, nullptr, nullptr, nullptr};
  if (!endsEmpty) lines_[count_++] = Line{-1, nullptr, nullptr, nullptr};
  return true;
}

bool ConfigWriteBack::Unchanged(const ConfigEntry& entry, int source) const {
  ConfigLine line;
  line.Parse(text_.Text(source), true);
  return line.kind == ConfigLine::kEntry && std::strcmp(line.name, entry.key) == 0 &&
         std::strcmp(line.value, entry.value) == 0;
}

void ConfigWriteBack::ReplaceChangedEntries(ItemList& folders) {
  int read = text_.Count();
  for (ItemNode* node = folders.first; node; node = node->next) {
    auto* folder = static_cast<ConfigFolder*>(node->item);
    // The file shrank while it was open and the header is gone: the folder
    // is written anew at the end rather than over foreign lines.
    if (folder->lineNumber > read) folder->lineNumber = kConfigAddedLine;
    for (ItemNode* at = folder->entries.first; at; at = at->next) {
      auto* entry = static_cast<ConfigEntry*>(at->item);
      if (entry->lineNumber == kConfigAddedLine) continue;
      if (entry->lineNumber < 1 || entry->lineNumber > read) {
        entry->lineNumber = kConfigAddedLine;  // Its line is gone likewise.
        continue;
      }
      if (Unchanged(*entry, entry->lineNumber - 1)) continue;
      lines_[entry->lineNumber - 1].entry = entry;
      changed_ = true;
    }
    if (HasAddedEntries(*folder)) changed_ = true;
  }
}

void ConfigWriteBack::AppendAddedFolders(ItemList& folders) {
  for (ItemNode* node = folders.first; node; node = node->next) {
    auto* folder = static_cast<ConfigFolder*>(node->item);
    if (folder->lineNumber != kConfigAddedLine) continue;
    lines_[count_++] = Line{-1, nullptr, nullptr, folder};
    lines_[count_++] = Line{-1, nullptr, nullptr, nullptr};
    folder->lineNumber = count_ - 1;
    changed_ = true;
  }
}

void ConfigWriteBack::MarkHeaders(ItemList& folders) {
  for (ItemNode* node = folders.first; node; node = node->next) {
    auto* folder = static_cast<ConfigFolder*>(node->item);
    if (folder->lineNumber >= 1 && folder->lineNumber <= count_) lines_[folder->lineNumber - 1].header = folder;
  }
}

void ConfigWriteBack::WriteBytes(FileHandle* file, const char* bytes, size_t length) {
  while (length > 0) {
    int piece = length > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(length);
    if (fileSystem_->Write(file, bytes, piece) != piece) return;
    bytes += piece;
    length -= static_cast<size_t>(piece);
  }
}

void ConfigWriteBack::WriteEntry(FileHandle* file, const ConfigEntry& entry) {
  char text[sizeof entry.key + sizeof entry.value + 8];
  int length = std::snprintf(text, sizeof text, "%s = \"%s\"\r\n", entry.key, entry.value);
  if (length > 0) WriteBytes(file, text, std::strlen(text));
}

void ConfigWriteBack::WriteAddedEntries(FileHandle* file, ConfigFolder* folder) {
  for (ItemNode* at = folder->entries.last; at; at = at->previous) {
    auto* entry = static_cast<ConfigEntry*>(at->item);
    if (entry->lineNumber == kConfigAddedLine) WriteEntry(file, *entry);
  }
}

void ConfigWriteBack::WriteLine(FileHandle* file, const Line& line) {
  if (line.entry) {
    WriteEntry(file, *line.entry);
    return;
  }
  if (line.newFolder) {
    WriteBytes(file, "[", 1);
    WriteBytes(file, line.newFolder->name, std::strlen(line.newFolder->name));
    WriteBytes(file, "]", 1);
  } else if (line.source >= 0) {
    WriteBytes(file, text_.Bytes(line.source), text_.Length(line.source));
  }
  WriteBytes(file, "\r\n", 2);
}

bool ConfigWriteBack::WriteFile() {
  if (!fileSystem_->OpenWrite || !fileSystem_->Write) return false;
  FileHandle* file = fileSystem_->OpenWrite(path_);
  if (!file) return false;
  for (int i = 0; i < count_; ++i) {
    WriteLine(file, lines_[i]);
    if (lines_[i].header) WriteAddedEntries(file, lines_[i].header);
  }
  if (fileSystem_->Close) fileSystem_->Close(file);
  return true;
}
