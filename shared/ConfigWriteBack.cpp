#include "shared/ConfigWriteBack.h"

#include <cerrno>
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

// The system's words for the last failure, or a plain phrase when a file
// system that is not the kernel's gave none.
const char* ConfigWriteBack::Reason(int error) { return error ? std::strerror(error) : "the file system refused it"; }

void ConfigWriteBack::Run(ItemList& folders) {
  if (!text_.Read(fileSystem_, path_)) {
    Report("Can't open INI-file '", "' for reading! The file will not be updated!\n");
    return;
  }
  if (const char* reason = text_.NotTextReason()) {
    ConfigText::SayLeftUnchanged(kernel_, path_, reason);
    return;
  }
  // Without memory for the line table the file keeps its old form.
  if (!TakeLines(folders)) return;
  ReplaceChangedEntries(folders);
  AppendAddedFolders(folders);
  MarkHeaders(folders);
  if (changed_) WriteFile();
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
  while (length > 0 && !writeError_) {
    int piece = length > INT_MAX / 2 ? INT_MAX / 2 : static_cast<int>(length);
    errno = 0;
    if (fileSystem_->Write(file, bytes, piece) != piece) {
      writeError_ = errno ? errno : -1;
      return;
    }
    bytes += piece;
    length -= static_cast<size_t>(piece);
  }
}

void ConfigWriteBack::WriteEntry(FileHandle* file, const ConfigEntry& entry, const char* lineEnd) {
  char text[sizeof entry.key + sizeof entry.value + 8];
  int length = std::snprintf(text, sizeof text, "%s = \"%s\"%s", entry.key, entry.value, lineEnd);
  if (length > 0) WriteBytes(file, text, std::strlen(text));
}

void ConfigWriteBack::WriteAddedEntries(FileHandle* file, ConfigFolder* folder) {
  for (ItemNode* at = folder->entries.last; at; at = at->previous) {
    auto* entry = static_cast<ConfigEntry*>(at->item);
    if (entry->lineNumber == kConfigAddedLine) WriteEntry(file, *entry, text_.FileLineEnd());
  }
}

// A line read keeps its own line end; a new line, and a last line that
// had none but is followed now, take the file's.
void ConfigWriteBack::WriteLine(FileHandle* file, const Line& line) {
  const char* lineEnd = line.source >= 0 && *text_.End(line.source) ? text_.End(line.source) : text_.FileLineEnd();
  if (line.entry) {
    WriteEntry(file, *line.entry, lineEnd);
    return;
  }
  if (line.newFolder) {
    WriteBytes(file, "[", 1);
    WriteBytes(file, line.newFolder->name, std::strlen(line.newFolder->name));
    WriteBytes(file, "]", 1);
  } else if (line.source >= 0) {
    WriteBytes(file, text_.Bytes(line.source), text_.Length(line.source));
  }
  WriteBytes(file, lineEnd, std::strlen(lineEnd));
}

bool ConfigWriteBack::SidePath(const char* path, const char* suffix, char* out, size_t capacity) {
  return std::snprintf(out, capacity, "%s%s", path, suffix) < static_cast<int>(capacity);
}

void ConfigWriteBack::TakeBackAside(IFileSystem* fileSystem, const char* path) {
  if (!fileSystem || !fileSystem->IsFile || !fileSystem->Rename) return;
  char aside[kSidePathRoom];
  if (!SidePath(path, kAsideSuffix, aside, sizeof aside) || fileSystem->IsFile(path) || !fileSystem->IsFile(aside))
    return;
  fileSystem->Rename(aside, path);
}

bool ConfigWriteBack::CanSwap() const {
  return fileSystem_->Rename && fileSystem_->IsFile && fileSystem_->DeleteFile && fileSystem_->OpenReadWrite &&
         fileSystem_->Close;
}

void ConfigWriteBack::SayNotWritten(int error) {
  nvx::Say(kernel_, "Can't open INI-file '%s' for writing (%s)! The file will not be updated!\n", path_, Reason(error));
}

// A file we may not write stays as it is, though its folder would let a
// new file take its place.
bool ConfigWriteBack::Writable() {
  errno = 0;
  FileHandle* file = fileSystem_->OpenReadWrite(path_);
  if (!file) {
    SayNotWritten(errno);
    return false;
  }
  fileSystem_->Close(file);
  return true;
}

void ConfigWriteBack::WriteLines(FileHandle* file) {
  for (int i = 0; i < count_; ++i) {
    WriteLine(file, lines_[i]);
    if (lines_[i].header) WriteAddedEntries(file, lines_[i].header);
  }
}

void ConfigWriteBack::WriteFile() {
  char fresh[kSidePathRoom];
  bool beside = CanSwap() && SidePath(path_, kNewSuffix, fresh, sizeof fresh);
  if (beside && !Writable()) return;
  FileHandle* file = nullptr;
  errno = 0;
  if (fileSystem_->OpenWrite && fileSystem_->Write) file = fileSystem_->OpenWrite(beside ? fresh : path_);
  if (!file) {
    SayNotWritten(errno);
    return;
  }
  WriteLines(file);
  errno = 0;
  // Buffered bytes reach the file on Close, so its failure is a lost write too.
  if (fileSystem_->Close && !fileSystem_->Close(file) && !writeError_) writeError_ = errno ? errno : -1;
  if (writeError_) {
    if (beside) fileSystem_->DeleteFile(fresh);
    nvx::Say(kernel_, "Could not write INI-file '%s' completely (%s)!\n", path_,
             Reason(writeError_ > 0 ? writeError_ : 0));
    return;
  }
  if (beside) Swap(fresh);
}

// Whatever step fails, the old file keeps its name or gets it back.
void ConfigWriteBack::Swap(const char* fresh) {
  char aside[kSidePathRoom];
  bool named = SidePath(path_, kAsideSuffix, aside, sizeof aside);
  // An aside file beside the old one is what a crash after an earlier swap left.
  if (named && fileSystem_->IsFile(aside)) fileSystem_->DeleteFile(aside);
  errno = 0;
  bool steppedAside = named && fileSystem_->Rename(path_, aside);
  if (steppedAside && fileSystem_->Rename(fresh, path_)) {
    fileSystem_->DeleteFile(aside);
    return;
  }
  int error = errno;
  if (steppedAside) fileSystem_->Rename(aside, path_);
  fileSystem_->DeleteFile(fresh);
  SayNotWritten(error);
}
