/*
 * Exercises the buffered file stream through real files, a pipe and /dev/full. The tests cover
 * what each open mode allows, how reads, writes and seeks share one position, and when buffered
 * bytes reach the file. Several look at the file through a separate reader while the stream is
 * still open, or check that a late write failure is reported by the call that pushes the bytes out
 * and by Close.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/FileStream.h"
#include "testing/ScratchFolder.h"

namespace nvx::platform {
namespace {

using test::ScratchFolder;

TEST(OsFileStream, ModesReadWriteSeekTell) {
  ScratchFolder scratch;
  std::string path = scratch.File("f");
  FileStream stream;
  // Neither Read nor ReadWrite creates a missing file; Write does.
  EXPECT_FALSE(stream.Open(path.c_str(), FileMode::Read));
  EXPECT_FALSE(stream.Open(path.c_str(), FileMode::ReadWrite));
  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::Write));
  EXPECT_EQ(stream.Write("0123456789", 10), 10u);
  EXPECT_EQ(stream.Tell(), 10);
  EXPECT_TRUE(stream.Close());
  EXPECT_FALSE(stream.Close());

  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::ReadWrite));
  // Zeroed, so the three bytes read below are followed by a terminator.
  char buffer[4] = {};
  EXPECT_TRUE(stream.Seek(3));
  EXPECT_EQ(stream.Read(buffer, 3), 3u);
  EXPECT_STREQ(buffer, "345");
  // The read left the position at 6, so this replaces 6 and 7 and the file becomes 012345ab89.
  // Going back 2 then reads a, b and 8.
  EXPECT_EQ(stream.Write("ab", 2), 2u);
  EXPECT_TRUE(stream.SeekRelative(-2));
  EXPECT_EQ(stream.Read(buffer, 3), 3u);
  EXPECT_STREQ(buffer, "ab8");
  EXPECT_FALSE(stream.Seek(-1));
  // The refused seek left the position at 9, on the last byte.
  EXPECT_EQ(stream.ReadByte(), '9');
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_TRUE(stream.Close());
}

TEST(OsFileStream, ReadLineKeepsLineEndsAndRespectsCapacity) {
  ScratchFolder scratch;
  scratch.Write("lines", "ab\r\ncdefgh\nz");
  FileStream stream;
  ASSERT_TRUE(stream.Open((scratch.Path() + "\\lines").c_str(), FileMode::Read));
  // Room for four characters and the terminator: the first line just fits with its line end, while
  // cdefgh comes back in two pieces.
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

// Without an open file, counts come back as 0, positions and bytes as -1, and the rest as false. A
// null or empty path does not open either.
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

TEST(OsFileStream, EachModeRefusesWhatItWasNotOpenedFor) {
  ScratchFolder scratch;
  std::string path = scratch.File("f");
  scratch.Write("f", "old\nbytes");
  FileStream stream;
  char buffer[8];
  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::Read));
  EXPECT_EQ(stream.Write("x", 1), 0u);
  // The refused write did no harm: the stream still reads from the start, and the close succeeds.
  EXPECT_EQ(stream.ReadLine(buffer, sizeof buffer), 4);
  EXPECT_TRUE(stream.Close());

  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::Write));
  EXPECT_EQ(stream.Tell(), 0);
  // Write mode has emptied the file and refuses reads, so only the new bytes remain at the end.
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(stream.ReadLine(buffer, sizeof buffer), -1);
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_EQ(stream.Write("new", 3), 3u);
  EXPECT_TRUE(stream.Close());
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
}

// Overwrite leaves the same file as Write: the bytes written and nothing
// of what was there before, whether the old file was longer, as long, shorter
// or missing; reading is refused; a file of the same size keeps its inode.
TEST(OsFileStream, OverwriteLeavesWhatWriteLeaves) {
  struct Case {
    const char* old;  // null: no file
    std::string written;
  };
  // The old file is longer, equal, shorter, missing, and lastly replaced by nothing; that last one
  // must end up empty although no byte is written.
  const Case cases[] = {{"a much longer old content", "12345678"},
                        {"abcdefgh", "12345678"},
                        {"ab", "12345678"},
                        {nullptr, "12345678"},
                        {"old", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old ? c.old : "(none)");
    ScratchFolder scratch;
    std::string path = scratch.File("f");
    if (c.old) scratch.Write("f", c.old);
    struct stat before {};
    // Looked up before the open, since the open creates a missing file and there would be no old
    // inode to compare.
    const bool existed = stat(path.c_str(), &before) == 0;
    FileStream stream;
    ASSERT_TRUE(stream.Open(path.c_str(), FileMode::Overwrite));
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(stream.Write(c.written.data(), c.written.size()), c.written.size());
    EXPECT_TRUE(stream.Close());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.written);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    if (existed) {
      // The same inode means the file was rewritten in place rather than replaced by a new one.
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
  }
}

TEST(OsFileStream, BytesBeyondTheEndReadAsAGapOfZerosBeforeAndAfterTheFlush) {
  ScratchFolder scratch;
  std::string path = scratch.File("gap");
  scratch.Write("gap", "abc");
  FileStream stream;
  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::ReadWrite));
  // Seeking past the end is allowed and does not grow the file; a read there finds the end, and
  // only the write creates the gap.
  EXPECT_TRUE(stream.Seek(100000));
  EXPECT_EQ(stream.Tell(), 100000);
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_EQ(stream.Write("xyz", 3), 3u);
  for (int flushed = 0; flushed < 2; ++flushed) {
    SCOPED_TRACE(flushed ? "flushed" : "buffered");
    std::string bytes(100010, '?');
    ASSERT_TRUE(stream.Seek(0));
    // Asks for 100010 bytes and gets 100000 + 3, the end of the written bytes.
    ASSERT_EQ(stream.Read(bytes.data(), bytes.size()), 100003u);
    EXPECT_EQ(bytes.substr(0, 3), "abc");
    // The first non-zero byte from 3 on is at 100000, so the whole gap reads as zeros.
    EXPECT_EQ(bytes.find_first_not_of('\0', 3), 100000u);
    EXPECT_EQ(bytes.substr(100000, 3), "xyz");
    ASSERT_TRUE(stream.Flush());
  }
  EXPECT_TRUE(stream.Close());
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 100003);
}

// The disk of /dev/full takes no byte: buffered bytes that cannot be written
// fail the operation that makes them go, and the close after it.
TEST(OsFileStream, AFailedFlushIsReportedNeverSwallowed) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  FileStream stream;
  ASSERT_TRUE(stream.Open("/dev/full", FileMode::Write));
  // The write succeeds because the bytes only go into the buffer; the failure comes when Close
  // sends them out.
  EXPECT_EQ(stream.Write("abc", 3), 3u);
  EXPECT_FALSE(stream.Close());

  ASSERT_TRUE(stream.Open("/dev/full", FileMode::Write));
  EXPECT_EQ(stream.Write("abc", 3), 3u);
  // Moving away sends the buffered bytes out, which fails, so the position stays at 3. The bytes
  // are then dropped, and the same seek succeeds.
  EXPECT_FALSE(stream.Seek(1000));
  EXPECT_EQ(stream.Tell(), 3);
  EXPECT_TRUE(stream.Seek(1000)) << "nothing is left to write";
  EXPECT_FALSE(stream.Close()) << "the lost bytes still fail the close";

  std::string piece(1000, 'x');
  ASSERT_TRUE(stream.Open("/dev/full", FileMode::Write));
  // Fills the buffer with as many whole pieces as fit. The next piece forces the buffer out, and
  // as that fails, none of the piece is accepted.
  for (size_t full = 0; full + piece.size() <= FileStream::kWriteBuffer; full += piece.size())
    ASSERT_EQ(stream.Write(piece.data(), piece.size()), piece.size());
  EXPECT_EQ(stream.Write(piece.data(), piece.size()), 0u);
  // After the failure the buffer is usable again, so a small write is accepted and fails only at
  // the flush.
  EXPECT_EQ(stream.Write("def", 3), 3u);
  EXPECT_FALSE(stream.Flush());
  EXPECT_FALSE(stream.Close());

  // A piece as large as the buffer is written at once, so its failure shows in the count and
  // leaves nothing for Close to report.
  std::string large(FileStream::kWriteBuffer, 'x');
  ASSERT_TRUE(stream.Open("/dev/full", FileMode::Write));
  EXPECT_EQ(stream.Write(large.data(), large.size()), 0u);
  EXPECT_TRUE(stream.Close()) << "the write that failed said so itself";
}

// A big piece right behind buffered bytes goes out with them: both reach
// the file, reads see them, and a failure is that write's own.
TEST(OsFileStream, ABigPieceGoesOutWithTheBytesBeforeIt) {
  ScratchFolder scratch;
  std::string path = scratch.File("together");
  std::string record(52, 'r');
  std::string piece(FileStream::kDirectWrite * 3, '\0');
  // A running alphabet, so that bytes lost, repeated or shifted within the piece would show in the
  // comparison.
  for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>('a' + i % 26);
  FileStream stream;
  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::Write));
  EXPECT_EQ(stream.Write("head", 4), 4u);
  // Leaves a gap from 4 to 99, the 96 zeros expected below; the record then ends at 152.
  EXPECT_TRUE(stream.Seek(100));
  EXPECT_EQ(stream.Write(record.data(), record.size()), record.size());
  EXPECT_EQ(stream.Write(piece.data(), piece.size()), piece.size());
  EXPECT_EQ(stream.Tell(), static_cast<long>(152 + piece.size()));
  // Read while the stream is still open, which shows that the big write did not wait for Close.
  std::ifstream in(path, std::ios::binary);
  std::string onDisk(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(onDisk, std::string("head") + std::string(96, '\0') + record + piece);
  EXPECT_TRUE(stream.Close());

  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  ASSERT_TRUE(stream.Open("/dev/full", FileMode::Write));
  EXPECT_EQ(stream.Write(record.data(), record.size()), record.size());
  EXPECT_EQ(stream.Write(piece.data(), piece.size()), 0u);
  EXPECT_FALSE(stream.Close()) << "the buffered bytes were lost too";
}

// Another reader of the file sees every write made before the last move.
TEST(OsFileStream, WritesReachTheFileWhenThePositionMovesAway) {
  ScratchFolder scratch;
  std::string path = scratch.File("seen");
  scratch.Write("seen", "..........");
  // Opens the file anew on each call, so it sees what has reached the file and nothing of the
  // stream's buffer.
  auto onDisk = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  FileStream stream;
  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::ReadWrite));
  EXPECT_EQ(stream.Write("ab", 2), 2u);
  // The stream already stands at 2, so this seek is no move, and cd follows straight after ab.
  EXPECT_TRUE(stream.Seek(2));
  EXPECT_EQ(stream.Write("cd", 2), 2u);
  EXPECT_TRUE(stream.Seek(8));
  EXPECT_EQ(onDisk(), "abcd......");
  EXPECT_EQ(stream.Write("yz", 2), 2u);
  // The position goes from 10 back to 6, which sends yz out.
  EXPECT_TRUE(stream.SeekRelative(-4));
  EXPECT_EQ(onDisk(), "abcd....yz");
  EXPECT_TRUE(stream.Close());
}

TEST(OsFileStream, APipeIsReadAndWrittenInSequence) {
  ScratchFolder scratch;
  std::string path = scratch.File("pipe");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Opening a named pipe waits for the other end, so writer and reader need separate threads.
  std::thread writer([&] {
    FileStream out;
    if (!out.Open(path.c_str(), FileMode::Write)) return;
    out.Write("first\n", 6);
    out.Write("second", 6);
    // Closing sends the buffered bytes and ends the pipe; without it the reader would wait for
    // more.
    out.Close();
  });
  FileStream in;
  ASSERT_TRUE(in.Open(path.c_str(), FileMode::Read));
  char line[32];
  std::string lines;
  while (in.ReadLine(line, sizeof line) > 0) lines += line;
  writer.join();
  // The last line has no newline and is ended by the close of the pipe.
  EXPECT_EQ(lines, "first\nsecond");
  EXPECT_TRUE(in.Close());
}

}  // namespace
}  // namespace nvx::platform
