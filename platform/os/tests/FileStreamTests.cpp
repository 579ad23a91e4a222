#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/FileStream.h"
#include "platform/os/tests/ScratchFolder.h"

namespace nvx::platform {
namespace {

using test::ScratchFolder;

TEST(OsFileStream, ModesReadWriteSeekTell) {
  ScratchFolder scratch;
  std::string path = scratch / "f";
  FileStream stream;
  EXPECT_FALSE(stream.Open(path.c_str(), FileMode::Read));
  EXPECT_FALSE(stream.Open(path.c_str(), FileMode::ReadWrite));
  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::Write));
  EXPECT_EQ(stream.Write("0123456789", 10), 10u);
  EXPECT_EQ(stream.Tell(), 10);
  EXPECT_TRUE(stream.Close());
  EXPECT_FALSE(stream.Close());

  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::ReadWrite));
  char buffer[4] = {};
  EXPECT_TRUE(stream.Seek(3));
  EXPECT_EQ(stream.Read(buffer, 3), 3u);
  EXPECT_STREQ(buffer, "345");
  EXPECT_EQ(stream.Write("ab", 2), 2u);
  EXPECT_TRUE(stream.SeekRelative(-2));
  EXPECT_EQ(stream.Read(buffer, 3), 3u);
  EXPECT_STREQ(buffer, "ab8");
  EXPECT_FALSE(stream.Seek(-1));
  EXPECT_EQ(stream.ReadByte(), '9');
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_TRUE(stream.Close());
}

TEST(OsFileStream, ReadLineKeepsLineEndsAndRespectsCapacity) {
  ScratchFolder scratch;
  scratch.Write("lines", "ab\r\ncdefgh\nz");
  FileStream stream;
  ASSERT_TRUE(stream.Open((scratch.Path() + "\\lines").c_str(), FileMode::Read));
  char line[5];
  EXPECT_EQ(stream.ReadLine(line, sizeof line), 4);
  EXPECT_STREQ(line, "ab\r\n");
  EXPECT_EQ(stream.ReadLine(line, sizeof line), 4);
  EXPECT_STREQ(line, "cdef");
  EXPECT_EQ(stream.ReadLine(line, sizeof line), 3);
  EXPECT_STREQ(line, "gh\n");
  EXPECT_EQ(stream.ReadLine(line, sizeof line), 1);
  EXPECT_STREQ(line, "z");
  EXPECT_EQ(stream.ReadLine(line, sizeof line), -1);
}

TEST(OsFileStream, ClosedStreamRefusesEverything) {
  FileStream stream;
  char buffer[4];
  EXPECT_EQ(stream.Read(buffer, 4), 0u);
  EXPECT_EQ(stream.Write("x", 1), 0u);
  EXPECT_FALSE(stream.Seek(0));
  EXPECT_EQ(stream.Tell(), -1);
  EXPECT_EQ(stream.ReadLine(buffer, sizeof buffer), -1);
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_FALSE(stream.Open(nullptr, FileMode::Read));
  EXPECT_FALSE(stream.Open("", FileMode::Write));
}

}  // namespace
}  // namespace nvx::platform
