// The 24 slots of the IArchiver table, each a thin call into the engine
// that gives its failure value at once for a null handle.
#include <string>

#include "formats/wad/Compaction.h"
#include "formats/wad/WadDamage.h"
#include "formats/wad/WadEngine.h"
#include "WadVault/module/VaultState.h"
#include "platform/Directory.h"
#include "shared/Say.h"

namespace nvx::wad::vault {

namespace {

// A handle is the engine object's own pointer, so these casts check nothing, and null stays null.
WadArchive* A(ArchiveHandle handle) { return static_cast<WadArchive*>(handle); }
WadContent* C(ContentHandle handle) { return static_cast<WadContent*>(handle); }

const char* GetName() { return "WadVault"; }
const char* GetVersion() { return "0.1a"; }
const char* GetAuthor() { return "The NVX developers"; }
void Reserved() {}

NvxFlag Supports(int operation) { return operation >= 1 && operation <= 6 ? 1 : 0; }
// Index 0 is the only one with an extension; null for the others lets a caller count up until the
// list ends.
const char* GetExtension(int index) { return index == 0 ? "WAD" : nullptr; }

void Say(const std::string& text) { nvx::Say(State().kernel, text); }

// Completes the path, opens the archive, checks it for damage and enters it in the shared list of
// open archives. Null comes back when there is no path or file system, or when creating,
// completing or opening fails.
ArchiveHandle OpenArchiveSlot(const char* path) {
  VaultState& state = State();
  if (!path || !state.fs) return nullptr;
  char completed[kPathCapacity];
  bool fits = CompleteArchivePath(path, completed, sizeof completed);
  WadArchive* archive = WadArchive::New(state.kernel, state.fs);
  if (!archive) return nullptr;
  // The short circuit keeps Open away from a path that could not be completed. For the same reason
  // the second message names the caller's path in that case. The archive is not in the list yet,
  // so deleting it is all the cleanup needed.
  if (!fits || !archive->Open(completed)) {
    if (!fits) Say(std::string("The WAD-Archive '") + path + "' could not be opened!\n");
    Say(std::string("WAD '") + (fits ? completed : path) + "' could not be opened!\n");
    WadArchive::Delete(archive);
    return nullptr;
  }
  // A damaged archive is read as far as it goes and never written.
  std::string damage = DescribeDamage(*archive);
  // An empty description means no damage was found. The read-only mark is set before the handle is
  // returned, so the caller never holds a damaged archive that still accepts writes.
  if (!damage.empty()) {
    archive->KeepReadOnly("it is damaged: " + damage);
    Say(std::string("The WAD-Archive '") + completed + "' is damaged: " + damage + "; it is opened read-only!\n");
  }
  // Moving the cursor to the end and adding must happen under one lock, because the list's cursor
  // is shared by all threads. The id kept in the archive is what CloseArchiveSlot later removes it
  // by.
  std::lock_guard<std::mutex> guard(state.openArchivesLock);
  state.openArchives.Last();
  archive->listId = state.openArchives.Add(archive);
  return archive;
}

void CloseArchiveSlot(ArchiveHandle handle) {
  if (!handle) return;
  VaultState& state = State();
  {
    // The inner block releases the lock before the archive is deleted, so other threads do not
    // wait for that. Removal has to come before the deletion, since listId is read from the
    // archive itself. When the list is not ready, the archive is only deleted.
    std::lock_guard<std::mutex> guard(state.openArchivesLock);
    if (state.openArchivesReady) state.openArchives.RemoveById(A(handle)->listId);
  }
  WadArchive::Delete(A(handle));
}

// Writes a new archive file and then opens it through OpenArchiveSlot, so the handle gets the same
// damage check and list entry as any other. The path is completed twice on this way, so
// CompleteArchivePath must accept its own result.
ArchiveHandle CreateArchiveSlot(const char* path) {
  VaultState& state = State();
  if (!path || !state.fs) return nullptr;
  char completed[kPathCapacity];
  if (!CompleteArchivePath(path, completed, sizeof completed)) {
    Say(std::string("WAD-Archive cannot be created because the file '") + path + "' could not be created!");
    return nullptr;
  }
  if (!WriteNewArchive(state.kernel, state.fs, completed)) return nullptr;
  return OpenArchiveSlot(completed);
}

const char* GetContentName(ArchiveHandle archive, uint32_t index) { return ContentName(A(archive), index); }
// 1 when the archive is compact afterwards, also when it was already.
NvxFlag Defragment(ArchiveHandle archive) {
  if (!archive) return 0;
  CompactReport report = CompactArchive(A(archive), platform::TruncateFile);
  return report.outcome == CompactReport::Outcome::Compacted || report.outcome == CompactReport::Outcome::NothingToGain
             ? 1
             : 0;
}
ContentHandle OpenContentSlot(ArchiveHandle archive, const char* name) { return OpenContent(A(archive), name); }
void CloseContentSlot(ContentHandle content) { CloseContent(C(content)); }

NvxFlag RenameContentSlot(ArchiveHandle archive, const char* oldName, const char* newName) {
  return RenameContent(A(archive), oldName, newName) ? 1 : 0;
}

ContentHandle CreateContentSlot(ArchiveHandle archive, const char* name) { return CreateContent(A(archive), name); }
NvxFlag RemoveContentSlot(ArchiveHandle archive, const char* name) { return RemoveContent(A(archive), name) ? 1 : 0; }
uint32_t GetContentSize(ContentHandle content) { return ContentSize(C(content)); }
uint32_t GetContentPos(ContentHandle content) { return ContentPosition(C(content)); }
NvxFlag SeekContentSlot(ContentHandle content, uint32_t position) { return SeekContent(C(content), position) ? 1 : 0; }

uint32_t ReadContentSlot(ContentHandle content, void* buffer, uint32_t count) {
  return ReadContent(C(content), buffer, count);
}

// The engine's count is passed on unchanged, so a caller notices a short write only by comparing
// it with the count it asked for.
uint32_t WriteContentSlot(ContentHandle content, const void* buffer, uint32_t count) {
  return WriteContent(C(content), buffer, count);
}

const char* ReadContentLineSlot(ContentHandle content) { return ReadContentLine(C(content)); }
NvxFlag WriteContentLine(ContentHandle, const char*) { return 0; }

}  // namespace

// The table is a local static, so the reference stays valid until the program ends and every call
// gives the same one. Designated initializers must follow the order in which IArchiver declares
// its members, so a new slot belongs at its declared place.
const IArchiver& ArchiverTable() {
  static const IArchiver kTable = {
      .GetName = GetName,
      .GetVersion = GetVersion,
      .GetAuthor = GetAuthor,
      .Reserved = Reserved,
      .Supports = Supports,
      .GetExtension = GetExtension,
      .OpenArchive = OpenArchiveSlot,
      .GetContentName = GetContentName,
      .CloseArchive = CloseArchiveSlot,
      .Defragment = Defragment,
      .CreateArchive = CreateArchiveSlot,
      .OpenContent = OpenContentSlot,
      .CloseContent = CloseContentSlot,
      .RenameContent = RenameContentSlot,
      .CreateContent = CreateContentSlot,
      .RemoveContent = RemoveContentSlot,
      .GetContentSize = GetContentSize,
      .GetContentPos = GetContentPos,
      .SeekContent = SeekContentSlot,
      .ReadContent = ReadContentSlot,
      .WriteContent = WriteContentSlot,
      .ReadContentLine = ReadContentLineSlot,
      .WriteContentLine = WriteContentLine,
      .GetSetupI = SetupTable,
  };
  return kTable;
}

}  // namespace nvx::wad::vault
