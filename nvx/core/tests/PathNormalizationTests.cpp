#include <unistd.h>

#include <cstring>
#include <string>

#include "nvx/core/tests/TestKernel.h"

namespace nvx::core::test {
namespace {

class PathNormalizationTest : public ScratchFolderFixture {
 protected:
  std::string Normalize(const std::string& path, size_t capacity = 1024) {
    std::string buffer = path;
    buffer.resize(std::max(capacity, path.size() + 1), '\0');
    if (!NormalizePath(buffer.data(), capacity)) return "FAILED:" + std::string(buffer.c_str());
    return buffer.c_str();
  }
};

// The folder above `path`, "/" above a top-level one.
std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// `name` in `dir`, without a doubled slash at the root.
std::string In(const std::string& dir, const std::string& name) { return dir == "/" ? "/" + name : dir + "/" + name; }

TEST_F(PathNormalizationTest, TableOfCases) {
  // folder is a fresh scratch folder under $TMPDIR (or /tmp), at any depth.
  const std::string parent = ParentOf(folder);
  std::string pastTheRoot;
  for (char c : folder + "/..")
    if (c == '/') pastTheRoot += "../";
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {"x.so", folder + "/x.so"},
      {"sub/x.so", folder + "/sub/x.so"},
      {"sub\\x.so", folder + "/sub/x.so"},
      {"", folder},
      {"/abs/x.so", "/abs/x.so"},
      {"\\abs\\x.so", "/abs/x.so"},
      {"/", "/"},
      {"..", parent},
      {"../x.so", In(parent, "x.so")},
      {"..\\x.so", In(parent, "x.so")},
      {"../../x.so", In(ParentOf(parent), "x.so")},
      {pastTheRoot + "x.so", "/x.so"},           // The root has no parent.
      {"./x.so", folder + "/./x.so"},            // Single dots stay.
      {"sub/../x.so", folder + "/sub/../x.so"},  // Only leading steps climb.
      {"..x.so", folder + "/..x.so"},            // A name that begins with two dots.
      {"...", folder + "/..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Normalize(c.path), c.expected);
  }
}

TEST_F(PathNormalizationTest, AtTheRootParentStepsStayThere) {
  ASSERT_EQ(fs->ChangeDir("/"), 1);
  EXPECT_EQ(Normalize("x.so"), "/x.so");
  EXPECT_EQ(Normalize(".."), "/");
  EXPECT_EQ(Normalize("../a"), "/a");
}

TEST_F(PathNormalizationTest, ResultThatDoesNotFitLeavesThePathUnchanged) {
  std::string name(20, 'n');
  size_t capacity = folder.size() + 10;
  EXPECT_EQ(Normalize(name, capacity), "FAILED:" + name);
  EXPECT_EQ(Normalize("x", capacity), folder + "/x");
  EXPECT_FALSE(NormalizePath(nullptr, 10));
}

TEST_F(PathNormalizationTest, RefreshesTheFileSystemsCurrentDirectory) {
  ASSERT_EQ(chdir("/tmp"), 0);  // Behind the file system's back.
  EXPECT_EQ(Normalize("y"), "/tmp/y");
  EXPECT_STREQ(fs->GetCurrentDir(), "/tmp");
}

}  // namespace
}  // namespace nvx::core::test
