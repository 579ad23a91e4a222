#include "ArcBrowser/logic/ArchiveSession.h"

#include <algorithm>
#include <cstdio>

#include "ArcBrowser/logic/ExtractPaths.h"
#include "shared/Say.h"

namespace nvx::arcbrowser {

// The copy buffer, taken from the kernel's allocator for one operation.
class ArchiveSession::Buffer {
 public:
  explicit Buffer(IKernel* kernel) : kernel_(kernel) {
    block_ = kernel && kernel->Alloc ? kernel->Alloc(kCopyPiece) : nullptr;
  }
  ~Buffer() {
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

std::string Formatted(const char* pattern, const std::string& value) {
  std::vector<char> text(std::string(pattern).size() + value.size() + 1);
  std::snprintf(text.data(), text.size(), pattern, value.c_str());
  return text.data();
}

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

void ArchiveSession::Print(const std::string& line) const { Say(kernel_, line); }

void ArchiveSession::Fail(SessionReporter& reporter, const std::string& text) const {
  Print("ArcBrowser: " + text + "\n");
  reporter.ShowError(text);
}

bool ArchiveSession::Supports(int operation) const {
  return archiver_ && archiver_->Supports && archiver_->Supports(operation) != 0;
}

bool ArchiveSession::Open(const std::string& path) {
  Close();
  if (!archiver_ || !archiver_->OpenArchive) return false;
  archive_ = archiver_->OpenArchive(path.c_str());
  open_ = archive_ != nullptr;
  return open_;
}

bool ArchiveSession::Create(const std::string& path) {
  Close();
  if (!archiver_ || !archiver_->CreateArchive) return false;
  archive_ = archiver_->CreateArchive(path.c_str());
  open_ = archive_ != nullptr;
  return open_;
}

void ArchiveSession::Close() {
  if (!open_) return;
  if (archiver_->CloseArchive) archiver_->CloseArchive(archive_);
  archive_ = nullptr;
  open_ = false;
}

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

ArchiveSession::AddResult ArchiveSession::AddFiles(const std::string& folder, const std::vector<std::string>& names,
                                                   SessionReporter& reporter) {
  if (!open_) return AddResult::Stopped;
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
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  std::string file = Joined(folder, name);
  int size = fs_->GetFileSize(file.c_str());
  char bytes[32];
  std::snprintf(bytes, sizeof bytes, " (%u bytes) ", static_cast<unsigned>(std::max(size, 0)));
  Print("ArcBrowser: Adding file " + name + bytes + "!\n");
  ContentHandle content = archiver_->CreateContent ? archiver_->CreateContent(archive_, name.c_str()) : nullptr;
  if (!content) {
    reporter.ShowError("Could not create NVX-Archive content!");
    Print("ArcBrowser: Could not create NVX-Archive content!\n");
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
  for (int left = std::max(size, 0); left > 0;) {
    int piece = std::min(left, kCopyPiece);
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

void ArchiveSession::Remove(const std::vector<std::string>& names) {
  if (!open_ || !archiver_->RemoveContent) return;
  for (const std::string& name : names) archiver_->RemoveContent(archive_, name.c_str());
}

bool ArchiveSession::Extract(const std::vector<std::string>& names, const std::string& folder,
                             SessionReporter& reporter) {
  if (!open_) return false;
  std::string target = Joined(folder, "");
  Print("ArcBrowser: Extracting to folder " + target + "...\n");
  Buffer buffer(kernel_);
  for (const std::string& name : names) {
    if (!ExtractOne(name, target, buffer, reporter)) return false;
    if (!reporter.KeepGoing()) return false;
  }
  return true;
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
  std::string output = folder + outputName;
  // Opening for writing creates the file or empties the one there.
  FileHandle* file = outputName.empty() || !buffer.Data() ? nullptr : fs_->OpenWrite(output.c_str());
  if (!file) {
    archiver_->CloseContent(content);
    Print("ArcBrowser: Could not create the output file " + name + "!\n");
    reporter.ShowError("Could not create output file!");
    return false;
  }
  CopyOutcome outcome = CopyOutOfContent(content, file, buffer);
  if (!fs_->Close(file)) outcome = CopyOutcome::WriteFailed;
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
ArchiveSession::CopyOutcome ArchiveSession::CopyOutOfContent(ContentHandle content, FileHandle* file, Buffer& buffer) {
  uint32_t left = archiver_->GetContentSize(content);
  while (left > 0) {
    uint32_t piece = std::min<uint32_t>(left, kCopyPiece);
    if (archiver_->ReadContent(content, buffer.Data(), piece) != piece) return CopyOutcome::ReadFailed;
    if (fs_->Write(file, buffer.Data(), int(piece)) != int(piece)) return CopyOutcome::WriteFailed;
    left -= piece;
  }
  return CopyOutcome::Copied;
}

void ArchiveSession::Defragment() {
  if (open_ && archiver_->Defragment) archiver_->Defragment(archive_);
}

}  // namespace nvx::arcbrowser
