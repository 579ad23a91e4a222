// The module frame on test devices: "KVWindows.ini" and its defaults, the
// two tables, Init in its stages with every failure taken back, Done, and
// the controller enumeration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiModule.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "KVWindows/setup/GuiSetupPage.h"
#include "testing/gui/GuiFixture.h"
#include "ModuleTestKernel.h"
#include "shared/gui/IGui.h"
#include "testing/PrintRecorder.h"
#include "testing/ScratchFolder.h"

namespace nvx::kvwindows {
namespace {

using nvx::test::PrintRecorder;
using test::ModuleTestKernel;
using test::RecordingController;

// The part before the dot in a binding is a controller's name and the part after it one of its
// controls, so "Mice.B1" needs the button B1 that SetUp gives to "Mice". With no [Cursor] section,
// those settings come from the defaults. IniWith searches this text, so a changed entry here must
// be changed in the failure cases too.
const char* const kWorkingIni =
    "[General]\nGUIStyle = \"Test Look\"\n"
    "[Controller]\nKeyboard = \"Keys\"\nMouse = \"Mice\"\n"
    "[Binding]\nMouseXAxis = \"Mice.X\"\nMouseYAxis = \"Mice.Y\"\nMouseButton1 = \"Mice.B1\"\n"
    "MouseButton2 = \"Mice.B2\"\nMouseButton3 = \"Mice.B3\"\nLeftAlt = \"Keys.LALT\"\nRightAlt = \"Keys.RALT\"\n"
    "LeftShift = \"Keys.LSHIFT\"\nRightShift = \"Keys.RSHIFT\"\nLeftCtrl = \"Keys.LCTRL\"\nRightCtrl = "
    "\"Keys.RCTRL\"\n";

// The Name here has to equal GUIStyle in kWorkingIni, or StartGui ends with the "could not be
// found" message that the NoScheme case expects.
const char* const kScheme =
    "[General]\nName = \"Test Look\"\nBackground = \"B\"\nFont = \"F\"\nSprites = \"S\"\n[Cursors]\n[PredefButtons]\n";

// Gives each test a scratch root with one scheme, a started kernel and two named controllers.
// SetUp writes no KVWindows.ini, so a test that needs one passes its text to Open, and a test that
// needs the GUI running calls StartGui after that.
class GuiModule : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(scratch.Path() + "/System/Config");
    std::filesystem::create_directories(scratch.Path() + "/Data/KVWindows");
    scratch.Write("Data/KVWindows/look.ini", kScheme);
    kernel = ModuleTestKernel::Start(scratch.Path());
    // Start resets the recording controllers, so names and controls can be given only after it.
    // The first one becomes the keyboard and the second the mouse through the names in
    // kWorkingIni.
    RecordingController& keys = RecordingController::Get(0);
    keys.SetName("Keys");
    keys.SetButtons({"A", "LALT", "RALT", "LSHIFT", "RSHIFT", "LCTRL", "RCTRL"}, "a");
    RecordingController& mice = RecordingController::Get(1);
    mice.SetName("Mice");
    mice.SetAxes({"X", "Y"}, 0);
    mice.SetButtons({"B1", "B2", "B3"});
  }
  // Takes things down in the reverse order of their start. CloseGuiModule writes the ini back, so
  // the file system has to be running until it is done. Tests may have stopped or closed already,
  // so both calls must accept being made again. The fresh GuiDevice keeps settings and state from
  // reaching the next test.
  void TearDown() override {
    StopGui();
    CloseGuiModule();
    ModuleTestKernel::Stop();
    Device() = GuiDevice{};
  }

  void WriteIni(const std::string& text) const { scratch.Write("System/Config/KVWindows.ini", text); }
  // Returns the whole file as it stands on disk, or an empty string if it can't be opened.
  std::string ReadIni() const {
    std::ifstream in(scratch.File("System/Config/KVWindows.ini"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces the ini before opening, so a test can call this repeatedly with different settings,
  // provided it closes the module in between.
  bool Open(const std::string& ini) {
    WriteIni(ini);
    return OpenGuiModule(kernel) != 0;
  }

  nvx::test::ScratchFolder scratch;
  IKernel* kernel = nullptr;
};

TEST_F(GuiModule, AFileWithOnlyGUIStyleGetsEveryDefault) {
  ASSERT_TRUE(Open("[General]\nGUIStyle = \"Test Look\"\n"));
  const GuiSettings& settings = Device().settings;
  EXPECT_EQ(settings.xSpeed, 100.0f);
  EXPECT_EQ(settings.keyRepeatDelay, 250);
  EXPECT_TRUE(settings.fromEngine);
  EXPECT_STREQ(settings.guiStyle, "Test Look");
  // The defaults reach the file only when the module closes, so the text is read after this call.
  // Speeds are written with four decimals: 100 becomes "100.0000".
  CloseGuiModule();
  const std::string ini = ReadIni();
  for (const char* entry :
       {"XSpeed = \"100.0000\"", "YSpeed = \"100.0000\"", "TextCursorDelay = \"250\"", "KeyRepeatSpeed = \"25\"",
        "KeyRepeatDelay = \"250\"", "DblClickDelay = \"500\"", "FromEngine = \"YES\""})
    EXPECT_NE(ini.find(entry), std::string::npos) << entry << " in\n" << ini;
}

TEST_F(GuiModule, TheSettingsAreReadFromTheFile) {
  // Each number differs from its default, for example 9 against 25 for KeyRepeatSpeed, so an entry
  // that was ignored would show up.
  ASSERT_TRUE(
      Open("[General]\nGUIStyle = \"S\"\nTextCursorDelay = \"120\"\nKeyRepeatSpeed = \"9\"\n"
           "KeyRepeatDelay = \"90\"\n[Cursor]\nXSpeed = \"2.5\"\nYSpeed = \"-1\"\nDblClickDelay = \"300\"\n"));
  const GuiSettings& settings = Device().settings;
  EXPECT_EQ(settings.xSpeed, 2.5f);
  // A negative speed is taken as it is, not clamped or replaced by the default.
  EXPECT_EQ(settings.ySpeed, -1.0f);
  EXPECT_EQ(settings.textCursorDelay, 120);
  EXPECT_EQ(settings.keyRepeatSpeed, 9);
  EXPECT_EQ(settings.keyRepeatDelay, 90);
  EXPECT_EQ(settings.dblClickDelay, 300);
}

// An entry that is present but empty counts as off, whereas a missing entry gets the default
// "YES". Words such as "true" and "1" are off as well.
TEST_F(GuiModule, FromEngineIsSetOnlyByYesInAnyCase) {
  struct Case {
    const char* text;
    bool set;
  };
  for (const Case& c : {Case{"YES", true}, Case{"yes", true}, Case{"Yes", true}, Case{"NO", false}, Case{"1", false},
                        Case{"true", false}, Case{"", false}}) {
    ASSERT_TRUE(Open(std::string("[General]\nGUIStyle = \"S\"\n[Cursor]\nFromEngine = \"") + c.text + "\"\n"));
    EXPECT_EQ(Device().settings.fromEngine, c.set) << c.text;
    // Closes the module in each round, so the next Open starts from the new text and not from a
    // config still held.
    CloseGuiModule();
  }
}

TEST_F(GuiModule, AMissingFileOrGUIStyleRefusesTheModule) {
  PrintRecorder::Clear();
  // No ini has been written at this point, so this is the case of the missing file.
  EXPECT_EQ(OpenGuiModule(kernel), 0);
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Can't load KVWindows.ini!\n"), 1) << PrintRecorder::Text();
  EXPECT_EQ(Device().config, nullptr);
  PrintRecorder::Clear();
  // GUIStyle is the one entry here without a default. The refusal prints exactly one line, and the
  // other entries are still completed and saved.
  EXPECT_FALSE(Open("[General]\nKeyRepeatSpeed = \"30\"\n"));
  EXPECT_EQ(PrintRecorder::Lines(),
            std::vector<std::string>{"KVWindows: There is no entry [General]->GUIStyle in the KVWindows.ini!\n"});
  EXPECT_EQ(Device().config, nullptr);
  EXPECT_NE(ReadIni().find("XSpeed = \"100.0000\""), std::string::npos);  // closed, so written back
}

TEST_F(GuiModule, TheDescriptionAndTheSpecialInterface) {
  ASSERT_TRUE(Open(kWorkingIni));
  // Name, version, level and kind are available as soon as the module is open. The special
  // interface is asked for after StartGui, when engine and keyboard can be compared with the test
  // devices.
  auto* component = reinterpret_cast<IDeviceComponent*>(GuiComponent());
  EXPECT_STREQ(component->GetName(), "KV Windows Handler");
  EXPECT_STREQ(component->GetVersion(), "1.0");
  EXPECT_NE(component->GetAuthor(), nullptr);
  EXPECT_EQ(component->GetLevel(), 3);
  EXPECT_EQ(component->GetKind(), 3);
  EXPECT_EQ(component->GetSetupInterface(), SetupTable());
  ASSERT_TRUE(StartGui());
  auto* device = static_cast<IGuiDevice*>(component->GetSpecialInterface());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Slot4, nullptr);
  EXPECT_EQ(device->GetGui(), Gui());
  EXPECT_EQ(device->GetEngine(), test::RecordingEngine::Table());
  EXPECT_EQ(device->GetKeyboard(), reinterpret_cast<IComponent*>(RecordingController::Get(0).Device()));
  EXPECT_NE(device->RenderFrame, nullptr);
  EXPECT_NE(device->GetDialogs, nullptr);
}

TEST_F(GuiModule, InitBringsEverythingUpAndDoneGivesItBack) {
  ASSERT_TRUE(Open(kWorkingIni));
  PrintRecorder::Clear();
  ASSERT_TRUE(StartGui()) << PrintRecorder::Text();
  EXPECT_EQ(Device().runState, RUN_RUNNING);
  EXPECT_STREQ(LoadedScheme().name, "Test Look");
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Loading sheme: Test Look...\n"), 1);
  EXPECT_EQ(ModuleTestKernel::Held(), 4);  // engine, sound, two controllers
  EXPECT_EQ(Device().dataFolder, scratch.Path() + "/Data/KVWindows");
  // Comparing the whole list also fixes the order: the folder is closed after the tune was found
  // and started, and no other sound call is made.
  EXPECT_EQ(ModuleTestKernel::SoundCalls(), (std::vector<std::string>{"OpenMusicDir(Themes)", "FindMusic(to the sea)",
                                                                      "PlayMusic(7)", "CloseMusicDir(Themes)"}));
  // Stopping alone must give back devices, controllers and scheme, with the module still open.
  // TearDown closes it later.
  EXPECT_EQ(StopGui(), 1);
  EXPECT_EQ(ModuleTestKernel::Held(), 0);
  EXPECT_EQ(Device().engine, nullptr);
  EXPECT_EQ(Device().sound, nullptr);
  EXPECT_EQ(ControllerCount(), 0);
  EXPECT_EQ(LoadedScheme().name[0], '\0');
}

TEST_F(GuiModule, AMissingTuneOrMusicFolderIsToldButTheGuiStarts) {
  ASSERT_TRUE(Open(kWorkingIni));
  ModuleTestKernel::Devices().tune = false;
  PrintRecorder::Clear();
  EXPECT_TRUE(StartGui());
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Can't open music!\n"), 1);
  // The folder was opened before the tune was missed, so it still has to be closed.
  EXPECT_EQ(ModuleTestKernel::SoundCalls().back(), "CloseMusicDir(Themes)");
  StopGui();
  // The tune is still switched off here, but the folder fails first, so the folder's message is
  // the one told. This also shows that the GUI can start again after StopGui without reopening the
  // module.
  ModuleTestKernel::Devices().musicFolder = false;
  PrintRecorder::Clear();
  EXPECT_TRUE(StartGui());
  EXPECT_EQ(PrintRecorder::Count("KVWindows: Can't open music dir!\n"), 1);
  EXPECT_EQ(Device().runState, RUN_RUNNING);
}

// One way for StartGui to fail. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores. The ini must still be good enough for Open, because the failure
// has to come from StartGui.
struct InitFailure {
  const char* name;
  std::function<void()> arrange;
  std::string ini;
  const char* told;  // null: nothing is told
};

class GuiInitFailures : public GuiModule, public ::testing::WithParamInterface<InitFailure> {};

// Replaces the first occurrence only. The searched text must be present: otherwise find gives npos
// and replace throws std::out_of_range. With "Keys.LCTRL" turned into "Keys.CTRL", LeftCtrl names
// a button that "Keys" doesn't have.
std::string IniWith(const std::string& from, const std::string& to) {
  std::string text = kWorkingIni;
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST_P(GuiInitFailures, EveryFailureIsToldAndLeavesNothingHeld) {
  const InitFailure& c = GetParam();
  ASSERT_TRUE(Open(c.ini));
  // Runs after Open and before StartGui, so the switched-off device is met during Init. Clearing
  // the recorder next leaves only what Init prints.
  c.arrange();
  PrintRecorder::Clear();
  EXPECT_EQ(StartGui(), 0);
  if (c.told) {
    EXPECT_EQ(PrintRecorder::Count(c.told), 1) << PrintRecorder::Text();
  } else {
    // A silent failure may print nothing of the module's own, so the search is for its prefix and
    // not for an empty record.
    EXPECT_EQ(PrintRecorder::Text().find("KVWindows:"), std::string::npos) << PrintRecorder::Text();
  }
  EXPECT_EQ(ModuleTestKernel::Held(), 0);
  EXPECT_EQ(Device().engine, nullptr);
  EXPECT_EQ(Device().sound, nullptr);
  EXPECT_EQ(ControllerCount(), 0);
  // The mouse X axis stands for the binding table. It is valid in all the cases, so a controller
  // left here would mean that the table wasn't cleared.
  EXPECT_EQ(Bindings()[BIND_MOUSE_X_AXIS].controller, nullptr);
  EXPECT_NE(Device().runState, RUN_RUNNING);
  EXPECT_EQ(LoadedScheme().name[0], '\0');
  EXPECT_EQ(SchemeList(), nullptr);  // the object model stopped
  // This holds for the NoScheme case too, so the music must not be touched until the scheme has
  // loaded.
  EXPECT_TRUE(ModuleTestKernel::SoundCalls().empty());
}

// For engine and sound there are two cases each: the device isn't found among the running ones, or
// it is found but OpenDevice returns null. The later cases leave the devices alone and spoil one
// ini entry. NoKeyboard renames the key, so no Keyboard entry remains.
INSTANTIATE_TEST_SUITE_P(
    Stages, GuiInitFailures,
    ::testing::Values(InitFailure{"NoEngine", [] { ModuleTestKernel::Devices().engineRunning = false; }, kWorkingIni,
                                  "KVWindows: No running Drex-Engine was found!\n"},
                      InitFailure{"EngineRefused", [] { ModuleTestKernel::Devices().engineOpens = false; }, kWorkingIni,
                                  "KVWindows: Could not use running engine!\n"},
                      InitFailure{"NoSound", [] { ModuleTestKernel::Devices().soundRunning = false; }, kWorkingIni,
                                  "KVWindows: No running sound-device was found!\n"},
                      InitFailure{"SoundRefused", [] { ModuleTestKernel::Devices().soundOpens = false; }, kWorkingIni,
                                  "KVWindows: Could not use running sound-device!\n"},
                      InitFailure{"NoKeyboard", [] {}, IniWith("Keyboard = \"Keys\"", "Keypad = \"Keys\""),
                                  "KVWindows: No device defined in the KVWindows.ini could be loaded as keyboard!\n"},
                      InitFailure{"BadBinding", [] {}, IniWith("Keys.LCTRL", "Keys.CTRL"),
                                  "KVWindows: Can't find the button from the KVWindows.ini: Keys.CTRL!\n"},
                      InitFailure{"MissingBinding", [] {}, IniWith("MouseButton2 = \"Mice.B2\"", ""), nullptr},
                      InitFailure{"NoScheme", [] {}, IniWith("\"Test Look\"", "\"Other Look\""),
                                  "KVWindows: The sheme 'Other Look' could not be found!\n"}),
    [](const ::testing::TestParamInfo<InitFailure>& info) { return info.param.name; });

}  // namespace
}  // namespace nvx::kvwindows
