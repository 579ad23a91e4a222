/*
 * Starts the real devices on a temporary copy of the build's data and configuration, then drives
 * them frame by frame. The constructor writes all files first and starts the engine, sound,
 * keyboard, mouse, extra controllers and GUI in that order, stopping at the first failure. Only a
 * complete start sets guiDevice, so check Ready before asking for frames. Input sends script steps
 * to the engine's window, and a later frame takes them.
 */
#include "testing/gui/InstalledGui.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/automation/ScriptParser.h"
#include "platform/automation/ScriptRunner.h"

namespace nvx::kvwindows::test {

namespace fs = std::filesystem;
using devices::testing::BuildRoot;
using devices::testing::DeviceTestKernel;

namespace {

constexpr char kEngineTitle[] = "Drex-Engine";

void* SpecialOf(IDeviceComponent* device) { return device ? device->GetSpecialInterface() : nullptr; }

// A file that cannot be opened reads as empty text.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The installed "KVWindows.ini" with the options' timing in place of its own.
std::string GuiIni(const InstalledGuiOptions& options) {
  std::string ini = ReadText(fs::path(BuildRoot()) / "System/Config/KVWindows.ini");
  // The caller's rewrite comes before the delay, so a positive textCursorDelay also wins over a
  // value the rewrite put in.
  if (options.guiIni) ini = options.guiIni(ini);
  if (options.textCursorDelay <= 0) return ini;
  const std::string line = "TextCursorDelay = \"" + std::to_string(options.textCursorDelay) + "\"";
  const size_t key = ini.find("TextCursorDelay");
  if (key == std::string::npos) return ini;
  // Only the rest of that line is replaced and its line end is kept. With a delay of 5000 the line
  // becomes TextCursorDelay = "5000"; a file without the key is returned unchanged.
  const size_t end = ini.find_first_of("\r\n", key);
  return ini.replace(key, end == std::string::npos ? std::string::npos : end - key, line);
}

// "mouse-move 10 20" becomes "mouse-move Drex-Engine 10 20".
std::string AddressedToTheEngine(const std::string& steps) {
  std::istringstream lines(steps);
  std::string line, script;
  while (std::getline(lines, line)) {
    const size_t verbEnd = line.find(' ');
    // A step without arguments has no space to put the title after and passes as it is.
    if (verbEnd == std::string::npos) script += line + "\n";
    else script += line.substr(0, verbEnd) + " " + kEngineTitle + line.substr(verbEnd) + "\n";
  }
  return script;
}

}  // namespace

InstalledGui::InstalledGui(const InstalledGuiOptions& options) {
  // Has to be set before the sound device starts below, and stays set for the whole process.
  setenv("NVX_AUDIO", "none", 1);
  kernel = std::make_unique<DeviceTestKernel>();
  kernel->UseTestClock();
  fs::copy(fs::path(BuildRoot()) / "Data", kernel->Path("Data"),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(fs::path(BuildRoot()) / "System/Config/Sound.ini", kernel->Path("System/Config/Sound.ini"),
                fs::copy_options::overwrite_existing);
  kernel->WriteText("System/Config/KVWindows.ini", GuiIni(options));
  kernel->WriteText("System/Config/DrexEngine.ini", "[Screen]\nWidth = \"" + std::to_string(options.width) +
                                                        "\"\nHeight = \"" + std::to_string(options.height) +
                                                        "\"\n[Frame]\nRate = \"0\"\n[Window]\nScaling = \"" +
                                                        options.scaling + "\"\n");
  engine = static_cast<IEngine*>(SpecialOf(kernel->StartDevice("DrexEngine")));
  if (!engine || !kernel->StartDevice("Sound") || !kernel->StartDevice("Keyboard") || !kernel->StartDevice("Mouse"))
    return;
  for (const std::string& controller : options.controllers)
    if (!kernel->StartDevice(controller)) return;
  guiDevice = static_cast<IGuiDevice*>(SpecialOf(kernel->StartDevice("KVWindows")));
  if (!guiDevice) return;
  gui = guiDevice->GetGui();
  dialogs = guiDevice->GetDialogs();
}

InstalledGui::~InstalledGui() { kernel->StopDevices(); }

void InstalledGui::Frame() { guiDevice->RenderFrame(0); }

void InstalledGui::FrameNow() { guiDevice->RenderFrame(kernel->Kernel()->GetTime()); }

void InstalledGui::FrameAfterInput() {
  // With the clock at 100 the frame is drawn for 102 and the clock then moves to 103, so kernel
  // time never falls behind a drawn frame.
  const uint32_t time = kernel->Kernel()->GetTime() + 2;
  guiDevice->RenderFrame(time);
  // Later input is stamped after this frame, as it would be in real time.
  kernel->AdvanceClock(3);
}

platform::Bitmap InstalledGui::Shown() const {
  float w = 0, h = 0;
  engine->GetScreenSize(&w, &h);
  platform::Bitmap shown{int(w), int(h)};
  engine->ReadFrame(shown.pixels.data(), int(shown.pixels.size()));
  return shown;
}

bool InstalledGui::Input(const std::string& steps, std::string* error) {
  std::vector<platform::automation::ScriptStep> parsed;
  // The whole script is parsed before its first step runs, so a syntax error sends nothing. A step
  // that fails while running leaves the earlier ones done.
  if (!platform::automation::ParseScript(AddressedToTheEngine(steps), parsed, error)) return false;
  for (const platform::automation::ScriptStep& step : parsed)
    if (!platform::automation::ScriptRunner::RunStep(step, error)) return false;
  return true;
}

}  // namespace nvx::kvwindows::test
