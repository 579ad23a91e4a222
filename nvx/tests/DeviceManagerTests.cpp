/*
 * Starts and stops test devices by level and checks the printed order, the use counts and the
 * lookups of the device table. A test describes its devices in Devices.ini text built by Device;
 * Start writes it and runs level 0, which also checks the listed devices, and StartLevels runs
 * levels 1 to 4. Levels are stopped from the highest down, with level 0 left to TearDown as long
 * as the flag started is set. Devices can open each other through the kernel table, so a device
 * may run without being loaded by its own level.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "nvx/core/KernelServices.h"
#include "nvx/devices/DeviceManager.h"
#include "shared/IDeviceManager.h"
#include "testing/PrintRecorder.h"
#include "testing/TestTree.h"

namespace nvx::test {
namespace {

// Fits the function slot GetDeviceManager in the kernel table, which has no room for an object; a
// call hands out a table from NextTableCopy.
IDeviceManager* DeviceManagerSlot() { return DeviceManager::Instance().NextTableCopy(); }

// Builds one section of Devices.ini. An empty module leaves out the Path line and an empty load
// the Load line, so Device("Alpha", "DevAlpha", "") is a device that runs only when something
// opens it.
std::string Device(const std::string& folder, const std::string& module, const std::string& load) {
  std::string text = "[" + folder + "]\r\n";
  if (!module.empty()) text += "Path = \"" + TestTree::ModulePath(module) + "\"\r\n";
  if (!load.empty()) text += "Load = \"" + load + "\"\r\n";
  return text;
}

class DeviceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.StartKernel());
    core::FileSystemTable()->ChangeDir(tree.Root().c_str());
    core::MasterTable()->GetDeviceManager = DeviceManagerSlot;
    core::RefreshRing();
  }
  void TearDown() override {
    // A failed start leaves nothing to stop, and a test that stops level 0 itself clears the flag
    // first.
    if (started) manager.StopLevel(0);
    TestTree::StopKernel();
  }
  // Remembers the result for TearDown as well as returning it, so a test can assert on it and
  // still be cleaned up.
  bool Start(const std::string& devicesIni) {
    tree.Write("System/Config/Devices.ini", devicesIni);
    started = manager.StartLevel(0, core::NextTableCopy());
    return started;
  }
  void StartLevels() {
    // Level 0 has run in Start. A failing assertion leaves this helper but not the calling test.
    for (int level = 1; level <= 4; level++) ASSERT_TRUE(manager.StartLevel(level, core::NextTableCopy()));
  }
  IDeviceManager* Table() { return manager.NextTableCopy(); }

  TestTree tree;
  DeviceManager& manager = DeviceManager::Instance();
  bool started = false;
};

TEST_F(DeviceManagerTest, LevelsStartInOrderAndAnOpenedDeviceStopsWithItsUser) {
  // Alpha has no Load line, so it is Beta that brings it up. Beta's lower-case "startup" counts
  // like "Startup".
  ASSERT_TRUE(Start(Device("Zero", "DevZero", "Startup") + Device("Gamma", "DevGamma", "Startup") +
                    Device("Alpha", "DevAlpha", "") + Device("Beta", "DevBeta", "startup")));
  StartLevels();
  std::string missing;
  EXPECT_TRUE(InOrder(
      PrintRecorder::Text(),
      {"<kernel> Checking devices...\n", "<kernel> Zero ... OK\n", "<kernel> Gamma ... OK\n", "<kernel> Alpha ... OK\n",
       "<kernel> Beta ... OK\n", "TestDevice Zero: Init\n", "<kernel> Device loaded: 'Zero'!\n",
       "<kernel> Level-0-Devices loaded!\n", "TestDevice Gamma: Init\n", "<kernel> Level-1-Devices loaded!\n",
       "<kernel> Level-2-Devices loaded!\n", "TestDevice Beta: Init\n", "TestDevice Alpha: Init\n",
       "<kernel> Device loaded: 'Alpha'!\n", "TestDevice Beta: opened Alpha\n", "<kernel> Device loaded: 'Beta'!\n",
       "<kernel> Level-3-Devices loaded!\n", "<kernel> Level-4-Devices loaded!\n"},
      &missing))
      << missing << "\n"
      << PrintRecorder::Text();
  // Zero, Gamma, Alpha and Beta run. The temporary vector lives until the end of the full
  // expression, so the list has room for the whole call.
  EXPECT_EQ(Table()->ListRunningDevices(std::vector<int>(8).data()), 4);

  size_t before = PrintRecorder::Text().size();
  // Highest level first, the reverse of the start; level 0 stays up, and Zero with it.
  for (int level = 4; level >= 1; level--) manager.StopLevel(level);
  std::string stopping = PrintRecorder::Text().substr(before);
  // Beta's Done gives Alpha back, so Alpha is closed inside Beta's closing: "closed: 'Alpha'"
  // comes before "closed: 'Beta'".
  EXPECT_TRUE(InOrder(stopping,
                      {"<kernel> Level-4-Devices unloaded!\n", "TestDevice Beta: Done\n", "TestDevice Alpha: Done\n",
                       "<kernel> Device closed: 'Alpha'!\n", "<kernel> Device closed: 'Beta'!\n",
                       "<kernel> Level-3-Devices unloaded!\n", "<kernel> Level-2-Devices unloaded!\n",
                       "TestDevice Gamma: Done\n", "<kernel> Level-1-Devices unloaded!\n"},
                      &missing))
      << missing << "\n"
      << stopping;
  // Alpha has ended with its user; the later levels must not call its Done a second time.
  EXPECT_EQ(stopping.find("TestDevice Alpha: Done", stopping.find("Level-3-Devices unloaded")), std::string::npos);
  int running[8];
  // Zero is the one device left, and it has index 0 because it is the first in the ini file.
  ASSERT_EQ(Table()->ListRunningDevices(running), 1);
  EXPECT_EQ(running[0], 0);
}

// A program unloaded by force keeps its use of Beta: the level stops leave Alpha, which
// Beta opened on demand, to Beta, and the last stop closes Beta before Alpha, so Beta's
// Done gives back a table that is still loaded.
TEST_F(DeviceManagerTest, ADeviceHeldPastItsLevelStopsBeforeTheDevicesItUses) {
  ASSERT_TRUE(Start(Device("Zero", "DevZero", "Startup") + Device("Gamma", "DevGamma", "Startup") +
                    Device("Alpha", "DevAlpha", "") + Device("Beta", "DevBeta", "startup")));
  StartLevels();
  // A second use beside the one from the level start. The level stop takes back one, so Beta stays
  // open, and Alpha with it.
  ASSERT_NE(Table()->OpenDevice(Table()->FindDevice("Beta")), nullptr);  // The lost program's use.

  size_t before = PrintRecorder::Text().size();
  for (int level = 4; level >= 1; level--) manager.StopLevel(level);
  std::string levels = PrintRecorder::Text().substr(before);
  // Neither device may end here: Beta is still in use, and Alpha is in use by Beta.
  EXPECT_EQ(levels.find("TestDevice Alpha: Done"), std::string::npos) << levels;
  EXPECT_EQ(levels.find("TestDevice Beta: Done"), std::string::npos) << levels;
  EXPECT_NE(Table()->FindRunningDevice("Alpha"), -1);

  before = PrintRecorder::Text().size();
  manager.StopLevel(0);
  // Keeps TearDown from stopping level 0 a second time.
  started = false;
  std::string last = PrintRecorder::Text().substr(before);
  std::string missing;
  EXPECT_TRUE(InOrder(last,
                      {"TestDevice Zero: Done\n", "<kernel> Device closed: 'Zero'!\n", "TestDevice Beta: Done\n",
                       "TestDevice Alpha: Done\n", "<kernel> Device closed: 'Alpha'!\n",
                       "<kernel> Device closed: 'Beta'!\n", "<kernel> Level-0-Devices unloaded!\n"},
                      &missing))
      << missing << "\n"
      << last;
  // Searches on from behind the first hit, so a second Done of Alpha would be found.
  EXPECT_EQ(last.find("Alpha: Done", last.find("Alpha: Done") + 1), std::string::npos) << last;
}

TEST_F(DeviceManagerTest, OpenAndReleaseCountUsesAndInitRunsOnce) {
  ASSERT_TRUE(Start(Device("Alpha", "DevAlpha", "")));
  IDeviceManager* devices = Table();
  // Peeking does not open the device; it is null until somebody holds a use.
  EXPECT_EQ(devices->PeekDevice(0), nullptr);
  IComponent* first = devices->OpenDevice(0);
  IComponent* second = devices->OpenDevice(0);
  ASSERT_NE(first, nullptr);
  // A second open hands out the running component again and only raises the count.
  EXPECT_EQ(first, second);
  std::string text = PrintRecorder::Text();
  size_t inits = 0;
  // Steps on by one character after a hit, so the loop ends at the last one and inits holds the
  // number of Init calls.
  for (size_t at = text.find("Alpha: Init"); at != std::string::npos; at = text.find("Alpha: Init", at + 1)) inits++;
  EXPECT_EQ(inits, 1u);
  // Two opens less one release leave one use, so the device must still run; the second release
  // closes it.
  devices->ReleaseDevice(first);
  EXPECT_NE(devices->PeekDevice(0), nullptr);
  EXPECT_EQ(PrintRecorder::Text().find("Alpha: Done"), std::string::npos);
  devices->ReleaseDevice(second);
  EXPECT_EQ(devices->PeekDevice(0), nullptr);
  EXPECT_NE(PrintRecorder::Text().find("<kernel> Device closed: 'Alpha'!\n"), std::string::npos);
  devices->ReleaseDevice(second);  // Nobody holds it: nothing happens.
  EXPECT_EQ(devices->FindRunningDevice("alpha"), -1);
}

TEST_F(DeviceManagerTest, LookupsByNameAndKind) {
  // No device has a Load line, so none runs until it is opened. The indexes follow the ini file:
  // Alpha 0, Zero 1, Gamma 2.
  ASSERT_TRUE(Start(Device("Alpha", "DevAlpha", "") + Device("Zero", "DevZero", "") + Device("Gamma", "DevGamma", "")));
  IDeviceManager* devices = Table();
  EXPECT_STREQ(devices->GetName(), "Device Controller");
  EXPECT_STREQ(devices->GetVersion(), "1.0c MT");
  // Names are compared without regard to case; a null or unknown name gives -1.
  EXPECT_EQ(devices->FindDevice("gAmMa"), 2);
  EXPECT_EQ(devices->FindDevice(nullptr), -1);
  EXPECT_EQ(devices->FindDevice("Nobody"), -1);
  EXPECT_STREQ(devices->GetDeviceName(1), "Zero");
  // Index 3 is one past the end and index -1 lies before the start: the name is then null and the
  // kind -1.
  EXPECT_EQ(devices->GetDeviceName(3), nullptr);
  EXPECT_EQ(devices->GetDeviceKind(0), 2);
  EXPECT_EQ(devices->GetDeviceKind(-1), -1);
  int found[3];
  // Alpha and Gamma share kind 2, Zero has another. The call returns the count and writes the
  // indexes in list order.
  ASSERT_EQ(devices->FindDevicesByKind(2, found), 2);
  EXPECT_EQ(found[0], 0);
  EXPECT_EQ(found[1], 2);
  // The running variant counts open devices, so it gives 0 here and 1 once Gamma is opened.
  EXPECT_EQ(devices->FindRunningDevicesByKind(2, found), 0);
  IComponent* gamma = devices->OpenDevice(2);
  ASSERT_NE(gamma, nullptr);
  ASSERT_EQ(devices->FindRunningDevicesByKind(2, found), 1);
  EXPECT_EQ(found[0], 2);
  EXPECT_EQ(devices->FindRunningDevice("GAMMA"), 2);
  devices->ReleaseDevice(gamma);
}

// Levels 0 to 4 are started; a device of any other level would never run.
TEST_F(DeviceManagerTest, DevicesOfNoStartLevelAreRefusedAtTheCheck) {
  struct Case {
    const char* folder;
    const char* module;
    int level;
  };
  // One level above the top and one below the bottom of the range 0 to 4.
  const std::vector<Case> cases = {{"Nine", "DevLevel9", 9}, {"Minus", "DevLevelMinus", -1}};
  std::string devicesIni;
  for (const Case& device : cases) devicesIni += Device(device.folder, device.module, "Startup");
  ASSERT_TRUE(Start(devicesIni + Device("Gamma", "DevGamma", "Startup")));
  std::string text = PrintRecorder::Text();
  for (const Case& device : cases) {
    SCOPED_TRACE(device.folder);
    EXPECT_NE(text.find("<kernel> Device check for " + TestTree::ModulePath(device.module) +
                        " failed! Device can't be used! (it reports level " + std::to_string(device.level) +
                        "; levels are 0 to 4)\n"),
              std::string::npos)
        << text;
  }
  for (const char* refused : {"Level9 ... OK", "LevelMinus ... OK"}) EXPECT_EQ(text.find(refused), std::string::npos);
  EXPECT_NE(text.find("<kernel> Gamma ... OK\n"), std::string::npos);
  EXPECT_EQ(Table()->FindDevice("Level9"), -1);
  EXPECT_EQ(Table()->FindDevice("LevelMinus"), -1);
  // Refused devices take no index: Gamma is third in the file but first in the list.
  EXPECT_EQ(Table()->FindDevice("Gamma"), 0);
}

TEST_F(DeviceManagerTest, FailingChecksAreReportedAndLeftOut) {
  // The sections Garbage and Missing have no Path line, so they are looked for in this folder; for
  // Missing no file is written.
  tree.Write("System/Devices/Garbage.so", "this is no module");
  std::string missingPath = tree.Path("System/Devices/Missing.so");
  ASSERT_TRUE(Start(Device("NoIf", "DevNoInterface", "Startup") + Device("Null", "DevNull", "Startup") +
                    "[Garbage]\r\n[Missing]\r\n" + Device("Failing", "DevInitFails", "Startup") +
                    Device("Gamma", "DevGamma", "Startup")));
  std::string text = PrintRecorder::Text();
  std::string noIf = TestTree::ModulePath("DevNoInterface");
  std::string null = TestTree::ModulePath("DevNull");
  EXPECT_NE(text.find("<kernel> The DLL '" + noIf + "' is no NVX-device-DLL! (missing export GetInterface)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<kernel> Device check for " + noIf + " failed! Device can't be used!\n"), std::string::npos);
  EXPECT_NE(text.find("<kernel> The device DLL '" + null + "' is corrupt! It does not return any functionality!\n"),
            std::string::npos);
  EXPECT_NE(text.find("<kernel> Can't init device from '" + tree.Path("System/Devices/Garbage.so") +
                      "'! (not a module: no ELF header)\n"),
            std::string::npos);
  EXPECT_NE(
      text.find("<kernel> Can't init device from '" + missingPath + "'! (cannot be read: No such file or directory)\n"),
      std::string::npos);
  IDeviceManager* devices = Table();
  EXPECT_EQ(devices->FindDevice("NoIf"), -1);
  // Failing passes the check, as its Init does not run there, and gets index 0. The four entries
  // before it were refused and take none.
  EXPECT_EQ(devices->FindDevice("Failing"), 0);
  EXPECT_EQ(devices->FindDevice("Gamma"), 1);

  StartLevels();
  EXPECT_NE(PrintRecorder::Text().find("<kernel> Error while initializing device 'Failing'!\n"), std::string::npos);
  EXPECT_EQ(devices->PeekDevice(0), nullptr);
  EXPECT_NE(devices->PeekDevice(1), nullptr);
  size_t before = PrintRecorder::Text().size();
  // A device whose Init failed at the level start gives null on a direct open as well, not a
  // half-started component.
  EXPECT_EQ(devices->OpenDevice(0), nullptr);
  EXPECT_NE(PrintRecorder::Text().find("Gefunden1", before), std::string::npos);
  // The list holds two devices, so 7 is out of range; the call gives null and prints the index.
  EXPECT_EQ(devices->OpenDevice(7), nullptr);
  EXPECT_NE(PrintRecorder::Text().find("7\n", before), std::string::npos);
  for (int level = 4; level >= 1; level--) manager.StopLevel(level);
}

TEST_F(DeviceManagerTest, DeviceWithoutPathComesFromTheDevicesFolder) {
  tree.AddModule("DevAlpha", "System/Devices");
  ASSERT_TRUE(Start("[DevAlpha]\r\nLoad = \"Startup\"\r\n"));
  // The section is called DevAlpha but the device is listed as Alpha: the section name finds the
  // file, the name shown comes from the module.
  EXPECT_NE(PrintRecorder::Text().find("<kernel> Alpha ... OK\n"), std::string::npos) << PrintRecorder::Text();
  StartLevels();
  EXPECT_EQ(Table()->FindRunningDevice("Alpha"), 0);
  for (int level = 4; level >= 1; level--) manager.StopLevel(level);
}

TEST_F(DeviceManagerTest, MissingOrBrokenDevicesIni) {
  tree.Remove("System/Config/Devices.ini");
  started = manager.StartLevel(0, core::NextTableCopy());
  EXPECT_FALSE(started);
  EXPECT_NE(PrintRecorder::Text().find("Could not open INI-File '" + tree.Config() + "/Devices.ini'!\n"),
            std::string::npos)
      << PrintRecorder::Text();
  const char bytes[] = "[\x01\xff]]]=\0=\"\n[A\n==\n[]\nPath\n";
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  std::string garbage(bytes, sizeof bytes - 1);
  // Lines that make no sense do not fail the start; a file that is not there does.
  EXPECT_TRUE(Start(garbage));
}

TEST_F(DeviceManagerTest, ThreadsOpenAndReleaseTogether) {
  ASSERT_TRUE(Start(Device("Alpha", "DevAlpha", "")));
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; t++) {
    threads.emplace_back([this] {
      IDeviceManager* devices = Table();
      // 8 threads with 200 rounds make 1600 pairs of open and release, so the count may fall to
      // zero and the device restart many times in between.
      for (int i = 0; i < 200; i++) {
        IComponent* device = devices->OpenDevice(0);
        ASSERT_NE(device, nullptr);
        devices->ReleaseDevice(device);
      }
    });
  }
  // Opened while the threads still run. After the join their pairs must cancel out and leave
  // exactly this use: a lost release would keep the device open at the end, a surplus one would
  // close it too early.
  IComponent* held = Table()->OpenDevice(0);
  for (std::thread& thread : threads) thread.join();
  EXPECT_NE(Table()->PeekDevice(0), nullptr);
  Table()->ReleaseDevice(held);
  EXPECT_EQ(Table()->PeekDevice(0), nullptr);
}

}  // namespace
}  // namespace nvx::test
