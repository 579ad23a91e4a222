#include "formats/wad/ContentOps.h"

#include <climits>
#include <cstring>

#include "formats/wad/ContentIo.h"
#include "formats/wad/FreeSpace.h"

namespace nvx::wad {

WadContent* OpenContent(WadArchive* archive, const char* name) {
  if (!archive || !name) return nullptr;
  auto* content = static_cast<WadContent*>(archive->kernel->Alloc(static_cast<int>(sizeof(WadContent))));
  if (!content) {
    archive->Say("Out of memory!\n");
    return nullptr;
  }
  FatEntry* entry = archive->fat.Find(name);
  if (!entry) {
    archive->kernel->Free(content);
    return nullptr;
  }
  content->position = 0;
  content->archive = archive;
  content->entry = entry;
  if (!archive->readOnly) ++entry->openCount;
  archive->contents.Last();
  content->listId = archive->contents.Add(content);
  content->node = archive->contents.GetCursor();
  return content;
}

void CloseContent(WadContent* content) {
  if (!content) return;
  WadArchive* archive = content->archive;
  archive->contents.SetCursor(content->node);
  archive->contents.RemoveCurrent();
  if (archive->readOnly) return archive->kernel->Free(content);
  archive->Settle();
  FatEntry* entry = content->entry;
  archive->kernel->Free(content);
  if (entry->pending && !IsContentOpen(archive, entry)) {
    LinkContent(archive, entry);
  } else {
    // An unchanged record is not written again, yet the closed content is
    // complete in the file for whoever reads it next.
    archive->WriteFat(*entry);
  }
  archive->HandOverWrites();
}

// Until this point nothing in the file reaches the record, so a write cut
// short before it leaves dead bytes, never a content that passes for whole.
// The record gets its final size and successor first, the info block counts
// it next, and the last write links it.
void LinkContent(WadArchive* archive, FatEntry* entry) {
  FatEntry* before = archive->fat.LinkedBefore(entry);
  FatEntry* after = archive->fat.LinkedAfter(entry);
  entry->pending = false;
  entry->nextFat = after ? after->entryOffset : 0;
  archive->WriteFat(*entry);
  ++archive->info.fileCount;
  if (!before) archive->info.firstFat = entry->entryOffset;
  archive->WriteInfo();
  if (!before) return;
  before->nextFat = entry->entryOffset;
  archive->WriteFat(*before);
}

const char* ContentName(WadArchive* archive, uint32_t index) {
  if (!archive) return nullptr;
  FatEntry* entry = archive->fat.At(index);
  return entry ? entry->name : nullptr;
}

bool IsContentOpen(WadArchive* archive, const FatEntry* entry) {
  for (ItemNode* node = archive->contents.first; node; node = node->next) {
    if (static_cast<WadContent*>(node->item)->entry == entry) return true;
  }
  return false;
}

namespace {

// Where the new record goes: the front of the first range that holds it,
// else the end of the used part.
uint32_t PlaceRecord(WadArchive* archive) {
  if (FreeSpaceEntry* range = archive->freeSpace.FirstFit(kFatEntrySize)) {
    uint32_t offset = range->freeStart;
    FreeSpace(*archive).Take(range, kFatEntrySize);
    return offset;
  }
  uint32_t offset = archive->info.dataEnd;
  archive->info.dataEnd += kFatEntrySize;
  return offset;
}

}  // namespace

// The record is written first and then the info block that covers it with
// DataEnd; the content stays out of the chain and the count until its last
// handle closes (LinkContent), so its bytes are all in the file by then.
WadContent* CreateContent(WadArchive* archive, const char* name) {
  if (!archive || !name || archive->RefusesWrites()) return nullptr;
  archive->Settle();
  char cut[kNameBytes] = {};
  std::strncpy(cut, name, kMaxNameLength);
  if (archive->fat.Find(cut)) return nullptr;
  auto* entry = static_cast<FatEntry*>(archive->kernel->Alloc(static_cast<int>(sizeof(FatEntry))));
  if (!entry) {
    archive->Say("Out of memory!\n");
    return nullptr;
  }
  std::memset(entry, 0, sizeof *entry);
  std::memcpy(entry->name, cut, sizeof cut);
  entry->pending = true;
  uint32_t dataEnd = archive->info.dataEnd;
  entry->entryOffset = PlaceRecord(archive);
  FreeSpaceEntry* firstRange = archive->freeSpace.First();
  entry->dataOffset = firstRange ? firstRange->freeStart : archive->info.dataEnd;
  archive->fat.Append(entry);
  archive->WriteFat(*entry);
  if (archive->info.dataEnd != dataEnd) archive->WriteInfo();
  return OpenContent(archive, cut);
}

namespace {

// With no free range both the record and the bytes go to DataEnd, the bytes
// right behind the record, before the info block covers them; the chain
// links the content when it is closed, as after CreateContent.
WadContent* AddAtEnd(WadArchive* archive, const char* cut, const void* bytes, uint32_t count, uint32_t* written) {
  auto* entry = static_cast<FatEntry*>(archive->kernel->Alloc(static_cast<int>(sizeof(FatEntry))));
  if (!entry) {
    archive->Say("Out of memory!\n");
    return nullptr;
  }
  std::memset(entry, 0, sizeof *entry);
  std::memcpy(entry->name, cut, kNameBytes);
  entry->entryOffset = archive->info.dataEnd;
  entry->dataOffset = entry->entryOffset + kFatEntrySize;
  entry->size = count;
  entry->pending = true;
  archive->info.dataEnd = entry->dataOffset + count;
  archive->fat.Append(entry);
  WadContent* content = OpenContent(archive, cut);
  if (content) content->position = count;
  *written = 0;
  // The record goes out with the OpenCount the handle gave it, as the growth would write it.
  if (!archive->WriteFat(*entry)) return content;
  *written = archive->WriteAt(entry->dataOffset, bytes, count, "writing raw data");
  if (*written != count) return content;
  archive->WriteInfo();
  return content;
}

}  // namespace

WadContent* AddContent(WadArchive* archive, const char* name, const void* bytes, uint32_t count, uint32_t* written) {
  uint32_t ignored = 0;
  if (!written) written = &ignored;
  *written = 0;
  if (!archive || !name || (count > 0 && !bytes) || archive->RefusesWrites()) return nullptr;
  archive->Settle();
  char cut[kNameBytes] = {};
  std::strncpy(cut, name, kMaxNameLength);
  bool atEnd = count > 0 && !archive->freeSpace.First() &&
               EndOf(archive->info.dataEnd, kFatEntrySize) + count <= INT_MAX;
  if (atEnd && !archive->fat.Find(cut)) return AddAtEnd(archive, cut, bytes, count, written);
  WadContent* content = CreateContent(archive, name);
  if (content && count > 0) *written = WriteContent(content, bytes, count);
  return content;
}

// The entry leaves the chain before its regions are released, so a free
// range never covers a record that a chain still reaches.
bool RemoveContent(WadArchive* archive, const char* name) {
  if (!archive || !name || archive->RefusesWrites()) return false;
  archive->Settle();
  FatEntry* entry = archive->fat.Find(name);
  if (!entry) return false;
  if (IsContentOpen(archive, entry)) {
    archive->Say("The content '", entry->name, "' cannot be removed while it is open!\n");
    return false;
  }
  FatEntry* previous = archive->fat.Predecessor(entry);
  archive->fat.Remove(entry);
  --archive->info.fileCount;
  if (previous) {
    previous->nextFat = entry->nextFat;
    archive->WriteFat(*previous);
  }
  if (archive->info.firstFat == entry->entryOffset) {
    archive->info.firstFat = entry->nextFat;
    archive->WriteInfo();
  }
  FreeSpace space(*archive);
  if (entry->dataOffset == EndOf(entry->entryOffset, kFatEntrySize)) {
    space.Release(entry->entryOffset, uint64_t{kFatEntrySize} + entry->size);
  } else {
    space.Release(entry->dataOffset, entry->size);
    space.Release(entry->entryOffset, kFatEntrySize);
  }
  archive->WriteInfo();
  archive->kernel->Free(entry);
  return true;
}

// A name that another content has already is refused: two contents of one
// name could no longer be told apart by any lookup.
bool RenameContent(WadArchive* archive, const char* oldName, const char* newName) {
  if (!archive || !oldName || !newName || std::strlen(newName) > kMaxNameLength || archive->RefusesWrites()) {
    return false;
  }
  archive->Settle();
  FatEntry* entry = archive->fat.Find(oldName);
  if (!entry) return false;
  FatEntry* holder = archive->fat.Find(newName);
  if (holder && holder != entry) return false;
  archive->fat.Rename(entry, newName);
  return archive->WriteFat(*entry);
}

}  // namespace nvx::wad
