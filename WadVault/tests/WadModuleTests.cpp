// The WadVault module loaded the way the archiver manager loads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shared/IArchiver.h"
#include "shared/ISetup.h"
#include "shared/ItemList.h"
#include "testing/PrintRecorder.h"
#include "testing/ScratchFolder.h"
#include "testing/WadVaultKernel.h"

namespace {

using nvx::test::PrintRecorder;
std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are on disk, so sizes and comparisons are exact. A file
  // that can't be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// SetUp only loads the module; a test calls Start when it wants the tables filled. That split lets
// a test look at the module before its Init.
class WadVaultModule : public ::testing::Test, protected nvx::test::WadVaultKernel {
 protected:
  void SetUp() override {
    std::string why;
    // A fatal failure here skips the test body, so the tests need not check for a module that did
    // not load. TearDown still runs.
    ASSERT_TRUE(Load(&why)) << why;
    ASSERT_FALSE(scratch.Path().empty());
  }
  void TearDown() override { Unload(); }

  IArchiver* Start() {
    // This method hides the base class's Start, so the call must name the class; unqualified it
    // would call itself forever.
    IArchiver* table = WadVaultKernel::Start();
    EXPECT_NE(table, nullptr);
    return table;
  }

  std::string Path(const std::string& name) { return scratch.File(name); }

  nvx::test::ScratchFolder scratch;
};

// Init fills both the ring and the setup table, so a table fetched earlier holds null function
// pointers.
TEST_F(WadVaultModule, TablesAreEmptyBeforeInit) {
  IArchiver* table = getArchiver();
  EXPECT_EQ(table->GetName, nullptr);
  EXPECT_EQ(table->OpenArchive, nullptr);
  EXPECT_EQ(getSetup()->GetEntries, nullptr);
}

TEST_F(WadVaultModule, DescribesItself) {
  IArchiver* table = Start();
  EXPECT_STREQ(table->GetName(), "WadVault");
  EXPECT_STREQ(table->GetVersion(), "0.1a");
  EXPECT_STREQ(table->GetExtension(0), "WAD");
  EXPECT_EQ(table->GetExtension(1), nullptr);
  // Codes 1 to 6 are supported; 0 and 7 test the values just outside that range.
  for (int code = 0; code <= 7; ++code) EXPECT_EQ(table->Supports(code), code >= 1 && code <= 6 ? 1 : 0) << code;
  EXPECT_EQ(supports("wad"), 1);
  EXPECT_EQ(supports("WaD"), 1);
  EXPECT_EQ(supports(".wad"), 0);
  EXPECT_EQ(supports("wadx"), 0);
  // The archiver's own GetSetupI and the module's export must lead to the same table, not to two
  // copies.
  EXPECT_EQ(table->GetSetupI(), getSetup());
}

TEST_F(WadVaultModule, ElevenTablesFromARingOfTen) {
  Start();
  std::vector<IArchiver*> tables;
  for (int i = 0; i < 11; ++i) tables.push_back(getArchiver());
  // A set drops duplicates, so a size of 10 proves the first ten pointers distinct. The eleventh
  // call wraps round to the first slot, wherever in the ring the test began.
  EXPECT_EQ(std::set<IArchiver*>(tables.begin(), tables.begin() + 10).size(), 10u);
  EXPECT_EQ(tables[10], tables[0]);
  // The slots are different tables but copies of one master, so their function pointers agree.
  for (IArchiver* table : tables) EXPECT_EQ(table->ReadContent, tables[0]->ReadContent);
}

TEST_F(WadVaultModule, SetupEntriesNameTheComponent) {
  Start();
  ItemList* entries = getSetup()->GetEntries();
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->Count(), 3);
  const int kinds[] = {SE_GROUP, SE_TITLE, SE_DESCRIPTION};
  int i = 0;
  for (void* item = entries->First(); item; item = entries->Next(), ++i) {
    auto* entry = static_cast<SetupEntry*>(item);
    EXPECT_EQ(entry->name, nullptr);
    EXPECT_EQ(entry->type, kinds[i]);
    EXPECT_EQ(entry->hidden, 0);
  }
  // The loop has walked the list to its end, so First starts the walk again and the two Next calls
  // follow on from it. The order of these three checks therefore matters.
  EXPECT_STREQ(static_cast<SetupEntry*>(entries->First())->value, "System");
  EXPECT_STREQ(static_cast<SetupEntry*>(entries->Next())->value, "WadVault");
  // Searching backwards from position 0 can only match at the start, so this is a test for the
  // prefix; the text after the line break is left open.
  EXPECT_EQ(std::string(static_cast<SetupEntry*>(entries->Next())->value)
                .rfind("Archiver for the Karvel WAD file format\n", 0),
            0u);
  // A null result is what this module gives for applied entries: it has no settings that could be
  // changed.
  EXPECT_EQ(getSetup()->ApplyEntries(entries), nullptr);
}

// On a null handle, calls that return a pointer give null, and those that return a size, position,
// count or flag give 0. The two close calls return nothing, so for them the test is that they come
// back at all.
TEST_F(WadVaultModule, NullHandlesGiveFailureValues) {
  IArchiver* t = Start();
  char byte;
  EXPECT_EQ(t->GetContentName(nullptr, 0), nullptr);
  t->CloseArchive(nullptr);
  t->CloseContent(nullptr);
  EXPECT_EQ(t->OpenContent(nullptr, "x"), nullptr);
  EXPECT_EQ(t->CreateContent(nullptr, "x"), nullptr);
  EXPECT_EQ(t->RemoveContent(nullptr, "x"), 0);
  EXPECT_EQ(t->RenameContent(nullptr, "x", "y"), 0);
  EXPECT_EQ(t->GetContentSize(nullptr), 0u);
  EXPECT_EQ(t->GetContentPos(nullptr), 0u);
  EXPECT_EQ(t->SeekContent(nullptr, 0), 0);
  EXPECT_EQ(t->ReadContent(nullptr, &byte, 1), 0u);
  EXPECT_EQ(t->WriteContent(nullptr, &byte, 1), 0u);
  EXPECT_EQ(t->ReadContentLine(nullptr), nullptr);
}

TEST_F(WadVaultModule, ContentsSurviveReopening) {
  IArchiver* t = Start();
  // The name is given without an extension, yet the file on disk is store.wad.
  ArchiveHandle archive = t->CreateArchive(Path("store").c_str());
  ASSERT_NE(archive, nullptr);
  ContentHandle content = t->CreateContent(archive, "readme");
  ASSERT_NE(content, nullptr);
  // Each line is eight characters and a line break, so the two make 18 bytes.
  EXPECT_EQ(t->WriteContent(content, "line one\nline two\n", 18), 18u);
  EXPECT_EQ(t->GetContentPos(content), 18u);
  t->CloseContent(content);
  // A content that has been closed must refuse the write with 0.
  EXPECT_EQ(t->WriteContentLine(content, "x"), 0);
  // The file is read while the archive is still open. Since it must be equal after CloseArchive,
  // the content has to be on disk by now, and neither Defragment nor closing may alter a byte.
  std::string before = ReadFile(Path("store.wad"));
  EXPECT_EQ(t->Defragment(archive), 1);  // compact already: nothing is written
  t->CloseArchive(archive);
  EXPECT_EQ(ReadFile(Path("store.wad")), before);

  archive = t->OpenArchive(Path("store.wad").c_str());
  ASSERT_NE(archive, nullptr);
  EXPECT_STREQ(t->GetContentName(archive, 0), "readme");
  EXPECT_EQ(t->GetContentName(archive, 1), nullptr);
  // The content was created as "readme", so this lookup has to ignore case.
  content = t->OpenContent(archive, "README");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(t->GetContentSize(content), 18u);
  // Lines come back without their line break, and the second call goes on where the first stopped.
  EXPECT_STREQ(t->ReadContentLine(content), "line one");
  EXPECT_STREQ(t->ReadContentLine(content), "line two");
  t->CloseContent(content);
  EXPECT_EQ(t->RenameContent(archive, "readme", "notes"), 1);
  EXPECT_EQ(t->RemoveContent(archive, "notes"), 1);
  // The same removal fails the second time because the name is gone.
  EXPECT_EQ(t->RemoveContent(archive, "notes"), 0);
  t->CloseArchive(archive);
  // Nothing in the whole run may have printed a message. The text after the check is evaluated
  // only when it fails, so front() is not called on an empty list.
  EXPECT_TRUE(PrintRecorder::Lines().empty()) << PrintRecorder::Lines().front();
}

TEST_F(WadVaultModule, DefragmentCompactsTheFile) {
  IArchiver* t = Start();
  ArchiveHandle archive = t->CreateArchive(Path("gaps").c_str());
  ASSERT_NE(archive, nullptr);
  for (const char* name : {"a", "b", "c"}) {
    ContentHandle content = t->CreateContent(archive, name);
    std::string bytes(1000, name[0]);
    EXPECT_EQ(t->WriteContent(content, bytes.data(), 1000), 1000u);
    t->CloseContent(content);
  }
  // Removing the first of three contents leaves a gap before the other two, so compacting has to
  // move data rather than just cut off the end.
  EXPECT_EQ(t->RemoveContent(archive, "a"), 1);
  EXPECT_EQ(t->Defragment(archive), 1);
  t->CloseArchive(archive);
  // An empty archive takes 40 bytes, and each of the two contents left takes 52 bytes beside its
  // 1000 of data: 40 + 2 * 1052 = 2144.
  EXPECT_EQ(ReadFile(Path("gaps.wad")).size(), 40u + 2 * (52 + 1000));
  EXPECT_TRUE(PrintRecorder::Lines().empty()) << PrintRecorder::Lines().front();
}

// Cut short, an archive opens for reading with a line naming the damage;
// nothing that would write is carried out.
TEST_F(WadVaultModule, ADamagedArchiveOpensReadOnly) {
  IArchiver* t = Start();
  ArchiveHandle archive = t->CreateArchive(Path("cut").c_str());
  ContentHandle content = t->CreateContent(archive, "file1.bin");
  std::string bytes(10000, 'x');
  EXPECT_EQ(t->WriteContent(content, bytes.data(), 10000), 10000u);
  t->CloseContent(content);
  t->CloseArchive(archive);
  std::string whole = ReadFile(Path("cut.wad"));
  // The cut falls inside the data: 100 bytes less 40 for the archive and 52 for the content leave
  // 8 of the 10000 bytes, which is the figure the message must name.
  std::ofstream(Path("cut.wad"), std::ios::binary | std::ios::trunc) << whole.substr(0, 100);
  // Clearing here means that the count below covers only what opening the archive prints.
  PrintRecorder::Clear();
  archive = t->OpenArchive(Path("cut").c_str());
  ASSERT_NE(archive, nullptr);
  std::string damage = "the content 'file1.bin' is cut short: the file holds 8 of its 10000 bytes";
  ASSERT_EQ(PrintRecorder::Lines().size(), 1u);
  EXPECT_EQ(PrintRecorder::Lines()[0],
            "The WAD-Archive '" + Path("cut.wad") + "' is damaged: " + damage + "; it is opened read-only!\n");
  EXPECT_STREQ(t->GetContentName(archive, 0), "file1.bin");
  PrintRecorder::Clear();
  EXPECT_EQ(t->CreateContent(archive, "new"), nullptr);
  EXPECT_EQ(t->RemoveContent(archive, "file1.bin"), 0);
  EXPECT_EQ(t->RenameContent(archive, "file1.bin", "z"), 0);
  EXPECT_EQ(t->Defragment(archive), 0);
  // Each of the four refused calls prints one line, so a caller is told every time why nothing
  // happened.
  ASSERT_EQ(PrintRecorder::Lines().size(), 4u);
  EXPECT_EQ(PrintRecorder::Lines()[0],
            "The WAD-Archive '" + Path("cut.wad") + "' is not changed: it is damaged: " + damage + "!\n");
  t->CloseArchive(archive);
  // Closing must not write either: the file is still the same 100 bytes.
  EXPECT_EQ(ReadFile(Path("cut.wad")), whole.substr(0, 100));
}

TEST_F(WadVaultModule, OpeningAFileThatIsNoArchivePrintsBothLines) {
  IArchiver* t = Start();
  // The text is 41 bytes long, one more than an empty archive, so its length alone does not give
  // it away.
  std::ofstream(Path("text.wad")) << "this is not an archive at all, not at all";
  PrintRecorder::Clear();
  EXPECT_EQ(t->OpenArchive(Path("text").c_str()), nullptr);
  // The reason comes first, then the general failure to open.
  ASSERT_EQ(PrintRecorder::Lines().size(), 2u);
  EXPECT_EQ(PrintRecorder::Lines()[0], "The file '" + Path("text.wad") + "' is no WAD-Archive!\n");
  EXPECT_EQ(PrintRecorder::Lines()[1], "WAD '" + Path("text.wad") + "' could not be opened!\n");
}

TEST_F(WadVaultModule, CreateArchiveTruncatesAnExistingFile) {
  IArchiver* t = Start();
  std::ofstream(Path("old.wad")) << std::string(300, 'z');
  // Here the name already ends in .wad, and it is used as it stands instead of getting a second
  // extension.
  ArchiveHandle archive = t->CreateArchive(Path("old.wad").c_str());
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(t->GetContentName(archive, 0), nullptr);
  t->CloseArchive(archive);
  std::string bytes = ReadFile(Path("old.wad"));
  // All 300 old bytes must be gone: what remains is the 40 bytes of an archive without contents.
  ASSERT_EQ(bytes.size(), 40u);
  EXPECT_EQ(bytes.substr(0, 12), "KVARCHIVFILE");
}

TEST_F(WadVaultModule, DoneLeavesTheModuleRestartable) {
  IArchiver* t = Start();
  ArchiveHandle archive = t->CreateArchive(Path("a").c_str());
  t->CloseArchive(archive);
  EXPECT_EQ(done(), 1);
  // done and init are called directly here, past the fixture's own Start, so its flag has to be
  // kept in step by hand.
  started = false;
  EXPECT_EQ(init(kernel), 1);
  started = true;
  // The table is fetched again after the second Init, and the archive written before Done must
  // still open through it.
  archive = getArchiver()->OpenArchive(Path("a").c_str());
  EXPECT_NE(archive, nullptr);
  getArchiver()->CloseArchive(archive);
}

}  // namespace
