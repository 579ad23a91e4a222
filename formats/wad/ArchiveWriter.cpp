/*
 * Builds the archive by adding and closing one content at a time, and stops at the first that
 * fails, leaving at the path whatever was written until then.
 */
#include "formats/wad/ArchiveWriter.h"

#include "formats/wad/WadEngine.h"
#include "shared/IFileSystem.h"

namespace nvx::wad {

bool WriteWad(IKernel* kernel, IFileSystem* fs, const std::string& path, const std::vector<ArchiveContent>& contents,
              std::string* error) {
  if (fs->IsFile(path.c_str())) fs->DeleteFile(path.c_str());
  WadArchive* archive = CreateArchive(kernel, fs, path.c_str());
  if (!archive) {
    if (error) *error = "the archive " + path + " could not be created";
    return false;
  }
  bool ok = true;
  for (const ArchiveContent& content : contents) {
    uint32_t written = 0;
    WadContent* handle = AddContent(archive, content.name.c_str(), content.bytes.data(), uint32_t(content.bytes.size()),
                                    &written);
    // Closing comes before the check, so a short write leaks no handle. A null handle, as a
    // duplicate name gives, has nothing to close.
    if (handle) CloseContent(handle);
    if (!handle || written != content.bytes.size()) {
      if (error) *error = "the content " + content.name + " could not be written into " + path;
      ok = false;
      break;
    }
  }
  CloseArchive(archive);
  return ok;
}

}  // namespace nvx::wad
