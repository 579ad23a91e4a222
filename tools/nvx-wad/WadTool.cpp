/*
 * Runs one command on a WAD archive and turns its result into an exit code. Run picks the method
 * by command word and argument count. Messages handed to Collect gather in one list for the whole
 * process, and Fail, Say and Succeed each empty it in their own way, so a command should end
 * through one of them. List, Extract and Cat open through OpenToRead and report damage after
 * giving out what they can; Remove, Rename and Compact go through OpenToChange, which refuses a
 * damaged archive first. Both openers have printed the reason when they return null, so callers
 * just return 1.
 */
#include "tools/nvx-wad/WadTool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "formats/wad/Compaction.h"
#include "formats/wad/WadDamage.h"
#include "formats/wad/WholeFile.h"
#include "platform/Directory.h"
#include "tools/nvx-wad/ContentNames.h"
#include "tools/nvx-wad/Progress.h"

namespace nvx::wadtool {

namespace {

// The most bytes that one step of extract or cat holds in memory, so the size of a content does
// not matter.
constexpr uint32_t kChunk = 1 << 16;

// The list is made on first use and shared by every WadTool, since it belongs to no object.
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

// Closes a content on every way out of a method, including the early returns. Where a method also
// owns the archive, declare the content after it: locals are destroyed in reverse order, so the
// content closes while its archive is still open.
struct ContentCloser {
  void operator()(wad::WadContent* content) const { wad::CloseContent(content); }
};
using ContentPtr = std::unique_ptr<wad::WadContent, ContentCloser>;

}  // namespace

// A null text is kept as an empty message, because a std::string must not be built from null.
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
      "  compact ARCHIVE                 move every content down over unused bytes and free ranges,\n"
      "                                  then cut the file behind the last one\n"
      "  --help                          show this text\n"
      "\n"
      "list, extract, cat and check only read the archive. A damaged archive (cut short, a\n"
      "broken chain) is reported with a line and exit code 1; add, remove, rename and compact\n"
      "leave it unchanged, list and extract still give what can be read. compact can be\n"
      "interrupted at any moment: the archive stays whole, only maybe less compact.\n"
      "Exit code 0 on success, 1 with a one-line message on standard error on failure.\n");
}

// A collected message wins over the caller's text, as it was raised closer to the cause. Only the
// first line of the first one is shown, which keeps failures to one line; the rest are dropped.
// Returns 1 so that callers can write "return Fail(...)".
int WadTool::Fail(const std::string& message) {
  std::string line = message;
  if (!Messages().empty()) line = FirstLine(Messages().front());
  std::fprintf(stderr, "nvx-wad: %s\n", line.c_str());
  Messages().clear();
  return 1;
}

// Prints a line that does not end the command by itself. Collected messages are dropped in its
// favour, and stdout is flushed first so that earlier output stands before this line when both
// streams go to the same place.
void WadTool::Say(const std::string& line) {
  Messages().clear();
  std::fflush(stdout);
  std::fprintf(stderr, "nvx-wad: %s\n", line.c_str());
}

// The sentence "PATH is damaged: DAMAGE" is also built in ExtractOne and compared in Extract, so
// the three must keep the same wording.
int WadTool::Damaged(const wad::WadArchive& archive, const std::string& damage, const char* tail) {
  Say(std::string(archive.path) + " is damaged: " + damage + tail);
  return 1;
}

// Messages of an operation that still succeeded are passed on as they are.
int WadTool::Succeed() {
  for (const std::string& message : Messages()) {
    // Adds a line break only where the message does not bring its own.
    std::fprintf(stderr, "nvx-wad: %s%s", message.c_str(), message.ends_with('\n') ? "" : "\n");
  }
  Messages().clear();
  return 0;
}

// Each command is matched together with its argument count, where n includes the command word. A
// known command with a wrong count falls through to the table below.
int WadTool::Run(const std::vector<std::string>& args) {
  if (args.empty()) return Fail("no command given; see nvx-wad --help");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    PrintUsage();
    return 0;
  }
  size_t n = args.size();
  // The arguments behind the archive. The start is held to n, so with one or two arguments it is
  // the end of the vector and rest is empty, not a step past the end.
  std::vector<std::string> rest(args.begin() + (n > 2 ? 2 : n), args.end());
  if (command == "create" && n == 2) return Create(args[1]);
  if (command == "list" && n == 2) return List(args[1]);
  if (command == "add" && n >= 3) return Add(args[1], rest);
  // Names start at the fourth argument; with n == 3 the list is empty, which Extract takes as all
  // contents.
  if (command == "extract" && n >= 3) return Extract(args[1], args[2], {args.begin() + 3, args.end()});
  if (command == "remove" && n >= 3) return Remove(args[1], rest);
  if (command == "rename" && n == 4) return Rename(args[1], args[2], args[3]);
  if (command == "cat" && n == 3) return Cat(args[1], args[2]);
  if (command == "check" && n == 2) return Check(args[1]);
  if (command == "compact" && n == 2) return Compact(args[1]);
  static const char* const kCommands[] = {"create", "list", "add",   "extract", "remove",
                                          "rename", "cat",  "check", "compact"};
  // Tells a wrong argument count from an unknown word. A new command must be added to this table
  // too, or its misuse would be reported as unknown.
  for (const char* known : kCommands) {
    if (command == known) return Fail("wrong arguments for '" + command + "'; see nvx-wad --help");
  }
  return Fail("unknown command '" + command + "'; see nvx-wad --help");
}

namespace {

// "812 bytes", "60.0 KB", "26.9 MB" (units of 1024).
std::string AmountOfBytes(uint64_t bytes) {
  // Below 1024 the count is exact; above it one decimal is kept, so 1536 gives "1.5 KB".
  char text[32];
  if (bytes < 1024) std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  else if (bytes < 1024 * 1024) std::snprintf(text, sizeof text, "%.1f KB", bytes / 1024.0);
  else std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
  return text;
}

}  // namespace

// The caller owns the result and closes it through an ArchivePtr. The archive may be damaged: that
// is not looked at here, so that readers can still get at what is left.
wad::WadArchive* WadTool::OpenToRead(const std::string& archive) {
  wad::WadArchive* opened = wad::OpenArchive(kernel_, fs_, archive.c_str(), true);
  if (!opened) Fail("cannot open " + archive);
  return opened;
}

// Damage is asked about before readOnly, so a damaged archive is named as such even when it is
// read-only as well. On a refusal the ArchivePtr closes the archive again; only release at the end
// hands it to the caller.
wad::WadArchive* WadTool::OpenToChange(const std::string& archive) {
  ArchivePtr opened(wad::OpenArchive(kernel_, fs_, archive.c_str()));
  if (!opened) return Fail("cannot open " + archive), nullptr;
  opened->gatherAppends = true;
  std::string damage = wad::DescribeDamage(*opened);
  if (!damage.empty()) return Damaged(*opened, damage, "; it is left unchanged"), nullptr;
  if (opened->readOnly)
    return Say(std::string(opened->path) + " cannot be changed: " + opened->readOnlyReason), nullptr;
  return opened.release();
}

int WadTool::Create(const std::string& archive) {
  ArchivePtr created(wad::CreateArchive(kernel_, fs_, archive.c_str()));
  if (!created) return Fail("cannot create " + archive);
  return Succeed();
}

int WadTool::List(const std::string& archive) {
  ArchivePtr opened(OpenToRead(archive));
  if (!opened) return 1;
  // At gives null behind the last entry, which ends the loop. The lines go out before the damage
  // is looked for, so a broken archive still lists its readable entries and then returns 1.
  for (uint32_t i = 0; const wad::FatEntry* entry = opened->fat.At(i); ++i) {
    std::printf("%u\t%s\n", entry->size, entry->name);
  }
  std::string damage = wad::DescribeDamage(*opened);
  return damage.empty() ? Succeed() : Damaged(*opened, damage);
}

// Every content that can be written is written; a name that gives no safe
// file name or a content cut short is skipped with a line.
int WadTool::Extract(const std::string& archive, const std::string& folder, const std::vector<std::string>& names) {
  // The folder must exist already; extract does not create it.
  platform::PathInfo place = platform::LookupPath(folder.c_str());
  if (!place.exists) return Fail("'" + folder + "' does not exist");
  if (!place.isDirectory) return Fail("'" + folder + "' is no folder");
  ArchivePtr opened(OpenToRead(archive));
  if (!opened) return 1;
  // Names are copied, as the list may come from the command line or, when that gave none, from the
  // archive's own table.
  std::vector<std::string> wanted = names;
  if (wanted.empty()) {
    for (uint32_t i = 0; const wad::FatEntry* entry = opened->fat.At(i); ++i) wanted.emplace_back(entry->name);
  }
  Progress progress;
  // Holds the file names already claimed, said the problem lines already printed.
  std::set<std::string> written;
  std::set<std::string> said;
  bool stop = false;
  // Taken once here and passed on, so that each content can be checked against the file's end
  // without asking again.
  uint64_t fileSize = wad::ArchiveFileSize(*opened);
  for (size_t i = 0; i < wanted.size() && !stop; ++i) {
    std::string last = SafeLastComponent(wanted[i]);
    std::string problem;
    // Only the last component names the file, so contents "a/x" and "b/x" would both become "x":
    // the second is refused and the first kept. The name is claimed before the content is written,
    // so it stays taken even if that fails. An empty component goes on to ExtractOne, which words
    // the problem.
    if (!last.empty() && !written.insert(last).second) {
      problem = "two contents would both be written to '" + Shown(folder + "/" + last) + "'";
    } else {
      problem = ExtractOne(opened.get(), wanted[i], folder, fileSize, stop);
    }
    if (!problem.empty()) Say(problem), said.insert(problem);
    progress.Update("extracting " + Count(i + 1, wanted.size(), "contents"));
  }
  std::string damage = wad::DescribeDamage(*opened);
  // ExtractOne may have reported the same damage for a cut content; the final line is left out
  // when it would repeat that one word for word.
  if (!damage.empty() && !said.count(opened->path + (" is damaged: " + damage))) return Damaged(*opened, damage);
  // One skipped content is enough for exit code 1, even if the others were written.
  return said.empty() ? Succeed() : 1;
}

// Returns an empty string on success, otherwise the line to print. stop is set when reading the
// content or writing the file fails, which ends the whole run; a bad name, a missing content or a
// cut one leaves it alone, so the next content is tried.
std::string WadTool::ExtractOne(wad::WadArchive* archive, const std::string& name, const std::string& folder,
                                uint64_t fileSize, bool& stop) {
  std::string last = SafeLastComponent(name);
  if (last.empty()) return "the content name '" + Shown(name) + "' gives no file name";
  if (HoldsControlCharacter(last)) return "the content name '" + Shown(name) + "' holds a control character";
  ContentPtr content(wad::OpenContent(archive, name.c_str()));
  if (!content) return "no content named '" + Shown(name) + "'";
  // Checked before the output file is opened, so a cut content does not touch the folder.
  std::string cut = wad::DescribeCutContent(*content->entry, fileSize);
  if (!cut.empty()) return archive->path + (" is damaged: " + cut);
  std::string target = folder + "/" + last;
  // The file takes its name only once all of the content is in it.
  wad::WholeFile out(fs_, target);
  // Cleared because a failing Open need not set errno, and an old value would then be printed as
  // the reason. It is saved right after the call, before building the message can change it.
  errno = 0;
  if (!out.Open()) {
    const int reason = errno;
    return stop = true, "cannot write '" + target + "'" + (reason ? std::string(": ") + std::strerror(reason) : "");
  }
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  uint32_t size = wad::ContentSize(content.get());
  bool ok = true;
  // With full reads a content of 150000 bytes takes three turns: 65536, 65536 and 18928. A read of
  // 0 before size is reached is an error; without that test the loop would never end.
  for (uint32_t done = 0; ok && done < size;) {
    uint32_t got = wad::ReadContent(content.get(), buffer.get(), kChunk);
    if (got == 0) return stop = true, "cannot read all of '" + name + "'";
    ok = out.Write(buffer.get(), static_cast<int>(got));
    done += got;
  }
  // Commit is reached only when every write succeeded, so a partial file does not get the target
  // name.
  if (!ok || !out.Commit()) return stop = true, "could not write all of '" + target + "'";
  return {};
}

int WadTool::Remove(const std::string& archive, const std::vector<std::string>& names) {
  ArchivePtr opened(OpenToChange(archive));
  if (!opened) return 1;
  // Names are taken in order and the first one not found ends the command, after those before it
  // have been removed. A name given twice is therefore not found the second time.
  for (const std::string& name : names) {
    if (!opened->fat.Find(name.c_str())) return Fail("no content named '" + Shown(name) + "'");
    if (!wad::RemoveContent(opened.get(), name.c_str())) return Fail("cannot remove '" + Shown(name) + "'");
  }
  return Succeed();
}

int WadTool::Rename(const std::string& archive, const std::string& oldName, const std::string& newName) {
  // The new name is checked before the archive is opened. Later messages can print it as it is,
  // because control characters have been ruled out. The old name is not checked this way, so a
  // content with a tab in its name can still be given a better one.
  std::string problem = NameProblem(newName);
  if (!problem.empty()) return Fail("the name '" + Shown(newName) + "' " + problem);
  if (newName.size() > wad::kMaxNameLength) return Fail("the name '" + newName + "' is longer than 31 characters");
  ArchivePtr opened(OpenToChange(archive));
  if (!opened) return 1;
  const wad::FatEntry* entry = opened->fat.Find(oldName.c_str());
  if (!entry) return Fail("no content named '" + Shown(oldName) + "'");
  const wad::FatEntry* holder = opened->fat.Find(newName.c_str());
  // Finding the content that is being renamed is no clash, as when both names are the same; only
  // another holder is.
  if (holder && holder != entry) return Fail("a content named '" + newName + "' exists already");
  if (!wad::RenameContent(opened.get(), oldName.c_str(), newName.c_str())) {
    return Fail("cannot rename '" + Shown(oldName) + "'");
  }
  return Succeed();
}

// A content cut short is refused before any of its bytes is written out.
int WadTool::Cat(const std::string& archive, const std::string& name) {
  ArchivePtr opened(OpenToRead(archive));
  if (!opened) return 1;
  ContentPtr content(wad::OpenContent(opened.get(), name.c_str()));
  if (!content) return Fail("no content named '" + Shown(name) + "'");
  std::string cut = wad::DescribeCutContent(*opened, *content->entry);
  if (!cut.empty()) return Damaged(*opened, cut);
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  for (uint32_t got; (got = wad::ReadContent(content.get(), buffer.get(), kChunk)) > 0;) {
    // A short write, as on a full disk, ends the command at once.
    if (std::fwrite(buffer.get(), 1, got, stdout) != got) return Fail("cannot write to standard output");
  }
  // Bytes may still sit in the stdout buffer after the last fwrite, so a failing write can show up
  // only here.
  if (std::fflush(stdout) != 0) return Fail("cannot write to standard output");
  // Damage elsewhere in the archive does not hold back this content: its bytes are out by now, and
  // the exit code is still 1.
  std::string damage = wad::DescribeDamage(*opened);
  return damage.empty() ? Succeed() : Damaged(*opened, damage);
}

int WadTool::Check(const std::string& archive) {
  char completed[wad::kPathCapacity];
  if (!wad::CompleteArchivePath(archive.c_str(), completed, sizeof completed)) return Fail("the path is too long");
  // Asked first so that a missing file gets a plain reason instead of a layout problem.
  if (!fs_->IsFile(completed)) return Fail(std::string(completed) + ": no such file");
  wad::CheckReport report = wad::CheckArchive(fs_, completed);
  if (!report.Consistent()) return Fail(std::string(completed) + ": " + report.problem);
  // Bytes nothing reaches (an interrupted add leaves them) are no damage, but worth a word.
  ArchivePtr opened(wad::OpenArchive(kernel_, fs_, completed, true));
  // Failing to open costs only the remark about unused bytes; the verdict of CheckArchive stands.
  const uint64_t unused = opened ? wad::ReclaimableBytes(*opened) : 0;
  std::string tail = unused ? "; " + AmountOfBytes(unused) + " unused, `nvx-wad compact` gives them back" : "";
  std::printf("%s: consistent, %u contents, %u free ranges%s\n", completed, report.contents, report.freeRanges,
              tail.c_str());
  return Succeed();
}

int WadTool::Compact(const std::string& archive) {
  ArchivePtr opened(OpenToChange(archive));
  if (!opened) return 1;
  // The function that cuts the file is passed in, so the compaction calls back into the platform
  // for that step.
  wad::CompactReport report = wad::CompactArchive(opened.get(), platform::TruncateFile);
  using Outcome = wad::CompactReport::Outcome;
  // Nothing to gain counts as success with exit code 0; any outcome other than this and Compacted
  // is a failure.
  if (report.outcome == Outcome::NothingToGain) {
    std::printf("%s: nothing to gain, no byte is unused\n", opened->path);
    return Succeed();
  }
  if (report.outcome != Outcome::Compacted) return Fail("cannot compact " + archive);
  std::printf("%s: compacted from %llu to %llu bytes\n", opened->path,
              static_cast<unsigned long long>(report.fileSizeBefore),
              static_cast<unsigned long long>(report.fileSizeAfter));
  return Succeed();
}

}  // namespace nvx::wadtool
