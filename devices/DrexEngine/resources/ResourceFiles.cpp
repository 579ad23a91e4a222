/*
 * Reads resource bytes by two routes: loose files go whole into a vector, while textures are
 * streamed out of an archive to a callback. Failures are reported as sentence endings such as "was
 * not found", which the caller puts after the resource's name. For a texture the archive is opened
 * first, then the content, then its size is checked and the callback runs; OpenContent holds both
 * handles for that time.
 */
#include "devices/DrexEngine/resources/ResourceFiles.h"

#include "shared/IArchiver.h"
#include "shared/IFileSystem.h"

namespace nvx::drex {
namespace {

constexpr const char* kTextureArchive = "Texture.wad";

// Returns false so that a caller can report and leave in one statement; a null error is allowed.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Closes the archive and content on every way out.
class OpenContent {
 public:
  OpenContent(IArchiver* archiver, ArchiveHandle archive) : archiver_(archiver), archive_(archive) {}
  ~OpenContent() {
    // The content goes first, since it was opened from the archive. It is null if Open found
    // nothing.
    if (content_) archiver_->CloseContent(content_);
    if (archive_) archiver_->CloseArchive(archive_);
  }
  OpenContent(const OpenContent&) = delete;
  OpenContent& operator=(const OpenContent&) = delete;

  bool Open(const std::string& name) {
    content_ = archiver_->OpenContent(archive_, name.c_str());
    if (!content_) content_ = archiver_->OpenContent(archive_, (name + ".KVP").c_str());
    return content_ != nullptr;
  }
  bool Take(const ResourceFiles::ContentReader& take, std::string* error) {
    uint32_t size = archiver_->GetContentSize(content_);
    // Checked before the callback runs, so it does not see a size above the limit.
    if (size > kMaxTextureContent) return Fail(error, "is too large");
    // The reader uses this object's open content, so it must not be kept after `take` returns. A
    // short read counts as failure.
    return take(size, [this](void* into, size_t count) {
      return archiver_->ReadContent(content_, into, uint32_t(count)) == count;
    });
  }

 private:
  IArchiver* archiver_;
  ArchiveHandle archive_;
  ContentHandle content_ = nullptr;
};

}  // namespace

bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 31 || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string::npos;
}

bool ResourceFiles::ReadFile(const std::string& fileName, std::vector<uint8_t>& out, std::string* error) const {
  const std::string path = PathOf(fileName);
  // A missing file and a negative reported size both end as "was not found".
  const int size = fs_->IsFile(path.c_str()) ? fs_->GetFileSize(path.c_str()) : -1;
  if (size < 0) return Fail(error, "was not found");
  if (size_t(size) > kMaxResourceFile) return Fail(error, "is too large");
  FileHandle* file = fs_->OpenRead(path.c_str());
  if (!file) return Fail(error, "could not be opened");
  out.resize(size_t(size));
  const bool read = size == 0 || fs_->Read(file, out.data(), size) == size;
  // Closed before the result is judged, so a short read releases the handle too.
  fs_->Close(file);
  return read || Fail(error, "could not be read");
}

bool ResourceFiles::ReadTexture(const std::string& name, const ContentReader& take, std::string* error) const {
  const std::string path = PathOf(kTextureArchive);
  IArchiver* archiver = fs_->GetArchiverForFile(path.c_str());
  if (!archiver) return Fail(error, "has no archiver for " + std::string(kTextureArchive));
  ArchiveHandle archive = fs_->IsFile(path.c_str()) ? archiver->OpenArchive(path.c_str()) : nullptr;
  if (!archive) return Fail(error, "is missing: " + std::string(kTextureArchive) + " could not be opened");
  OpenContent content(archiver, archive);
  if (!content.Open(name)) return Fail(error, "is not in " + std::string(kTextureArchive));
  return content.Take(take, error);
}

}  // namespace nvx::drex
