/*
 * Resets the in-memory file system before each test, hands the test a plain kernel on top of it,
 * and closes whatever archives the test leaves open. Create and Open pass their result to Keep,
 * whose list TearDown walks, so a test that wants an archive closed early has to go through Close.
 * Put, ReadAll and Add work on contents through the engine, while File, U32 and Text look at the
 * stored bytes beneath it.
 */
#pragma once
// Shared fixture: an in-memory file system, a recording kernel and helpers
// to look at the bytes of an archive file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/wad/WadChecker.h"
#include "formats/wad/WadEngine.h"
#include "testing/TestKernel.h"
#include "testing/MemoryFileSystem.h"

namespace nvx::wad::testing {

using namespace nvx::test;

class MemoryArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryFileSystem::Reset();
    fs = MemoryFileSystem::Table();
    kernel = TestKernel::Plain(fs);
    PrintRecorder::Clear();
    FreeTable::crossCheck = true;
  }
  void TearDown() override {
    for (WadArchive* archive : open_) CloseArchive(archive);
  }

  // A null archive is handed back but not recorded, so a test can check a failed create or open
  // and TearDown has nothing to close for it.
  WadArchive* Keep(WadArchive* archive) {
    if (archive) open_.push_back(archive);
    return archive;
  }
  WadArchive* Create(const char* path) { return Keep(CreateArchive(kernel, fs, path)); }
  WadArchive* Open(const char* path) { return Keep(OpenArchive(kernel, fs, path)); }
  void Close(WadArchive* archive) {
    // Taken off the list first, or TearDown would close the same archive a second time.
    std::erase(open_, archive);
    CloseArchive(archive);
  }

  std::vector<uint8_t>& File(const std::string& path) { return MemoryFileSystem::Bytes(path); }
  uint32_t U32(const std::string& path, size_t offset) { return LoadU32(File(path).data() + offset); }
  std::string Text(const std::string& path, size_t offset, size_t length) {
    const auto& bytes = File(path);
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, length);
  }

  static uint32_t Put(WadContent* content, const std::string& bytes) {
    return WriteContent(content, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  static std::string ReadAll(WadArchive* archive, const char* name) {
    WadContent* content = OpenContent(archive, name);
    if (!content) return "<missing>";
    std::string bytes(ContentSize(content), '\0');
    uint32_t got = ReadContent(content, bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Cut to the count actually read, so a short read shows up as a shorter string in the
    // comparison.
    bytes.resize(got);
    CloseContent(content);
    return bytes;
  }
  // Creates a content with the given bytes and closes it.
  static void Add(WadArchive* archive, const char* name, const std::string& bytes) {
    WadContent* content = CreateContent(archive, name);
    // A failed ASSERT leaves only Add; the test that called it goes on.
    ASSERT_NE(content, nullptr) << name;
    ASSERT_EQ(Put(content, bytes), bytes.size());
    CloseContent(content);
  }

  IFileSystem* fs = nullptr;
  IKernel* kernel = nullptr;

 private:
  std::vector<WadArchive*> open_;
};

}  // namespace nvx::wad::testing
