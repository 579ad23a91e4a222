/*
 * Holds one open archive and carries out the browser's work on it through the chosen archiver's
 * function table. Opening or creating also inspects the file, and what that finds decides later
 * whether writes are refused, which contents are skipped and how long names may be. Adding and
 * extracting copy in pieces through one buffer per operation, with progress printed to the console
 * and problems handed to the reporter, which is also asked between files whether to go on. Entries
 * of the table may be missing, so optional ones are checked before use.
 */
#include "ArcBrowser/logic/ArchiveSession.h"

#include <algorithm>
#include <cstdio>

#include "ArcBrowser/logic/ExtractPaths.h"
#include "formats/wad/WadDamage.h"
#include "formats/wad/WadPath.h"
#include "formats/wad/WadRecords.h"
#include "formats/wad/WholeFile.h"
#include "shared/Say.h"

namespace nvx::arcbrowser {

// The copy buffer, taken from the kernel's allocator for one operation.
class ArchiveSession::Buffer {
 public:
  explicit Buffer(IKernel* kernel) : kernel_(kernel) {
    // A missing kernel or allocator gives a null block, as a failed allocation does; the copying
    // code checks Data() before using it.
    block_ = kernel && kernel->Alloc ? kernel->Alloc(kCopyPiece) : nullptr;
  }
  ~Buffer() {
    // A block exists only if there was a kernel, so the pointer needs no second check.
    if (block_ && kernel_->Free) kernel_->Free(block_);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  void* Data() const { return block_; }

 private:
  IKernel* kernel_;
  void* block_;
};

namespace {

// The pattern must hold exactly one %s. The buffer is then large enough, because the two
// characters of %s are replaced: "File %s!" with "a.wad" reserves 8 + 5 + 1 = 14, and the text
// needs 12 with its zero.
std::string Formatted(const char* pattern, const std::string& value) {
  std::vector<char> text(std::string(pattern).size() + value.size() + 1);
  std::snprintf(text.data(), text.size(), pattern, value.c_str());
  return text.data();
}

// Adds a slash only where one is missing. With an empty name it just completes the folder, "out"
// becoming "out/"; an empty folder gives the bare name.
std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

void ArchiveSession::Print(const std::string& line) const { Say(kernel_, line); }

// The console line gets the program's name in front, the box the bare text.
void ArchiveSession::Fail(SessionReporter& reporter, const std::string& text) const {
  Print("ArcBrowser: " + text + "\n");
  reporter.ShowError(text);
}

// No archiver, or one that cannot answer the question, counts as not supporting the operation.
bool ArchiveSession::Supports(int operation) const {
  return archiver_ && archiver_->Supports && archiver_->Supports(operation) != 0;
}

namespace {

// Changes ASCII letters alone, so the result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
  // The sizes have to match first, since the comparison reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Goes through the archiver's extensions up to the first null. They are compared without a dot and
// without regard to case, so "WAD" counts too.
bool HandlesWad(const IArchiver& archiver) {
  for (int i = 0; archiver.GetExtension; ++i) {
    const char* extension = archiver.GetExtension(i);
    if (!extension) break;
    if (SameName(extension, "wad")) return true;
  }
  return false;
}

}  // namespace

// The archiver knows its format; for WAD archives the browser asks the
// shared checker what the file holds, since the table cannot tell.
void ArchiveSession::Inspect(const std::string& path) {
  // Stands as given unless the WAD branch below completes it; Defragment later measures the file
  // under this name.
  path_ = path;
  damage_.clear();
  refusal_.clear();
  cutContents_.clear();
  nameLimit_ = 0;
  // For other formats the fields stay empty: no damage, no refusal and no name limit.
  if (!HandlesWad(*archiver_)) return;
  nameLimit_ = wad::kMaxNameLength;
  char completed[wad::kPathCapacity];
  if (wad::CompleteArchivePath(path.c_str(), completed, sizeof completed)) path_ = completed;
  wad::FileVerdict verdict = wad::InspectArchiveFile(kernel_, fs_, path_.c_str());
  if (!verdict.opens) return;
  damage_ = verdict.damage;
  cutContents_ = verdict.cutContents;
  // Damage comes before a lack of write access, so a file with both is reported as damaged. A
  // non-empty refusal_ is what makes the writing operations stop.
  if (!damage_.empty()) {
    refusal_ = "The archive is damaged: " + damage_ + ".\nIt is open read-only; nothing is written to it.";
  } else if (!verdict.writable) {
    refusal_ = "The archive file cannot be written.\nIt is open read-only; nothing is written to it.";
  }
}

bool ArchiveSession::Open(const std::string& path) {
  // The old archive goes first, so a failed attempt leaves the session with nothing open.
  Close();
  if (!archiver_ || !archiver_->OpenArchive) return false;
  archive_ = archiver_->OpenArchive(path.c_str());
  open_ = archive_ != nullptr;
  // Inspection follows a successful opening and fills the fields that Close has emptied.
  if (open_) Inspect(path);
  return open_;
}

bool ArchiveSession::Create(const std::string& path) {
  // Creating takes the same course as opening, inspection included, so a new archive gets its path
  // and name limit too.
  Close();
  if (!archiver_ || !archiver_->CreateArchive) return false;
  archive_ = archiver_->CreateArchive(path.c_str());
  open_ = archive_ != nullptr;
  if (open_) Inspect(path);
  return open_;
}

void ArchiveSession::Close() {
  if (!open_) return;
  // The handle must go back to the archiver that made it, so the archiver may change only after
  // this.
  if (archiver_->CloseArchive) archiver_->CloseArchive(archive_);
  archive_ = nullptr;
  open_ = false;
  path_.clear();
  damage_.clear();
  refusal_.clear();
  cutContents_.clear();
}

// True means the user has already been told and the caller must stop without a message of its own.
bool ArchiveSession::RefusesWrites(SessionReporter& reporter) const {
  if (refusal_.empty()) return false;
  std::string line = refusal_;
  // The box shows the refusal on two lines; the console gets it on one.
  std::replace(line.begin(), line.end(), '\n', ' ');
  Print("ArcBrowser: " + line + "\n");
  reporter.ShowError(refusal_);
  return true;
}

// Why a content of that name cannot be made; empty when nothing is known
// against it.
std::string ArchiveSession::AddRefusal(const std::string& name) const {
  // A limit of 0 means none is known.
  if (nameLimit_ && name.size() > nameLimit_) {
    return "The name '" + name + "' is longer than " + std::to_string(nameLimit_) + " characters.";
  }
  for (const std::string& taken : ContentNames()) {
    // Case is ignored, so "README.TXT" is refused when "Readme.txt" is there.
    if (SameName(taken, name)) return "A content named '" + taken + "' exists already.";
  }
  return "";
}

// Asks the archiver for names from index 0 until it returns null; without an open archive the
// result is empty.
std::vector<std::string> ArchiveSession::ContentNames() const {
  std::vector<std::string> names;
  if (!open_ || !archiver_->GetContentName) return names;
  for (uint32_t i = 0;; ++i) {
    const char* name = archiver_->GetContentName(archive_, i);
    if (!name) break;
    names.emplace_back(name);
  }
  return names;
}

// Done also covers a run ended by KeepGoing. Stopped means that no content was made for the file
// at hand, Broken that one was made but not completely filled; both end the run, and files added
// before stay in the archive.
ArchiveSession::AddResult ArchiveSession::AddFiles(const std::string& folder, const std::vector<std::string>& names,
                                                   SessionReporter& reporter) {
  if (!open_ || RefusesWrites(reporter)) return AddResult::Stopped;
  Buffer buffer(kernel_);
  AddResult result = AddResult::Done;
  for (const std::string& name : names) {
    if (!AddOne(folder, name, buffer, reporter, result)) break;
    if (!reporter.KeepGoing()) break;
  }
  return result;
}

bool ArchiveSession::AddOne(const std::string& folder, const std::string& path, Buffer& buffer,
                            SessionReporter& reporter, AddResult& result) {
  size_t cut = path.find_last_of("/\\");
  // Only the last part of a path names the content, so "maps/a.bsp" becomes "a.bsp" and is then
  // looked for in the given folder.
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  std::string file = Joined(folder, name);
  int size = fs_->GetFileSize(file.c_str());
  char bytes[32];
  // A negative size, meaning the file could not be measured, is printed as 0.
  std::snprintf(bytes, sizeof bytes, " (%u bytes) ", static_cast<unsigned>(std::max(size, 0)));
  Print("ArcBrowser: Adding file " + name + bytes + "!\n");
  std::string refusal = AddRefusal(name);
  ContentHandle content = nullptr;
  // The archiver is asked only when nothing is known against the name, so a known reason can be
  // shown instead of the general hint to the console.
  if (refusal.empty() && archiver_->CreateContent) content = archiver_->CreateContent(archive_, name.c_str());
  if (!content) {
    if (refusal.empty()) refusal = "Look at the console for details!";
    reporter.ShowError("Could not create NVX-Archive content!\n" + refusal);
    Print("ArcBrowser: Could not create NVX-Archive content!\n");
    Print("ArcBrowser: " + refusal + "\n");
    result = AddResult::Stopped;
    return false;
  }
  FileHandle* input = fs_->OpenRead(file.c_str());
  bool copied = true;
  if (!input) {
    Print("ArcBrowser: " + Formatted("The file '%s' could not be opened!", name) + "\n");
  } else {
    copied = CopyIntoContent(input, content, size, name, buffer, reporter);
    fs_->Close(input);
  }
  // The content is closed after a failed copy as well, since it was created either way.
  archiver_->CloseContent(content);
  if (!copied) result = AddResult::Broken;
  return copied;
}

bool ArchiveSession::CopyIntoContent(FileHandle* file, ContentHandle content, int size, const std::string& name,
                                     Buffer& buffer, SessionReporter& reporter) {
  if (!buffer.Data()) {
    Fail(reporter, Formatted("Could not read contents of file %s!", name));
    return false;
  }
  // The last piece may be smaller: a file of two and a half pieces takes three rounds. A size of
  // zero or less takes none and counts as copied.
  for (int left = std::max(size, 0); left > 0;) {
    int piece = std::min(left, kCopyPiece);
    // A short read is a failure, because the content would otherwise end early without a sign of
    // it.
    if (fs_->Read(file, buffer.Data(), piece) != piece) {
      Fail(reporter, Formatted("Could not read contents of file %s!", name));
      return false;
    }
    if (archiver_->WriteContent(content, buffer.Data(), uint32_t(piece)) != uint32_t(piece)) {
      Fail(reporter, Formatted("Could not write contents of file %s to NVX-Archive!", name));
      return false;
    }
    left -= piece;
  }
  return true;
}

bool ArchiveSession::Remove(const std::vector<std::string>& names, SessionReporter& reporter) {
  // The refusal is checked last, so its message appears only when the removal could otherwise go
  // ahead.
  if (!open_ || !archiver_->RemoveContent || RefusesWrites(reporter)) return false;
  for (const std::string& name : names) archiver_->RemoveContent(archive_, name.c_str());
  return true;
}

bool ArchiveSession::Extract(const std::vector<std::string>& names, const std::string& folder,
                             SessionReporter& reporter) {
  if (!open_) return false;
  // Joining with an empty name ends the folder in a slash, so ExtractOne can simply append the
  // file name.
  std::string target = Joined(folder, "");
  Print("ArcBrowser: Extracting to folder " + target + "...\n");
  Buffer buffer(kernel_);
  std::string skipped;
  for (const std::string& name : names) {
    // Contents the inspection found cut short are skipped with their reason, and the rest are
    // still extracted. A failure in ExtractOne, by contrast, ends the run.
    auto cut = std::find_if(cutContents_.begin(), cutContents_.end(),
                            [&](const auto& content) { return content.first == name; });
    if (cut != cutContents_.end()) {
      Print("ArcBrowser: Not extracting " + name + ": " + cut->second + "!\n");
      skipped += "\n" + cut->second + ".";
    } else if (!ExtractOne(name, target, buffer, reporter)) {
      return false;
    }
    if (!reporter.KeepGoing()) return false;
  }
  if (skipped.empty()) return true;
  // The skipped contents are gathered into one box at the end, and the false result keeps the
  // caller from announcing success.
  reporter.ShowError("The archive is damaged; these contents were left out:" + skipped);
  return false;
}

bool ArchiveSession::ExtractOne(const std::string& name, const std::string& folder, Buffer& buffer,
                                SessionReporter& reporter) {
  Print("ArcBrowser: Extracting " + name + " ...\n");
  ContentHandle content = archiver_->OpenContent ? archiver_->OpenContent(archive_, name.c_str()) : nullptr;
  if (!content) {
    std::string text = Formatted("ArcBrowser: Could not open NVX-Archive content %s!", name);
    Print(text + "\n");
    reporter.ShowError(text);
    return false;
  }
  std::string outputName = OutputName(name);
  // The file takes its name only once the whole content is in it; a file
  // there before stays as it was when the copy fails.
  wad::WholeFile file(fs_, folder + outputName);
  // The order matters: without a usable name or a buffer, the output file is not opened at all.
  if (outputName.empty() || !buffer.Data() || !file.Open()) {
    archiver_->CloseContent(content);
    Print("ArcBrowser: Could not create the output file " + name + "!\n");
    reporter.ShowError("Could not create output file!");
    return false;
  }
  CopyOutcome outcome = CopyOutOfContent(content, file, buffer);
  // Committing is part of the writing, so a failed commit is reported like a failed write.
  if (outcome == CopyOutcome::Copied && !file.Commit()) outcome = CopyOutcome::WriteFailed;
  archiver_->CloseContent(content);
  if (outcome == CopyOutcome::ReadFailed) {
    std::string text = Formatted("ArcBrowser: Could not open NVX-Archive content %s!", name);
    Print(text + "\n");
    reporter.ShowError(text);
  } else if (outcome == CopyOutcome::WriteFailed) {
    Print("ArcBrowser: Could not create the output file " + name + "!\n");
    reporter.ShowError("Could not create output file!");
  }
  return outcome == CopyOutcome::Copied;
}

// A content that reads short, or a file that takes fewer bytes than given,
// would leave a truncated file behind that looks whole.
ArchiveSession::CopyOutcome ArchiveSession::CopyOutOfContent(ContentHandle content, wad::WholeFile& file,
                                                             Buffer& buffer) {
  // A content of size 0 skips the loop and counts as copied, which yields an empty file.
  uint32_t left = archiver_->GetContentSize(content);
  while (left > 0) {
    uint32_t piece = std::min<uint32_t>(left, kCopyPiece);
    if (archiver_->ReadContent(content, buffer.Data(), piece) != piece) return CopyOutcome::ReadFailed;
    if (!file.Write(buffer.Data(), int(piece))) return CopyOutcome::WriteFailed;
    left -= piece;
  }
  return CopyOutcome::Copied;
}

// The file's size before and after tells whether anything was gained; the
// archiver's flag only whether the archive is compact now.
ArchiveSession::DefragResult ArchiveSession::Defragment(SessionReporter& reporter) {
  DefragResult result{DefragResult::Failed, 0, 0};
  if (!open_ || !archiver_->Defragment || RefusesWrites(reporter)) return result;
  // Both measurements use the path settled by Inspect, so they look at the same file before and
  // after.
  result.sizeBefore = fs_->GetFileSize(path_.c_str());
  bool compact = archiver_->Defragment(archive_) != 0;
  result.sizeAfter = fs_->GetFileSize(path_.c_str());
  if (!compact) {
    Fail(reporter, "The archive could not be defragmented!\nLook at the console for details!");
  } else {
    // Going from 1000 to 800 bytes is Compacted; staying at 1000 is NothingToGain, although the
    // archiver reports success in both cases.
    result.kind = result.sizeAfter < result.sizeBefore ? DefragResult::Compacted : DefragResult::NothingToGain;
  }
  return result;
}

}  // namespace nvx::arcbrowser
