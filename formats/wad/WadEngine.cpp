/*
 * Creates, opens and closes whole archives. Creation completes the path, writes a 40-byte head and
 * then goes through the normal open, so a new archive is read back from its file like an existing
 * one. An archive handed out belongs to the caller until CloseArchive.
 */
#include "formats/wad/WadEngine.h"

#include <string>

#include "shared/Say.h"

namespace nvx::wad {

namespace {

bool WriteHead(IFileSystem* fs, FileHandle* file) {
  WadHeader header{};
  std::copy(std::begin(kMagic), std::end(kMagic), header.magic);
  header.version = 1;
  header.infoSize = kInfoSize;
  // DataEnd starts at 40, right behind the head and equal to the new file's length; both chains
  // are empty, marked by offset 0.
  WadInfo info{kHeadSize, kFatEntrySize, 0, 0, 0};
  uint8_t headerBytes[kHeaderSize];
  uint8_t infoBytes[kInfoSize];
  EncodeHeader(header, headerBytes);
  EncodeInfo(info, infoBytes);
  // No seek is made: the info block lands at offset 20 only because the header is written first
  // and whole.
  return fs->Write(file, headerBytes, kHeaderSize) == static_cast<int>(kHeaderSize) &&
         fs->Write(file, infoBytes, kInfoSize) == static_cast<int>(kInfoSize);
}

}  // namespace

bool WriteNewArchive(IKernel* kernel, IFileSystem* fs, const char* completedPath) {
  std::string path(completedPath);
  if (!fs->CreateFile(completedPath)) {
    Say(kernel, "WAD-Archive cannot be created because the file '" + path + "' could not be created!");
    return false;
  }
  FileHandle* file = fs->OpenWrite(completedPath);
  if (!file) {
    Say(kernel, "WAD-Archive cannot be created because the file '" + path + "' could not be opened!");
    return false;
  }
  bool written = WriteHead(fs, file);
  if (!written) Say(kernel, "Error while creating WAD-Archive '" + path + "': could not write data to file!\n");
  // The file is closed even after a failed write, and a failed close also makes the creation fail.
  bool closed = fs->Close(file) != 0;
  return written && closed;
}

WadArchive* OpenArchive(IKernel* kernel, IFileSystem* fs, const char* path, bool readOnly) {
  char completed[kPathCapacity];
  if (!CompleteArchivePath(path, completed, sizeof completed)) {
    Say(kernel, std::string("The WAD-Archive '") + (path ? path : "") + "' could not be opened!\n");
    return nullptr;
  }
  WadArchive* archive = WadArchive::New(kernel, fs);
  if (!archive) return nullptr;
  // A failed open still leaves the allocated object, which has to be released here.
  if (!archive->Open(completed, readOnly)) {
    WadArchive::Delete(archive);
    return nullptr;
  }
  return archive;
}

WadArchive* CreateArchive(IKernel* kernel, IFileSystem* fs, const char* path) {
  char completed[kPathCapacity];
  if (!CompleteArchivePath(path, completed, sizeof completed)) {
    Say(kernel, std::string("WAD-Archive cannot be created because the file '") + (path ? path : "") +
                    "' could not be created!");
    return nullptr;
  }
  if (!WriteNewArchive(kernel, fs, completed)) return nullptr;
  // The path is completed a second time inside OpenArchive, which leaves it unchanged because it
  // already ends in ".wad".
  return OpenArchive(kernel, fs, completed);
}

void CloseArchive(WadArchive* archive) { WadArchive::Delete(archive); }

}  // namespace nvx::wad
