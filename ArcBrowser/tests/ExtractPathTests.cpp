// The folder and file names extracted contents get.
#include "ArcBrowser/logic/ExtractPaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "ArcBrowser/logic/ArchiverFilter.h"
#include "shared/IArchiver.h"

namespace nvx::arcbrowser {
namespace {

namespace fsys = std::filesystem;

// Both kinds of slash separate parts, and only the text after the last one counts: "a/b\\c" gives
// "c". A last part of "." or ".." would name a folder, so it gives an empty name, as "dir/" does.
// Just those two are refused; "..." and "..hidden" are ordinary names.
TEST(OutputName, TheLastPartOfTheNameAndNeverAWayOut) {
  const std::pair<const char*, const char*> cases[] = {
      {"wall.kvp", "wall.kvp"},
      {"textures\\wall.kvp", "wall.kvp"},
      {"../../etc/passwd", "passwd"},
      {"a/b\\c", "c"},
      {"..", ""},
      {".", ""},
      {"x/..", ""},
      {"x\\.", ""},
      {"dir/", ""},
      {"", ""},
      {"...", "..."},
      {"..hidden", "..hidden"},
  };
  for (auto [name, expected] : cases) EXPECT_EQ(OutputName(name), expected) << name;
}

// Points the process-wide desktop variables at a scratch tree and puts them back afterwards, so
// that tests here neither depend on the user's real desktop nor disturb later tests.
class ExtractFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    base = fsys::temp_directory_path() / ("arcbrowser-folders-" + std::to_string(getpid()));
    fsys::create_directories(base / "plain");
    fsys::create_directories(base / "Desk top");
    for (const char* name : {"XDG_DESKTOP_DIR", "HOME"}) {
      // The value is copied before setenv runs, because the pointer from getenv may not survive a
      // change. The optional tells an unset variable from an empty one, so TearDown can unset it
      // again.
      const char* old = std::getenv(name);
      saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    }
    setenv("XDG_DESKTOP_DIR", (base / "Desk top").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
    fsys::remove_all(base);
  }
  fsys::path base;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(ExtractFolderTest, AFolderIsItsPathAndDesktopIsTheUsersDesktop) {
  std::string plain = (base / "plain").string();
  std::string desktop = (base / "Desk top").string();
  struct Case {
    std::string path, display, expected;
  };
  // An existing path wins whatever the display name is. Failing that, "desktop" in any case gives
  // the desktop folder, and everything else gives an empty string. "gone" is never created under
  // base.
  const Case cases[] = {
      {plain, "plain", plain},
      {"/", "/", "/"},
      {"", "Desktop", desktop},
      {(base / "gone").string(), "desktop", desktop},
      {(base / "gone").string(), "DESKTOP", desktop},
      {(base / "gone").string(), "gone", ""},
      {"", "C:", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractFolder(c.path, c.display), c.expected) << c.path << " " << c.display;
  // Without the variable the desktop is "Desktop" under HOME. DesktopFolder names it even though
  // SetUp made only "Desk top", while ExtractFolder also wants it to exist.
  unsetenv("XDG_DESKTOP_DIR");
  setenv("HOME", base.c_str(), 1);
  EXPECT_EQ(DesktopFolder(), (base / "Desktop").string());
  EXPECT_EQ(ExtractFolder("", "desktop"), "");  // no such folder
}

// The callback receives nothing but an index, so the current case's list has to sit in a global.
const char* gExtensions[3];
const char* Extension(int index) { return index >= 0 && index < 3 ? gExtensions[index] : nullptr; }

TEST(ArchiverFilter, PatternsFromEveryExtension) {
  IArchiver archiver{};
  archiver.GetExtension = Extension;
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"WAD", nullptr}, "NVX-Archive|*.WAD"},
      {{"WAD", "PAK", nullptr}, "NVX-Archive|*.WAD;*.PAK"},
      {{nullptr}, "NVX-Archive|*.*"},
  };
  for (const auto& [extensions, expected] : cases) {
    // Slots past the end of the case are cleared, or "PAK" from the second case would still be
    // there in the third.
    for (size_t i = 0; i < 3; ++i) gExtensions[i] = i < extensions.size() ? extensions[i] : nullptr;
    EXPECT_EQ(ArchiverFilter(archiver), expected);
  }
}

}  // namespace
}  // namespace nvx::arcbrowser
