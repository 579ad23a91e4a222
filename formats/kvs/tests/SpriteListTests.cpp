/*
 * Checks that SpriteList keeps its order through adding, renaming and removing, and that
 * SpriteEntry puts its fields at the right bytes. The list tests build entries with Named and
 * compare the order through Names, which reads the texts back out of the records.
 */
#include <gtest/gtest.h>

#include "formats/kvs/SpriteList.h"

namespace nvx::kvs {
namespace {

SpriteEntry Named(const std::string& name) {
  SpriteEntry e;
  e.SetName(name);
  return e;
}

std::vector<std::string> Names(const SpriteList& list) {
  std::vector<std::string> out;
  for (const SpriteEntry& e : list.Entries()) out.push_back(e.Name());
  return out;
}

TEST(SpriteList, KeepsNamesSortedIgnoringCase) {
  SpriteList list;
  // The expected order needs letters compared in lower case: in upper case 'E' (0x45) would come
  // before '_' and \"b_2\" would move behind both betas.
  for (const char* n : {"zed", "Beta", "ALPHA", "b_2", "beta", ""}) list.Add(Named(n));
  // '_' (0x5F) sorts before 'e'; equal names keep the order they came in.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"", "ALPHA", "b_2", "Beta", "beta", "zed"}));
}

TEST(SpriteList, AddTellsWhereTheEntryLandedWhileTheListGrows) {
  SpriteList list;
  // Seventeen entries make the vector move its storage several times, and \"\", \"M\" and \"A\"
  // each return as an equal name.
  const char* names[] = {"", "M", "A", "Z", "m", "B", "", "Y", "C", "X", "D", "a", "W", "E", "V", "F", "U"};
  for (const char* name : names) {
    size_t at = list.Add(Named(name));
    ASSERT_LT(at, list.Count()) << name;
    EXPECT_EQ(list.At(at).Name(), name);
    // Equal names go after the ones there already.
    EXPECT_TRUE(at + 1 == list.Count() || CompareSpriteNames(list.At(at + 1).Name(), name) > 0) << name;
  }
}

TEST(SpriteList, RenameMovesTheEntryAndKeepsItsRecord) {
  SpriteList list;
  SpriteEntry a = Named("A");
  a.SetTexture("TEX");
  a.SetRect(1, 2, 3, 4);
  list.Add(a);
  list.Add(Named("M"));
  // The entry is taken out before it is added again, so \"M\" moves to 0 and \"Z\" lands at 1.
  size_t at = list.Rename(0, "Z");
  EXPECT_EQ(at, 1u);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"M", "Z"}));
  EXPECT_EQ(list.At(1).Texture(), "TEX");
  EXPECT_EQ(list.At(1).Y2(), 4);
}

TEST(SpriteList, FindIgnoresCaseAndRemoveDrops) {
  SpriteList list;
  list.Add(Named("BUTTON"));
  list.Add(Named("ARROW"));
  EXPECT_EQ(list.Find("button"), 1);
  EXPECT_EQ(list.Find("none"), -1);
  // Sorting put \"ARROW\" at 0, although it was added second.
  list.RemoveAt(0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"BUTTON"}));
}

TEST(SpriteEntry, NameKeepsThirtyOneCharactersAndFieldsLandInRecordOrder) {
  SpriteEntry e;
  e.SetName(std::string(32, 'N'));
  // Different bytes in the values show both field order and byte order; -2 is 0xFFFE and is stored
  // as FE FF.
  e.SetRect(0x0102, 0x0304, 0x0506, -2);  // X1 Y1 X2 Y2
  e.SetAlphaBlending(true);
  EXPECT_EQ(e.Name(), std::string(31, 'N'));
  const auto& raw = e.Raw();
  EXPECT_EQ(raw[31], 0);
  // X1, X2, Y1, Y2, alpha at 64, 66, 68, 70, 72.
  EXPECT_EQ(std::vector<uint8_t>(raw.begin() + 64, raw.end()),
            (std::vector<uint8_t>{0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0xFE, 0xFF, 1, 0}));
}

TEST(SpriteEntry, ShorterNameLeavesTheBytesBehindItsTerminator) {
  SpriteEntry e;
  e.SetName("ABCDEF");
  // Overwrites A and B and puts the zero over C, so D, E and F stay at 3 to 5.
  e.SetName("XY");
  EXPECT_EQ(e.Name(), "XY");
  EXPECT_EQ(e.Raw()[2], 0);
  EXPECT_EQ(e.Raw()[3], 'D');
}

}  // namespace
}  // namespace nvx::kvs
