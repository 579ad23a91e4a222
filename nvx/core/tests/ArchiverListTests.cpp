/*
 * Checks how the file system picks an archiver by file extension and by index. The fixture appends
 * two records whose callbacks log each question in gAsked, so a test sees both which table came
 * back and who was asked for it.
 */
#include <cstring>
#include <string>
#include <vector>

#include "nvx/core/ArchiverRecord.h"
#include "nvx/core/tests/TestKernel.h"
#include "platform/Thread.h"
#include "shared/TextCompare.h"

namespace nvx::core::test {
namespace {

std::vector<std::string> gAsked;
IArchiver gFirstTable = {};
IArchiver gSecondTable = {};

NvxFlag FirstSupports(const char* extension) {
  gAsked.emplace_back(std::string("first:") + extension);
  return SameIgnoringCase(extension, "wad");
}

// Shares wad with the first archiver, so a wad lookup shows that list order decides.
NvxFlag SecondSupports(const char* extension) {
  gAsked.emplace_back(std::string("second:") + extension);
  return SameIgnoringCase(extension, "pak") || SameIgnoringCase(extension, "wad");
}

IArchiver* FirstTable() { return &gFirstTable; }
IArchiver* SecondTable() { return &gSecondTable; }

class CoreArchiverListTest : public KernelFixture {
 protected:
  void SetUp() override {
    KernelFixture::SetUp();
    gAsked.clear();
    Append(first_, FirstSupports, FirstTable);
    Append(second_, SecondSupports, SecondTable);
  }
  // The records are members of the fixture, so the list must drop its pointers before they go. The
  // inner block releases the lock before the base class takes the kernel down.
  void TearDown() override {
    {
      platform::LockGuard guard(FileSystemArchiverLock());
      FileSystemArchiverList().Clear();
    }
    KernelFixture::TearDown();
  }
  void Append(ArchiverRecord& record, SupportsExtensionProc supports, GetArchiverIProc table) {
    record = ArchiverRecord{};
    record.supportsExtension = supports;
    record.getArchiverI = table;
    platform::LockGuard guard(FileSystemArchiverLock());
    ItemList& list = FileSystemArchiverList();
    // Moving the cursor to the end makes Add append, which keeps the records in load order.
    list.Last();
    record.listId = list.Add(&record);
  }
  ArchiverRecord first_{}, second_{};
};

TEST_F(CoreArchiverListTest, ExtensionPicksTheFirstArchiverThatSupportsIt) {
  IFileSystem* fs = kernel->GetFileSystem();
  EXPECT_EQ(fs->GetArchiverForFile("Data/Main.WAD"), &gFirstTable);
  // The first archiver accepts, so the second is not asked. The extension arrives without its dot
  // and in its original case.
  EXPECT_EQ(gAsked, (std::vector<std::string>{"first:WAD"}));
  gAsked.clear();
  // Only the text after the last dot counts: pak, not tar.pak.
  EXPECT_EQ(fs->GetArchiverForFile("x.tar.pak"), &gSecondTable);
  EXPECT_EQ(gAsked, (std::vector<std::string>{"first:pak", "second:pak"}));
  EXPECT_EQ(fs->GetArchiverForFile("x.zip"), nullptr);
}

TEST_F(CoreArchiverListTest, NamesWithoutAnExtensionAskNoArchiver) {
  IFileSystem* fs = kernel->GetFileSystem();
  // The last name has a dot inside, but nothing follows its final one, so its extension is empty
  // too.
  for (const char* name : {"plain", "trailing.", "", "a.b."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fs->GetArchiverForFile(name), nullptr);
  }
  EXPECT_EQ(fs->GetArchiverForFile(nullptr), nullptr);
  EXPECT_TRUE(gAsked.empty());
}

TEST_F(CoreArchiverListTest, ArchiversByIndexInLoadOrder) {
  IFileSystem* fs = kernel->GetFileSystem();
  EXPECT_EQ(fs->GetArchiver(0), &gFirstTable);
  EXPECT_EQ(fs->GetArchiver(1), &gSecondTable);
  EXPECT_EQ(fs->GetArchiver(2), nullptr);
  EXPECT_EQ(fs->GetArchiver(-1), nullptr);
}

}  // namespace
}  // namespace nvx::core::test
