/*
 * Builds in memory an image of the archive's next stretch, each record followed by its bytes, and
 * writes it at DataEnd in one go. Add checks a content and appends it with its record left blank;
 * Commit fills in the records, writes the block and only then changes the archive's lists and
 * links.
 */
#include "formats/wad/ContentBatch.h"

#include <climits>
#include <cstring>

namespace nvx::wad {

namespace {

// Folds only ASCII letters, so names differing just in their case share one key in taken_.
std::string LowerCase(const char* name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return key;
}

}  // namespace

bool ContentBatch::Add(const char* name, const void* bytes, uint32_t count) {
  if (!archive_ || !name || (count > 0 && !bytes) || archive_->readOnly) return false;
  archive_->Settle();
  if (archive_->freeSpace.First()) return false;
  char cut[kNameBytes] = {};
  std::strncpy(cut, name, kMaxNameLength);
  if (archive_->fat.Find(cut) || !taken_.insert(LowerCase(cut)).second) return false;
  uint64_t end = uint64_t{archive_->info.dataEnd} + block_.size() + kFatEntrySize + count;
  if (end > INT_MAX) {
    // The check above already inserted the key; left there, it would block a later Add of this
    // name.
    taken_.erase(LowerCase(cut));
    return false;
  }
  block_.resize(block_.size() + kFatEntrySize);  // the record, encoded at commit
  const auto* from = static_cast<const uint8_t*>(bytes);
  block_.insert(block_.end(), from, from + count);
  names_.emplace_back(cut);
  sizes_.push_back(count);
  return true;
}

void ContentBatch::Discard() {
  block_.clear();
  names_.clear();
  sizes_.clear();
  taken_.clear();
}

// The records carry the OpenCount of a content added and closed once, as
// AddContent and CloseContent leave it.
bool ContentBatch::Commit() {
  // Past this line archive_ is not null, since Add accepts nothing without an archive.
  if (names_.empty()) return true;
  WadArchive& archive = *archive_;
  archive.Settle();
  uint32_t start = archive.info.dataEnd;
  std::vector<FatEntry*> entries;
  uint32_t offset = start;
  for (size_t i = 0; i < names_.size(); ++i) {
    auto* entry = static_cast<FatEntry*>(archive.kernel->Alloc(static_cast<int>(sizeof(FatEntry))));
    if (!entry) {
      archive.Say("Out of memory!\n");
      for (FatEntry* made : entries) archive.kernel->Free(made);
      Discard();
      return false;
    }
    std::memset(entry, 0, sizeof *entry);
    std::memcpy(entry->name, names_[i].c_str(), names_[i].size());
    entry->entryOffset = offset;
    entry->dataOffset = offset + kFatEntrySize;
    entry->size = sizes_[i];
    entry->openCount = 1;
    offset = entry->dataOffset + sizes_[i];
    // With start 1000 and sizes 10 and 5, the second record lies at 1010 + kFatEntrySize; the
    // first links to it, the last gets 0.
    entry->nextFat = i + 1 < names_.size() ? offset : 0;
    EncodeFat(*entry, entry->fileBytes);
    entry->inFile = true;
    std::memcpy(block_.data() + (entry->entryOffset - start), entry->fileBytes, kFatEntrySize);
    entries.push_back(entry);
  }
  uint32_t count = static_cast<uint32_t>(block_.size());
  bool written = archive.WriteAt(start, block_.data(), count, "writing raw data") == count;
  Discard();
  if (!written) {
    for (FatEntry* entry : entries) archive.kernel->Free(entry);
    return false;
  }
  // Fetched before the new entries are appended, because this older record must link to the batch.
  // Without one, firstFat takes the link and WriteInfo alone stores it.
  FatEntry* tail = archive.fat.LinkedLast();
  if (tail) {
    tail->nextFat = start;
  } else {
    archive.info.firstFat = start;
  }
  for (FatEntry* entry : entries) archive.fat.Append(entry);
  archive.info.dataEnd = offset;
  archive.info.fileCount += static_cast<uint32_t>(entries.size());
  bool covered = archive.WriteInfo();
  bool linked = !tail || archive.WriteFat(*tail);
  return covered && linked;
}

}  // namespace nvx::wad
