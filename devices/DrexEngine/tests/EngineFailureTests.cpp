// Names that do not resolve and files that are damaged give the slot's
// failure result and one "Drex-Engine: " line, and the engine goes on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "formats/kvs/KvsWriter.h"
#include "devices/DrexEngine/tests/EngineFixture.h"

namespace nvx::drex::testing {
namespace {

using EngineFailures = EngineFixture;

// An archive that fails to open gives 0, while fonts, sprites and pictures give -1, so every case
// carries its own failure value.
struct FailureCase {
  const char* what;
  std::function<int(IEngine*)> call;
  int failure;
  const char* line;  // part of the one line printed
};

// Counts each place the prefix occurs, not only at line starts, so it equals the number of lines
// only while a line holds the prefix once.
int CountLines(const std::string& text, const std::string& prefix) {
  int count = 0;
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) ++count;
  return count;
}

TEST_F(EngineFailures, UnresolvedNamesGiveTheFailureResultAndOneLine) {
  // The sprite cases copy this handle and run later in the loop, so the archive has to stay open
  // until the loop is done. Otherwise they would fail for the closed archive and not for the name.
  const int archive = engine->OpenSpriteArchive("Test");
  ASSERT_GT(archive, 0) << Printed();
  const FailureCase cases[] = {
      {"font file", [](IEngine* e) { return e->LoadFont("Missing"); }, -1,
       "Drex-Engine: Can't load font 'Missing': the file Missing.kvf was not found!\n"},
      {"archive file", [](IEngine* e) { return e->OpenSpriteArchive("Nope"); }, 0,
       "Drex-Engine: Can't open sprite archive 'Nope': the file Nope.KVS was not found!\n"},
      {"sprite name", [=](IEngine* e) { return e->LoadSprite(archive, "NOSUCH"); }, -1,
       "Drex-Engine: Can't load sprite 'NOSUCH': is not in the sprite archive!\n"},
      {"rect outside", [=](IEngine* e) { return e->LoadSprite(archive, "OUTSIDE"); }, -1,
       "Drex-Engine: Can't load sprite 'OUTSIDE': lies outside its texture 'TEST'!\n"},
      {"missing texture", [=](IEngine* e) { return e->LoadSprite(archive, "NOTEX"); }, -1,
       "Drex-Engine: Can't load sprite 'NOTEX': texture 'NOPE' is not in Texture.wad!\n"},
      {"closed archive", [](IEngine* e) { return e->LoadSprite(77, "SOLID"); }, -1,
       "no sprite archive is open under handle 77"},
      {"picture", [](IEngine* e) { return e->LoadPicture("NOPE"); }, -1, "Drex-Engine: Can't load picture 'NOPE'"},
      {"path in a name", [](IEngine* e) { return e->LoadFont("../Tiny"); }, -1, "is not a plain name"},
      {"empty name", [](IEngine* e) { return e->LoadPicture(""); }, -1, "is not a plain name"},
      {"null name", [](IEngine* e) { return e->OpenSpriteArchive(nullptr); }, 0, "is not a plain name"},
  };
  for (const FailureCase& c : cases) {
    // Drops the lines of the case before, so that the count below is that of this call alone.
    ClearPrinted();
    EXPECT_EQ(c.call(engine), c.failure) << c.what;
    const std::string printed = Printed();
    EXPECT_NE(printed.find(c.line), std::string::npos) << c.what << ": " << printed;
    // Together with the search above this asks for the expected text and for no second report, as
    // could come from an inner step and its caller both printing.
    EXPECT_EQ(CountLines(printed, "Drex-Engine: "), 1) << c.what << ": " << printed;
  }
}

// The bytes are written to the file just before the call. Several cases share one file name, so a
// case has its own damage only if its write comes first.
struct DamagedCase {
  const char* what;
  const char* file;
  std::vector<uint8_t> bytes;
  std::function<int(IEngine*)> call;
  int failure;
};

// Takes the string's characters without a closing zero, so "KVSP" becomes four bytes.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Encodes an archive that is in order and then breaks only the link between its entries. Two
// entries are used so that the first has a next one to point to, and both name a texture that
// exists, which leaves the link as the only damage.
std::vector<uint8_t> ChainOutOfFile() {
  kvs::SpriteEntry entry;
  entry.SetName("SOLID");
  entry.SetTexture("TEST");
  std::vector<uint8_t> bytes = kvs::EncodeKvs({entry, entry});
  // Read low byte first, F0 FF gives 0xFFF0, or 65520, in an archive of just two entries.
  bytes[20] = 0xF0;  // the first entry's next offset points far past the end
  bytes[21] = 0xFF;
  return bytes;
}

// A font whose only fault is its picture: 52 bytes of header and 8 for one letter, with the magic
// and sizes filled in so that loading gets as far as looking up the name, which the test content's
// Texture.wad does not hold.
std::vector<uint8_t> FontNamingMissingPicture() {
  std::vector<uint8_t> bytes(52 + 8, 0);
  std::memcpy(bytes.data(), "KVBMPFNT", 8);
  bytes[8] = 1;
  // Copies the nine letters only; the zero fill of the buffer ends the name.
  std::memcpy(bytes.data() + 12, "NOPICTURE", 9);
  bytes[44] = 1;  // one letter
  bytes[50] = 5;  // height
  bytes[52] = 'A';
  return bytes;
}

TEST_F(EngineFailures, DamagedFilesFailWithOneLine) {
  const DamagedCase cases[] = {
      {"archive magic", "Data/Engine/Bad.KVS", Bytes("KVSPRITX\1\0\0\0\0\0\0\0\24\0\0\0"),
       [](IEngine* e) { return e->OpenSpriteArchive("Bad"); }, 0},
      {"archive chain", "Data/Engine/Bad.KVS", ChainOutOfFile(), [](IEngine* e) { return e->OpenSpriteArchive("Bad"); },
       0},
      {"truncated archive", "Data/Engine/Bad.KVS", Bytes("KVSP"),
       [](IEngine* e) { return e->OpenSpriteArchive("Bad"); }, 0},
      {"font magic", "Data/Engine/Bad.kvf", Bytes(std::string(60, 'x')), [](IEngine* e) { return e->LoadFont("Bad"); },
       -1},
      {"font picture", "Data/Engine/Bad.kvf", FontNamingMissingPicture(), [](IEngine* e) { return e->LoadFont("Bad"); },
       -1},
      {"truncated font", "Data/Engine/Bad.kvf", Bytes("KVBMPFNT\1\0"), [](IEngine* e) { return e->LoadFont("Bad"); },
       -1},
  };
  for (const DamagedCase& c : cases) {
    kernel->Write(c.file, c.bytes);
    ClearPrinted();
    EXPECT_EQ(c.call(engine), c.failure) << c.what;
    EXPECT_EQ(CountLines(Printed(), "Drex-Engine: "), 1) << c.what << ": " << Printed();
  }
  EXPECT_GE(engine->LoadFont("Tiny"), 0) << "the engine keeps working: " << Printed();
}

// Counts the opens of files whose path ends in the watched name, for as
// long as it lives.
class OpenCounter {
 public:
  // Puts Count in place of the file system's OpenRead. Only one counter may live at a time: a
  // second would save Count as the function to call on to, and Count would then call itself
  // without end. base_ is set before the swap, since Count calls through it.
  OpenCounter(IFileSystem* fs, std::string ending) : fs_(fs), open_(fs->OpenRead) {
    ending_ = std::move(ending);
    count_ = 0;
    base_ = open_;
    fs_->OpenRead = Count;
  }
  // Puts the saved function back, so the file system must still exist when the counter goes.
  ~OpenCounter() { fs_->OpenRead = open_; }
  // A copy would put the function back too, and end the counting while the first counter still
  // lives.
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;
  int Opens() const { return count_; }

 private:
  // Stands in for OpenRead and passes the path on unchanged, a null one too, so the engine sees
  // the same results as without it. The length is compared first because the subtraction would
  // wrap round for a path shorter than the ending.
  static FileHandle* Count(const char* path) {
    const std::string text = path ? path : "";
    if (text.size() >= ending_.size() && text.compare(text.size() - ending_.size(), ending_.size(), ending_) == 0)
      ++count_;
    return base_(path);
  }
  // OpenRead is a plain function pointer that carries no object, so what Count needs has to be
  // static. The constructor sets it anew for each counter.
  static inline std::string ending_;
  static inline int count_ = 0;
  static inline FileHandle* (*base_)(const char*) = nullptr;
  IFileSystem* fs_;
  FileHandle* (*open_)(const char*);
};

TEST_F(EngineFailures, AnArchiveAndADamagedOneAreEachReadOnce) {
  kernel->Write("Data/Engine/Bad.KVS", ChainOutOfFile());
  const struct {
    const char* name;
    bool opens;
  } cases[] = {{"Test", true}, {"Bad", false}};
  for (const auto& c : cases) {
    // Made inside the loop, so each archive starts from zero and the real OpenRead is back before
    // the next round.
    OpenCounter counter(kernel->FileSystem(), std::string(c.name) + ".KVS");
    ClearPrinted();
    const int archive = engine->OpenSpriteArchive(c.name);
    EXPECT_EQ(archive != 0, c.opens) << c.name << ": " << Printed();
    // Read before any sprite is loaded, so it counts the opening alone. For the damaged file it
    // also shows that the engine does not try a second time.
    EXPECT_EQ(counter.Opens(), 1) << c.name;
    if (archive) {
      EXPECT_GE(engine->LoadSprite(archive, "SOLID"), 0) << Printed();
      engine->CloseSpriteArchive(archive);
    } else {
      EXPECT_EQ(CountLines(Printed(), "Drex-Engine: "), 1) << Printed();
    }
  }
}

TEST_F(EngineFailures, AMissingTextureArchiveFailsEveryTextureWithOneLine) {
  // The engine is already running here, so the test holds only if Texture.wad is opened when a
  // texture is wanted and not kept from the start.
  ASSERT_EQ(std::remove(kernel->Path("Data/Engine/Texture.wad").c_str()), 0);
  ClearPrinted();
  EXPECT_EQ(engine->LoadPicture("TEST"), -1);
  // Tiny.kvf itself is still there; the load fails because the font's picture GLYPHS was in the
  // removed archive.
  EXPECT_EQ(engine->LoadFont("Tiny"), -1);
  // Two failed loads, two lines: the second is reported again and not passed over because the
  // archive is already known to be missing.
  EXPECT_EQ(CountLines(Printed(), "Drex-Engine: "), 2) << Printed();
  EXPECT_NE(Printed().find("Texture.wad could not be opened"), std::string::npos) << Printed();
}

TEST_F(EngineFailures, WithoutItsDataFolderEveryLoadFailsWithOneLine) {
  // The settings lie under System and stay, so only the content is gone.
  std::filesystem::remove_all(kernel->Path("Data"));
  const FailureCase cases[] = {
      {"font", [](IEngine* e) { return e->LoadFont("Tiny"); }, -1, "Drex-Engine: Can't load font 'Tiny'"},
      {"archive", [](IEngine* e) { return e->OpenSpriteArchive("Test"); }, 0, "Drex-Engine: Can't open sprite archive"},
      {"picture", [](IEngine* e) { return e->LoadPicture("TEST"); }, -1, "Drex-Engine: Can't load picture 'TEST'"},
  };
  for (const FailureCase& c : cases) {
    ClearPrinted();
    EXPECT_EQ(c.call(engine), c.failure) << c.what;
    EXPECT_NE(Printed().find(c.line), std::string::npos) << c.what << ": " << Printed();
    EXPECT_EQ(CountLines(Printed(), "Drex-Engine: "), 1) << c.what << ": " << Printed();
  }
  engine->BeginFrame();
  engine->Clear(&kNavy);
  EXPECT_EQ(Finish().GetPixel(40, 40), 0x000040u);  // it still draws
}

// The test loads nothing, so even small numbers such as 0, 3 and 7 are handles it never received.
// Negative and very large ones are mixed in to reach both ends of a range check.
TEST_F(EngineFailures, BadHandlesDrawNothingAndMeasureZero) {
  engine->SetCursorSprite(-1, 0, 0);
  engine->BeginFrame();
  engine->Clear(&kBlack);
  const EngineRect all{0, 0, 63, 63};
  engine->DrawSprite(123, 0, 0);
  engine->DrawSpriteStretched(-1, 0, 0, 50, 50);
  engine->DrawText("Ab", 99, 0, 0, &kWhite);
  engine->DrawText(nullptr, 0, 0, 0, &kWhite);
  engine->DrawPicture(7, &all, 0);
  // A null colour is treated like a bad handle: the call draws nothing.
  engine->FillRect(nullptr, &all, 1);
  // Freeing unknown handles in the middle of a frame must leave the frame as it is.
  engine->FreeSprite(5000);
  engine->FreeFont(-1);
  engine->FreePicture(40000);
  const platform::Bitmap frame = Finish();
  for (uint32_t pixel : frame.pixels) ASSERT_EQ(pixel, 0u);
  EXPECT_EQ(engine->GetTextWidth("Ab", 99), 0.0f);
  EXPECT_EQ(engine->GetSpriteWidth(-1), 0.0f);
  EXPECT_EQ(engine->GetFontHeight(3), 0.0f);
}

}  // namespace
}  // namespace nvx::drex::testing
