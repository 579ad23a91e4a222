/*
 * Feeds single lines of text to ConfigLine::Parse and checks the kind, name and value it leaves
 * behind. A table covers the splitting, trimming and unquoting rules, and two further tests cover
 * the folder flag and the field sizes. Those two parse into the same ConfigLine again and again,
 * so each Parse must replace what the last one left.
 */
#include "shared/ConfigLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first '=' splits the line, so a=b survives inside a value. Blanks are trimmed before the
// quotes go, which is why " 3 " keeps its inner blanks. At most one quote is taken from each end:
// four quotes leave two, and a lone quote leaves nothing.
TEST(ConfigLineTest, EntriesFoldersAndOtherLines) {
  struct Case {
    const char* line;
    ConfigLine::Kind kind;
    const char* name;
    const char* value;
  } cases[] = {
      {"Speed=3", ConfigLine::kEntry, "Speed", "3"},
      {"Speed = \"3\"", ConfigLine::kEntry, "Speed", "3"},
      {" \t Speed\t =  \"3\"  \t", ConfigLine::kEntry, "Speed", "3"},
      {"Speed = \" 3 \"", ConfigLine::kEntry, "Speed", " 3 "},
      {"Empty = \"\"", ConfigLine::kEntry, "Empty", ""},
      {"Quote = \"", ConfigLine::kEntry, "Quote", ""},
      {"Q = \"a\"b\"", ConfigLine::kEntry, "Q", "a\"b"},
      {"Q = a\"", ConfigLine::kEntry, "Q", "a"},
      {"Q = \"\"\"\"", ConfigLine::kEntry, "Q", "\"\""},
      {"Path = C:\\a=b", ConfigLine::kEntry, "Path", "C:\\a=b"},
      {"Two words = x", ConfigLine::kEntry, "Two words", "x"},
      {"Blank =", ConfigLine::kEntry, "Blank", ""},
      {"// Speed = 3", ConfigLine::kOther, "", ""},
      {"  // Speed = 3", ConfigLine::kOther, "", ""},
      {"/ Speed = 3", ConfigLine::kEntry, "/ Speed", "3"},
      {"= value", ConfigLine::kOther, "", ""},
      {"  = value", ConfigLine::kOther, "", ""},
      {"no equals sign", ConfigLine::kOther, "", ""},
      {"", ConfigLine::kOther, "", ""},
      {"[General]", ConfigLine::kFolder, "General", ""},
      {"\t [Gen eral] trailing = 1", ConfigLine::kFolder, "Gen eral", ""},
      {"[]", ConfigLine::kFolder, "", ""},
      {"[a]b]", ConfigLine::kFolder, "a", ""},
      {"[unclosed = 1", ConfigLine::kEntry, "[unclosed", "1"},
      {"x [A]", ConfigLine::kOther, "", ""},
  };
  for (const Case& c : cases) {
    ConfigLine line;
    line.Parse(c.line, true);
    EXPECT_EQ(line.kind, c.kind) << c.line;
    EXPECT_STREQ(line.name, c.name) << c.line;
    EXPECT_STREQ(line.value, c.value) << c.line;
  }
}

TEST(ConfigLineTest, EntriesCountOnlyInsideAFolder) {
  ConfigLine line;
  // With true the same text is an entry. A header must be recognised under either flag, or no
  // first folder could ever open.
  line.Parse("Speed = 3", false);
  EXPECT_EQ(line.kind, ConfigLine::kOther);
  line.Parse("[A]", false);
  EXPECT_EQ(line.kind, ConfigLine::kFolder);
}

TEST(ConfigLineTest, TextsAreCutToTheirFields) {
  ConfigLine line;
  line.Parse(("[" + std::string(200, 'n') + "]").c_str(), true);
  EXPECT_EQ(std::string(line.name), std::string(63, 'n'));
  // The quotes are not part of the 255 characters kept.
  line.Parse((std::string(100, 'k') + " = \"" + std::string(300, 'v') + "\"").c_str(), true);
  EXPECT_EQ(std::string(line.name), std::string(63, 'k'));
  EXPECT_EQ(std::string(line.value), std::string(255, 'v'));
  // These bytes are negative where char is signed, so a plain comparison with ' ' would trim them.
  std::string high = "\xC3\xA9t\xC3\xA9 = \xE2\x82\xAC";
  line.Parse(high.c_str(), true);
  EXPECT_STREQ(line.name, "\xC3\xA9t\xC3\xA9") << "bytes above 127 are not blanks";
  EXPECT_STREQ(line.value, "\xE2\x82\xAC");
}

}  // namespace
