// The GUI device in the real kernel on a copy of the installation tree,
// headless: every broken "KVWindows.ini", scheme file and missing piece of
// the tree gets its message in NVXKernel.log, the GUI takes back every
// device it held, and the kernel runs on without it and stops cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/KernelProcess.h"
#include "testing/TestTree.h"

namespace {

namespace fsys = std::filesystem;
using nvx::test::InOrder;
using nvx::test::KernelProcess;
using nvx::test::SplitLines;
using nvx::test::TestTree;

// The three ways loading can end: Init succeeded, StartGui returned 0, or OpenGuiModule returned 0
// already. They have to be defined above kCases, which copies kGuiStarted into its lines while it
// is being built.
const std::string kGuiStarted = "<kernel> Device loaded: 'KV Windows Handler'!";
const std::string kGuiFailed = "<kernel> Error while initializing device 'KV Windows Handler'!";
// Only the end of the kernel's line; the test looks for it anywhere in the log, followed by a line
// break.
const std::string kGuiRefused = "/System/Devices/KVWindows.so failed! Device can't be used!";

// One entry per line, each closed by a line break, because Bind takes the text up to that break as
// the entry to replace.
const char* const kBindings =
    "MouseXAxis = \"Mouse.X\"\nMouseYAxis = \"Mouse.Y\"\nMouseButton1 = \"Mouse.BUTTON1\"\n"
    "MouseButton2 = \"Mouse.BUTTON2\"\nMouseButton3 = \"Mouse.BUTTON3\"\nLeftAlt = \"Keyboard.LALT\"\n"
    "RightAlt = \"Keyboard.RALT\"\nLeftShift = \"Keyboard.LSHIFT\"\nRightShift = \"Keyboard.RSHIFT\"\n"
    "LeftCtrl = \"Keyboard.LCTRL\"\nRightCtrl = \"Keyboard.RCTRL\"\n";

// "KVWindows.ini" in parts; a part left empty leaves its folder out.
struct GuiIni {
  // The defaults make a file with which the GUI starts, so a case changes just the part it is
  // about.
  std::string general = "GUIStyle = \"NVX Classic\"\n";
  std::string controller = "Keyboard = \"Keyboard\"\nMouse = \"Mouse\"\n";
  std::string binding = kBindings;

  // Replaces the whole entry: Bind("MouseXAxis", "MouseX") turns MouseXAxis = "Mouse.X" into
  // MouseXAxis = "MouseX". The key must be present, else replace throws. The first match counts,
  // so give the full key: a bare "Alt" would hit LeftAlt.
  GuiIni& Bind(const std::string& key, const std::string& value) {
    const size_t at = binding.find(key + " = ");
    const size_t end = binding.find('\n', at);
    binding.replace(at, end - at, key + " = \"" + value + "\"");
    return *this;
  }
  // An empty part loses its folder heading too, which is how ControllerFolderMissing gets a file
  // without [Controller].
  std::string Text() const {
    std::string text;
    if (!general.empty()) text += "[General]\n" + general + "\n";
    if (!controller.empty()) text += "[Controller]\n" + controller + "\n";
    if (!binding.empty()) text += "[Binding]\n" + binding;
    return text;
  }
};

// A scheme file "Broken.ini" named "Broken", in parts like GuiIni.
struct SchemeIni {
  // "Classic" stands here twice, for the font and for the sprites; the cases that swap the sprite
  // archive therefore search from the word Sprites on.
  std::string general = "Name = \"Broken\"\nBackground = \"BACKGROUND\"\nFont = \"Classic\"\nSprites = \"Classic\"\n";
  std::string cursors = "0 = \"3,0,0,120\"\n";
  std::string buttons = "OK = \"BTN_OK_UP,BTN_OK_OVER,BTN_OK_DOWN\"\n";
  // Flags of their own, so a case can drop a whole folder while its entries keep their defaults.
  bool withCursors = true;
  bool withButtons = true;

  // Takes the line break along with the entry, hence the + 1: Without("Font") erases the 16
  // characters of Font = "Classic" and the break, and no blank line stays. A key that is not there
  // makes erase throw.
  SchemeIni& Without(const std::string& key) {
    const size_t at = general.find(key + " = ");
    general.erase(at, general.find('\n', at) - at + 1);
    return *this;
  }
  std::string Text() const {
    std::string text = "[General]\n" + general + "\n";
    if (withCursors) text += "[Cursors]\n" + cursors + "\n";
    if (withButtons) text += "[PredefButtons]\n" + buttons + "\n";
    return text;
  }
};

// One broken tree and what the log must say about it. The outcome is compared by address as well
// as by text, so it has to point at one of the three constants above, not at a copy.
struct MessageCase {
  const char* name;
  std::function<void(const TestTree&)> arrange;
  std::vector<std::string> lines;  // in this order in the log
  const std::string* outcome;      // the kernel's line about the GUI
};

void WriteIni(const TestTree& tree, const GuiIni& ini) { tree.Write("System/Config/KVWindows.ini", ini.Text()); }

// The general part of the given ini is overwritten, so only its controllers and bindings have an
// effect. The style name must match the file name "Broken.ini".
void UseScheme(const TestTree& tree, const SchemeIni& scheme, GuiIni ini = {}) {
  tree.Write("Data/KVWindows/Broken.ini", scheme.Text());
  ini.general = "GUIStyle = \"Broken\"\n";
  WriteIni(tree, ini);
}

// Cuts from the folder's heading through the blank line that ends it; the + 2 covers both line
// breaks. The folder must exist and be followed by a blank line.
void DropDevice(const TestTree& tree, const std::string& folder) {
  std::string devices = tree.Read("System/Config/Devices.ini");
  const size_t at = devices.find("[" + folder + "]");
  devices.erase(at, devices.find("\n\n", at) + 2 - at);
  tree.Write("System/Config/Devices.ini", devices);
}

// The tag the GUI puts in front of its own messages, the same text as kTag.
std::string Gui(const std::string& text) { return "KVWindows: " + text; }
// Full paths as they appear in messages; the test swaps them for short words, since they differ
// from tree to tree.
std::string Ini(const TestTree& tree) { return tree.Path("System/Config/KVWindows.ini"); }
std::string BrokenIni(const TestTree& tree) { return tree.Path("Data/KVWindows/Broken.ini"); }

// The names become parts of the test names, so they must be unique and hold only letters, digits
// or underscores. The lines need not be all that is logged, only come in this order.
const MessageCase kCases[] = {
    {.name = "KVWindowsIniMissing",
     .arrange = [](const TestTree& t) { t.Remove("System/Config/KVWindows.ini"); },
     .lines = {Gui("Can't load KVWindows.ini!")},
     .outcome = &kGuiRefused},
    {.name = "GUIStyleMissing",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{.general = "TextCursorDelay = \"300\"\n"}); },
     .lines = {Gui("There is no entry [General]->GUIStyle in the KVWindows.ini!")},
     .outcome = &kGuiRefused},
    {.name = "ControllerFolderMissing",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{.controller = "", .binding = ""}); },
     .lines = {Gui("Could not load controllers: KVWindows.ini does not contain a folder called 'Controller'!")},
     .outcome = &kGuiFailed},
    {.name = "ControllerNotLocated",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{.controller = "Keyboard = \"Joystick\"\n"}); },
     .lines = {Gui("The KVWindows.ini contains a controller device which could not be located: Joystick !"),
               Gui("No device defined in the KVWindows.ini could be loaded as keyboard!")},
     .outcome = &kGuiFailed},
    {.name = "ControllerShutDownImmediately",
     .arrange =
         [](const TestTree& t) {
           t.AddModule("DevInitFails", "System/Devices");
           // Adds the device to the kernel's own configuration under the name Failing, by which
           // the controller entry below asks for it.
           t.Write("System/Config/Devices.ini",
                   t.Read("System/Config/Devices.ini") + "\n[Failing]\nPath = \"System\\Devices\\DevInitFails.so\"\n");
           // Keyboard and Mouse stay in the list, so losing Pad costs a message but not the GUI.
           WriteIni(t, GuiIni{.controller = "Pad = \"Failing\"\nKeyboard = \"Keyboard\"\nMouse = \"Mouse\"\n"});
         },
     .lines = {Gui("The device Failing specified in the KVWindows.ini was shutdown immediately!"), kGuiStarted},
     .outcome = &kGuiStarted},
    {.name = "ControllerOfAnotherKind",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{.controller = "Keyboard = \"Drex-Engine\"\n"}); },
     .lines = {Gui("The device Drex-Engine specified in the KVWindows.ini is no controller!"),
               Gui("No device defined in the KVWindows.ini could be loaded as keyboard!")},
     .outcome = &kGuiFailed},
    {.name = "EleventhController",
     .arrange =
         [](const TestTree& t) {
           // Two controllers here and eight from the loop (3 to 10) make exactly the ten allowed.
           GuiIni ini{.controller = "Keyboard = \"Keyboard\"\nMouse = \"Mouse\"\n"};
           for (int i = 3; i <= 10; ++i) ini.controller += "Extra" + std::to_string(i) + " = \"Mouse\"\n";
           // The eleventh is a Keyboard while the extras before it are all Mouse, so the name in
           // the message shows that this entry was the one turned away.
           ini.controller += "Extra11 = \"Keyboard\"\n";
           WriteIni(t, ini);
         },
     .lines = {Gui("The KVWindows.ini names more than 10 controllers: the device Keyboard is not used!"), kGuiStarted},
     .outcome = &kGuiStarted},
    {.name = "AxisBindingWithoutDot",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{}.Bind("MouseXAxis", "MouseX")); },
     .lines = {Gui("The axis binding MouseX in the KVWindows.ini is incorrect!")},
     .outcome = &kGuiFailed},
    {.name = "ButtonBindingWithoutDot",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{}.Bind("MouseButton2", "BUTTON2")); },
     .lines = {Gui("The button binding BUTTON2 in the KVWindows.ini is incorrect!")},
     .outcome = &kGuiFailed},
    {.name = "BindingOfAnUnknownController",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{}.Bind("MouseYAxis", "Pad.Y")); },
     .lines = {Gui("Can't find the controller from the KVWindows.ini: Pad.Y!")},
     .outcome = &kGuiFailed},
    {.name = "BindingOfAnUnknownAxis",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{}.Bind("MouseYAxis", "Mouse.Z")); },
     .lines = {Gui("Can't find the axis from the KVWindows.ini: Mouse.Z!")},
     .outcome = &kGuiFailed},
    {.name = "BindingOfAnUnknownButton",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{}.Bind("RightCtrl", "Keyboard.CTRL")); },
     .lines = {Gui("Can't find the button from the KVWindows.ini: Keyboard.CTRL!")},
     .outcome = &kGuiFailed},
    {.name = "ThirdMouseButtonIsOptional",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{}.Bind("MouseButton3", "Mouse.BUTTON9")); },
     .lines = {Gui("Can't find the button from the KVWindows.ini: Mouse.BUTTON9!"), kGuiStarted},
     .outcome = &kGuiStarted},
    {.name = "SchemeMissing",
     .arrange = [](const TestTree& t) { WriteIni(t, GuiIni{.general = "GUIStyle = \"Nowhere\"\n"}); },
     .lines = {Gui("The sheme 'Nowhere' could not be found!")},
     .outcome = &kGuiFailed},
    {.name = "SchemeWithoutCursors",
     .arrange = [](const TestTree& t) { UseScheme(t, SchemeIni{.withCursors = false}); },
     .lines = {Gui("Loading sheme: Broken..."), "BROKEN does not contain the folder [Cursors]!"},
     .outcome = &kGuiFailed},
    {.name = "SchemeWithoutPredefButtons",
     .arrange = [](const TestTree& t) { UseScheme(t, SchemeIni{.withButtons = false}); },
     .lines = {"BROKEN does not contain the folder [PredefButtons]!"},
     .outcome = &kGuiFailed},
    {.name = "SchemeWithoutBackground",
     .arrange = [](const TestTree& t) { UseScheme(t, SchemeIni{}.Without("Background")); },
     .lines = {"BROKEN does not contain [General]->Background!"},
     .outcome = &kGuiFailed},
    {.name = "SchemeWithoutFont",
     .arrange = [](const TestTree& t) { UseScheme(t, SchemeIni{}.Without("Font")); },
     .lines = {"BROKEN does not contain [General]->Font!"},
     .outcome = &kGuiFailed},
    {.name = "SchemeWithoutSprites",
     .arrange = [](const TestTree& t) { UseScheme(t, SchemeIni{}.Without("Sprites")); },
     .lines = {"BROKEN does not contain [General]->Sprites!"},
     .outcome = &kGuiFailed},
    {.name = "SpriteArchiveMissing",
     .arrange =
         [](const TestTree& t) {
           SchemeIni scheme;
           // The search starts at Sprites to pass over the font's "Classic". Nine characters are
           // replaced, the seven letters and two quotes, and the line break that was part of the
           // search text stays.
           scheme.general.replace(scheme.general.find("\"Classic\"\n", scheme.general.find("Sprites")), 9,
                                  "\"Nothing\"");
           UseScheme(t, scheme);
         },
     .lines = {Gui("Sheme sprite archive 'Nothing' could not be loaded!")},
     .outcome = &kGuiFailed},
    {.name = "SpritesAndCursorFramesMissing",
     .arrange =
         [](const TestTree& t) {
           SchemeIni scheme;
           // Unlike "Nothing" above, this archive can be opened but lacks the scheme's sprites.
           // Each missing sprite is only reported, and the GUI still starts.
           scheme.general.replace(scheme.general.find("\"Classic\"\n", scheme.general.find("Sprites")), 9, "\"Setup\"");
           UseScheme(t, scheme);
         },
     .lines = {Gui("Could not load sheme sprite 'ARROW_DOWN_UP'!"), Gui("Could not load sheme sprite 'SLIDER_VER'!"),
               Gui("Can't load cursor sprite: CURSOR0_1 from Sheme-Sprite-Archive!"),
               Gui("Can't load cursor sprite: CURSOR0_3 from Sheme-Sprite-Archive!"), kGuiStarted},
     .outcome = &kGuiStarted},
    {.name = "BadButtonDefinition",
     .arrange = [](const TestTree& t) { UseScheme(t, SchemeIni{.buttons = "Half = \"BTN_OK_UP,BTN_OK_OVER\"\n"}); },
     .lines = {Gui("Error in Button-Definition of loading sheme!"), kGuiStarted},
     .outcome = &kGuiStarted},
    {.name = "NoEngine",
     .arrange = [](const TestTree& t) { DropDevice(t, "DrexEngine"); },
     .lines = {Gui("No running Drex-Engine was found!")},
     .outcome = &kGuiFailed},
    {.name = "NoSoundDevice",
     .arrange = [](const TestTree& t) { DropDevice(t, "Sound"); },
     .lines = {Gui("No running sound-device was found!")},
     .outcome = &kGuiFailed},
    {.name = "NoMusicFolder",
     .arrange = [](const TestTree& t) { fsys::remove_all(t.Path("Data/Sound/Themes")); },
     .lines = {Gui("Loading sheme: NVX Classic..."), Gui("Can't open music dir!"), kGuiStarted},
     .outcome = &kGuiStarted},
    {.name = "NoThemeTune",
     .arrange = [](const TestTree& t) { t.Remove("Data/Sound/Themes/to the sea.wav"); },
     .lines = {Gui("Can't open music!"), kGuiStarted},
     .outcome = &kGuiStarted},
};

// GoogleTest finds this by its name and shows the case's name in failures, instead of the raw
// bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// Each case gets a fresh fixture and with it a tree of its own, so what one case breaks is not
// seen by the next.
class GuiMessages : public ::testing::TestWithParam<MessageCase> {
 protected:
  void SetUp() override {
    const char* root = std::getenv("NVX_ROOT");
    // Cases write and delete files below Data, so they work on a copy. The source is the folder
    // named by NVX_ROOT, or "root" under the current directory when that is not set.
    fsys::copy(fsys::path(root ? root : "root") / "Data", tree.Path("Data"), fsys::copy_options::recursive);
  }

  // Starts the kernel, stops it once it is up, and gives the log.
  std::string RunKernel() {
    // The sound device must still run with this setting, because the cases that expect kGuiStarted
    // pass through the sound stage.
    KernelProcess kernel(tree, {}, {"NVX_AUDIO=none"});
    // The result is kept and not asserted at once, so that even a kernel that did not come up is
    // told to stop and waited for. It is checked after the readers are joined, when the collected
    // output can be shown in full.
    const bool up = kernel.WaitForOutput("<kernel> NVX program handler started!", 30000);
    kernel.Send("shutdown");
    exitCode = kernel.WaitExit(30000);
    kernel.JoinReaders();
    EXPECT_TRUE(up) << kernel.Output() << kernel.Errors();
    return tree.Read("NVXKernel.log");
  }

  TestTree tree;
  // Not 0, so a run that never set it cannot pass for a good exit.
  int exitCode = -1;
};

// The lines of the log without the "-> " in front of printed lines.
std::string Printed(const std::string& log) {
  std::string text;
  // "-> KVWindows: text" becomes "KVWindows: text"; an arrow further inside a line is kept. Each
  // line gets a line break, the last one too, which the search for the outcome relies on.
  for (std::string line : SplitLines(log)) text += (line.rfind("-> ", 0) == 0 ? line.substr(3) : line) + "\n";
  return text;
}

TEST_P(GuiMessages, EachBrokenPieceIsToldAndTheKernelRunsOn) {
  const MessageCase& c = GetParam();
  // The tree has to be broken before the kernel starts, as the configuration is read while it
  // loads.
  c.arrange(tree);
  std::string text = Printed(RunKernel());
  // Puts INI and BROKEN in place of the two paths, so the expected lines can be fixed texts such
  // as "BROKEN does not contain [General]->Font!". Searching from the start again after each
  // change ends, because neither word contains a path.
  for (const std::string& where : {Ini(tree), BrokenIni(tree)}) {
    for (size_t at = text.find(where); at != std::string::npos; at = text.find(where))
      text.replace(at, where.size(), where == Ini(tree) ? "INI" : "BROKEN");
  }
  // Asked of every case, with or without the GUI: a device that fails must not spoil the kernel's
  // own ending.
  EXPECT_EQ(exitCode, 0) << text;
  std::string missing;
  EXPECT_TRUE(InOrder(text, c.lines, &missing)) << "missing: " << missing << "\n" << text;
  // The line break makes the outcome match up to the end of its line, not just as the beginning of
  // a longer one.
  EXPECT_NE(text.find(*c.outcome + "\n"), std::string::npos) << text;
  // No device stays held: the engine and the sound device stop with their level.
  EXPECT_TRUE(InOrder(text, {"<kernel> Level-2-Devices unloaded!", "<kernel> Device closed: 'Drex-Engine'!"}) ||
              c.name == std::string("NoEngine"))
      << text;
  // The case without a sound device is let off, since a device that was never loaded has no
  // closing line; NoEngine is let off above for the same reason.
  EXPECT_TRUE(InOrder(text, {"<kernel> Level-2-Devices unloaded!", "<kernel> Device closed: 'NVX Sound'!"}) ||
              c.name == std::string("NoSoundDevice"))
      << text;
  // A controller the GUI kept would be closed only when the kernel clears every device.
  if (c.outcome == &kGuiStarted) {
    // A GUI that started must give the keyboard back in its own Done, so the keyboard's closing
    // line comes before the GUI's, and both before the end of level 3.
    EXPECT_TRUE(InOrder(text, {"<kernel> Device closed: 'Keyboard'!", "<kernel> Device closed: 'KV Windows Handler'!",
                               "<kernel> Level-3-Devices unloaded!"}))
        << text;
  } else {
    // A failed GUI may never have opened the keyboard, so no closing line is demanded here; there
    // just must be none after level 3 is unloaded.
    EXPECT_EQ(text.find("Device closed: 'Keyboard'", text.find("<kernel> Level-3-Devices unloaded!")),
              std::string::npos)
        << text;
  }
}

// Without the name function the cases would be numbered; with it a single one can be picked by
// name in a test filter.
INSTANTIATE_TEST_SUITE_P(BrokenTrees, GuiMessages, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST(GuiIniDefaults, AFileWithOnlyGUIStyleGetsEveryDefaultWrittenBack) {
  TestTree tree;
  // GUIStyle is the one entry given because the GUI refuses to load without it, as the case
  // GUIStyleMissing shows; the others fall back to defaults.
  tree.Write("System/Config/KVWindows.ini", "[General]\nGUIStyle = \"NVX Classic\"\n");
  KernelProcess kernel(tree, {}, {"NVX_AUDIO=none"});
  // Nothing after this makes sense without a running kernel, so the test stops here if it does not
  // come up.
  ASSERT_TRUE(kernel.WaitForOutput("<kernel> NVX program handler started!", 30000)) << kernel.Output();
  kernel.Send("shutdown");
  EXPECT_EQ(kernel.WaitExit(30000), 0);
  // Read only after the kernel has ended, because the file is written back when the module closes.
  const std::string ini = tree.Read("System/Config/KVWindows.ini");
  // The values are the defaults of GuiSettings in the form the file uses: 100.0f as "100.0000"
  // with four decimals, true as "YES". Their order and folder are not checked.
  for (const char* entry :
       {"XSpeed = \"100.0000\"", "YSpeed = \"100.0000\"", "TextCursorDelay = \"250\"", "KeyRepeatSpeed = \"25\"",
        "KeyRepeatDelay = \"250\"", "DblClickDelay = \"500\"", "FromEngine = \"YES\"", "GUIStyle = \"NVX Classic\""})
    EXPECT_NE(ini.find(entry), std::string::npos) << entry << " in\n" << ini;
}

}  // namespace
