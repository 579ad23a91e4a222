// The GUI's setup page: the entries encoded from the live settings and
// bindings, and ApplyEntries taking changes into the GUI and its ini file.
#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/scheme/Scheme.h"
#include "KVWindows/setup/GuiSetupPage.h"
#include "testing/gui/GuiFixture.h"
#include "shared/ConfigFile.h"
#include "testing/MemoryFileSystem.h"

namespace nvx::kvwindows::test {
namespace {

// Holds no speed, delay or FromEngine key, so when a test finds one of these in the ini,
// ApplyEntries wrote it.
constexpr const char* kIni =
    "[General]\r\nGUIStyle = \"NVX Classic\"\r\n"
    "[Controller]\r\nKeyboard = \"Keyboard\"\r\nMouse = \"Mouse\"\r\n"
    "[Binding]\r\nMouseXAxis = \"Mouse.X\"\r\nMouseYAxis = \"Mouse.Y\"\r\nMouseButton1 = \"Mouse.BUTTON1\"\r\n"
    "MouseButton2 = \"Mouse.BUTTON2\"\r\nMouseButton3 = \"Mouse.BUTTON3\"\r\nLeftAlt = \"Keyboard.LALT\"\r\n"
    "RightAlt = \"Keyboard.RALT\"\r\nLeftShift = \"Keyboard.LSHIFT\"\r\nRightShift = \"Keyboard.RSHIFT\"\r\n"
    "LeftCtrl = \"Keyboard.LCTRL\"\r\nRightCtrl = \"Keyboard.RCTRL\"\r\n";

// Runs the page against a real ConfigFile in the in-memory file system, with a recorded mouse and
// keyboard. A test changes an entry through Apply or ApplyList, then checks the settings, the
// bindings, the ini and the re-encoded text.
class GuiSetupPageTest : public GuiFixture {
 protected:
  void SetUp() override {
    // Comes first because starting the test GUI empties the in-memory files and resets the device;
    // an ini or config set earlier would be lost.
    GuiFixture::SetUp();
    auto& bytes = nvx::test::MemoryFileSystem::Bytes("KVWindows.ini");
    bytes.assign(kIni, kIni + std::strlen(kIni));
    config = std::make_unique<ConfigFile>();
    ASSERT_TRUE(config->Open(Device().kernel, "KVWindows.ini"));
    // The device borrows the pointer; the fixture owns the file and clears the pointer in
    // TearDown.
    Device().config = config.get();
    // Names, axes and buttons must be in place before LoadControllers and ReadBindings, and must
    // match the names in kIni, or the bindings would find nothing. The order counts too: BUTTON2
    // is second and so has index 1.
    RecordingController& mouse = RecordingController::Get(0);
    mouse.SetName("Mouse");
    mouse.SetAxes({"X", "Y"}, kAxisRelative);
    mouse.SetButtons({"BUTTON1", "BUTTON2", "BUTTON3"});
    RecordingController& keyboard = RecordingController::Get(1);
    keyboard.SetName("Keyboard");
    keyboard.SetButtons({"ESC", "LALT", "RALT", "LSHIFT", "RSHIFT", "LCTRL", "RCTRL"});
    ASSERT_TRUE(LoadControllers());
    ASSERT_TRUE(ReadBindings());
    ASSERT_TRUE(BuildSetupPage());
    // Needs the bindings from ReadBindings; BuildSetupPage alone leaves the three binding texts
    // empty.
    BuildBindingTexts();
  }

  void TearDown() override {
    // Undoes SetUp from the end: the page and controllers go first, then the device loses its
    // config pointer before the file is closed, and the base fixture resets the device last.
    FreeSetupPage();
    ReleaseControllers();
    Device().config = nullptr;
    config->Close();
    GuiFixture::TearDown();
  }

  // Finds an entry by its exact name, case included, passing over the nameless ones at the head of
  // the list. Going through GetEntries also refreshes the style text.
  SetupEntry* Entry(const std::string& name) {
    ItemList* list = SetupTable()->GetEntries();
    for (void* item = list->First(); item; item = list->Next()) {
      auto* entry = static_cast<SetupEntry*>(item);
      if (entry->name && name == entry->name) return entry;
    }
    return nullptr;
  }

  // Writes the value into the entry and applies it alone; the names of
  // the accepted entries.
  std::vector<std::string> Apply(const std::string& name, const char* value) {
    SetupEntry* entry = Entry(name);
    EXPECT_NE(entry, nullptr) << name;
    if (!entry) return {};
    // Writes straight into the page's buffer, so a later look at the value shows whether
    // ApplyEntries encoded it again or left it alone.
    std::snprintf(entry->value, 32, "%s", value);
    return ApplyList({entry});
  }

  // Returns the names in the order of the accepted list. That list points at the entries
  // themselves, and TakeEntry refuses nameless ones, so building a string from each name is valid.
  std::vector<std::string> ApplyList(const std::vector<SetupEntry*>& entries) {
    ItemList changed{};
    changed.Init(Device().kernel, 0);
    for (SetupEntry* entry : entries) changed.Add(entry);
    ItemList* accepted = SetupTable()->ApplyEntries(&changed);
    std::vector<std::string> names;
    for (void* item = accepted ? accepted->First() : nullptr; item; item = accepted->Next())
      names.push_back(static_cast<SetupEntry*>(item)->name);
    changed.Destroy();
    return names;
  }

  // The placeholder tells a missing key from one stored with an empty value, and avoids building a
  // string from null.
  std::string Ini(const char* folder, const char* key) {
    const char* value = config->Get(folder, key);
    return value ? value : "(missing)";
  }

  std::unique_ptr<ConfigFile> config;
};

// Checks the list by position, so a reordered entry fails as well as a wrong text. The numbers are
// the defaults of a fresh device, since kIni sets none of them.
TEST_F(GuiSetupPageTest, TheFourteenEntriesAreEncodedFromTheSettingsAndBindings) {
  struct Expected {
    const char* name;
    int32_t type;
    const char* value;
  };
  // A null name must be null in the entry too, whereas a null value just skips the exact
  // comparison: the description is checked by its first line and the style against
  // SchemeChoiceText.
  const Expected expected[] = {
      {nullptr, SE_GROUP, "Graphic"},
      {nullptr, SE_TITLE, "KV Windows"},
      {nullptr, SE_DESCRIPTION, nullptr},
      {"Style", SE_CHOICE, nullptr},
      {"Mouse X-Speed", 0x20005, "100|1|50|1000"},
      {"Mouse Y-Speed", 0x20005, "100|1|50|1000"},
      {"Cursor from Engine", SE_CHECK, "1"},
      {"Doubleclick delay", 0x20005, "500|1|50|500"},
      {"Cursor Blink Delay", 0x20005, "250|10|50|500"},
      {"Key repeat delay", 0x20005, "250|1|50|500"},
      {"Key repeat speed", 0x20005, "25|1|5|50"},
      {"Mouse X Axis", SE_AXIS_BINDING, "Mouse|X"},
      {"Mouse Y Axis", SE_AXIS_BINDING, "Mouse|Y"},
      {"Mouse Button 1", SE_BUTTON_BINDING, "Mouse|BUTTON1"},
  };
  ItemList* list = SetupTable()->GetEntries();
  ASSERT_EQ(list->Count(), 14);
  int i = 0;
  for (void* item = list->First(); item; item = list->Next(), ++i) {
    auto* entry = static_cast<SetupEntry*>(item);
    SCOPED_TRACE(i);
    EXPECT_EQ(entry->type, expected[i].type);
    EXPECT_EQ(entry->hidden, 0);
    if (expected[i].name) {
      EXPECT_STREQ(entry->name, expected[i].name);
    } else {
      EXPECT_EQ(entry->name, nullptr);
    }
    if (expected[i].value) {
      EXPECT_STREQ(entry->value, expected[i].value);
    }
    if (entry->type == SE_DESCRIPTION) {
      EXPECT_THAT(entry->value, ::testing::StartsWith("This is a graphic user interface for NVX!\n"));
    }
  }
  EXPECT_THAT(Entry("Style")->value, ::testing::StrEq(SchemeChoiceText()));
}

// Follows each number through its three results: the setting, the ini text and the encoded entry.
// The speeds reach the ini with three decimals, the delays as plain integers.
TEST_F(GuiSetupPageTest, NumbersTakeTheirFirstFieldIntoTheSettingAndTheIni) {
  struct Case {
    const char* name;
    const char* value;
    const char* folder;
    const char* key;
    const char* ini;
    const char* encoded;
  };
  // The key repeat speed case goes over its maximum: 900 is cut to 50, and both the ini and the
  // entry show 50.
  const Case cases[] = {
      {"Mouse X-Speed", "250|1|50|1000", "Cursor", "XSpeed", "250.000", "250|1|50|1000"},
      {"Mouse Y-Speed", "51|1|50|1000", "Cursor", "YSpeed", "51.000", "51|1|50|1000"},
      {"Doubleclick delay", "301", "Cursor", "DblClickDelay", "1", "1|1|50|500"},  // no '|': reads 0, kept in bounds
      {"Cursor Blink Delay", "60|10|50|500", "General", "TextCursorDelay", "60", "60|10|50|500"},
      {"Key repeat delay", "400|1|50|500", "General", "KeyRepeatDelay", "400", "400|1|50|500"},
      {"Key repeat speed", "900|1|5|50", "General", "KeyRepeatSpeed", "50", "50|1|5|50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Apply(c.name, c.value), std::vector<std::string>{c.name});
    EXPECT_EQ(Ini(c.folder, c.key), c.ini);
    EXPECT_STREQ(Entry(c.name)->value, c.encoded);
  }
  // Checked after the loop, when the six changes are in, so a row that wrote into another row's
  // setting would show here.
  const GuiSettings& s = Device().settings;
  EXPECT_EQ(s.xSpeed, 250.0f);
  EXPECT_EQ(s.ySpeed, 51.0f);
  EXPECT_EQ(s.dblClickDelay, 1);
  EXPECT_EQ(s.textCursorDelay, 60);
  EXPECT_EQ(s.keyRepeatDelay, 400);
  EXPECT_EQ(s.keyRepeatSpeed, 50);
}

TEST_F(GuiSetupPageTest, ClearingCursorFromEngineTakesTheEnginesCursorAwayAtOnce) {
  // Drops the calls recorded during SetUp, so the one line expected below comes from this change.
  RecordingEngine::ClearCalls();
  EXPECT_EQ(Apply("Cursor from Engine", "0"), std::vector<std::string>{"Cursor from Engine"});
  EXPECT_FALSE(Device().settings.fromEngine);
  EXPECT_EQ(Ini("Cursor", "FromEngine"), "No");
  EXPECT_EQ(RecordingEngine::Lines({"SetCursorSprite"}), std::vector<std::string>{"SetCursorSprite(-1, 0, 0)"});
  // Cleared again, because the sprite call of the first half would spoil the count of 0 for
  // switching on.
  RecordingEngine::ClearCalls();
  EXPECT_EQ(Apply("Cursor from Engine", "1"), std::vector<std::string>{"Cursor from Engine"});
  EXPECT_TRUE(Device().settings.fromEngine);
  EXPECT_EQ(Ini("Cursor", "FromEngine"), "Yes");
  EXPECT_EQ(RecordingEngine::Count("SetCursorSprite"), 0);
}

TEST_F(GuiSetupPageTest, ABindingTakesAControllerByNameAndItsElement) {
  // The lower-case "mouse" still finds the controller, BUTTON2 is second of three and so gets
  // index 1, and the ini keeps the spelling that was sent.
  EXPECT_EQ(Apply("Mouse Button 1", "mouse|BUTTON2"), std::vector<std::string>{"Mouse Button 1"});
  const InputBinding button = Bindings()[BIND_MOUSE_BUTTON1];
  EXPECT_EQ(button.controller, RecordingController::Get(0).Table());
  EXPECT_EQ(button.index, 1);
  EXPECT_EQ(Ini("Binding", "MouseButton1"), "mouse.BUTTON2");
  // Element names ignore case as well: "x" matches X, the first axis, hence index 0.
  EXPECT_EQ(Apply("Mouse Y Axis", "Mouse|x"), std::vector<std::string>{"Mouse Y Axis"});
  EXPECT_EQ(Bindings()[BIND_MOUSE_Y_AXIS].index, 0);
  // An axis the controller does not have is accepted all the same and leaves index -1.
  EXPECT_EQ(Apply("Mouse X Axis", "Mouse|Z"), std::vector<std::string>{"Mouse X Axis"});
  EXPECT_EQ(Bindings()[BIND_MOUSE_X_AXIS].index, -1);
}

TEST_F(GuiSetupPageTest, ABindingNamingNoControllerOrWithoutABarIsNeitherTakenNorAccepted) {
  const InputBinding before = Bindings()[BIND_MOUSE_BUTTON1];
  // One value per refusal: a controller that is not there, a dot where the bar should be, and an
  // empty text without a bar.
  for (const char* value : {"Joystick|FIRE", "Mouse.BUTTON2", ""}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Apply("Mouse Button 1", value), std::vector<std::string>{});
    EXPECT_EQ(Bindings()[BIND_MOUSE_BUTTON1].controller, before.controller);
    EXPECT_EQ(Bindings()[BIND_MOUSE_BUTTON1].index, before.index);
    EXPECT_EQ(Ini("Binding", "MouseButton1"), "Mouse.BUTTON1");
    // A refused value stays in the buffer as it was typed, since TakeBinding encodes nothing and
    // GetEntries refreshes the style text alone.
    EXPECT_STREQ(Entry("Mouse Button 1")->value, value);
  }
}

TEST_F(GuiSetupPageTest, OnlyTheHandledEntriesOfAListAreAccepted) {
  char volume[] = "3|0|1|10", off[] = "0";
  // These two entries live in the test, not on the page, which shows that ApplyEntries goes by
  // name and not by address.
  SetupEntry stranger{"Volume", volume, SE_NUMBER, 0};
  SetupEntry sameName{"cursor FROM engine", off, SE_CHECK, 0};  // names are compared ignoring case
  SetupEntry* style = Entry("Style");
  SetupEntry* speed = Entry("Mouse X-Speed");
  std::snprintf(speed->value, 32, "300|1|50|1000");
  // Style and the unknown Volume drop out; the other two keep their order. The second is reported
  // under the caller's own spelling, because the accepted list holds the caller's entry.
  EXPECT_EQ(ApplyList({style, &stranger, speed, &sameName}),
            (std::vector<std::string>{"Mouse X-Speed", "cursor FROM engine"}));
  EXPECT_FALSE(Device().settings.fromEngine);
  EXPECT_EQ(ApplyList({style}), std::vector<std::string>{});  // the accepted list starts empty each time
  // On a built page a null list gives an empty result, not a null one.
  EXPECT_EQ(SetupTable()->ApplyEntries(nullptr)->Count(), 0);
}

}  // namespace
}  // namespace nvx::kvwindows::test
