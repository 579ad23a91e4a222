// The stream against a plain byte image of the file, through random mixes
// of operations that cross the read-ahead and write-buffer boundaries.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/FileStream.h"
#include "testing/ScratchFolder.h"

namespace nvx::platform {
namespace {

using test::ScratchFolder;
using Bytes = std::vector<uint8_t>;

// The tests measure lengths and positions in units of the read-ahead size, so they keep hitting
// its edges if it changes.
constexpr size_t kWindow = FileStream::kReadAhead;

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The file is opened at its end, so tellg gives the size; a failed open gives -1, which becomes
  // an empty result.
  Bytes bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// What a file holds and where the stream stands in it.
struct Model {
  Bytes image;
  size_t position = 0;

  size_t Read(uint8_t* out, size_t count) {
    // At or past the end nothing is read and the position stays; the early test also keeps the
    // subtraction from wrapping.
    size_t got = position >= image.size() ? 0 : std::min(count, image.size() - position);
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(position), got, out);
    position += got;
    return got;
  }
  void Write(const uint8_t* bytes, size_t count) {
    // A write past the end fills the gap with zeros. With 3 bytes in the image, position 5 and
    // count 2, the image grows to 7 and bytes 3 and 4 are zero.
    if (image.size() < position + count) image.resize(position + count, 0);
    std::copy_n(bytes, count, image.begin() + static_cast<std::ptrdiff_t>(position));
    position += count;
  }
  // Takes bytes up to and including a newline, or until one place is left for the terminator. It
  // gives -1 when nothing was taken, at the end of the file and also for a capacity of 1.
  long ReadLine(char* out, size_t capacity) {
    size_t length = 0;
    while (length + 1 < capacity && position < image.size()) {
      out[length++] = static_cast<char>(image[position++]);
      if (out[length - 1] == '\n') break;
    }
    out[length] = '\0';
    return length == 0 ? -1 : static_cast<long>(length);
  }
};

// Source of repeatable random choices: the same seed gives the same run, so a failure can be
// replayed from the seed and step in its trace.
class Fuzzer {
 public:
  explicit Fuzzer(uint32_t seed) : random_(seed) {}
  // The limit must be at least 1, since limit - 1 would wrap for 0.
  size_t Below(size_t limit) { return std::uniform_int_distribution<size_t>(0, limit - 1)(random_); }
  // Mostly short, sometimes around a window, sometimes beyond it.
  size_t Length() {
    switch (Below(4)) {
      case 0: return 1 + Below(16);
      case 1: return 1 + Below(600);
      // From 40 bytes below to 39 above a whole or a half window.
      case 2: return (Below(2) ? kWindow : kWindow / 2) - 40 + Below(80);
      default: return 1 + Below(3 * kWindow);
    }
  }
  // Near the ends of the windows and of the file, or anywhere up to past the end.
  size_t Position(size_t fileSize) {
    size_t edge = Below(2) ? fileSize : kWindow * Below(5);
    if (Below(3) == 0) return Below(fileSize + kWindow);
    size_t offset = Below(64);
    // Steps back only when the edge is large enough, as the sizes are unsigned: edge 0 with offset
    // 10 gives 10, not a wrapped value.
    return Below(2) || edge < offset ? edge + offset : edge - offset;
  }
  Bytes Text(size_t count) {
    // Newlines are frequent enough to end lines early, and zero bytes show up code that treats the
    // data as a C string.
    static const char kAlphabet[8] = {'a', 'b', '\n', '\r', '\0', '\x7f', '\x01', 'z'};
    Bytes bytes(count);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(kAlphabet[random_() % 8]);
    return bytes;
  }

 private:
  std::mt19937 random_;
};

// Applies each random operation to the stream and to the model, and compares results, contents and
// positions. ASSERT failures return from this function only.
void RunRandomMix(uint32_t seed, int steps) {
  ScratchFolder scratch;
  std::string path = scratch.File("model");
  Fuzzer fuzz(seed);
  Model model;
  model.image = fuzz.Text(kWindow + fuzz.Below(2 * kWindow));
  {
    // The temporary closes at the end of the statement, so the bytes are in the file before the
    // stream opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(model.image.data()), model.image.size());
  }
  FileStream stream;
  ASSERT_TRUE(stream.Open(path.c_str(), FileMode::ReadWrite));
  // Room for the longest length the fuzzer picks, three windows.
  Bytes got(4 * kWindow), want(4 * kWindow);
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
    switch (fuzz.Below(10)) {
      case 0:
      case 1: {
        size_t to = fuzz.Position(model.image.size());
        ASSERT_TRUE(stream.Seek(static_cast<long>(to)));
        model.position = to;
        break;
      }
      case 2: {
        long distance = static_cast<long>(fuzz.Below(2 * kWindow)) - static_cast<long>(kWindow);
        // A move to before the start must be refused, and the model then keeps its position; the
        // check of Tell after the switch confirms the same of the stream.
        bool valid = static_cast<long>(model.position) + distance >= 0;
        ASSERT_EQ(stream.SeekRelative(distance), valid);
        if (valid) model.position = static_cast<size_t>(static_cast<long>(model.position) + distance);
        break;
      }
      case 3:
      case 4: {
        size_t count = fuzz.Length();
        size_t expected = model.Read(want.data(), count);
        ASSERT_EQ(stream.Read(got.data(), count), expected);
        ASSERT_TRUE(std::equal(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(expected), got.begin()));
        break;
      }
      case 5:
      case 6: {
        Bytes bytes = fuzz.Text(fuzz.Length());
        ASSERT_EQ(stream.Write(bytes.data(), bytes.size()), bytes.size());
        model.Write(bytes.data(), bytes.size());
        break;
      }
      case 7: {
        // Seven times in eight the capacity is 1 to 40, which cuts lines short; otherwise it goes
        // up to two windows.
        size_t capacity = 1 + fuzz.Below(fuzz.Below(8) ? 40 : 2 * kWindow);
        std::vector<char> line(capacity), expected(capacity);
        long length = model.ReadLine(expected.data(), capacity);
        ASSERT_EQ(stream.ReadLine(line.data(), capacity), length);
        if (length > 0) {
          // Compared by length and not as strings, because a line may contain zero bytes; the
          // extra byte is the terminator.
          ASSERT_EQ(std::memcmp(line.data(), expected.data(), static_cast<size_t>(length) + 1), 0);
        }
        break;
      }
      case 8: {
        // The model moves on only if there is a byte to read.
        int expected = model.position < model.image.size() ? model.image[model.position++] : -1;
        ASSERT_EQ(stream.ReadByte(), expected);
        break;
      }
      default: {
        // Flushing is rare, about one step in forty, so that bytes mostly stay buffered across
        // other operations.
        if (fuzz.Below(4) == 0) {
          ASSERT_TRUE(stream.Flush());
          ASSERT_EQ(FileBytes(path), model.image);
        }
        break;
      }
    }
    // Checked after each step, so that a drift shows at the operation that caused it.
    ASSERT_EQ(stream.Tell(), static_cast<long>(model.position));
  }
  ASSERT_TRUE(stream.Close());
  EXPECT_EQ(FileBytes(path), model.image);
}

TEST(OsFileStreamModel, RandomMixesMatchAPlainImage) {
  for (uint32_t seed = 1; seed <= 12; ++seed) RunRandomMix(seed, 1500);
}

// A process that dies with bytes still buffered leaves the file as it was
// after some prefix of its writes, never with a later write and without an
// earlier one.
TEST(OsFileStreamModel, ADeadProcessLeavesAPrefixOfItsWrites) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ScratchFolder scratch;
    std::string path = scratch.File("prefix");
    Fuzzer fuzz(seed);
    Bytes start = fuzz.Text(2 * kWindow);
    { std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(start.data()), start.size()); }
    struct Step {
      size_t position;
      Bytes bytes;
    };
    std::vector<Step> steps;
    for (int i = 0; i < 60; ++i) {
      // Two writes in three are at most 200 bytes, small enough to gather in the buffer; the
      // others may cross its edges.
      size_t count = fuzz.Below(3) ? 1 + fuzz.Below(200) : fuzz.Length();
      // Neighbouring writes use different letters, so a missing or extra one shows in the file;
      // step 27 writes B.
      steps.push_back({fuzz.Position(start.size()), Bytes(count, static_cast<uint8_t>('A' + i % 26))});
    }
    size_t stopAfter = 1 + fuzz.Below(steps.size());
    // The steps are drawn before the fork, so parent and child hold the same list and the parent
    // can replay it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto* stream = new FileStream;  // Never destroyed: the process dies with it.
      if (!stream->Open(path.c_str(), FileMode::ReadWrite)) _exit(2);
      for (size_t i = 0; i < stopAfter; ++i) {
        stream->Seek(static_cast<long>(steps[i].position));
        if (stream->Write(steps[i].bytes.data(), steps[i].bytes.size()) != steps[i].bytes.size()) _exit(3);
      }
      // _exit skips destructors and flushes nothing, so bytes still held by the stream are lost,
      // as in a sudden death.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Bytes onDisk = FileBytes(path);
    Model model;
    model.image = start;
    // The empty prefix counts too: the child may have lost all its writes. The loop then adds one
    // write at a time and stops at the first image equal to the file.
    bool matched = onDisk == model.image;
    for (size_t i = 0; i < stopAfter && !matched; ++i) {
      model.position = steps[i].position;
      model.Write(steps[i].bytes.data(), steps[i].bytes.size());
      matched = onDisk == model.image;
    }
    EXPECT_TRUE(matched) << "the file matches no prefix of the " << stopAfter << " writes";
  }
}

}  // namespace
}  // namespace nvx::platform
