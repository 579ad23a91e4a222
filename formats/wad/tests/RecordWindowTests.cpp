// The record window: the bytes it gives are the file's, short at the end,
// and the reads behind them stay small for records far apart and few for
// a long run of nearby ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "formats/wad/RecordWindow.h"

namespace nvx::wad {
namespace {

// A file of bytes behind the two slots the window uses; reads are logged.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  size_t position = 0;
  std::vector<int> reads;  // the counts asked for
};
MemoryFile gFile;

IFileSystem MemoryFileSystem() {
  IFileSystem fs{};
  fs.Seek = [](FileHandle*, int position) -> NvxFlag {
    gFile.position = size_t(position);
    return 1;
  };
  fs.Read = [](FileHandle*, void* buffer, int count) {
    gFile.reads.push_back(count);
    const size_t got = gFile.position >= gFile.bytes.size()
                           ? 0
                           : std::min(size_t(count), gFile.bytes.size() - gFile.position);
    std::memcpy(buffer, gFile.bytes.data() + gFile.position, got);
    gFile.position += got;
    return int(got);
  };
  return fs;
}

using Result = RecordWindow::Result;

TEST(RecordWindow, GivesTheFileBytesWhereverTheWalkGoes) {
  gFile = {};
  for (size_t i = 0; i < 300000; ++i) gFile.bytes.push_back(uint8_t(i * 7 + i / 251));
  IFileSystem fs = MemoryFileSystem();
  RecordWindow window(&fs, nullptr);
  struct Case {
    uint64_t offset;
    uint32_t count;
    Result result;
  };
  const Case cases[] = {
      {0, 52, Result::Read},       {52, 52, Result::Read},     {250000, 16, Result::Read},
      {4090, 52, Result::Read},    {299990, 10, Result::Read}, {299990, 11, Result::Short},
      {100, 70000, Result::Short}, {300000, 1, Result::Short}, {uint64_t(INT_MAX) + 1, 4, Result::Unreachable},
      {120000, 52, Result::Read},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> got(c.count);
    ASSERT_EQ(window.ReadAt(c.offset, got.data(), c.count), c.result) << c.offset;
    if (c.result == Result::Read) {
      EXPECT_TRUE(std::equal(got.begin(), got.end(), gFile.bytes.begin() + long(c.offset))) << c.offset;
    }
  }
}

TEST(RecordWindow, ReadsLittleForFarRecordsAndFewTimesForARun) {
  gFile = {};
  gFile.bytes.assign(size_t(4) << 20, 0);
  IFileSystem fs = MemoryFileSystem();
  {
    RecordWindow window(&fs, nullptr);
    uint8_t record[52];
    for (uint64_t offset : {92u, 524438u, 1048836u, 3000000u})
      EXPECT_EQ(window.ReadAt(offset, record, 52), Result::Read);
    EXPECT_EQ(gFile.reads.size(), 4u);
    for (int count : gFile.reads) EXPECT_LE(count, 1024);
  }
  gFile.reads.clear();
  {
    RecordWindow window(&fs, nullptr);
    uint8_t record[52];
    for (uint64_t offset = 92; offset < 92 + 52 * 40000; offset += 52)
      ASSERT_EQ(window.ReadAt(offset, record, 52), Result::Read);
    // 2 MB of records: a few reads to reach the widest window, then one per 64 KB.
    EXPECT_LE(gFile.reads.size(), 8u + 52u * 40000u / 65536u + 1u);
    EXPECT_EQ(*std::max_element(gFile.reads.begin(), gFile.reads.end()), 65536);
  }
}

}  // namespace
}  // namespace nvx::wad
