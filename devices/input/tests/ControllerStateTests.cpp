// The event lists of a controller: Update(t) hands over exactly the events
// up to t, oldest first, and keeps later ones for the next Update.
#include <gtest/gtest.h>

#include "devices/input/ControllerState.h"
#include "devices/input/KeyTable.h"

namespace nvx::input {
namespace {

// A ButtonEvent is packed: its fields are read by value before they are compared.
struct Unpacked {
  int32_t button;
  int16_t up;
  uint32_t time;
};
Unpacked Unpack(const ButtonEvent& e) { return {e.button, e.up, e.time}; }

// The empty braces zero the character and the other fields. The name field holds 10 bytes, so
// snprintf keeps at most 9 characters and the closing zero.
ButtonRecord Button(const char* name) {
  ButtonRecord r{};
  std::snprintf(r.name, sizeof r.name, "%s", name);
  return r;
}

TEST(ControllerState, UpdateHandsOverExactlyTheEventsUpToItsTime) {
  ControllerState state({Button("BUTTON1"), Button("BUTTON2")}, {"X"}, 0);
  state.PushButton(0, false, 10);
  state.PushAxis(0, 5.5f, 12);
  state.PushButton(1, false, 20);
  state.PushButton(0, true, 30);
  // The limit is inclusive: the press at 20 is handed over, the release at 30 stays queued.
  state.Update(20);
  ButtonEventList buttons = state.ButtonEvents();
  ASSERT_EQ(buttons.count, 2);
  EXPECT_EQ(Unpack(buttons.events[0]).button, 0);
  EXPECT_EQ(Unpack(buttons.events[0]).time, 10u);
  EXPECT_EQ(Unpack(buttons.events[1]).button, 1);
  EXPECT_EQ(state.AxisEvents().count, 1);
  EXPECT_EQ(state.AxisEvents().events[0].value, 5.5f);
  EXPECT_TRUE(state.IsDown(0));
  // An Update replaces the lists. Nothing falls after 20 and up to 29, so both come out empty with
  // null pointers, and the release at 30 still waits.
  state.Update(29);
  EXPECT_EQ(state.ButtonEvents().count, 0);
  EXPECT_EQ(state.ButtonEvents().events, nullptr);
  EXPECT_EQ(state.AxisEvents().events, nullptr);
  state.Update(30);
  ASSERT_EQ(state.ButtonEvents().count, 1);
  EXPECT_EQ(Unpack(state.ButtonEvents().events[0]).up, 1);
  EXPECT_FALSE(state.IsDown(0));
  // The down state outlives the event list: button 1 was pressed at 20 and has had no release.
  EXPECT_TRUE(state.IsDown(1));
}

// Merged by time with motion first on a tie (as the GUI does), the stamps
// give back the order of arrival within one clock tick.
TEST(ControllerState, StampsKeepTheOrderOfMotionAndButtonsWithinATick) {
  // Motion after a button moves on a tick: the drag goes from 10 to 11, and the release follows it
  // to 11. The last motion, pushed with 9, may not go back in time; it comes after a button at 11
  // and so gets 12.
  ControllerState state({Button("BUTTON1")}, {"X"}, 1);
  state.PushAxis(0, 1.0f, 10);     // to the button
  state.PushButton(0, false, 10);  // press
  state.PushAxis(0, 2.0f, 10);     // drag
  state.PushButton(0, true, 10);   // release
  state.PushAxis(0, 3.0f, 9);      // a late stamp from another thread
  state.Update(20);
  ButtonEventList buttons = state.ButtonEvents();
  AxisEventList axes = state.AxisEvents();
  ASSERT_EQ(buttons.count, 2);
  ASSERT_EQ(axes.count, 3);
  EXPECT_EQ(axes.events[0].time, 10u);
  EXPECT_EQ(Unpack(buttons.events[0]).time, 10u);
  EXPECT_EQ(axes.events[1].time, 11u);
  EXPECT_EQ(Unpack(buttons.events[1]).time, 11u);
  EXPECT_EQ(axes.events[2].time, 12u);
}

TEST(ControllerState, TimesAreComparedAcrossTheWrapOfTheKernelClock) {
  ControllerState state({Button("BUTTON1")}, {}, 0);
  // 0xFFFFFFF0 lies 16 ticks before the clock wraps to 0, so the release at 5 is 21 ticks later.
  // Compared as plain numbers, 5 would seem older than 0xFFFFFFFF and the first Update would hand
  // over both events.
  state.PushButton(0, false, 0xFFFFFFF0u);
  state.PushButton(0, true, 5);
  state.Update(0xFFFFFFFFu);
  EXPECT_EQ(state.ButtonEvents().count, 1);
  state.Update(5);
  EXPECT_EQ(state.ButtonEvents().count, 1);
}

TEST(ControllerState, NamesAreFoundIgnoringCase) {
  ControllerState state({Button("BUTTON1"), Button("BUTTON2")}, {"X", "Y"}, 0);
  EXPECT_EQ(state.FindButton("button2"), 1);
  // An unknown name and a null one both have to give -1, which is no valid index.
  EXPECT_EQ(state.FindButton("BUTTON4"), -1);
  EXPECT_EQ(state.FindButton(nullptr), -1);
  EXPECT_EQ(state.FindAxis("y"), 1);
  const AxisInfo axes = state.Axes();
  ASSERT_EQ(axes.count, 2);
  EXPECT_STREQ(axes.names[1], "Y");
  EXPECT_NE(axes.mode, kAxisRelative);
}

TEST(KeyTable, KeysCarryTheNamesAndCharactersTheGuiReads) {
  const std::vector<ButtonRecord> keys = KeyboardButtons();
  // Built from the same table, so an index from FindButton also fits keys.
  ControllerState state(keys, {}, 0);
  struct Case {
    const char* name;
    uint8_t character;
  };
  const Case cases[] = {{"ESC", 0},   {"RETURN", 13}, {"SPACE", 32}, {"BACKSPACE", 9}, {"TAB", 0},
                        {"LEFT", 0},  {"RIGHT", 0},   {"UP", 0},     {"DOWN", 0},      {"HOME", 0},
                        {"END", 0},   {"DEL", 0},     {"LSHIFT", 0}, {"RSHIFT", 0},    {"LCTRL", 0},
                        {"RCTRL", 0}, {"LALT", 0},    {"RALT", 0},   {"A", 'a'},       {"Z", 'z'},
                        {"0", '0'},   {"9", '9'},     {",", ','},    {".", '.'},       {"-", '-'}};
  for (const Case& c : cases) {
    const int32_t index = state.FindButton(c.name);
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(keys[size_t(index)].character, c.character) << c.name;
    EXPECT_EQ(keys[size_t(index)].shifted, 0) << c.name;
  }
  EXPECT_EQ(state.FindButton("esc"), state.FindButton("ESC"));
  EXPECT_EQ(keys[size_t(KeyIndex(keys, "A", true))].character, 'A');
  EXPECT_EQ(keys[size_t(KeyIndex(keys, "1", true))].character, '!');
  // ESC types no other character with Shift, so a shifted press has to fall back to its plain
  // record.
  EXPECT_EQ(KeyIndex(keys, "ESC", true), state.FindButton("ESC"));
  EXPECT_EQ(KeyIndex(keys, "NOSUCH", false), -1);
}

}  // namespace
}  // namespace nvx::input
