#pragma once
// What the archive browser does with the archive of the current archiver:
// open, create, list, add disk files, remove, extract, defragment. Every
// archive access goes through the archiver's table and every disk file
// through the kernel file system; the window only chooses and shows.
#include <string>
#include <utility>
#include <vector>

#include "shared/IArchiver.h"
#include "shared/IFileSystem.h"
#include "shared/IKernel.h"

namespace nvx::wad {
class WholeFile;
}

namespace nvx::arcbrowser {

// How an operation tells the user about a problem and lets its window live
// while it works.
class SessionReporter {
 public:
  virtual ~SessionReporter() = default;
  virtual void ShowError(const std::string& text) = 0;  // "ERROR" box, error icon
  // Between two files of a long operation; false ends the operation early.
  virtual bool KeepGoing() { return true; }
};

// Pieces in which contents and files are copied.
constexpr int kCopyPiece = 32768;

class ArchiveSession {
 public:
  ArchiveSession(IKernel* kernel, IFileSystem* fileSystem) : kernel_(kernel), fs_(fileSystem) {}
  ~ArchiveSession() { Close(); }
  ArchiveSession(const ArchiveSession&) = delete;
  ArchiveSession& operator=(const ArchiveSession&) = delete;

  // The archiver of the archives to come; an open archive must be closed first.
  void SetArchiver(IArchiver* archiver) { archiver_ = archiver; }
  IArchiver* Archiver() const { return archiver_; }
  bool Supports(int operation) const;

  bool IsOpen() const { return open_; }
  // A WAD archive is checked as it opens, with the code nvx-wad uses: a
  // damaged one is read (list, extract what is intact) and never written.
  bool Open(const std::string& path);
  bool Create(const std::string& path);
  void Close();
  // The damage found at open, empty when none.
  const std::string& Damage() const { return damage_; }
  // Why nothing may be written to the open archive, empty when it may.
  const std::string& WriteRefusal() const { return refusal_; }
  // True, after a line and a box naming the reason, when nothing may be written.
  bool RefusesWrites(SessionReporter& reporter) const;
  // The archive file's path as the archiver completed it.
  const std::string& ArchivePath() const { return path_; }

  // Names in the archive's own order, up to the first null.
  std::vector<std::string> ContentNames() const;

  enum class AddResult { Done, Stopped, Broken };
  // Each file of the folder becomes a content named after it. Stopped: a
  // content could not be made, the files after it were left out. Broken: a
  // file could not be copied whole; the operation ended there.
  AddResult AddFiles(const std::string& folder, const std::vector<std::string>& names, SessionReporter& reporter);
  // False, after the box, when the archive may not be written.
  bool Remove(const std::vector<std::string>& names, SessionReporter& reporter);
  // Writes each content into the folder under the last part of its name; a
  // file appears only with the whole content in it. A content cut short is
  // left out and the others are written. True when every content was written.
  bool Extract(const std::vector<std::string>& names, const std::string& folder, SessionReporter& reporter);

  struct DefragResult {
    enum Kind { Compacted, NothingToGain, Failed } kind;
    int sizeBefore;
    int sizeAfter;
  };
  DefragResult Defragment(SessionReporter& reporter);

 private:
  class Buffer;
  void Print(const std::string& line) const;
  void Fail(SessionReporter& reporter, const std::string& text) const;
  bool AddOne(const std::string& folder, const std::string& name, Buffer& buffer, SessionReporter& reporter,
              AddResult& result);
  bool CopyIntoContent(FileHandle* file, ContentHandle content, int size, const std::string& name, Buffer& buffer,
                       SessionReporter& reporter);
  bool ExtractOne(const std::string& name, const std::string& folder, Buffer& buffer, SessionReporter& reporter);
  enum class CopyOutcome { Copied, ReadFailed, WriteFailed };
  CopyOutcome CopyOutOfContent(ContentHandle content, wad::WholeFile& file, Buffer& buffer);

  IKernel* kernel_;
  IFileSystem* fs_;
  std::string AddRefusal(const std::string& name) const;
  void Inspect(const std::string& path);

  IArchiver* archiver_ = nullptr;
  ArchiveHandle archive_ = nullptr;
  bool open_ = false;
  std::string path_;
  std::string damage_;
  std::string refusal_;
  std::vector<std::pair<std::string, std::string>> cutContents_;  // name, what is missing
  size_t nameLimit_ = 0;                                          // 0: the archiver's names have no known limit
};

}  // namespace nvx::arcbrowser
