// The records controllers hand to the GUI are read by byte offset: a
// ButtonEvent array has a 10-byte stride, a button record keeps its name at
// offset 2 and its character at offset 12.
#include <gtest/gtest.h>

#include <cstring>

#include "shared/IController.h"
#include "shared/IEngine.h"
#include "shared/ISound.h"

namespace {

template <typename T>
T At(const uint8_t* bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

TEST(DeviceRecords, ButtonEventsLieTenBytesApart) {
  ButtonEvent events[2] = {{7, 0, 100u}, {-1, 1, 0xFFFFFFF0u}};
  const auto* bytes = reinterpret_cast<const uint8_t*>(events);
  EXPECT_EQ(At<int32_t>(bytes, 10), -1);
  EXPECT_EQ(At<int16_t>(bytes, 14), 1);
  EXPECT_EQ(At<uint32_t>(bytes, 16), 0xFFFFFFF0u);
  EXPECT_EQ(At<uint32_t>(bytes, 6), 100u);
}

TEST(DeviceRecords, ButtonRecordNameAndCharacterSitWhereTheGuiReadsThem) {
  ButtonRecord records[2] = {{0, "RETURN", 13, 0}, {0x41, "A", 'a', 0}};
  const auto* bytes = reinterpret_cast<const uint8_t*>(records);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 2), "RETURN");
  EXPECT_EQ(bytes[12], 13);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 14 + 2), "A");
  EXPECT_EQ(bytes[14 + 12], 'a');
}

TEST(DeviceRecords, AxisEventTimeFollowsFourUnreadBytes) {
  AxisEvent event{1, 12.7f, 0xDEADBEEFu, 42u};
  const auto* bytes = reinterpret_cast<const uint8_t*>(&event);
  EXPECT_EQ(At<float>(bytes, 4), 12.7f);
  EXPECT_EQ(At<uint32_t>(bytes, 12), 42u);
}

}  // namespace
