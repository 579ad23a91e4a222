// Opens arbitrary bytes as an archive and walks it: read-only first (which
// must leave the bytes as they were) with the damage report, then names,
// contents, lines, the checker, and a few changes (gathered appends, a
// batch) followed by a reopen. Nothing may crash, hang or touch memory
// outside what it owns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "formats/wad/ContentBatch.h"
#include "formats/wad/WadChecker.h"
#include "formats/wad/WadDamage.h"
#include "formats/wad/WadEngine.h"
#include "testing/TestKernel.h"
#include "testing/MemoryFileSystem.h"

using namespace nvx::wad;
using namespace nvx::test;

namespace {

// Runs one input through the engine in three passes, handing the memory file f.wad from one to the
// next. The first pass reads and then compares the file with the input, the second reads and
// changes it, and the third reads what the changes left. Each pass opens and closes an archive of
// its own, so the third sees what reached the file and not tables left in memory. The memory file
// system is reset and filled before the first open.
constexpr uint32_t kMaxReadPerContent = 1 << 20;

void ReadContents(WadArchive* archive) {
  std::vector<std::string> names;
  for (uint32_t i = 0; const char* name = ContentName(archive, i); ++i) names.emplace_back(name);
  std::vector<uint8_t> buffer(4096);
  for (const std::string& name : names) {
    WadContent* content = OpenContent(archive, name.c_str());
    if (!content) continue;
    // Full 4096-byte reads end this after 256 rounds, so a damaged size cannot keep it going; a
    // read of 0 ends it sooner.
    for (uint32_t total = 0; total < kMaxReadPerContent;) {
      uint32_t got = ReadContent(content, buffer.data(), static_cast<uint32_t>(buffer.size()));
      if (got == 0) break;
      total += got;
    }
    SeekContent(content, 0);
    for (int i = 0; i < 4 && ReadContentLine(content); ++i) {
    }
    SeekContent(content, ContentSize(content));
    CloseContent(content);
  }
}

void Change(WadArchive* archive) {
  const char bytes[300] = {1, 2, 3};
  if (WadContent* created = CreateContent(archive, "fuzz-new")) {
    WriteContent(created, bytes, sizeof bytes);
    CloseContent(created);
  }
  // Copied, because the name is used again after the batch has changed the archive.
  std::string first = ContentName(archive, 0) ? ContentName(archive, 0) : "";
  if (WadContent* content = OpenContent(archive, first.c_str())) {
    // A size of 100 gives a write over 50..350, which overwrites and grows; a size of 1000 gives
    // 500..800, which stays inside.
    SeekContent(content, ContentSize(content) / 2);
    WriteContent(content, bytes, sizeof bytes);
    CloseContent(content);
  }
  if (WadContent* content = OpenContent(archive, "fuzz-new")) {
    SeekContent(content, ContentSize(content));
    for (int i = 0; i < 3; ++i) WriteContent(content, bytes, sizeof bytes);
    CloseContent(content);
  }
  ContentBatch batch(archive);
  batch.Add("fuzz-batch-1", bytes, 10);
  batch.Add("fuzz-batch-2", bytes, 0);
  batch.Commit();
  RemoveContent(archive, "fuzz-batch-1");
  RenameContent(archive, first.c_str(), "fuzz-renamed");
  RemoveContent(archive, "fuzz-renamed");
  RemoveContent(archive, "fuzz-new");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreeTable::crossCheck = true;  // An indexed search that differs from a walk aborts.
  MemoryFileSystem::Reset();
  MemoryFileSystem::SetSizeLimit(size + (1 << 20));
  MemoryFileSystem::Bytes("f.wad").assign(data, data + size);
  IFileSystem* fs = MemoryFileSystem::Table();
  IKernel* kernel = TestKernel::Plain(fs);
  CheckArchive(fs, "f.wad");
  if (WadArchive* archive = OpenArchive(kernel, fs, "f.wad", true)) {
    DescribeDamage(*archive);
    ReadContents(archive);
    CloseArchive(archive);
    const std::vector<uint8_t>& after = MemoryFileSystem::Bytes("f.wad");
    // The size is compared first: std::equal reads as many input bytes as the file has, and would
    // run past the input if the file had grown.
    if (after.size() != size || !std::equal(after.begin(), after.end(), data)) std::abort();
  }
  if (WadArchive* archive = OpenArchive(kernel, fs, "f.wad")) {
    archive->gatherAppends = true;
    DescribeDamage(*archive);
    ReadContents(archive);
    Change(archive);
    CloseArchive(archive);
  }
  if (WadArchive* archive = OpenArchive(kernel, fs, "f.wad")) {
    ReadContents(archive);
    CloseArchive(archive);
  }
  // Messages would otherwise pile up from one input to the next.
  PrintRecorder::Clear();
  return 0;
}
