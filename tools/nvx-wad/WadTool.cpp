#include "tools/nvx-wad/WadTool.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "tools/nvx-wad/Progress.h"

namespace nvx::wadtool {

namespace {

constexpr uint32_t kChunk = 1 << 16;

std::vector<std::string>& Messages() {
  static std::vector<std::string> messages;
  return messages;
}

std::string FirstLine(const std::string& text) {
  size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

std::string Count(size_t done, size_t total, const char* what) {
  return std::to_string(done) + "/" + std::to_string(total) + " " + what;
}

std::string Mebibytes(uint64_t done, uint64_t total) {
  return std::to_string(done >> 20) + "/" + std::to_string(total >> 20) + " MiB";
}

struct ArchiveCloser {
  void operator()(wad::WadArchive* archive) const { wad::CloseArchive(archive); }
};
using ArchivePtr = std::unique_ptr<wad::WadArchive, ArchiveCloser>;

struct ContentCloser {
  void operator()(wad::WadContent* content) const { wad::CloseContent(content); }
};
using ContentPtr = std::unique_ptr<wad::WadContent, ContentCloser>;

}  // namespace

void WadTool::Collect(const char* text) { Messages().emplace_back(text ? text : ""); }

void PrintUsage() {
  std::printf(
      "Usage: nvx-wad COMMAND ARCHIVE [ARGUMENTS]\n"
      "Works on WAD archives; \".wad\" is appended to ARCHIVE unless it ends in it.\n"
      "\n"
      "  create ARCHIVE                  make a new, empty archive (an existing file is replaced)\n"
      "  list ARCHIVE                    one line per content in chain order: size, a tab, name\n"
      "  add ARCHIVE FILE...             add files, creating the archive when it does not exist;\n"
      "                                  each content is named after the file's last path component\n"
      "  extract ARCHIVE DIR [NAME...]   write contents (all when no names) into DIR\n"
      "  remove ARCHIVE NAME...          remove contents\n"
      "  rename ARCHIVE OLD NEW          give a content a new name\n"
      "  cat ARCHIVE NAME                write a content's bytes to standard output\n"
      "  check ARCHIVE                   verify the archive's layout; reports the first broken invariant\n"
      "  --help                          show this text\n"
      "\n"
      "Exit code 0 on success, 1 with a one-line message on standard error on failure.\n");
}

std::string SafeLastComponent(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  return last.empty() || last == "." || last == ".." ? std::string() : last;
}

int WadTool::Fail(const std::string& message) {
  std::string line = message;
  if (!Messages().empty()) line = FirstLine(Messages().front());
  std::fprintf(stderr, "nvx-wad: %s\n", line.c_str());
  Messages().clear();
  return 1;
}

// Messages of an operation that still succeeded (a damaged chain, say) are
// passed on as they are.
int WadTool::Succeed() {
  for (const std::string& message : Messages()) {
    std::fprintf(stderr, "nvx-wad: %s%s", message.c_str(), message.ends_with('\n') ? "" : "\n");
  }
  Messages().clear();
  return 0;
}

int WadTool::Run(const std::vector<std::string>& args) {
  if (args.empty()) return Fail("no command given; see nvx-wad --help");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    PrintUsage();
    return 0;
  }
  size_t n = args.size();
  std::vector<std::string> rest(args.begin() + (n > 2 ? 2 : n), args.end());
  if (command == "create" && n == 2) return Create(args[1]);
  if (command == "list" && n == 2) return List(args[1]);
  if (command == "add" && n >= 3) return Add(args[1], rest);
  if (command == "extract" && n >= 3) return Extract(args[1], args[2], {args.begin() + 3, args.end()});
  if (command == "remove" && n >= 3) return Remove(args[1], rest);
  if (command == "rename" && n == 4) return Rename(args[1], args[2], args[3]);
  if (command == "cat" && n == 3) return Cat(args[1], args[2]);
  if (command == "check" && n == 2) return Check(args[1]);
  static const char* const kCommands[] = {"create", "list", "add", "extract", "remove", "rename", "cat", "check"};
  for (const char* known : kCommands) {
    if (command == known) return Fail("wrong arguments for '" + command + "'; see nvx-wad --help");
  }
  return Fail("unknown command '" + command + "'; see nvx-wad --help");
}

wad::WadArchive* WadTool::OpenOrFail(const std::string& archive) {
  wad::WadArchive* opened = wad::OpenArchive(kernel_, fs_, archive.c_str());
  if (!opened) Fail("cannot open " + archive);
  return opened;
}

int WadTool::Create(const std::string& archive) {
  ArchivePtr created(wad::CreateArchive(kernel_, fs_, archive.c_str()));
  if (!created) return Fail("cannot create " + archive);
  return Succeed();
}

int WadTool::List(const std::string& archive) {
  ArchivePtr opened(OpenOrFail(archive));
  if (!opened) return 1;
  for (uint32_t i = 0; const wad::FatEntry* entry = opened->fat.At(i); ++i) {
    std::printf("%u\t%s\n", entry->size, entry->name);
  }
  return Succeed();
}

// A missing archive is created first, as a new archive to add to.
int WadTool::Add(const std::string& archive, const std::vector<std::string>& files) {
  char completed[wad::kPathCapacity];
  bool missing = wad::CompleteArchivePath(archive.c_str(), completed, sizeof completed) && !fs_->IsFile(completed);
  ArchivePtr opened(missing ? wad::CreateArchive(kernel_, fs_, completed) : OpenOrFail(archive));
  if (!opened) return missing ? Fail("cannot create " + archive) : 1;
  Progress progress;
  for (size_t i = 0; i < files.size(); ++i) {
    std::string error;
    if (!AddFile(opened.get(), files[i], error)) return Fail(error);
    progress.Update("adding " + Count(i + 1, files.size(), "files"));
  }
  return Succeed();
}

bool WadTool::AddFile(wad::WadArchive* archive, const std::string& file, std::string& error) {
  std::string name = SafeLastComponent(file);
  if (name.empty()) return error = "'" + file + "' names no file", false;
  if (name.size() > wad::kMaxNameLength) return error = "the name '" + name + "' is longer than 31 characters", false;
  if (!fs_->IsFile(file.c_str())) return error = "'" + file + "' is no file", false;
  if (archive->fat.Find(name.c_str())) return error = "a content named '" + name + "' exists already", false;
  FileHandle* in = fs_->OpenRead(file.c_str());
  if (!in) return error = "cannot read '" + file + "'", false;
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  int got = fs_->Read(in, buffer.get(), kChunk);
  uint32_t first = got > 0 ? static_cast<uint32_t>(got) : 0;
  // The first piece goes in with the new content, saving the writes of an empty one.
  uint32_t written = 0;
  ContentPtr content(wad::AddContent(archive, name.c_str(), buffer.get(), first, &written));
  if (!content) {
    fs_->Close(in);
    return error = "cannot add '" + name + "'", false;
  }
  uint64_t total = 0;  // Asked for only once the progress line shows.
  uint64_t done = first;
  Progress progress;
  bool ok = written == first;
  while (ok && (got = fs_->Read(in, buffer.get(), kChunk)) > 0) {
    ok = wad::WriteContent(content.get(), buffer.get(), static_cast<uint32_t>(got)) == static_cast<uint32_t>(got);
    done += static_cast<uint32_t>(got);
    if (total == 0 && progress.Visible()) total = static_cast<uint32_t>(fs_->GetFileSize(file.c_str()));
    progress.Update("adding " + name + ": " + Mebibytes(done, total));
  }
  fs_->Close(in);
  if (ok) return true;
  // A half-written content would pass for the file; it goes again.
  content.reset();
  wad::RemoveContent(archive, name.c_str());
  error = "could not write all of '" + name + "'";
  return false;
}

int WadTool::Extract(const std::string& archive, const std::string& folder, const std::vector<std::string>& names) {
  if (!fs_->IsDirectory(folder.c_str())) return Fail("'" + folder + "' is no folder");
  ArchivePtr opened(OpenOrFail(archive));
  if (!opened) return 1;
  std::vector<std::string> wanted = names;
  if (wanted.empty()) {
    for (uint32_t i = 0; const wad::FatEntry* entry = opened->fat.At(i); ++i) wanted.emplace_back(entry->name);
  }
  Progress progress;
  std::set<std::string> written;
  for (size_t i = 0; i < wanted.size(); ++i) {
    std::string error;
    std::string last = SafeLastComponent(wanted[i]);
    if (!last.empty() && !written.insert(last).second) {
      return Fail("two contents would both be written to '" + folder + "/" + last + "'");
    }
    if (!ExtractOne(opened.get(), wanted[i], folder, error)) return Fail(error);
    progress.Update("extracting " + Count(i + 1, wanted.size(), "contents"));
  }
  return Succeed();
}

bool WadTool::ExtractOne(wad::WadArchive* archive, const std::string& name, const std::string& folder,
                         std::string& error) {
  std::string last = SafeLastComponent(name);
  if (last.empty()) return error = "the content name '" + name + "' gives no file name", false;
  ContentPtr content(wad::OpenContent(archive, name.c_str()));
  if (!content) return error = "no content named '" + name + "'", false;
  std::string target = folder + "/" + last;
  FileHandle* out = fs_->OpenWrite(target.c_str());
  if (!out) return error = "cannot write '" + target + "'", false;
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  uint32_t size = wad::ContentSize(content.get());
  bool ok = true;
  for (uint32_t done = 0; ok && done < size;) {
    uint32_t got = wad::ReadContent(content.get(), buffer.get(), kChunk);
    if (got == 0) return fs_->Close(out), error = "cannot read all of '" + name + "'", false;
    ok = fs_->Write(out, buffer.get(), static_cast<int>(got)) == static_cast<int>(got);
    done += got;
  }
  ok = fs_->Close(out) && ok;
  if (!ok) error = "could not write all of '" + target + "'";
  return ok;
}

int WadTool::Remove(const std::string& archive, const std::vector<std::string>& names) {
  ArchivePtr opened(OpenOrFail(archive));
  if (!opened) return 1;
  for (const std::string& name : names) {
    if (!opened->fat.Find(name.c_str())) return Fail("no content named '" + name + "'");
    if (!wad::RemoveContent(opened.get(), name.c_str())) return Fail("cannot remove '" + name + "'");
  }
  return Succeed();
}

int WadTool::Rename(const std::string& archive, const std::string& oldName, const std::string& newName) {
  ArchivePtr opened(OpenOrFail(archive));
  if (!opened) return 1;
  const wad::FatEntry* entry = opened->fat.Find(oldName.c_str());
  if (!entry) return Fail("no content named '" + oldName + "'");
  if (newName.size() > wad::kMaxNameLength) return Fail("the name '" + newName + "' is longer than 31 characters");
  const wad::FatEntry* holder = opened->fat.Find(newName.c_str());
  if (holder && holder != entry) return Fail("a content named '" + newName + "' exists already");
  if (!wad::RenameContent(opened.get(), oldName.c_str(), newName.c_str())) return Fail("cannot rename '" + oldName + "'");
  return Succeed();
}

int WadTool::Cat(const std::string& archive, const std::string& name) {
  ArchivePtr opened(OpenOrFail(archive));
  if (!opened) return 1;
  ContentPtr content(wad::OpenContent(opened.get(), name.c_str()));
  if (!content) return Fail("no content named '" + name + "'");
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  for (uint32_t got; (got = wad::ReadContent(content.get(), buffer.get(), kChunk)) > 0;) {
    if (std::fwrite(buffer.get(), 1, got, stdout) != got) return Fail("cannot write to standard output");
  }
  if (std::fflush(stdout) != 0) return Fail("cannot write to standard output");
  return Succeed();
}

int WadTool::Check(const std::string& archive) {
  char completed[wad::kPathCapacity];
  if (!wad::CompleteArchivePath(archive.c_str(), completed, sizeof completed)) return Fail("the path is too long");
  if (!fs_->IsFile(completed)) return Fail(std::string(completed) + ": no such file");
  wad::CheckReport report = wad::CheckArchive(fs_, completed);
  if (!report.Consistent()) return Fail(std::string(completed) + ": " + report.problem);
  std::printf("%s: consistent, %u contents, %u free ranges\n", completed, report.contents, report.freeRanges);
  return Succeed();
}

}  // namespace nvx::wadtool
