// nvx-wad add: every input is checked before the archive is touched, so a
// refused add leaves the archive as it was.
#include <climits>
#include <filesystem>
#include <unordered_set>

#include "formats/wad/ContentBatch.h"
#include "platform/Directory.h"
#include "tools/nvx-wad/ContentNames.h"
#include "tools/nvx-wad/Progress.h"
#include "tools/nvx-wad/WadTool.h"

namespace nvx::wadtool {

namespace {

constexpr uint32_t kChunk = 1 << 16;
// A batch goes out once it holds this much.
constexpr size_t kBatchBytes = 1 << 20;
// The engine keeps every offset a file position can reach.
constexpr uint64_t kArchiveLimit = INT_MAX;

std::string Mebibytes(uint64_t done, uint64_t total) {
  return std::to_string(done >> 20) + "/" + std::to_string(total >> 20) + " MiB";
}

std::string LowerCase(std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name;
}

std::filesystem::path Native(const std::string& path) {
  char native[wad::kPathCapacity * 4];
  return platform::ToNativePath(path.c_str(), native, sizeof native) ? native : path;
}

// Only a file of the archive's size can be the archive, so most inputs
// cost no second look-up.
bool IsTheArchive(const std::string& file, const platform::PathInfo& info, const char* archivePath,
                  const platform::PathInfo& archive) {
  if (!archive.exists || info.size != archive.size) return false;
  std::error_code error;
  return std::filesystem::equivalent(Native(file), Native(archivePath), error);
}

struct ContentCloser {
  void operator()(wad::WadContent* content) const { wad::CloseContent(content); }
};
using ContentPtr = std::unique_ptr<wad::WadContent, ContentCloser>;

}  // namespace

// A missing archive is created once every input has passed.
int WadTool::Add(const std::string& archive, const std::vector<std::string>& files) {
  char completed[wad::kPathCapacity];
  if (!wad::CompleteArchivePath(archive.c_str(), completed, sizeof completed)) {
    return Fail("The WAD-Archive '" + archive + "' could not be opened!");
  }
  bool missing = !platform::LookupPath(completed).exists;
  ArchivePtr opened(missing ? nullptr : OpenToChange(archive));
  if (!missing && !opened) return 1;
  std::vector<AddInput> inputs;
  std::string error;
  if (!PlanAdd(files, completed, opened.get(), inputs, error)) return Fail(error);
  if (missing) opened.reset(wad::CreateArchive(kernel_, fs_, completed));
  if (!opened) return Fail("cannot create " + archive);
  opened->gatherAppends = true;
  return AddAll(opened.get(), inputs);
}

// Files that one read takes whole go in batches, each batch written in one
// piece; a bigger file is streamed into a content of its own.
int WadTool::AddAll(wad::WadArchive* archive, const std::vector<AddInput>& inputs) {
  wad::ContentBatch batch(archive);
  std::vector<std::string> batched;
  auto commit = [&] {
    bool ok = batch.Commit();
    if (!ok)
      Fail("could not write the " + std::to_string(batched.size()) + " files from '" + batched.front() + "' to '" +
           batched.back() + "' into the archive");
    batched.clear();
    return ok;
  };
  std::unique_ptr<char[]> buffer(new char[kChunk]);
  Progress progress;
  std::string error;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const AddInput& input = inputs[i];
    int got = input.size < kChunk ? ReadWhole(input.path, buffer.get()) : -1;
    bool whole = got >= 0 && static_cast<uint32_t>(got) < kChunk;
    if (whole && batch.Add(input.name.c_str(), buffer.get(), static_cast<uint32_t>(got))) {
      batched.push_back(input.name);
      if (batch.Bytes() >= kBatchBytes && !commit()) return 1;
    } else {
      if (!batched.empty() && !commit()) return 1;
      if (!AddFile(archive, input, error)) return Fail(error);
    }
    progress.Update("adding " + std::to_string(i + 1) + "/" + std::to_string(inputs.size()) + " files");
  }
  if (!batched.empty() && !commit()) return 1;
  return Succeed();
}

// The bytes read, or -1 when the file cannot be read.
int WadTool::ReadWhole(const std::string& path, char* buffer) {
  FileHandle* in = fs_->OpenRead(path.c_str());
  if (!in) return -1;
  int got = fs_->Read(in, buffer, kChunk);
  fs_->Close(in);
  return got;
}

bool WadTool::PlanAdd(const std::vector<std::string>& files, const char* archivePath, const wad::WadArchive* archive,
                      std::vector<AddInput>& inputs, std::string& error) {
  platform::PathInfo archiveInfo = platform::LookupPath(archivePath);
  uint64_t end = archive ? archive->info.dataEnd : wad::kHeadSize;
  std::unordered_set<std::string> names;
  for (const std::string& file : files) {
    std::string name = SafeLastComponent(file);
    if (name.empty()) return error = Quoted(file) + " names no file", false;
    std::string problem = NameProblem(name);
    if (!problem.empty()) return error = "the name '" + Shown(name) + "' " + problem, false;
    if (name.size() > wad::kMaxNameLength) return error = "the name '" + name + "' is longer than 31 characters", false;
    platform::PathInfo info = platform::LookupPath(file.c_str());
    if (!info.exists || info.isDirectory) return error = "'" + file + "' is no file", false;
    if (IsTheArchive(file, info, archivePath, archiveInfo)) {
      return error = "'" + file + "' is the archive itself", false;
    }
    bool taken = archive && archive->fat.Find(name.c_str());
    if (taken || !names.insert(LowerCase(name)).second) {
      return error = "a content named '" + name + "' exists already", false;
    }
    end += wad::kFatEntrySize + info.size;
    if (end > kArchiveLimit) {
      return error = "adding '" + file + "' would take '" + archivePath + "' past its limit of 2 GiB", false;
    }
    inputs.push_back({file, name, info.size});
  }
  return true;
}

bool WadTool::AddFile(wad::WadArchive* archive, const AddInput& input, std::string& error) {
  const std::string& name = input.name;
  FileHandle* in = fs_->OpenRead(input.path.c_str());
  if (!in) return error = "cannot read '" + input.path + "'", false;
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
  uint64_t done = first;
  Progress progress;
  bool ok = written == first;
  while (ok && (got = fs_->Read(in, buffer.get(), kChunk)) > 0) {
    ok = wad::WriteContent(content.get(), buffer.get(), static_cast<uint32_t>(got)) == static_cast<uint32_t>(got);
    done += static_cast<uint32_t>(got);
    progress.Update("adding " + name + ": " + Mebibytes(done, input.size));
  }
  fs_->Close(in);
  // Gathered appends reach the file here, so that a failure is still seen.
  ok = wad::SettleWrites(archive) && ok;
  if (ok) return true;
  // A half-written content would pass for the file; it goes again.
  content.reset();
  wad::RemoveContent(archive, name.c_str());
  error = "could not write all of '" + name + "'";
  return false;
}

}  // namespace nvx::wadtool
