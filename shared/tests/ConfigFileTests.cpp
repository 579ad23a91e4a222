// ConfigFile on the kernel's file system over a scratch folder. Sections: the fixture; round trips and what is
// kept (RoundTrip... to WriteBackMatches...); files missing, unreadable, gone or unwritable; limits, binary and
// huge files (OverlongNames... to FileThatShrank...); failing allocations; a second open; writes that fail or
// die half way.
#include "shared/ConfigFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shared/IFileSystem.h"
#include "shared/tests/ConfigWriteBackModel.h"
#include "testing/FailingFileSystem.h"
#include "testing/TestKernel.h"
#include "testing/PrintRecorder.h"
#include "testing/RealKernel.h"
#include "testing/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using nvx::test::PrintRecorder;
using nvx::test::TestKernel;

// The kernel and its file system start once for the whole suite, while each test gets its own
// scratch folder and the path of a Test.ini in it that does not exist until Write is called. The
// kernel and file system pointers are borrowed and not released here.
class ConfigFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    nvx::test::StartRealKernel(fs::temp_directory_path().c_str(), fs::temp_directory_path().c_str(),
                               PrintRecorder::Record);
    ASSERT_TRUE(nvx::test::StartRealFileSystem());
  }
  static void TearDownTestSuite() { nvx::test::StopRealFileSystem(); }

  void SetUp() override {
    ASSERT_FALSE(scratch.Path().empty());
    path = scratch.File("Test.ini");
    // The recorder is shared by the whole process, so lines printed in an earlier test would spoil
    // the counts in this one.
    PrintRecorder::Clear();
    kernel = nvx::test::RealKernelTable();
    fileSystem = kernel->GetFileSystem();
  }

  // Binary mode keeps CR LF and lone CR as given. The temporary stream closes at the end of the
  // statement, so the bytes are in the file before the next line of a test runs. Earlier content
  // is replaced.
  void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // Gives an empty string when the file cannot be opened, so tests that care about its existence
  // ask the file system instead.
  std::string Read() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  nvx::test::ScratchFolder scratch;
  // Built from scratch, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const fs::path dir = scratch.Path();
  std::string path;
  IKernel* kernel = nullptr;
  IFileSystem* fileSystem = nullptr;
};

// Every kind of line the format knows, both line ends, and a last line
// without one. The expected bytes follow the write-back steps by hand:
// changed entries in place and normalised, unchanged ones and every other
// line as they were read, added entries under their header with the newest
// first, the new folder at the end after the appended empty line. Lines
// read keep their own line ends; new ones take the first line's (CR LF).
TEST_F(ConfigFileTest, RoundTripKeepsForeignLinesAndRewritesEntries) {
  Write(
      "; settings of the test\r\n"         // 1: before the first folder
      "Orphan=before any folder\n"         // 2: an entry outside a folder
      "\r\n"                               // 3
      "[General] trailing text\r\n"        // 4
      "Speed=3\n"                          // 5
      "  Name   =   \"NVX Kernel\"  \r\n"  // 6
      "// Hidden = \"x\"\n"                // 7
      "speed = \"9\"\r\n"                  // 8: duplicate key
      "Quote = \"say \"hi\"\"\n"           // 9
      "Empty = \"\"\r\n"                   // 10
      "\t  indented note\n"                // 11
      "\n"                                 // 12
      "[Display]\r\n"                      // 13
      "Width = 640\n"                      // 14
      "\tHeight=480");                     // 15: no line end
  ConfigFile config;
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  EXPECT_EQ(config.IsOpen(), 1);
  EXPECT_EQ(config.GetInt("general", "SPEED", 1), 3) << "the first of two keys";
  EXPECT_STREQ(config.GetString("General", "Name", "x"), "NVX Kernel");
  // Only the outer pair of quotes is taken off, so quotes inside a value survive.
  EXPECT_STREQ(config.Get("General", "Quote"), "say \"hi\"");
  EXPECT_STREQ(config.Get("General", "Empty"), "");
  // A commented entry and one ahead of the first folder are no entries to the getters, though both
  // lines must still be in the file at the end.
  EXPECT_EQ(config.Get("General", "Hidden"), nullptr);
  EXPECT_EQ(config.Get("General", "Orphan"), nullptr);
  EXPECT_EQ(config.GetInt("Display", "Height", 0), 480);
  // A getter that finds no key adds its default as a new entry, so this lookup changes the file.
  // Fullscreen is added after ProgTimeOut and therefore stands above it in the result.
  EXPECT_EQ(config.GetInt("General", "ProgTimeOut", 2500), 2500);
  EXPECT_EQ(config.GetBool("General", "Fullscreen", 1), 1);
  EXPECT_EQ(config.Set("Display", "Width", "800"), 1);
  EXPECT_EQ(config.Set("Display", "Depth", "32"), 1);
  // There is no Sound folder yet; the getter creates it along with the entry. Volume comes first
  // and Tune second, so the file lists Tune, then Volume, whose value is written with four
  // decimals.
  EXPECT_FLOAT_EQ(config.GetFloat("Sound", "Volume", 100.0f), 100.0f);
  EXPECT_EQ(config.Add("Sound", "Tune", "intro.wav"), 1);
  // Changes the first Speed only. Its line ended in LF and keeps that, while the duplicate further
  // down stays at 9.
  EXPECT_EQ(config.Set("General", "Speed", "5"), 1);
  // The default passed now is 1, so the answer 2500 can only come from the entry added above.
  EXPECT_EQ(config.GetInt("General", "ProgTimeOut", 1), 2500) << "added keys are found";
  config.Close();
  EXPECT_EQ(config.IsOpen(), 0);
  EXPECT_TRUE(PrintRecorder::Lines().empty());
  // Height had no line end and gets CR LF, the end of the file's first line, before anything is
  // appended. Then come an empty line, the new folder with its entries, and a closing empty line.
  EXPECT_EQ(Read(),
            "; settings of the test\r\n"
            "Orphan=before any folder\n"
            "\r\n"
            "[General] trailing text\r\n"
            "Fullscreen = \"YES\"\r\n"
            "ProgTimeOut = \"2500\"\r\n"
            "Speed = \"5\"\n"
            "  Name   =   \"NVX Kernel\"  \r\n"
            "// Hidden = \"x\"\n"
            "speed = \"9\"\r\n"
            "Quote = \"say \"hi\"\"\n"
            "Empty = \"\"\r\n"
            "\t  indented note\n"
            "\n"
            "[Display]\r\n"
            "Depth = \"32\"\r\n"
            "Width = \"800\"\n"
            "\tHeight=480\r\n"
            "\r\n"
            "[Sound]\r\n"
            "Tune = \"intro.wav\"\r\n"
            "Volume = \"100.0000\"\r\n"
            "\r\n");
}

// What nobody changed stays in the file exactly as it was: long lines,
// long keys and values, a byte-order mark, zero bytes. Each file is first
// opened and closed read-only with only lookups (it must not be written at
// all), then once with a change.
TEST_F(ConfigFileTest, RoundTripsKeepWhatNobodyChanged) {
  const std::string longComment = "// " + std::string(5000, 'c');
  const std::string longValue(300, 'v'), longKey(100, 'k');
  const std::string bom = "\xEF\xBB\xBF";
  using namespace std::string_literals;
  // One file content with two uses: look runs on a file that must stay untouched, change on the
  // same file once it may be written.
  struct Case {
    const char* what;
    std::string bytes;
    // A getter may only ask for keys that exist here, because a missing one would be added with
    // its default and the file would count as changed.
    std::function<void(ConfigFile&)> look;  // Lookups only.
    std::function<void(ConfigFile&)> change;
    // In these cases a changed file ends with one extra empty line: a last line X=1 with LF
    // becomes X = "2" with LF and then one more LF. A last line without an end is given one first.
    std::string expected;  // After the change.
  } cases[] = {
      {"a 5,000-byte comment", "[A]\r\n" + longComment + "\r\nX=1\r\n",
       [](ConfigFile& c) { EXPECT_EQ(c.GetInt("A", "X", 0), 1); }, [](ConfigFile& c) { c.Set("A", "X", "2"); },
       "[A]\r\n" + longComment + "\r\nX = \"2\"\r\n\r\n"},
      {"a 300-byte value and a 100-character key", "[A]\nLong = \"" + longValue + "\"\n" + longKey + "=1\nX=1\n",
       [&](ConfigFile& c) {
         // In memory a value holds at most 255 characters, but the line in the file keeps all 300
         // as long as nobody changes this entry.
         EXPECT_EQ(std::string(c.Get("A", "Long")), longValue.substr(0, 255)) << "a getter still cuts";
         // Keys are kept by their first 63 characters, so the 100-character key is looked up by
         // its cut form.
         EXPECT_EQ(c.GetInt("A", longKey.substr(0, 63).c_str(), 0), 1);
       },
       [](ConfigFile& c) { c.Set("A", "X", "2"); },
       "[A]\nLong = \"" + longValue + "\"\n" + longKey + "=1\nX = \"2\"\n\n"},
      {"a long value that is changed", "[A]\nLong = \"" + longValue + "\"\n",
       [](ConfigFile& c) { EXPECT_NE(c.Get("A", "Long"), nullptr); },
       [](ConfigFile& c) { c.Set("A", "Long", "short"); }, "[A]\nLong = \"short\"\n\n"},
      {"a byte-order mark", bom + "[Console]\r\nX = \"1\"\r\n",
       [](ConfigFile& c) {
         // The mark stands directly before the bracket of the first header. It must neither hide
         // that folder nor become part of its name, and it has to stay the first thing in the file
         // after a change.
         EXPECT_EQ(c.GetInt("Console", "X", 0), 1);
         EXPECT_NE(c.GetFolder("Console"), nullptr);
         EXPECT_EQ(c.GetFolders()->Count(), 1);
       },
       [](ConfigFile& c) { EXPECT_EQ(c.GetInt("Console", "Y", 5), 5); },
       bom + "[Console]\r\nY = \"5\"\r\nX = \"1\"\r\n\r\n"},
      {"a DOS end-of-file mark and a few control codes", "[A]\r\nX=1\x1b[0m\r\nbell\a\r\n\x1a"s,
       [](ConfigFile& c) { EXPECT_STREQ(c.Get("A", "X"), "1\x1b[0m"); }, [](ConfigFile& c) { c.Set("A", "X", "2"); },
       "[A]\r\nX = \"2\"\r\nbell\a\r\n\x1a\r\n\r\n"s},
      {"old Macintosh line ends: a new entry gets one too", "[A]\rX=3\r; a\r; b\r; c\r",
       [](ConfigFile& c) { EXPECT_EQ(c.GetInt("A", "X", 0), 3); },
       [](ConfigFile& c) { EXPECT_EQ(c.GetInt("A", "Y", 5), 5); }, "[A]\rY = \"5\"\rX=3\r; a\r; b\r; c\r\r"},
      {"line ends of every kind in one file", "[A]\nX=1\n; mac\r; dos\r\n; unix\n; last",
       [](ConfigFile& c) { EXPECT_EQ(c.GetInt("A", "X", 0), 1); }, [](ConfigFile& c) { c.Set("A", "X", "2"); },
       "[A]\nX = \"2\"\n; mac\r; dos\r\n; unix\n; last\n\n"},
      {"text in an 8-bit code page",
       "[A]\n; Gr\xf6\xdf"
       "e\nX=\xe4\n; \xfc\n; \xe9\n; \xe0\n"s,
       [](ConfigFile& c) { EXPECT_STREQ(c.Get("A", "X"), "\xe4"); }, [](ConfigFile& c) { c.Set("A", "Y", "\xf6"); },
       "[A]\nY = \"\xf6\"\n; Gr\xf6\xdf"
       "e\nX=\xe4\n; \xfc\n; \xe9\n; \xe0\n\n"s},
  };
  // A day back, so that even a rewrite with identical bytes would show in the file's time.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.bytes);
    fs::last_write_time(path, old);
    // File and folder are both closed to writing, so for a user bound by file modes an attempt to
    // write would fail and print a line. The time is set before this, while the file is still
    // writable.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    PrintRecorder::Clear();
    ConfigFile reading;
    ASSERT_EQ(reading.Open(kernel, path.c_str()), 1);
    c.look(reading);
    reading.Close();
    // The message part is evaluated only when the check fails, and then there is a first line to
    // show.
    EXPECT_TRUE(PrintRecorder::Lines().empty()) << PrintRecorder::Lines().front();
    EXPECT_EQ(Read(), c.bytes);
    EXPECT_EQ(fs::last_write_time(path), old) << "an unchanged file is not written";

    // The write-back needs both rights: the folder must take a new file, and a read-only file is
    // left alone. The next round's Write needs them too.
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ConfigFile changing;
    ASSERT_EQ(changing.Open(kernel, path.c_str()), 1);
    c.change(changing);
    changing.Close();
    EXPECT_TRUE(PrintRecorder::Lines().empty()) << PrintRecorder::Lines().front();
    EXPECT_EQ(Read(), c.expected);
  }
}

// Widens each byte to two, which is right for ASCII input only. The letter A, 0x41, becomes 41 00
// in little-endian and 00 41 in big-endian order.
std::string Utf16(const std::string& text, bool bigEndian) {
  std::string bytes;
  for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
}

// A file that is not text is read as far as its lines parse, never written
// back whatever changes, and said so in one line, once per file.
TEST_F(ConfigFileTest, FilesThatAreNotTextAreReadAndNeverWritten) {
  using namespace std::string_literals;
  const std::string ini = "[Programs]\r\nServer = \"Server\"\r\n";
  // The fixed seed gives the same bytes on every run. The cast keeps the low 8 bits of each
  // number, so about 16 of the 4096 bytes can be expected to be zero, which is why the zero-byte
  // reason is the one expected for this data.
  std::mt19937 random(11);
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>(random());
  const std::string zeros = "it holds zero bytes, as UTF-16 text and binary data do";
  struct Case {
    const char* what;
    std::string bytes;
    // Marked UTF-16 text holds zero bytes as well, yet the mark is the reason expected for it, so
    // the mark has to be judged before the zero bytes.
    std::string reason;
    const char* readX;  // what folder A says for X, null for nothing
  } cases[] = {
      {"UTF-16 LE with a byte-order mark", "\xFF\xFE"s + Utf16(ini, false), "it begins with a UTF-16 byte-order mark",
       nullptr},
      {"UTF-16 BE with a byte-order mark", "\xFE\xFF"s + Utf16(ini, true), "it begins with a UTF-16 byte-order mark",
       nullptr},
      {"UTF-16 without a byte-order mark", Utf16(ini, false), zeros, nullptr},
      {"UTF-32 with a byte-order mark", "\0\0\xFE\xFF"s + "\0\0\0[", "it begins with a UTF-32 byte-order mark",
       nullptr},
      {"text with zero bytes", "[A]\r\nX=1\r\nbin\0ary\r\nY=a\0b\r\n"s, zeros, "1"},
      {"binary data", junk, zeros, nullptr},
      {"text with control codes", "[A]\nX=2\n\x01\x02 junk\n\x03\x04 more\n",
       "it holds control codes that text does not", "2"},
  };
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a file name of its own: the line is printed once per file, so a name used
    // again would keep later cases silent.
    std::string file = scratch.File("NotText" + std::to_string(index++) + ".ini");
    std::ofstream(file, std::ios::binary) << c.bytes;
    fs::last_write_time(file, old);
    PrintRecorder::Clear();
    // Each round uses a new ConfigFile, so what was already said about a file has to be remembered
    // outside the object.
    for (int round = 0; round < 2; ++round) {
      ConfigFile config;
      ASSERT_EQ(config.Open(kernel, file.c_str()), 1);
      if (c.readX) {
        EXPECT_STREQ(config.Get("A", "X"), c.readX);
      }
      // In the UTF-16 cases the header does stand in the file, but with a zero byte beside every
      // character, so it does not parse as a folder.
      EXPECT_EQ(config.GetFolder("Programs"), nullptr);
      // Two kinds of change, an explicit one and a default added by a getter. In a text file
      // either would lead to a write at Close.
      config.Set("A", "X", "changed");
      config.GetInt("ProgHandler", "WindowPosX", 0);
      config.Close();
    }
    ASSERT_EQ(PrintRecorder::Lines().size(), 1u) << "once, though opened twice";
    EXPECT_EQ(PrintRecorder::Lines()[0], "The INI-file '" + file + "' is not a text file (" + c.reason +
                                             "); it is read as far as possible and left unchanged!\n");
    std::ifstream in(file, std::ios::binary);
    std::stringstream now;
    now << in.rdbuf();
    EXPECT_EQ(now.str(), c.bytes) << "byte for byte";
    EXPECT_EQ(fs::last_write_time(file), old) << "not even rewritten the same";
  }

  // Text when opened, UTF-16 when it is to be written: left as it is now.
  Write("[A]\nX=1\n");
  // The file passes as text at Open, so nothing has been said about it yet, and the one line
  // expected below must come from a second look at the bytes during Close.
  ConfigFile config;
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  const std::string utf16 = "\xFF\xFE"s + Utf16("[A]\nX=1\n", false);
  Write(utf16);
  config.Set("A", "X", "2");
  // Cleared just before Close, so the line counted afterwards is the one Close printed.
  PrintRecorder::Clear();
  config.Close();
  EXPECT_EQ(Read(), utf16);
  ASSERT_EQ(PrintRecorder::Lines().size(), 1u);
  EXPECT_NE(PrintRecorder::Lines()[0].find("left unchanged"), std::string::npos);
}

TEST_F(ConfigFileTest, TypedGettersReadAndAddTheirDefaults) {
  Write("[T]\nYes1=yes\nYes2=Yes\nYes3=YES\nNo1=yess\nNo2=1\nNum=12abc\nNone=abc\nNeg=-7\nF=2.5x\n");
  ConfigFile config;
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  // The defaults here and in the next line are the opposite of the expected answer, so a getter
  // that fell back to its default would be noticed.
  for (const char* key : {"Yes1", "Yes2", "Yes3"}) EXPECT_EQ(config.GetBool("T", key, 0), 1) << key;
  for (const char* key : {"No1", "No2"}) EXPECT_EQ(config.GetBool("T", key, 1), 0) << key;
  // A number is read as far as it goes: 12abc gives 12 and 2.5x gives 2.5.
  EXPECT_EQ(config.GetInt("T", "Num", 0), 12);
  // The key exists, so the default 5 is not used, and text without leading digits counts as 0.
  EXPECT_EQ(config.GetInt("T", "None", 5), 0);
  EXPECT_EQ(config.GetInt("T", "Neg", 0), -7);
  EXPECT_FLOAT_EQ(config.GetFloat("T", "F", 0), 2.5f);
  // From here on the keys are missing. Each getter returns its default and stores it as text,
  // which the plain Get calls below read back: YES or NO for a bool, four decimals for a float.
  EXPECT_EQ(config.GetBool("T", "NewTrue", 1), 1);
  EXPECT_EQ(config.GetBool("T", "NewFalse", 0), 0);
  EXPECT_EQ(config.GetInt("T", "NewInt", -12), -12);
  EXPECT_FLOAT_EQ(config.GetFloat("T", "NewFloat", 3.25f), 3.25f);
  EXPECT_STREQ(config.GetString("T", "NewText", "hello"), "hello");
  EXPECT_STREQ(config.Get("T", "NewTrue"), "YES");
  EXPECT_STREQ(config.Get("T", "NewFalse"), "NO");
  EXPECT_STREQ(config.Get("T", "NewInt"), "-12");
  EXPECT_STREQ(config.Get("T", "NewFloat"), "3.2500");
  char* value = config.Get("T", "NewText");
  // The new text must fit the entry's own field, which holds 255 characters and a terminating
  // zero.
  std::strcpy(value, "changed");  // Get hands out the writable value.
  EXPECT_STREQ(config.GetString("T", "NewText", "x"), "changed");
  ASSERT_NE(config.GetFolder("t"), nullptr);
  // Nine entries from the file and the five added by the getters.
  EXPECT_EQ(config.GetFolder("t")->Count(), 14);
  EXPECT_EQ(config.GetFolder("Nope"), nullptr);
  // Looking for a folder that does not exist must not create it, unlike the typed getters with a
  // missing key.
  EXPECT_EQ(config.GetFolders()->Count(), 1);
  config.Close();
  std::string bytes = Read();
  // The five new entries stand directly under the header in reverse order of adding, ahead of the
  // first line that was read.
  EXPECT_EQ(bytes.substr(0, bytes.find("Yes1")),
            "[T]\nNewText = \"changed\"\nNewFloat = \"3.2500\"\nNewInt = \"-12\"\n"
            "NewFalse = \"NO\"\nNewTrue = \"YES\"\n");
}

// Random files of every line kind, changed at random, must come out exactly
// as the step-by-step rendering of the write-back gives.
TEST_F(ConfigFileTest, WriteBackMatchesTheStepByStepRendering) {
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 random(20240521);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  // Names that differ only in case, and more lines than names, make duplicate folders and keys
  // common. The list of added names mixes folders the file may have with ones it never has.
  const std::vector<std::string> folders = {"General", "general", "Display", "Sound", "Misc"};
  const std::vector<std::string> keys = {"Speed", "speed", "Name", "Width", "X"};
  const std::vector<std::string> added = {"General", "Fresh", "fresh", "Other", "Display"};
  for (int round = 0; round < 150; ++round) {
    std::string bytes;
    int lines = random() % 40;
    for (int i = 0; i < lines; ++i) {
      // Headers, entries, commented entries, plain text, empty lines and malformed lines are all
      // drawn here. Case 6 adds nothing, which leaves an empty line.
      switch (random() % 9) {
        case 0: bytes += "[" + pick(folders) + "]"; break;
        case 1: bytes += " \t[" + pick(folders) + "] rest"; break;
        case 2: bytes += pick(keys) + "=" + std::to_string(random() % 100); break;
        case 3: bytes += "\t" + pick(keys) + " = \"v " + std::to_string(i) + "\" "; break;
        case 4: bytes += "// " + pick(keys) + " = 1"; break;
        case 5: bytes += "plain text " + std::to_string(i); break;
        case 6: break;
        case 7: bytes += "= no key"; break;
        default: bytes += "[unclosed " + pick(keys) + "=1"; break;
      }
      // Every line but the last gets an end, CR LF or LF at random; the last one gets an end only
      // half the time.
      if (i + 1 < lines || random() % 2) bytes += random() % 2 ? "\r\n" : "\n";
    }
    Write(bytes);
    ConfigFile config;
    ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
    // From 0 to 11 changes, so rounds that must leave the file alone occur as well.
    int changes = random() % 12;
    for (int i = 0; i < changes; ++i) {
      std::string folder = random() % 2 ? pick(folders) : pick(added);
      // Only four new names, New0 to New3, so later changes often hit an entry added earlier in
      // the same round.
      std::string key = random() % 2 ? pick(keys) : "New" + std::to_string(random() % 4);
      std::string value = "c" + std::to_string(i);
      switch (random() % 4) {
        case 0: config.Set(folder.c_str(), key.c_str(), value.c_str()); break;
        case 1: config.Add(folder.c_str(), key.c_str(), value.c_str()); break;
        case 2: config.GetInt(folder.c_str(), key.c_str(), i); break;
        default: config.GetBool(folder.c_str(), key.c_str(), i % 2); break;
      }
    }
    // Must be worked out before Close, while the folders are still in memory and the file still
    // has its old bytes.
    std::string expected = ExpectedWriteBack(fileSystem, path.c_str(), SnapshotFolders(config));
    config.Close();
    ASSERT_EQ(Read(), expected) << "input:\n" << bytes;
  }
}

TEST_F(ConfigFileTest, MissingFileIsReportedAndLeftAlone) {
  ConfigFile config;
  EXPECT_EQ(config.Open(kernel, path.c_str()), 0);
  ASSERT_EQ(PrintRecorder::Lines().size(), 1u);
  EXPECT_EQ(PrintRecorder::Lines()[0], "Could not open INI-File '" + path + "'!\n");
  EXPECT_EQ(config.IsOpen(), 0);
  // No folder was read and the record is not open, but a getter still has to return the caller's
  // default.
  EXPECT_EQ(config.GetInt("General", "X", 7), 7) << "defaults still answer";
  config.Close();
  // The second call must neither print nor write; the line count below is still the one from Open.
  config.Close();
  EXPECT_FALSE(fs::exists(path)) << "a file that was not read is not written";
  EXPECT_EQ(PrintRecorder::Lines().size(), 1u);

  ConfigFile never;
  never.Close();  // Closing a record that was never opened is harmless.
}

TEST_F(ConfigFileTest, UnreadableFileIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "file modes do not stop root";
  Write("[A]\nB=1\n");
  // The file exists but cannot be read; the line printed is the same as for a missing file.
  fs::permissions(path, fs::perms::none);
  ConfigFile config;
  EXPECT_EQ(config.Open(kernel, path.c_str()), 0);
  ASSERT_EQ(PrintRecorder::Lines().size(), 1u);
  EXPECT_EQ(PrintRecorder::Lines()[0], "Could not open INI-File '" + path + "'!\n");
  config.Close();
}

TEST_F(ConfigFileTest, FileGoneAtCloseIsReportedAndNotRecreated) {
  Write("[A]\nB=1\n");
  ConfigFile config;
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  // Without a change there would be nothing to write back. With one, Close reads the file again
  // first, and that is the step that fails here.
  config.Set("A", "B", "2");
  fs::remove(path);
  config.Close();
  ASSERT_EQ(PrintRecorder::Lines().size(), 1u);
  EXPECT_EQ(PrintRecorder::Lines()[0],
            "Can't open INI-file '" + path + "' for reading! The file will not be updated!\n");
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(ConfigFileTest, FileThatCannotBeWrittenIsReported) {
  Write("[A]\nB=1\n");
  ConfigFile config;
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  // A folder in the file's place can be opened for reading (it gives no
  // lines) but never for writing.
  fs::remove(path);
  fs::create_directory(path);
  // Nothing was set on this record, yet Close is expected to try to write, because what it now
  // finds at the path no longer matches what was read.
  config.Close();
  ASSERT_EQ(PrintRecorder::Lines().size(), 1u);
  EXPECT_EQ(PrintRecorder::Lines()[0],
            "Can't open INI-file '" + path + "' for writing (Is a directory)! The file will not be updated!\n");
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(ConfigFileTest, OverlongNamesKeysValuesAndLinesAreCut) {
  std::string longName(100, 'F'), longKey(100, 'K'), longValue(1000, 'v'), hugeLine(5000, 'x');
  // Five lines: a header with a 100-character name, an overlong key and value, a 5000-character
  // value, a plain line just as long, and a short entry that shows whether reading is still in
  // step.
  Write("[" + longName + "]\n" + longKey + " = \"" + longValue + "\"\nShort = \"" + hugeLine + "\"\n" + hugeLine +
        "\nAfter = 1\n");
  ConfigFile config;
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  // Names and keys are kept to 63 characters, so the cut forms are what finds them.
  std::string name(63, 'F'), key(63, 'K');
  ASSERT_NE(config.GetFolder(name.c_str()), nullptr);
  ASSERT_NE(config.Get(name.c_str(), key.c_str()), nullptr);
  EXPECT_EQ(std::string(config.Get(name.c_str(), key.c_str())), std::string(255, 'v'));
  EXPECT_EQ(std::string(config.Get(name.c_str(), "Short")), std::string(255, 'x'));
  EXPECT_EQ(config.GetInt(name.c_str(), "After", 0), 1) << "lines after a long one are still counted right";
  std::string tooLong(400, 'z');
  // Set cuts as reading does: of 400 characters 255 remain, and that shorter value is what reaches
  // the file.
  config.Set(name.c_str(), key.c_str(), tooLong.c_str());
  EXPECT_EQ(std::string(config.Get(name.c_str(), key.c_str())), std::string(255, 'z'));
  std::string expected = ExpectedWriteBack(fileSystem, path.c_str(), SnapshotFolders(config));
  config.Close();
  EXPECT_EQ(Read(), expected);
  EXPECT_NE(Read().find(key + " = \"" + std::string(255, 'z') + "\"\n"), std::string::npos);
  // The plain long line was never an entry, so all of its 5000 characters come back.
  EXPECT_NE(Read().find("\n" + hugeLine + "\nAfter = 1\n"), std::string::npos) << "neither cut nor split";
}

TEST_F(ConfigFileTest, BinaryAndHugeFilesNeitherCrashNorOverflow) {
  std::mt19937 random(7);
  std::string binary;
  for (int i = 0; i < 200000; ++i) {
    int roll = random() % 16;
    // Four of the 16 rolls produce a bracket, an equals sign or a line end. Purely random bytes
    // would seldom form headers and entries, and the parser's limits would hardly be tried.
    binary += roll == 0 ? '[' : roll == 1 ? ']' : roll == 2 ? '=' : roll == 3 ? '\n' : static_cast<char>(random());
  }
  std::string huge = "[Big]\n";
  // About 6 MB of entries whose values are longer than the 255 characters kept in memory.
  for (int i = 0; i < 20000; ++i) huge += "Key" + std::to_string(i) + " = " + std::string(300, 'h') + "\n";
  huge += std::string(3 << 20, 'y');  // A single line of 3 MB without a line end.
  for (const std::string* which : {&binary, &huge}) {
    const std::string& bytes = *which;
    Write(bytes);
    ConfigFile config;
    ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
    ItemList* folders = config.GetFolders();
    for (ItemNode* node = folders->first; node; node = node->next) {
      auto* folder = static_cast<ConfigFolder*>(node->item);
      // A length below the size of the field shows that the text, however long its line was, ends
      // inside its own array. The same is checked for keys and values.
      ASSERT_LT(std::strlen(folder->name), sizeof folder->name);
      for (ItemNode* at = folder->entries.first; at; at = at->next) {
        auto* entry = static_cast<ConfigEntry*>(at->item);
        ASSERT_LT(std::strlen(entry->key), sizeof entry->key);
        ASSERT_LT(std::strlen(entry->value), sizeof entry->value);
      }
    }
    config.Set("Big", "Key7", "seven");
    // Open has already printed its line about the binary file. Dropping it here lets the check
    // after Close show that Close adds nothing.
    PrintRecorder::Clear();
    // Binary data is not text: it is never written back, and said so once, at Open.
    std::string expected = which == &binary ? bytes
                                            : ExpectedWriteBack(fileSystem, path.c_str(), SnapshotFolders(config));
    config.Close();
    EXPECT_TRUE(PrintRecorder::Lines().empty());
    EXPECT_EQ(Read(), expected);
  }
  // The huge file came last, so it is the one read here. Key7 is rewritten, while its neighbour
  // Key8 keeps all 300 characters although only 255 were held in memory.
  EXPECT_NE(Read().find("Key7 = \"seven\"\nKey8 = " + std::string(300, 'h') + "\n"), std::string::npos);
}

TEST_F(ConfigFileTest, PathLongerThanItsFieldIsRefused) {
  std::string longPath = dir.string() + "/" + std::string(1100, 'p');
  ConfigFile config;
  EXPECT_EQ(config.Open(kernel, longPath.c_str()), 0);
  ASSERT_EQ(PrintRecorder::Lines().size(), 1u);
  // Only the start of the line is compared, which leaves open how the long path itself is printed.
  EXPECT_EQ(PrintRecorder::Lines()[0].rfind("Could not open INI-File '", 0), 0u);
  config.Close();
}

// The file lost lines while it was open: entries and folders whose lines
// are gone are written as added ones instead of over the remaining lines.
TEST_F(ConfigFileTest, FileThatShrankWhileOpenLosesNoLine) {
  Write("keep 1\n[A]\nX=1\nkeep 2\n[B]\nY=2\n");
  ConfigFile config;
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  Write("keep 1\n[A]\nX=1\nkeep 2\n");
  config.Set("B", "Y", "3");
  config.Close();
  EXPECT_EQ(Read(), "keep 1\n[A]\nX=1\nkeep 2\n\n[B]\nY = \"3\"\n\n");
}

// Whatever allocation fails, nothing crashes or leaks, and the file is
// either left as it was or written completely.
TEST_F(ConfigFileTest, FailingAllocationsNeverCorruptTheFile) {
  const std::string original = "; head\n[A]\nX=1\n[B]\nY=2\n";
  const std::string expected = "; head\n[A]\nX = \"9\"\n[B]\nY=2\n\n[C]\nZ = \"3\"\n\n";
  std::string bytes;
  // The budget grows by one each round, so the failure moves through the write-back step by step
  // until a round has enough and writes everything. The limit of 1000 only ends a loop that never
  // gets there.
  for (int budget = 0; budget < 1000 && bytes != expected; ++budget) {
    Write(original);
    IKernel* counting = TestKernel::Counting(kernel);
    ConfigFile config;
    ASSERT_EQ(config.Open(counting, path.c_str()), 1);
    config.Set("A", "X", "9");
    config.Add("C", "Z", "3");
    TestKernel::failAfter = budget;  // Only the write-back runs short.
    config.Close();
    // Compared after Close and before the destructor runs, so Close itself has to give back every
    // block, also when it stopped half way.
    EXPECT_EQ(TestKernel::allocs, TestKernel::frees) << "budget " << budget;
    bytes = Read();
    ASSERT_TRUE(bytes == original || bytes == expected) << "budget " << budget << ":\n" << bytes;
  }
  // Shows that the loop ended with a complete file and not at its limit.
  EXPECT_EQ(bytes, expected);

  // Short of memory while reading, lines that could not be kept as entries
  // stay in the file as they were.
  for (int budget = 0; budget < 40; ++budget) {
    Write(original);
    IKernel* counting = TestKernel::Counting(kernel);
    // Set before Open this time, so reading itself runs short.
    TestKernel::failAfter = budget;
    ConfigFile config;
    // The result is not checked, because with a small budget Open may fail. The same goes for Y
    // below: whether its change could be stored depends on the budget.
    config.Open(counting, path.c_str());
    config.Set("B", "Y", "5");
    config.Close();
    EXPECT_EQ(TestKernel::allocs, TestKernel::frees) << "budget " << budget;
    bytes = Read();
    for (const char* kept : {"; head", "[A]", "[B]"}) EXPECT_NE(bytes.find(kept), std::string::npos) << bytes;
    // Either form is accepted: the line as it was read, or the same value in the normalised form.
    EXPECT_TRUE(bytes.find("X=1") != std::string::npos || bytes.find("X = \"1\"") != std::string::npos) << bytes;
  }
}

TEST_F(ConfigFileTest, SecondOpenWritesTheFirstBack) {
  Write("[A]\nX=1\n");
  ConfigFile config;
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  config.Set("A", "X", "2");
  // Opening a record that is still open closes it first. The 2 found afterwards has therefore been
  // through the file.
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  EXPECT_STREQ(config.Get("A", "X"), "2");
  config.Close();
  // Just one empty line was added: the second Close had no change to write and must not append
  // another.
  EXPECT_EQ(Read(), "[A]\nX = \"2\"\n\n");
}

// A write-back that fails after any number of writes leaves the old file
// whole and no file of its own beside it; one that may write everything
// writes the file completely.
TEST_F(ConfigFileTest, FailedWriteLeavesTheOldFileWhole) {
  // Some 300 lines make the write-back take many separate writes, and each of them is a place
  // where it can fail.
  std::string original = "; head\n[A]\nX=1\n";
  for (int i = 0; i < 300; ++i) original += "Line" + std::to_string(i) + " = " + std::string(100, 'o') + "\n";
  IFileSystem* failing = nvx::test::FailingFileSystem::Wrap(fileSystem);
  std::string bytes;
  long writes = 0;
  // The bound moves with the number of writes seen. The first round allows none, and the loop goes
  // on until a round was allowed more writes than the write-back needs.
  for (long allowed = 0; allowed <= writes + 1; ++allowed) {
    SCOPED_TRACE(allowed);
    Write(original);
    IKernel* failingKernel = TestKernel::Plain(failing);
    TestKernel::UseServicesOf(kernel);
    // These limits are static and outlast a round and a test. Both are lifted here so that Open
    // and the changes run undisturbed; the write limit is set again just before Close.
    TestKernel::failAfter = -1;
    nvx::test::FailingFileSystem::AllowWrites(-1);
    ConfigFile config;
    ASSERT_EQ(config.Open(failingKernel, path.c_str()), 1);
    config.Set("A", "X", "2");
    config.Add("B", "Y", "3");
    nvx::test::FailingFileSystem::AllowWrites(allowed);
    PrintRecorder::Clear();
    config.Close();
    writes = std::max(writes, nvx::test::FailingFileSystem::WritesSeen());
    bytes = Read();
    std::vector<std::string> left;
    // Lists the whole folder, so a new or set-aside file left behind by a failed swap would show
    // up.
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Test.ini"});
    // The old bytes are accepted only together with exactly one printed line. Its reason in
    // brackets may differ, so only the start is compared.
    if (bytes == original) {
      ASSERT_EQ(PrintRecorder::Lines().size(), 1u);
      EXPECT_EQ(PrintRecorder::Lines()[0].rfind("Could not write INI-file '" + path + "' completely (", 0), 0u);
      continue;
    }
    EXPECT_TRUE(PrintRecorder::Lines().empty());
    EXPECT_NE(bytes.find("[A]\nX = \"2\"\nLine0 = "), std::string::npos);
    EXPECT_NE(bytes.find("Line299 = " + std::string(100, 'o') + "\n\n[B]\nY = \"3\"\n\n"), std::string::npos);
    // With 305 writes needed, a complete file is accepted from 305 allowed writes on; at 304 this
    // check would fail.
    EXPECT_GT(allowed, writes - 1) << "complete only when every write went through";
  }
  EXPECT_GT(writes, 300);
  EXPECT_NE(bytes, original);
  // The limit is static and would otherwise reach into later tests.
  nvx::test::FailingFileSystem::AllowWrites(-1);
}

// A process that dies in the middle of the write-back leaves the old file,
// also when it died between the two renames of the swap: the next Open
// takes the old file back.
TEST_F(ConfigFileTest, WriteBackCutShortByADeathLosesNothing) {
  // A little over 200,000 bytes, so each of the three byte limits below runs out before the new
  // file is complete.
  const std::string original = "[A]\nX=1\n" + std::string(200000, ';') + "\n";
  Write(original);
  for (int byteLimit : {0, 4096, 100000}) {
    SCOPED_TRACE(byteLimit);
    // The child gets its own copy of the memory but works on the same files, so the parent sees on
    // disk what the dying process left.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The table takes plain function pointers, so the lambda cannot capture anything and its
      // state has to be static.
      static int left;
      static IFileSystem* base;
      static IFileSystem dying;
      left = byteLimit;
      base = fileSystem;
      // A copy of the real table in which only Write is replaced; the other calls go straight
      // through.
      dying = *fileSystem;
      dying.Write = [](FileHandle* file, const void* buffer, int count) {
        // A block that no longer fits is not written at all. The exit skips destructors and the
        // test's teardown, which belong to the parent. Code 3 stands for death while writing, 1
        // for a failed Open and 0 for a write-back that ran to its end.
        if (count > left) _exit(3);
        left -= count;
        return base->Write(file, buffer, count);
      };
      IKernel* dyingKernel = TestKernel::Plain(&dying);
      TestKernel::UseServicesOf(kernel);
      TestKernel::failAfter = -1;
      ConfigFile config;
      if (!config.Open(dyingKernel, path.c_str())) _exit(1);
      config.Set("A", "X", "2");
      config.Close();
      _exit(0);
    }
    int status = 0;
    // The child has to be finished before the file is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the child died writing";
    EXPECT_EQ(Read(), original);
  }
  // Died after the old file stepped aside, before the new one took its name.
  fs::rename(path, path + ".nvx-old");
  std::ofstream(path + ".nvx-new") << "[A]\nX = \"half";
  ConfigFile config;
  ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
  EXPECT_STREQ(config.Get("A", "X"), "1");
  config.Set("A", "X", "2");
  config.Close();
  // Searching backwards from position 0 can match only at the start, so this compares the
  // beginning of the file. The long comment line must follow the changed entry.
  EXPECT_EQ(Read().rfind("[A]\nX = \"2\"\n;;;", 0), 0u);
  EXPECT_FALSE(fs::exists(path + ".nvx-old"));
  EXPECT_FALSE(fs::exists(path + ".nvx-new")) << "the new file is written over";
}

// A file that may not be written stays as it is, though its folder would
// take a new file; in a folder that takes no new file the file is left
// too, and said so.
TEST_F(ConfigFileTest, ReadOnlyFileOrFolderIsLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "file modes do not stop root";
  // Exactly one of the two is closed to writing in each round. Reading is allowed in both, so Open
  // succeeds and only Close meets the obstacle.
  for (bool folderReadOnly : {false, true}) {
    SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
    // The folder must be open again before Write can create the file in it.
    fs::permissions(dir, fs::perms::owner_all);
    Write("[A]\nX=1\n");
    fs::permissions(path, fs::perms::owner_read | (folderReadOnly ? fs::perms::owner_write : fs::perms::none));
    if (folderReadOnly) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    PrintRecorder::Clear();
    ConfigFile config;
    ASSERT_EQ(config.Open(kernel, path.c_str()), 1);
    config.Set("A", "X", "2");
    config.Close();
    ASSERT_EQ(PrintRecorder::Lines().size(), 1u);
    // Both rounds expect the same line, so the reader is not told whether the file or its folder
    // refused.
    EXPECT_EQ(PrintRecorder::Lines()[0],
              "Can't open INI-file '" + path + "' for writing (Permission denied)! The file will not be updated!\n");
    EXPECT_EQ(Read(), "[A]\nX=1\n");
    // Restored in every round so that the next one can write and the scratch folder can be
    // cleared.
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  }
}

}  // namespace
