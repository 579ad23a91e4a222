/*
 * Runs wildcard searches over a small fixed folder and compares the entries found. The fixture
 * makes three files and one folder; All collects a whole search into a vector, and Names reduces
 * that to a set where order does not matter. Further tests cover failed opens and a search object
 * that is used twice.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Directory.h"
#include "platform/FileSearch.h"
#include "testing/ScratchFolder.h"

namespace nvx::platform {
namespace {

using test::ScratchFolder;

std::vector<FileEntry> All(const std::string& pattern) {
  std::vector<FileEntry> entries;
  FileSearch search;
  if (!search.Open(pattern.c_str())) return entries;
  // A successful Open already stands on the first entry, so that entry is taken before Next is
  // called.
  do entries.push_back(search.Entry());
  while (search.Next());
  return entries;
}

// A set drops order and duplicates, so comparisons do not depend on the order in which the file
// system lists names.
std::set<std::string> Names(const std::vector<FileEntry>& entries) {
  std::set<std::string> names;
  for (const FileEntry& entry : entries) names.insert(entry.name);
  return names;
}

class OsFileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.Write("one.txt", "1");
    // The upper-case extension is there to show that matching ignores case.
    scratch.Write("two.TXT", "22");
    scratch.Write("noext", "333");
    MakeDirectory((scratch.File("folder")).c_str());
  }
  ScratchFolder scratch;
};

TEST_F(OsFileSearchTest, StarDotStarListsDotsFirstThenEverything) {
  std::vector<FileEntry> entries = All(scratch.File("*.*"));
  // Three files, one folder and the two dot entries; noext counts too, although the pattern has a
  // dot and the name has none.
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_STREQ(entries[0].name, ".");
  EXPECT_STREQ(entries[1].name, "..");
  EXPECT_TRUE(entries[0].isDirectory);
  EXPECT_TRUE(entries[1].isDirectory);
  std::map<std::string, FileEntry> byName;
  for (const FileEntry& entry : entries) byName[entry.name] = entry;
  EXPECT_TRUE(byName["folder"].isDirectory);
  EXPECT_FALSE(byName["noext"].isDirectory);
  EXPECT_EQ(byName["noext"].size, 3u);
  EXPECT_EQ(byName["two.TXT"].size, 2u);
}

TEST_F(OsFileSearchTest, WildcardsMatchNamesIgnoringCase) {
  EXPECT_EQ(Names(All(scratch.File("*.txt"))), (std::set<std::string>{"one.txt", "two.TXT"}));
  EXPECT_EQ(Names(All(scratch.File("o?e.*"))), (std::set<std::string>{"one.txt"}));
  EXPECT_EQ(Names(All(scratch.File("noext"))), (std::set<std::string>{"noext"}));
  // A backslash also separates the folder from the pattern.
  EXPECT_EQ(Names(All(scratch.Path() + "\\fold*")), (std::set<std::string>{"folder"}));
  EXPECT_TRUE(All(scratch.File("*.none")).empty());
}

TEST_F(OsFileSearchTest, MissingFolderOrBadPatternFindsNothing) {
  FileSearch search;
  EXPECT_FALSE(search.Open((scratch.File("missing/*.*")).c_str()));
  EXPECT_FALSE(search.IsOpen());
  // Next on a search that failed to open must report the end rather than touch an entry.
  EXPECT_FALSE(search.Next());
  EXPECT_FALSE(search.Open(nullptr));
  EXPECT_FALSE(search.Open(std::string(9000, 'p').c_str()));
}

TEST_F(OsFileSearchTest, ReopenStartsOver) {
  FileSearch search;
  ASSERT_TRUE(search.Open((scratch.File("*.*")).c_str()));
  // Moves off the first entry, so that finding the dot entry again proves the second Open
  // restarted the listing.
  ASSERT_TRUE(search.Next());
  ASSERT_TRUE(search.Open((scratch.File("*.*")).c_str()));
  EXPECT_STREQ(search.Entry().name, ".");
}

}  // namespace
}  // namespace nvx::platform
