// Scheme files through the kernel's file system and the look they give,
// loaded into the recording engine.
//
// Sections: the scheme text and the SchemeFiles fixture; listing and loading (EveryIniFile... to
// CursorValues...); value rules (SchemeValues); defaults and bad buttons; what fails a load (SchemeFailures to
// AnArchiveThatCannotBeOpened...); unloading and loading again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/scheme/Scheme.h"
#include "KVWindows/scheme/SchemeValues.h"
#include "testing/gui/GuiFixture.h"
#include "shared/ItemList.h"
#include "testing/PrintRecorder.h"
#include "testing/RealKernel.h"
#include "testing/ScratchFolder.h"
#include "testing/TestKernel.h"

namespace nvx::kvwindows {
namespace {

using nvx::test::PrintRecorder;
using test::EngineCall;
using test::RecordingEngine;

// KnowSprite counts up from here, so the first sprite of the table gets 300 and the second 301.
constexpr EngineHandle kFirstSchemeSprite = 300;

// The sprites the recording engine knows: the 48 of the table and the
// frames and buttons the tests' files name, each with its own handle.
std::map<std::string, EngineHandle>& KnownSprites() {
  static std::map<std::string, EngineHandle> sprites;
  return sprites;
}

void KnowSprite(const std::string& name, float width = 10, float height = 12) {
  // The handle is taken from the map's size before the name goes in; after the insertion the
  // numbers would start at 301.
  const EngineHandle handle = kFirstSchemeSprite + EngineHandle(KnownSprites().size());
  KnownSprites()[name] = handle;
  RecordingEngine::AddSprite(name, handle, width, height);
}

std::vector<EngineHandle> LoadedSpriteHandles() {
  std::vector<EngineHandle> handles;
  // Names that are not known give no handle to free, so they are left out. A sprite loaded twice
  // is listed twice and has to be freed twice.
  for (const auto& call : RecordingEngine::Calls({"LoadSprite"}))
    if (KnownSprites().count(call.text)) handles.push_back(KnownSprites()[call.text]);
  // Sorted because sprites may be freed in another order than they were loaded.
  std::sort(handles.begin(), handles.end());
  return handles;
}

std::vector<EngineHandle> FreedSpriteHandles() {
  std::vector<EngineHandle> handles;
  for (const auto& call : RecordingEngine::Calls({"FreeSprite"})) handles.push_back(EngineHandle(call.numbers[0]));
  std::sort(handles.begin(), handles.end());
  return handles;
}

// Holds every piece that RequireSchemeKeys asks for; many tests replace or insert text in it to
// get their own variant. Cursor 0 has two frames, its hot spot at 1,2 and a delay of 80.
const char* const kGoodScheme =
    "[General]\nName = \"Good\"\nBackground = \"Sky\"\nFont = \"Serif\"\nSprites = \"Look\"\n\n"
    "[Cursors]\n0 = \"2,1,2,80\"\n\n"
    "[PredefButtons]\nOK = \"OK_N,OK_H,OK_P\"\n\n"
    "[Colors]\nText = \"0.1,0.2,0.3,0.4\"\nPanes = \"0.5,0.6,0.7,0.8\"\n";

// The object model started on the test devices, with the kernel's own file
// system over a scratch folder holding the data folder.
class SchemeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::StartTestGui(false));
    std::filesystem::create_directories(DataFolder());
    nvx::test::StartRealKernel(scratch.Path().c_str(), scratch.Path().c_str(), PrintRecorder::Record);
    ASSERT_TRUE(nvx::test::StartRealFileSystem());
    test::TestKernel();
    nvx::test::TestKernel::SetFileSystem(nvx::test::RealFileSystem());
    // StartTestGui comes first; kernel and data folder are then replaced, so listing reads the
    // scratch folder while the engine stays the recording one.
    Device().kernel = nvx::test::TestKernel::Table();
    Device().dataFolder = DataFolder();
    // The map is static and outlives a test. Clearing it makes the handles start at 300 again.
    KnownSprites().clear();
    for (const char* name : kSchemeSpriteNames) KnowSprite(name);
    // With the table these are all the sprites known at the start, so another name in a scheme
    // text stands for a missing sprite.
    for (const char* name : {"CURSOR0_1", "CURSOR0_2", "OK_N", "OK_H", "OK_P"}) KnowSprite(name);
  }
  void TearDown() override {
    // Freeing goes through the device's engine and kernel, so it has to come before they are
    // stopped.
    FreeSchemes();
    test::StopTestGui();
    nvx::test::StopRealFileSystem();
  }

  std::string DataFolder() const { return scratch.Path() + "/Data/KVWindows"; }
  void WriteScheme(const std::string& file, const std::string& text) const {
    scratch.Write("Data/KVWindows/" + file, text);
  }
  // The names (or the file names) of the listed schemes, in list order.
  static std::vector<std::string> Listed(bool fileNames = false) {
    std::vector<std::string> texts;
    // SchemeList() is null until ListSchemes has succeeded, so Listed may only be called after
    // that.
    ItemList* list = SchemeList();
    for (void* item = list->First(); item; item = list->Next()) {
      const auto* entry = static_cast<SchemeEntry*>(item);
      texts.push_back(fileNames ? entry->fileName : entry->name);
    }
    return texts;
  }
  // Every engine resource the loads took was given back.
  void ExpectNothingHeld() const {
    // Compares whole lists, not just counts, so a wrong or repeated handle shows as well. The
    // calls must not be cleared between the load and this check, or the loads are lost.
    EXPECT_EQ(FreedSpriteHandles(), LoadedSpriteHandles());
    EXPECT_EQ(RecordingEngine::Count("FreeFont"), RecordingEngine::Count("LoadFont"));
    EXPECT_EQ(RecordingEngine::Count("FreePicture"), RecordingEngine::Count("LoadPicture"));
    EXPECT_EQ(LoadedScheme().name[0], '\0');
    EXPECT_EQ(LoadedScheme().file, nullptr);
  }

  nvx::test::ScratchFolder scratch;
};

// Three of the six files count. Two fail by their file name, and nameless.ini passes that test but
// is dropped by AddSchemeEntry for want of a Name.
TEST_F(SchemeFiles, EveryIniFileWithANameIsACandidate) {
  WriteScheme("scheme.ini", "[General]\nName = \"Lower\"\n");
  // Differs from the first file only in case, so the scratch folder has to lie on a file system
  // that tells case apart.
  WriteScheme("SCHEME.INI", "[General]\nName = \"Upper\"\n");
  WriteScheme("a.b.Ini", "[General]\nName = \"Dotted\"\n");
  WriteScheme("scheme.ini.bak", "[General]\nName = \"Backup\"\n");
  WriteScheme("INI", "[General]\nName = \"NoDot\"\n");
  WriteScheme("nameless.ini", "[General]\nBackground = \"Sky\"\n");
  IFileSystem* fs = nvx::test::RealFileSystem();
  const std::string before = fs->GetCurrentDir();
  ASSERT_TRUE(ListSchemes());
  std::vector<std::string> names = Listed();
  // Sorted because the file system decides the order of the listing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Dotted", "Lower", "Upper"}));
  // DataFolderFiles changes into the data folder for its search and has to change back.
  EXPECT_EQ(fs->GetCurrentDir(), before);
  EXPECT_EQ(LoadedScheme().name[0], '\0');
}

// "ini" has no dot and "scheme." has nothing after it, so both fail; in ".ini" the leading dot is
// also the last one, so it passes.
TEST(SchemeFileNames, OnlyTheTextAfterTheLastDotCounts) {
  struct Case {
    const char* name;
    bool candidate;
  };
  for (const Case& c :
       {Case{"scheme.ini", true}, Case{"SCHEME.INI", true}, Case{"a.b.Ini", true}, Case{"scheme.ini.bak", false},
        Case{"ini", false}, Case{"scheme.", false}, Case{".ini", true}, Case{"scheme.inix", false}})
    EXPECT_EQ(IsSchemeFileName(c.name), c.candidate) << c.name;
}

TEST_F(SchemeFiles, TheFirstListedOfTwoSchemesWithOneNameIsLoaded) {
  WriteScheme("one.ini", std::string(kGoodScheme));
  std::string second = kGoodScheme;
  // The 5 is the length of "Sky" with its two quotes.
  second.replace(second.find("\"Sky\""), 5, "\"Sea\"");
  WriteScheme("two.ini", second);
  ASSERT_TRUE(ListSchemes());
  ASSERT_EQ(Listed(), (std::vector<std::string>{"Good", "Good"}));
  // Either file may be listed first, so the expected background is worked out from the list
  // itself.
  const std::string first = Listed(true)[0];
  // The capitals also show that the lookup ignores case.
  ASSERT_TRUE(LoadScheme("GOOD"));
  EXPECT_STREQ(LoadedScheme().backgroundName, first == "one.ini" ? "Sky" : "Sea");
}

// Follows one complete load: messages, order of the engine calls, the filled record, the current
// cursor and the choice text.
TEST_F(SchemeFiles, ALoadGivesTheWholeLook) {
  WriteScheme("good.ini", kGoodScheme);
  RecordingEngine::SetFont(21);
  RecordingEngine::SetPicture(22);
  ASSERT_TRUE(ListSchemes());
  // Cleared here so that the calls and lines checked below come from the load alone.
  RecordingEngine::ClearCalls();
  PrintRecorder::Clear();
  ASSERT_TRUE(LoadScheme("good"));
  EXPECT_EQ(PrintRecorder::Lines(), std::vector<std::string>{"KVWindows: Loading sheme: Good...\n"});
  const Scheme& scheme = LoadedScheme();
  EXPECT_STREQ(scheme.name, "Good");
  EXPECT_EQ(scheme.font, 21);
  EXPECT_EQ(scheme.background, 22);
  EXPECT_STREQ(scheme.backgroundName, "Sky");
  const std::vector<std::string> opening = RecordingEngine::Lines({"LoadFont", "LoadPicture", "OpenSpriteArchive"});
  EXPECT_EQ(opening,
            (std::vector<std::string>{"LoadFont(\"Serif\")", "LoadPicture(\"Sky\")", "OpenSpriteArchive(\"Look\")"}));
  const std::vector<EngineCall> sprites = RecordingEngine::Calls({"LoadSprite"});
  ASSERT_GE(sprites.size(), size_t(kSchemeSpriteCount));
  // The table's sprites are loaded before those of cursors and buttons, so call i belongs to table
  // entry i.
  for (int i = 0; i < kSchemeSpriteCount; ++i) {
    EXPECT_EQ(sprites[i].text, kSchemeSpriteNames[i]);
    EXPECT_EQ(scheme.sprites[i].handle, KnownSprites()[kSchemeSpriteNames[i]]);
    EXPECT_EQ(scheme.sprites[i].width, 10);
    EXPECT_EQ(scheme.sprites[i].height, 12);
  }
  EXPECT_EQ(scheme.cursors[0].frameCount, 2);
  // The second frame, since names count from 1 and the array from 0.
  EXPECT_EQ(scheme.cursors[0].frames[1], KnownSprites()["CURSOR0_2"]);
  // Nobody selected a cursor; the first frame that loaded made cursor 0 the current one.
  EXPECT_EQ(CurrentCursor(), &scheme.cursors[0]);
  EXPECT_EQ(scheme.textColor.b, 0.3f);
  EXPECT_EQ(scheme.paneColor.a, 0.8f);
  ASSERT_EQ(scheme.buttonCount, 1);
  EXPECT_STREQ(scheme.buttons[0].name, "OK");
  EXPECT_EQ(scheme.buttons[0].normal, KnownSprites()["OK_N"]);
  EXPECT_EQ(scheme.buttons[0].hover, KnownSprites()["OK_H"]);
  EXPECT_EQ(scheme.buttons[0].pressed, KnownSprites()["OK_P"]);
  EXPECT_EQ(FindPredefButton("ok"), &scheme.buttons[0]);
  // Closing comes last because the buttons still load their sprites from the archive.
  EXPECT_EQ(RecordingEngine::Lines().back(), "CloseSpriteArchive(1)");
  // The only scheme listed is the loaded one, so the leading number is 0.
  EXPECT_STREQ(SchemeChoiceText(), "0|Good|");
}

TEST_F(SchemeFiles, MissingSpritesAndFramesAreToldAndLeftOut) {
  std::string text = kGoodScheme;
  // Asks for three frames while only CURSOR0_1 and CURSOR0_2 are known, so the third one fails.
  text.replace(text.find("2,1,2,80"), 8, "3,1,2,80");
  WriteScheme("good.ini", text);
  KnownSprites().erase("FRAME_TOP");
  RecordingEngine::Reset();
  // After the reset the remaining sprites are added with their old handles, so only FRAME_TOP is
  // gone.
  for (const auto& [name, handle] : KnownSprites()) RecordingEngine::AddSprite(name, handle, 10, 12);
  ASSERT_TRUE(ListSchemes());
  PrintRecorder::Clear();
  ASSERT_TRUE(LoadScheme("Good"));
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Could not load sheme sprite 'FRAME_TOP'!\n"), 1);
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Can't load cursor sprite: CURSOR0_3 from Sheme-Sprite-Archive!\n"), 1);
  EXPECT_EQ(LoadedScheme().sprites[FRAME_TOP].handle, kNoEngineHandle);
  EXPECT_EQ(LoadedScheme().cursors[0].frames[2], kNoEngineHandle);
  // The count stays as the file gave it; the frame that is missing is marked by its -1 alone.
  EXPECT_EQ(LoadedScheme().cursors[0].frameCount, 3);
}

// "3" has no comma and counts as no frames. "3,5" gives three frames, but its 5 needs a further
// comma to count as x. "3,5,7" gives x 5 but no y, and only the full form sets y and delay.
TEST_F(SchemeFiles, CursorValuesFollowTheCommaRules) {
  WriteScheme("cursors.ini",
              "[General]\nName = \"C\"\nBackground = \"B\"\nFont = \"F\"\nSprites = \"S\"\n[PredefButtons]\n"
              "[Cursors]\n1 = \"3\"\n2 = \"3,5\"\n3 = \"3,5,7\"\n4 = \"3,5,7,100\"\n16 = \"1,0\"\n-1 = \"1,0\"\n");
  ASSERT_TRUE(ListSchemes());
  ASSERT_TRUE(LoadScheme("C"));
  struct Expected {
    int cursor;
    int frames;
    float hotX, hotY;
    int delay;
  };
  const Scheme& scheme = LoadedScheme();
  for (const Expected& e :
       {Expected{1, 0, 0, 0, 0}, Expected{2, 3, 0, 0, 50}, Expected{3, 3, 5, 0, 50}, Expected{4, 3, 5, 7, 100}}) {
    const SchemeCursor& cursor = scheme.cursors[e.cursor];
    EXPECT_EQ(cursor.frameCount, e.frames) << e.cursor;
    // Cursor 1 was passed over, so the rest of its record is still zero and the default delay of
    // 50 does not appear in it.
    if (e.frames == 0) continue;
    EXPECT_EQ(cursor.hotX, e.hotX) << e.cursor;
    EXPECT_EQ(cursor.hotY, e.hotY) << e.cursor;
    EXPECT_EQ(cursor.delay, e.delay) << e.cursor;
  }
  const std::vector<std::string> frames = RecordingEngine::Lines({"LoadSprite"});
  EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                          [](const std::string& line) { return line.find("CURSOR1_") != std::string::npos; }),
            0);
  // The third is the last frame that "3,5,7,100" asks for, and it is asked for once.
  EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                          [](const std::string& line) { return line.find("CURSOR4_3") != std::string::npos; }),
            1);
  // Keys 16 and -1 name no cursor: nothing of them was asked for.
  for (const std::string& line : frames) EXPECT_EQ(line.find("CURSOR16"), std::string::npos) << line;
  for (const std::string& line : frames) EXPECT_EQ(line.find("CURSOR-1"), std::string::npos) << line;
  // Out of range falls back to cursor 0, although this file has no entry for it.
  SelectCursor(16);
  EXPECT_EQ(CurrentCursor(), &scheme.cursors[0]);
  SelectCursor(1);  // no frames
  EXPECT_EQ(CurrentCursor(), &scheme.cursors[0]);
  // None of cursor 3's sprites is known, yet its frameCount of 3 makes it usable.
  SelectCursor(3);
  EXPECT_EQ(CurrentCursor(), &scheme.cursors[3]);
}

TEST(SchemeValues, ColoursNeedAllThreeCommas) {
  struct Case {
    const char* value;
    EngineColor expected;
  };
  // The alpha of 0.25 makes it visible that ReadColor puts 1 in its place.
  const EngineColor fallback = {0.0f, 0.0f, 0.0f, 0.25f};
  // "1,1,1," has its three commas, so it is read in full and the empty fourth part gives alpha 0,
  // not the fallback.
  for (const Case& c : {Case{"0.5,0.5,0.5", {0, 0, 0, 1}}, Case{"0.5,0.25,0.125,0.5", {0.5f, 0.25f, 0.125f, 0.5f}},
                        Case{"", {0, 0, 0, 1}}, Case{"1,1,1,", {1, 1, 1, 0}}, Case{"0.5", {0, 0, 0, 1}}}) {
    const EngineColor color = ReadColor(c.value, fallback);
    EXPECT_EQ(color.r, c.expected.r) << c.value;
    EXPECT_EQ(color.g, c.expected.g) << c.value;
    EXPECT_EQ(color.b, c.expected.b) << c.value;
    EXPECT_EQ(color.a, c.expected.a) << c.value;
  }
  EXPECT_EQ(ReadColor(nullptr, {1, 1, 1, 0}).a, 1.0f);
}

// One comma is not enough, and the three parts are taken in the order normal, hover, pressed.
TEST(SchemeValues, ButtonsNeedTwoCommas) {
  ButtonSpriteNames names;
  EXPECT_FALSE(ReadButtonSprites("A,B", names));
  EXPECT_FALSE(ReadButtonSprites("A", names));
  ASSERT_TRUE(ReadButtonSprites("A,B,C", names));
  EXPECT_EQ(names.normal, "A");
  EXPECT_EQ(names.hover, "B");
  EXPECT_EQ(names.pressed, "C");
}

// Both folders are present but empty, which is enough for RequireSchemeKeys. Text has only two
// commas and Panes is missing, so both colours come from the defaults of LoadColors.
TEST_F(SchemeFiles, TheDefaultColoursAndAnEmptyButtonFolder) {
  WriteScheme("plain.ini",
              "[General]\nName = \"Plain\"\nBackground = \"B\"\nFont = \"F\"\nSprites = \"S\"\n[Cursors]\n"
              "[PredefButtons]\n[Colors]\nText = \"0.5,0.5,0.5\"\n");
  ASSERT_TRUE(ListSchemes());
  ASSERT_TRUE(LoadScheme("Plain"));
  const Scheme& scheme = LoadedScheme();
  EXPECT_EQ(scheme.textColor.r, 1.0f);
  EXPECT_EQ(scheme.textColor.a, 1.0f);
  EXPECT_EQ(scheme.paneColor.r, 0.0f);
  EXPECT_EQ(scheme.paneColor.a, 1.0f);
  EXPECT_EQ(scheme.buttonCount, 0);
  // No entries means no allocation at all, not an array of length zero.
  EXPECT_EQ(scheme.buttons, nullptr);
  // Without a loaded frame nothing made a cursor current.
  EXPECT_EQ(CurrentCursor(), nullptr);
  EXPECT_EQ(RecordingEngine::Count("CloseSpriteArchive"), 1);
}

// The focus outline's colour is optional: a value of four parts sets it,
// anything else leaves the text colour.
TEST_F(SchemeFiles, TheOptionalFocusColour) {
  struct Case {
    const char* line;
    int16_t set;
    float green;
  };
  // Green tells the sources apart: 0.9 can only come from Focus, 0.2 is the green of Text. The
  // second value has two commas, so its 0.9 is not used.
  const Case cases[] = {
      {"Focus = \"0.1,0.9,0.2,1\"\n", 1, 0.9f}, {"Focus = \"0.1,0.9,0.2\"\n", 0, 0.2f}, {"", 0, 0.2f}};
  for (const Case& c : cases) {
    WriteScheme("focus.ini",
                std::string("[General]\nName = \"Focus\"\nBackground = \"B\"\nFont = \"F\"\nSprites = \"S\"\n"
                            "[Cursors]\n[PredefButtons]\n[Colors]\nText = \"0.1,0.2,0.3,1\"\n") +
                    c.line);
    ASSERT_TRUE(ListSchemes());
    ASSERT_TRUE(LoadScheme("Focus")) << c.line;
    EXPECT_EQ(LoadedScheme().focusColorSet, c.set) << c.line;
    EXPECT_EQ(LoadedScheme().focusColor.g, c.green) << c.line;
    // Each round ends without scheme or list, so the next one starts from nothing with the
    // rewritten file.
    FreeSchemes();
  }
}

// Puts two entries before OK: Half has one comma and is refused, the other has a name that is too
// long and a hover sprite that is not known.
TEST_F(SchemeFiles, ABadButtonIsToldAndSkipped) {
  std::string text = kGoodScheme;
  text.replace(text.find("OK = "), 0,
               "Half = \"OK_N,OK_H\"\nAVeryLongButtonNameOfMoreThanThirtyOneLetters = \"OK_N,NOPE,OK_P\"\n");
  WriteScheme("good.ini", text);
  ASSERT_TRUE(ListSchemes());
  PrintRecorder::Clear();
  ASSERT_TRUE(LoadScheme("Good"));
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Error in Button-Definition of loading sheme!\n"), 1);
  const Scheme& scheme = LoadedScheme();
  // Three entries give two buttons, and the refused one leaves no empty slot between them.
  ASSERT_EQ(scheme.buttonCount, 2);
  // Cut to 31 characters.
  EXPECT_STREQ(scheme.buttons[0].name, "AVeryLongButtonNameOfMoreThanTh");
  EXPECT_EQ(scheme.buttons[0].hover, kNoEngineHandle);  // no such sprite: no message
  EXPECT_EQ(scheme.buttons[0].pressed, KnownSprites()["OK_P"]);
  EXPECT_STREQ(scheme.buttons[1].name, "OK");
}

// One way to break the good scheme; name becomes the last part of the test's name.
struct BrokenScheme {
  const char* name;
  std::string from, to;  // replaced in the good scheme
  std::string told;      // after "Sheme ini <path>"
};

class SchemeFailures : public SchemeFiles, public ::testing::WithParamInterface<BrokenScheme> {};

TEST_P(SchemeFailures, EachMissingPieceIsToldAndNothingStaysHeld) {
  const BrokenScheme& c = GetParam();
  std::string text = kGoodScheme;
  // The text in from has to occur in kGoodScheme, since replace throws when find returns npos.
  // Only the first occurrence is changed.
  text.replace(text.find(c.from), c.from.size(), c.to);
  WriteScheme("good.ini", text);
  ASSERT_TRUE(ListSchemes());
  PrintRecorder::Clear();
  EXPECT_FALSE(LoadScheme("Good"));
  const std::string path = DataFolder() + "/good.ini";
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Sheme ini " + path + c.told), 1) << PrintRecorder::Text();
  // The keys are checked before the first engine load, so no sprite, font or picture is expected
  // on either side; what matters here is the cleared name and file.
  ExpectNothingHeld();
}

// A missing [General] Name is not among these cases, because ListSchemes would not list such a
// file. The test of a file changed after the listing covers it.
INSTANTIATE_TEST_SUITE_P(
    MissingPieces, SchemeFailures,
    ::testing::Values(BrokenScheme{"Cursors", "[Cursors]", "[Pointers]", " does not contain the folder [Cursors]!\n"},
                      BrokenScheme{"PredefButtons", "[PredefButtons]", "[Buttons]",
                                   " does not contain the folder [PredefButtons]!\n"},
                      BrokenScheme{"Background",
                                   "Background =", "Picture =", " does not contain [General]->Background!\n"},
                      BrokenScheme{"Font", "Font =", "Letters =", " does not contain [General]->Font!\n"},
                      BrokenScheme{"Sprites", "Sprites =", "Archive =", " does not contain [General]->Sprites!\n"}),
    [](const ::testing::TestParamInfo<BrokenScheme>& info) { return info.param.name; });

TEST_F(SchemeFiles, ASchemeNotListedIsNotFound) {
  WriteScheme("good.ini", kGoodScheme);
  ASSERT_TRUE(ListSchemes());
  PrintRecorder::Clear();
  EXPECT_FALSE(LoadScheme("Bad"));
  EXPECT_EQ(PrintRecorder::Lines(), std::vector<std::string>{"KVWindows: The sheme 'Bad' could not be found!\n"});
  // The lookup fails before the engine is used.
  EXPECT_EQ(RecordingEngine::Count("LoadFont"), 0);
}

// The list entry outlives the change, so LoadScheme still finds "Good" and has to notice at the
// file itself what is wrong.
TEST_F(SchemeFiles, AFileThatChangedOrWentAfterTheListingIsTold) {
  WriteScheme("good.ini", kGoodScheme);
  ASSERT_TRUE(ListSchemes());
  const std::string path = DataFolder() + "/good.ini";
  // Has no Name any more, which ReadSchemeName reports before the other keys are looked at.
  WriteScheme("good.ini", "[General]\nBackground = \"Sky\"\n");
  PrintRecorder::Clear();
  EXPECT_FALSE(LoadScheme("Good"));
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Sheme ini " + path + " does not contain [General]->Name!\n"), 1);
  std::filesystem::remove(path);
  PrintRecorder::Clear();
  // The failed load before this left the list alone, so the name is found again and now opening
  // the file fails.
  EXPECT_FALSE(LoadScheme("Good"));
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Sheme ini " + path + " could not be loaded\n"), 1)
      << PrintRecorder::Text();
  ExpectNothingHeld();
}

// Font and background are loaded before the archive is opened, so here a failed load really has
// something to give back.
TEST_F(SchemeFiles, AnArchiveThatCannotBeOpenedFailsTheLoad) {
  WriteScheme("good.ini", kGoodScheme);
  RecordingEngine::FailArchive("Look");
  ASSERT_TRUE(ListSchemes());
  PrintRecorder::Clear();
  EXPECT_FALSE(LoadScheme("Good"));
  // The complete list of messages: the loading line comes first, because the name is read before
  // the archive is opened.
  EXPECT_EQ(PrintRecorder::Lines(), (std::vector<std::string>{"KVWindows: Loading sheme: Good...\n",
                                                              "KVWindows: Sheme sprite archive 'Look' could not be "
                                                              "loaded!\n"}));
  EXPECT_EQ(RecordingEngine::Count("LoadSprite"), 0);
  ExpectNothingHeld();
}

// Both schemes name the same resources, so the loads of the second can be compared with the frees
// of the first.
TEST_F(SchemeFiles, ASecondLoadAndTheUnloadGiveEveryResourceBack) {
  WriteScheme("good.ini", kGoodScheme);
  std::string other = kGoodScheme;
  other.replace(other.find("\"Good\""), 6, "\"Other\"");
  WriteScheme("other.ini", other);
  ASSERT_TRUE(ListSchemes());
  ASSERT_TRUE(LoadScheme("Good"));
  // Taken before the calls are cleared; these handles are also the ones the second scheme gets.
  const std::vector<EngineHandle> first = LoadedSpriteHandles();
  RecordingEngine::ClearCalls();
  ASSERT_TRUE(LoadScheme("Other"));
  // Loading Other unloads Good first, so the frees recorded here are those of Good.
  EXPECT_EQ(FreedSpriteHandles(), first);
  EXPECT_EQ(RecordingEngine::Count("FreeFont"), 1);
  EXPECT_EQ(RecordingEngine::Count("FreePicture"), 1);
  const std::string choice = SchemeChoiceText();
  // Other is the loaded scheme; whether it is option 1 or 0 depends on the order in which the file
  // system lists the two files.
  EXPECT_TRUE(choice == "1|Good|Other|" || choice == "0|Other|Good|") << choice;
  RecordingEngine::ClearCalls();
  UnloadScheme();
  EXPECT_EQ(FreedSpriteHandles(), first);  // the same names, so the same handles
  EXPECT_EQ(RecordingEngine::Count("FreeFont"), 1);
  EXPECT_EQ(LoadedScheme().name[0], '\0');
  EXPECT_EQ(LoadedScheme().file, nullptr);
  UnloadScheme();  // harmless without a scheme
  // The first unload set the record's handles to -1, so the second one frees nothing and the count
  // stays the same.
  EXPECT_EQ(RecordingEngine::Count("FreeSprite"), int(first.size()));
}

TEST_F(SchemeFiles, TheBackgroundIsLoadedAgainByItsName) {
  WriteScheme("good.ini", kGoodScheme);
  ASSERT_TRUE(ListSchemes());
  ASSERT_TRUE(LoadScheme("Good"));
  RecordingEngine::ClearCalls();
  // A new handle, so that the check below shows that the record took it over.
  RecordingEngine::SetPicture(44);
  ReloadBackground();
  // The complete list of calls shows that font, sprites and archive are left alone.
  EXPECT_EQ(RecordingEngine::Lines(), std::vector<std::string>{"LoadPicture(\"Sky\")"});
  EXPECT_EQ(LoadedScheme().background, 44);
}

}  // namespace
}  // namespace nvx::kvwindows
