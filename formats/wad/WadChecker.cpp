/*
 * Reads an archive's records straight from the file and reports the first layout rule they break.
 * The head supplies the bounds and the first offset of each chain; the two walks then collect
 * records, contents and free ranges as regions, which the overlap check sorts and compares. Run
 * fixes that order, because later steps rely on what earlier ones stored. A step that fails leaves
 * its message in the report and returns false, which ends the run.
 */
#include "formats/wad/WadChecker.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "formats/wad/WadRecords.h"

namespace nvx::wad {

namespace {

// Half-open: end is the first byte past the stretch, so 0..40 and 40..92 touch without
// overlapping. The text names the stretch in messages.
struct Region {
  uint64_t start;
  uint64_t end;
  std::string what;
};

// Gives decimal digits: 40 becomes "40".
std::string Hex(uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
  return text;
}

std::string Span(uint64_t start, uint64_t end) { return Hex(start) + ".." + Hex(end); }

class Checker {
 public:
  Checker(IFileSystem* fs, FileHandle* file, uint64_t fileSize) : fs_(fs), file_(file), fileSize_(fileSize) {}

  CheckReport Run();

 private:
  bool Read(uint64_t offset, void* bytes, int count);
  bool Broken(std::string problem, CheckReport::Kind kind = CheckReport::Kind::Structure);
  bool CheckHead();
  bool InUsedPart(uint64_t start, uint64_t end, const std::string& what, bool mustBeInFile);
  bool WalkFat();
  bool WalkFree();
  bool CheckOverlaps();
  bool CheckFileEnd();
  bool CheckCounts();

  IFileSystem* fs_;
  FileHandle* file_;
  uint64_t fileSize_;
  uint64_t headEnd_ = kHeadSize;
  WadInfo info_{};
  std::vector<Region> regions_;
  std::vector<std::string> names_;
  uint32_t freeRanges_ = 0;
  CheckReport report_;
};

// The offset must fit an int because Seek is given one. A short read counts as failure, so callers
// never decode a partly filled buffer.
bool Checker::Read(uint64_t offset, void* bytes, int count) {
  if (offset + count > fileSize_ || offset > INT_MAX) return false;
  return fs_->Seek(file_, static_cast<int>(offset)) && fs_->Read(file_, bytes, count) == count;
}

// Gives false every time, so a check can record its problem and fail in one return statement.
bool Checker::Broken(std::string problem, CheckReport::Kind kind) {
  report_.kind = kind;
  report_.problem = std::move(problem);
  return false;
}

bool Checker::CheckHead() {
  uint8_t header[kHeaderSize];
  if (!Read(0, header, kHeaderSize)) return Broken("the file is shorter than the 20-byte header");
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return Broken("the file does not begin with KVARCHIVFILE");
  uint32_t infoSize = LoadU32(header + 16);
  if (infoSize < kInfoSize) return Broken("the info block is " + Hex(infoSize) + " bytes, fewer than 20");
  // Widened to 64 bits before the addition, so a huge infoSize cannot wrap to a small head. An
  // infoSize of 20 ends the head at 40, one of 60 at 80; only the first 20 info bytes are decoded.
  headEnd_ = uint64_t{kHeaderSize} + infoSize;
  uint8_t info[kInfoSize];
  if (!Read(kInfoOffset, info, kInfoSize)) return Broken("the file ends inside the info block");
  DecodeInfo(info, info_);
  if (info_.dataEnd < headEnd_) return Broken("DataEnd " + Hex(info_.dataEnd) + " lies inside the head");
  if (info_.fileCount == 0 && info_.firstFree == 0 && info_.firstFat != 0) {
    return Broken("FileCount and FirstFree are 0 while FirstFat is " + Hex(info_.firstFat) +
                  ", so the contents are not read");
  }
  regions_.push_back({0, headEnd_, "the head"});
  return true;
}

// A range that passes is also entered in regions_, so whatever is bounds-checked here takes part
// in the overlap check later. CheckHead must have set headEnd_ and info_ first.
bool Checker::InUsedPart(uint64_t start, uint64_t end, const std::string& what, bool mustBeInFile) {
  if (start < headEnd_ || end > info_.dataEnd) {
    return Broken(what + " lies outside the used part " + Span(headEnd_, info_.dataEnd));
  }
  if (mustBeInFile && end > fileSize_) return Broken(what + " lies beyond the end of the file");
  regions_.push_back({start, end, what});
  return true;
}

bool Checker::WalkFat() {
  std::unordered_set<uint32_t> visited;
  for (uint32_t offset = info_.firstFat; offset != 0;) {
    std::string where = "FAT entry at " + Hex(offset);
    // A repeated offset ends the walk, which would otherwise never reach a zero link. Testing
    // before InUsedPart keeps the same record from being entered twice.
    if (!visited.insert(offset).second) return Broken("the FAT chain runs in a circle at " + Hex(offset));
    if (!InUsedPart(offset, uint64_t{offset} + kFatEntrySize, where, true)) return false;
    uint8_t bytes[kFatEntrySize];
    if (!Read(offset, bytes, kFatEntrySize)) return Broken(where + " cannot be read");
    // Tested on the raw bytes, since DecodeFat adds a terminator of its own after the 32 name
    // bytes and would hide the lack of one.
    if (!std::memchr(bytes + 4, 0, kNameBytes)) return Broken(where + " has a name without terminator");
    FatEntry entry{};
    DecodeFat(bytes, entry);
    names_.push_back(entry.name);
    // An empty content owns no bytes, so its dataOffset is neither checked nor entered as a
    // region.
    if (entry.size > 0) {
      uint64_t end = EndOf(entry.dataOffset, entry.size);
      std::string what = "content '" + std::string(entry.name) + "' at " + Span(entry.dataOffset, end);
      if (!InUsedPart(entry.dataOffset, end, what, true)) return false;
    }
    offset = entry.nextFat;
  }
  return true;
}

bool Checker::WalkFree() {
  std::unordered_set<uint32_t> visited;
  for (uint32_t offset = info_.firstFree; offset != 0;) {
    std::string where = "free-space entry at " + Hex(offset);
    if (!visited.insert(offset).second) return Broken("the free chain runs in a circle at " + Hex(offset));
    if (!InUsedPart(offset, uint64_t{offset} + kFreeEntrySize, where, true)) return false;
    uint8_t bytes[kFreeEntrySize];
    if (!Read(offset, bytes, kFreeEntrySize)) return Broken(where + " cannot be read");
    FreeSpaceEntry entry{};
    DecodeFree(bytes, entry);
    uint64_t end = EndOf(entry.freeStart, entry.freeSize);
    if (!InUsedPart(entry.freeStart, end, "free range " + Span(entry.freeStart, end), false)) return false;
    ++freeRanges_;
    offset = entry.nextFree;
  }
  return true;
}

bool Checker::CheckOverlaps() {
  // Empty regions must go first: one at 50..50 inside 40..92 would be taken for an overlap, though
  // it covers nothing.
  std::erase_if(regions_, [](const Region& region) { return region.end <= region.start; });
  std::sort(regions_.begin(), regions_.end(),
            [](const Region& a, const Region& b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
  const Region* furthest = nullptr;
  for (const Region& region : regions_) {
    // After sorting, it is enough to compare each start with the furthest end so far. With 40..92
    // followed by 90..100, 90 < 92 is reported; a start of 92 passes.
    if (furthest && region.start < furthest->end) return Broken(region.what + " overlaps " + furthest->what);
    if (!furthest || region.end > furthest->end) furthest = &region;
  }
  return true;
}

// Free ranges need not be in the file, yet nothing shortens the file below
// DataEnd: a shorter file was cut.
bool Checker::CheckFileEnd() {
  if (info_.dataEnd <= fileSize_) return true;
  return Broken("the used part ends at " + Hex(info_.dataEnd) + ", beyond the end of the file (" + Hex(fileSize_) +
                " bytes)");
}

bool Checker::CheckCounts() {
  if (info_.fileCount != names_.size()) {
    return Broken(
        "FileCount is " + Hex(info_.fileCount) + " but the FAT chain holds " + Hex(names_.size()) + " entries",
        CheckReport::Kind::Count);
  }
  std::unordered_set<std::string> seen;
  for (std::string name : names_) {
    // Works on a copy, so names_ keeps its spelling. Only A to Z are folded: "Map" and "MAP"
    // collide, while names differing in the case of other letters do not.
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!seen.insert(name).second) return Broken("two contents are named '" + name + "'", CheckReport::Kind::Count);
  }
  return true;
}

CheckReport Checker::Run() {
  // Counts are compared only once the structure holds. The result can be ignored because Broken
  // has already filled the report.
  if (CheckHead() && WalkFat() && WalkFree() && CheckOverlaps() && CheckFileEnd()) CheckCounts();
  // After a walk that stopped early, these are the numbers reached up to that point.
  report_.contents = static_cast<uint32_t>(names_.size());
  report_.freeRanges = freeRanges_;
  return report_;
}

}  // namespace

CheckReport CheckArchive(IFileSystem* fs, const char* path) {
  FileHandle* file = fs->OpenRead(path);
  if (!file) {
    CheckReport report;
    report.kind = CheckReport::Kind::Structure;
    report.problem = "the file cannot be opened";
    return report;
  }
  int size = fs->GetFileSize(path);
  // A size of zero or less becomes 0, so the first read fails and the file is reported as shorter
  // than its header. The checker borrows the handle; it is closed here.
  CheckReport report = Checker(fs, file, size > 0 ? static_cast<uint64_t>(size) : 0).Run();
  fs->Close(file);
  return report;
}

}  // namespace nvx::wad
