// The archive browser's operations on real WAD archives through the
// archiver's table and the kernel file system.
#include "ArcBrowser/logic/ArchiveSession.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "ArcBrowser/logic/DialogFolders.h"
#include "formats/wad/WholeFile.h"
#include "WadFixture.h"

namespace nvx::arcbrowser::test {
namespace {

namespace fsys = std::filesystem;

// Takes the window's part: it collects the error texts instead of showing boxes and can end an
// operation at a chosen point. KeepGoing counts its calls and answers false from call number
// stopAfter on, so with stopAfter = 2 the first call passes and the second ends the operation.
class RecordingReporter : public SessionReporter {
 public:
  void ShowError(const std::string& text) override { errors.push_back(text); }
  bool KeepGoing() override {
    ++calls;
    return calls < stopAfter;
  }
  std::vector<std::string> errors;
  int calls = 0;
  // Far more calls than a test makes, so no operation ends early unless the test lowers it.
  int stopAfter = 1 << 30;
};

// The archiver's table with WriteContent recording the size of every piece.
std::vector<uint32_t> gPieces;
// The table holds plain functions that get no pointer to the test, so the real table and the
// recorded sizes have to be globals for RecordingWrite to reach them.
IArchiver gOriginal;
uint32_t RecordingWrite(ContentHandle content, const void* buffer, uint32_t count) {
  gPieces.push_back(count);
  return gOriginal.WriteContent(content, buffer, count);
}

// Every test gets a fresh session on the fixture's archiver, a folder "in" for the files to add
// and a folder "out" for what is extracted.
class ArchiveSessionTest : public WadFixture {
 protected:
  void SetUp() override {
    WadFixture::SetUp();
    fsys::create_directories(Path("in"));
    fsys::create_directories(Path("out"));
    session = std::make_unique<ArchiveSession>(table, fs);
    session->SetArchiver(archiver);
  }
  void TearDown() override {
    // The session goes first: its destructor closes an archive still open, and for that it needs
    // the archiver that the base fixture provides.
    session.reset();
    WadFixture::TearDown();
  }
  void Input(const std::string& name, const std::string& bytes) { WriteFile(Path("in/" + name), bytes); }

  std::unique_ptr<ArchiveSession> session;
  RecordingReporter reporter;
};

// Follows one archive through its whole life: added to, extracted from, shortened, compacted, and
// opened again from disk. Each stage works on what the one before it left, so the expected sizes
// and names build on each other.
TEST_F(ArchiveSessionTest, AddsFilesInPiecesListsThemAndExtractsThemByteForByte) {
  const std::string big = Pattern(70000, 1), small = Pattern(100, 2);
  Input("small.bin", small);
  Input("big.bin", big);
  Input("empty.txt", "");
  gOriginal = *archiver;
  // Only WriteContent is replaced; the other calls go straight to the archiver. The session keeps
  // a pointer to this local, which dies before TearDown runs, so no archive may be open when the
  // test ends.
  IArchiver spying = *archiver;
  spying.WriteContent = RecordingWrite;
  session->SetArchiver(&spying);
  gPieces.clear();
  ASSERT_TRUE(session->Create(Path("a.wad")));
  EXPECT_EQ(session->AddFiles(Path("in"), {"small.bin", "big.bin", "empty.txt"}, reporter),
            ArchiveSession::AddResult::Done);
  // small.bin goes in one piece of 100 bytes. big.bin needs three, 32768 + 32768 + 4464 = 70000.
  // empty.txt causes no write call at all, although its content is made.
  EXPECT_EQ(gPieces, (std::vector<uint32_t>{100, 32768, 32768, 4464}));
  EXPECT_TRUE(reporter.errors.empty());
  EXPECT_EQ(Printed(),
            "ArcBrowser: Adding file small.bin (100 bytes) !\n"
            "ArcBrowser: Adding file big.bin (70000 bytes) !\n"
            "ArcBrowser: Adding file empty.txt (0 bytes) !\n");
  // The names come in the order of adding, not sorted; sorting is left to whoever shows them.
  EXPECT_EQ(session->ContentNames(), (std::vector<std::string>{"small.bin", "big.bin", "empty.txt"}));

  PrintRecorder::Clear();
  ASSERT_TRUE(session->Extract({"big.bin", "empty.txt"}, Path("out"), reporter));
  EXPECT_EQ(ReadFile(Path("out/big.bin")), big);
  EXPECT_TRUE(fsys::exists(Path("out/empty.txt")));
  EXPECT_EQ(fsys::file_size(Path("out/empty.txt")), 0u);
  EXPECT_FALSE(fsys::exists(Path("out/small.bin")));
  EXPECT_EQ(Printed(), "ArcBrowser: Extracting to folder " + Path("out") + "/...\n" +
                           "ArcBrowser: Extracting big.bin ...\nArcBrowser: Extracting empty.txt ...\n");

  EXPECT_TRUE(session->Remove({"small.bin"}, reporter));
  EXPECT_EQ(session->ContentNames(), (std::vector<std::string>{"big.bin", "empty.txt"}));
  ArchiveSession::DefragResult defrag = session->Defragment(reporter);
  EXPECT_EQ(defrag.kind, ArchiveSession::DefragResult::Compacted);
  // The file is measured after compacting: 40 + 2 * 52 + 70000 = 70144 bytes. Removing small.bin
  // had only taken it off the list; its record of 52 bytes and its 100 bytes of content stayed in
  // the file until now, so the size before was 70296.
  EXPECT_EQ(defrag.sizeBefore, int(fsys::file_size(Path("a.wad"))) + 52 + 100);
  EXPECT_EQ(defrag.sizeAfter, int(fsys::file_size(Path("a.wad"))));
  // A second run finds no removed content to give back and must say so instead of reporting a
  // success with equal sizes.
  EXPECT_EQ(session->Defragment(reporter).kind, ArchiveSession::DefragResult::NothingToGain);
  EXPECT_TRUE(reporter.errors.empty());
  session->Close();
  // Opening the file anew shows that the compacted archive is whole on disk, and not just in the
  // state the session held.
  ASSERT_TRUE(session->Open(Path("a.wad")));
  EXPECT_EQ(session->ContentNames(), (std::vector<std::string>{"big.bin", "empty.txt"}));
  session->Close();  // while the spying table it was opened with still exists
}

TEST_F(ArchiveSessionTest, ANameTakenAlreadyStopsTheFilesAfterIt) {
  Input("x.txt", "first");
  Input("X.TXT", "second");
  Input("after.txt", "third");
  ASSERT_TRUE(session->Create(Path("a.wad")));
  ASSERT_EQ(session->AddFiles(Path("in"), {"x.txt"}, reporter), ArchiveSession::AddResult::Done);
  PrintRecorder::Clear();
  EXPECT_EQ(session->AddFiles(Path("in"), {"X.TXT", "after.txt"}, reporter), ArchiveSession::AddResult::Stopped);
  // The message names the content that is in the way, 'x.txt', and not the file that was to be
  // added.
  EXPECT_EQ(reporter.errors,
            std::vector<std::string>{"Could not create NVX-Archive content!\nA content named 'x.txt' exists already."});
  // The box shows one text of two lines; on the console each line gets its own prefix.
  EXPECT_NE(Printed().find("ArcBrowser: Could not create NVX-Archive content!\n"
                           "ArcBrowser: A content named 'x.txt' exists already.\n"),
            std::string::npos)
      << Printed();
  EXPECT_EQ(session->ContentNames(), std::vector<std::string>{"x.txt"});
}

// gone.txt does not exist, yet its content is listed afterwards and the result is Done: a file
// that cannot be opened does not end the operation, unlike one that cannot be copied whole, which
// gives Broken.
TEST_F(ArchiveSessionTest, AFileThatCannotBeOpenedLeavesAnEmptyContentAndTheNextIsAdded) {
  Input("next.txt", "next");
  ASSERT_TRUE(session->Create(Path("a.wad")));
  EXPECT_EQ(session->AddFiles(Path("in"), {"gone.txt", "next.txt"}, reporter), ArchiveSession::AddResult::Done);
  EXPECT_NE(Printed().find("ArcBrowser: The file 'gone.txt' could not be opened!\n"), std::string::npos) << Printed();
  EXPECT_EQ(session->ContentNames(), (std::vector<std::string>{"gone.txt", "next.txt"}));
  ASSERT_TRUE(session->Extract({"next.txt"}, Path("out"), reporter));
  EXPECT_EQ(ReadFile(Path("out/next.txt")), "next");
}

TEST_F(ArchiveSessionTest, ContentNamesNeverLeaveTheChosenFolder) {
  struct Case {
    const char* name;
    const char* written;  // inside out/, or null when refused
  };
  // Both kinds of slash separate, so the first four names shrink to their last part. The last four
  // leave "..", "..", nothing and ".", none of which can name a file in the folder, so they are
  // refused.
  const Case cases[] = {
      {"../escape.txt", "escape.txt"},
      {"sub/inner.txt", "inner.txt"},
      {"a\\b.txt", "b.txt"},
      {"/etc/abs.txt", "abs.txt"},
      {"..", nullptr},
      {"x/..", nullptr},
      {"dir/", nullptr},
      {"y\\.", nullptr},
  };
  ArchiveHandle hostile = archiver->CreateArchive(Path("hostile.wad").c_str());
  ASSERT_NE(hostile, nullptr);
  for (const Case& c : cases) {
    ContentHandle content = archiver->CreateContent(hostile, c.name);
    ASSERT_NE(content, nullptr) << c.name;
    // Each content holds its own full name as its bytes, so an extracted file shows which content
    // it came from.
    archiver->WriteContent(content, c.name, uint32_t(std::strlen(c.name)));
    archiver->CloseContent(content);
  }
  archiver->CloseArchive(hostile);
  ASSERT_TRUE(session->Open(Path("hostile.wad")));
  for (const Case& c : cases) {
    reporter.errors.clear();
    PrintRecorder::Clear();
    bool done = session->Extract({c.name}, Path("out"), reporter);
    EXPECT_EQ(done, c.written != nullptr) << c.name;
    if (c.written) {
      EXPECT_EQ(ReadFile(Path(std::string("out/") + c.written)), c.name);
    } else {
      EXPECT_EQ(reporter.errors, std::vector<std::string>{"Could not create output file!"}) << c.name;
      EXPECT_NE(Printed().find(std::string("ArcBrowser: Could not create the output file ") + c.name + "!\n"),
                std::string::npos)
          << Printed();
    }
  }
  EXPECT_FALSE(fsys::exists(Path("escape.txt")));
  EXPECT_FALSE(fsys::exists("/etc/abs.txt"));
  std::vector<std::string> inside;
  for (const auto& entry : fsys::directory_iterator(Path("out"))) inside.push_back(entry.path().filename().string());
  // A directory is read in no particular order, so the names are sorted first. The list must match
  // exactly: a refused content may not leave a file behind either.
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (std::vector<std::string>{"abs.txt", "b.txt", "escape.txt", "inner.txt"}));
}

// A content that is not in the archive, or an output file that cannot be made, ends the whole
// extraction, so the names after it are not written. This differs from a content cut short, which
// is only left out.
TEST_F(ArchiveSessionTest, ExtractStopsAtAContentOrFileThatFails) {
  Input("one.txt", "1");
  Input("two.txt", "2");
  ASSERT_TRUE(session->Create(Path("a.wad")));
  ASSERT_EQ(session->AddFiles(Path("in"), {"one.txt", "two.txt"}, reporter), ArchiveSession::AddResult::Done);

  EXPECT_FALSE(session->Extract({"missing", "one.txt"}, Path("out"), reporter));
  EXPECT_EQ(reporter.errors, std::vector<std::string>{"ArcBrowser: Could not open NVX-Archive content missing!"});
  EXPECT_FALSE(fsys::exists(Path("out/one.txt")));

  // A folder in the way of the output file.
  fsys::create_directories(Path("out/one.txt"));
  // The folder out/one.txt keeps a file of that name from being created. two.txt could be written,
  // but it comes after the failure.
  reporter.errors.clear();
  EXPECT_FALSE(session->Extract({"one.txt", "two.txt"}, Path("out"), reporter));
  EXPECT_EQ(reporter.errors, std::vector<std::string>{"Could not create output file!"});
  EXPECT_FALSE(fsys::exists(Path("out/two.txt")));
}

TEST_F(ArchiveSessionTest, ALongOperationEndsWhenTheWindowIsToClose) {
  std::vector<std::string> names;
  for (int i = 0; i < 5; ++i) {
    names.push_back("f" + std::to_string(i));
    Input(names.back(), names.back());
  }
  ASSERT_TRUE(session->Create(Path("a.wad")));
  // The first call of KeepGoing answers true, the second false. With f0 and f1 in the archive by
  // then, this shows that the question is asked between files and that a file once begun is
  // finished.
  reporter.stopAfter = 2;
  session->AddFiles(Path("in"), names, reporter);
  EXPECT_EQ(session->ContentNames(), (std::vector<std::string>{"f0", "f1"}));
}

// The archive of the first content's record and 8 of its bytes, as
// "head -c 100" leaves it, and one whose last content is cut.
TEST_F(ArchiveSessionTest, ADamagedArchiveIsReadAndNeverWritten) {
  Input("file1.bin", Pattern(10000, 3));
  Input("file2.bin", Pattern(500, 4));
  Input("new.bin", "new");
  ASSERT_TRUE(session->Create(Path("good.wad")));
  // file2.bin goes in first on purpose: its record starts at 40, its 500 bytes at 92, and the
  // record of file1.bin at 40 + 52 + 500 = 592. The cuts below are chosen by this layout.
  ASSERT_EQ(session->AddFiles(Path("in"), {"file2.bin", "file1.bin"}, reporter), ArchiveSession::AddResult::Done);
  session->Close();
  std::string good = ReadFile(Path("good.wad"));
  // The cut at 100 keeps the first record and 8 bytes of file2.bin; the record expected at 592 is
  // gone, so only one name is listed. The cut by a single byte keeps both records and takes the
  // last byte of file1.bin.
  struct Case {
    size_t size;
    const char* damage;
    std::vector<std::string> listed;
  } cases[] = {
      {100, "the FAT entry at 592 reaches beyond the end of the file (100 bytes)", {"file2.bin"}},
      {good.size() - 1,
       "the content 'file1.bin' is cut short: the file holds 9999 of its 10000 bytes",
       {"file2.bin", "file1.bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    WriteFile(Path("t.wad"), good.substr(0, c.size));
    std::string before = ReadFile(Path("t.wad"));
    ASSERT_TRUE(session->Open(Path("t.wad")));
    EXPECT_EQ(session->Damage(), c.damage);
    EXPECT_EQ(session->ContentNames(), c.listed);
    std::string refusal = std::string("The archive is damaged: ") + c.damage +
                          ".\nIt is open read-only; nothing is written to it.";
    reporter.errors.clear();
    PrintRecorder::Clear();
    // Each writing operation refuses in the form of its own result, Stopped, false or Failed, but
    // with the same text, so the reporter must hold three equal entries.
    EXPECT_EQ(session->AddFiles(Path("in"), {"new.bin"}, reporter), ArchiveSession::AddResult::Stopped);
    EXPECT_FALSE(session->Remove({"file2.bin"}, reporter));
    EXPECT_EQ(session->Defragment(reporter).kind, ArchiveSession::DefragResult::Failed);
    EXPECT_EQ(reporter.errors, std::vector<std::string>(3, refusal));
    EXPECT_NE(Printed().find(std::string("ArcBrowser: The archive is damaged: ") + c.damage), std::string::npos);
    EXPECT_EQ(ReadFile(Path("t.wad")), before);

    // What is whole comes out; a content cut short is left out, no file of it.
    fsys::remove_all(Path("out"));
    fsys::create_directories(Path("out"));
    reporter.errors.clear();
    // The answer is false as soon as one content is left out, even when the others were written.
    // The losses are gathered into one box at the end instead of one box for each content.
    EXPECT_FALSE(session->Extract(c.listed, Path("out"), reporter));
    ASSERT_EQ(reporter.errors.size(), 1u);
    // After the cut at 100 the two messages differ: opening reports the record missing at 592,
    // while extracting reports the content it could not read in full, 8 of 500 bytes.
    std::string cut = c.size == 100 ? "the content 'file2.bin' is cut short: the file holds 8 of its 500 bytes"
                                    : c.damage;
    EXPECT_EQ(reporter.errors[0], "The archive is damaged; these contents were left out:\n" + cut + ".");
    std::vector<std::string> written;
    for (const auto& entry : fsys::directory_iterator(Path("out"))) written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, c.size == 100 ? std::vector<std::string>{} : std::vector<std::string>{"file2.bin"});
    if (c.size != 100) {
      EXPECT_EQ(ReadFile(Path("out/file2.bin")), Pattern(500, 4));
    }
    session->Close();
    // Compared once more after closing, because Close must not write to a damaged archive either.
    EXPECT_EQ(ReadFile(Path("t.wad")), before);
  }
}

TEST_F(ArchiveSessionTest, AddingNamesEveryReasonOfARefusal) {
  // 40 characters are a valid file name on disk but exceed the 31 an archive's name may have, so
  // the refusal comes from the archive's rule and not from reading the file.
  const std::string longName(40, 'n');
  Input(longName, "long");
  Input("taken", "taken");
  ASSERT_TRUE(session->Create(Path("a.wad")));
  ASSERT_EQ(session->AddFiles(Path("in"), {"taken"}, reporter), ArchiveSession::AddResult::Done);
  EXPECT_EQ(session->AddFiles(Path("in"), {longName}, reporter), ArchiveSession::AddResult::Stopped);
  EXPECT_EQ(session->AddFiles(Path("in"), {"TAKEN"}, reporter), ArchiveSession::AddResult::Stopped);
  EXPECT_EQ(reporter.errors,
            (std::vector<std::string>{
                "Could not create NVX-Archive content!\nThe name '" + longName + "' is longer than 31 characters.",
                "Could not create NVX-Archive content!\nA content named 'taken' exists already.",
            }));
  EXPECT_EQ(session->ContentNames(), std::vector<std::string>{"taken"});
}

// Each dialog starts where it chose last, else in the archive's folder,
// else in the home folder; a folder that went away is passed over.
TEST_F(ArchiveSessionTest, DialogsStartWhereTheyChoseLast) {
  fsys::create_directories(Path("home"));
  fsys::create_directories(Path("archives"));
  fsys::create_directories(Path("picked"));
  const char* oldHome = std::getenv("HOME");
  // The text is copied at once because setenv may invalidate what getenv returned; after that,
  // oldHome serves only to tell whether HOME was set at all.
  std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", Path("home").c_str(), 1);
  DialogFolders folders(fs);
  EXPECT_EQ(folders.StartFor("Open Archive"), Path("home"));
  folders.ArchiveUsed(Path("archives/a.wad"));
  EXPECT_EQ(folders.StartFor("Open Archive"), Path("archives"));
  EXPECT_EQ(folders.StartFor("Add Files"), Path("archives"));
  // A choice counts only for the dialog that made it: Add Files moves to "picked", while Open
  // Archive stays with the archive's folder.
  folders.Chose("Add Files", Path("picked"));
  EXPECT_EQ(folders.StartFor("Add Files"), Path("picked"));
  EXPECT_EQ(folders.StartFor("Open Archive"), Path("archives"));
  // The choice is still remembered, but its folder is gone, so the next candidate is taken. Once
  // the archive's folder goes too, only the home folder is left.
  fsys::remove(Path("picked"));
  EXPECT_EQ(folders.StartFor("Add Files"), Path("archives"));
  fsys::remove_all(Path("archives"));
  EXPECT_EQ(folders.StartFor("Add Files"), Path("home"));
  // The environment belongs to the whole test process, so HOME is put back, or removed if it was
  // not set. The checks above are EXPECT and not ASSERT, so a failing one does not skip this step.
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}

// An extracted file takes its name only when committed; until then, and
// when it is dropped, the file of that name stays as it was.
TEST_F(ArchiveSessionTest, AWholeFileReplacesTheOldOneOnlyWhenCommitted) {
  WriteFile(Path("out/t.bin"), "old bytes");
  {
    // The inner block ends the file's life without a Commit, which drops what was written.
    wad::WholeFile file(fs, Path("out/t.bin"));
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("new", 3));
    EXPECT_EQ(ReadFile(Path("out/t.bin")), "old bytes");
  }
  EXPECT_EQ(ReadFile(Path("out/t.bin")), "old bytes");
  wad::WholeFile file(fs, Path("out/t.bin"));
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Write("new", 3));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadFile(Path("out/t.bin")), "new");
  std::vector<std::string> inside;
  for (const auto& entry : fsys::directory_iterator(Path("out"))) inside.push_back(entry.path().filename().string());
  // t.bin must be alone in the folder: neither the dropped file nor the committed one may leave a
  // helper file behind.
  EXPECT_EQ(inside, std::vector<std::string>{"t.bin"});
}

// After a failed Open or Create the session stays closed and can still be called: the list is
// empty, adding answers Stopped and extracting answers false. Create does not make the folders
// missing on its path.
TEST_F(ArchiveSessionTest, ArchivesThatCannotBeOpenedOrCreated) {
  WriteFile(Path("not.wad"), "this is no archive at all");
  EXPECT_FALSE(session->Open(Path("not.wad")));
  EXPECT_FALSE(session->IsOpen());
  EXPECT_FALSE(session->Create(Path("missing/folder/a.wad")));
  EXPECT_FALSE(session->IsOpen());
  EXPECT_TRUE(session->ContentNames().empty());
  EXPECT_EQ(session->AddFiles(Path("in"), {"x"}, reporter), ArchiveSession::AddResult::Stopped);
  EXPECT_FALSE(session->Extract({"x"}, Path("out"), reporter));
}

}  // namespace
}  // namespace nvx::arcbrowser::test
