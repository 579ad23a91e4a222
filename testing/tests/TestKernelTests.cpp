// The one test kernel: what its table holds as a test sets it up.
#include "testing/TestKernel.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/MemoryFileSystem.h"

namespace nvx::test {
namespace {

// GetKind is a bare function pointer without arguments, so each kind needs a function of its own
// instead of a value stored in the device.
int ControllerKind() { return DEVICE_CONTROLLER; }
int EngineKind() { return DEVICE_ENGINE; }
// Value-initialises the whole table and fills only GetKind, the one slot these tests need for
// sorting devices by kind.
IDeviceComponent MakeDevice(int (*kind)()) {
  IDeviceComponent device{};
  device.GetKind = kind;
  return device;
}
IDeviceComponent mouse = MakeDevice(ControllerKind);
IDeviceComponent keyboard = MakeDevice(ControllerKind);
IDeviceComponent engine = MakeDevice(EngineKind);
// The cast keeps the address, which is why the pointer OpenDevice hands back can be compared with
// it.
IComponent* AsComponent(IDeviceComponent& device) { return reinterpret_cast<IComponent*>(&device); }

TEST(TestKernel, ThePlainTableAllocatesRecordsAndGivesItsFileSystem) {
  IKernel* kernel = TestKernel::Plain(MemoryFileSystem::Table());
  ASSERT_NE(kernel->Alloc, nullptr);
  ASSERT_NE(kernel->Free, nullptr);
  EXPECT_EQ(kernel->GetFileSystem(), MemoryFileSystem::Table());
  EXPECT_EQ(kernel->GetDeviceManager, nullptr);
  EXPECT_EQ(kernel->GetProgramHandler, nullptr);
  EXPECT_EQ(kernel->GetRootDir, nullptr);
  EXPECT_EQ(kernel->GetTime, nullptr);
  // Text recorded earlier would break the exact match below.
  PrintRecorder::Clear();
  kernel->Print("line\n");
  EXPECT_EQ(PrintRecorder::Text(), "line\n");
  EXPECT_EQ(TestKernel::Table(), kernel) << "one table for every test";
}

TEST(TestKernel, AllocationsAreCountedAndFailWhenTheBudgetIsSpent) {
  IKernel* kernel = TestKernel::Counting();
  // With a budget of 2 the first two calls succeed and the third returns null. The refused call is
  // not counted, so allocs stays at 2, and freeing null leaves frees at 2.
  TestKernel::failAfter = 2;
  void* a = kernel->Alloc(8);
  void* b = kernel->Alloc(8);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(kernel->Alloc(8), nullptr);
  kernel->Free(a);
  kernel->Free(b);
  kernel->Free(nullptr);
  EXPECT_EQ(TestKernel::allocs, 2);
  EXPECT_EQ(TestKernel::frees, 2);
  // The counters and the budget are static, so they are put back before another test allocates.
  TestKernel::ResetCounts();
  EXPECT_EQ(TestKernel::failAfter, -1);
}

TEST(TestKernel, TheDeviceManagerHoldsTheDevicesAdded) {
  TestKernel::Plain(nullptr);
  TestKernel::ClearDevices();
  // ClearDevices has filled this slot; Plain alone leaves it null, as the last check of this test
  // shows.
  IDeviceManager* manager = TestKernel::Table()->GetDeviceManager();
  ASSERT_NE(manager, nullptr);
  int indexes[4] = {};
  EXPECT_EQ(manager->FindRunningDevicesByKind(DEVICE_CONTROLLER, indexes), 0);
  // The order of adding gives the index: Mouse 0, Drex-Engine 1, Keyboard 2. Index 3 is therefore
  // the first one past the end.
  TestKernel::AddDevice("Mouse", AsComponent(mouse));
  TestKernel::AddDevice("Drex-Engine", AsComponent(engine));
  TestKernel::AddDevice("Keyboard", AsComponent(keyboard));
  EXPECT_STREQ(manager->GetDeviceName(1), "Drex-Engine");
  EXPECT_EQ(manager->GetDeviceName(3), nullptr);
  EXPECT_EQ(manager->GetDeviceKind(2), DEVICE_CONTROLLER);
  EXPECT_EQ(manager->GetDeviceKind(-1), -1);
  EXPECT_EQ(manager->FindDevice("Keyboard"), 2);
  EXPECT_EQ(manager->FindDevice("Sound"), -1);
  EXPECT_EQ(manager->OpenDevice(0), AsComponent(mouse));
  // The matches are written without gaps: the engine at index 1 is passed over, so the array
  // starts with 0, 2 and the count is 2.
  ASSERT_EQ(manager->FindRunningDevicesByKind(DEVICE_CONTROLLER, indexes), 2);
  EXPECT_EQ(indexes[0], 0);
  EXPECT_EQ(indexes[1], 2);
  TestKernel::RemoveLastDevice();
  EXPECT_EQ(manager->FindDevice("Keyboard"), -1);
  TestKernel::Plain(nullptr);
  EXPECT_EQ(TestKernel::Table()->GetDeviceManager, nullptr);
}

TEST(TestKernel, ABaseGivesTheSlotsTheTestDoesNotSet) {
  // Only the address of this table matters here; none of its slots is called, even where it stands
  // in for a program handler.
  static IDeviceManager given{};
  IKernel base{};
  base.GetRootDir = [] { return "/base"; };
  base.GetTime = [] { return uint32_t(5); };
  base.GetFileSystem = [] { return MemoryFileSystem::Table(); };
  base.Sleep = [](uint32_t) {};
  TestKernel::Plain(nullptr);
  // Has to follow Plain, which drops the base again.
  TestKernel::UseServicesOf(&base);
  IKernel* kernel = TestKernel::Table();
  EXPECT_STREQ(kernel->GetRootDir(), "/base");
  EXPECT_EQ(kernel->GetFileSystem(), MemoryFileSystem::Table()) << "the base's file system stays";
  EXPECT_NE(kernel->Sleep, nullptr);
  // From here values set by the test win over the base: the root changes from /base to /set and
  // the time from 5 to 40.
  TestKernel::SetRootDir("/set");
  TestKernel::SetTime(40);
  TestKernel::SetDeviceManager(&given);
  TestKernel::SetProgramHandler(reinterpret_cast<IProgramHandler*>(&given));
  EXPECT_STREQ(kernel->GetRootDir(), "/set");
  EXPECT_EQ(kernel->GetTime(), 40u);
  EXPECT_EQ(kernel->GetDeviceManager(), &given);
  EXPECT_EQ(static_cast<void*>(kernel->GetProgramHandler()), static_cast<void*>(&given));
  // The base is a local variable, so the shared table is taken off it before the test returns.
  TestKernel::Plain(nullptr);
  EXPECT_EQ(kernel->Sleep, nullptr) << "Plain leaves the base";
}

TEST(TestKernel, SettingTheSameFolderAgainKeepsItsText) {
  TestKernel::Plain(nullptr);
  TestKernel::SetConfigDir("/cfg");
  const char* held = TestKernel::Table()->GetConfigDir();
  TestKernel::Plain(nullptr);
  TestKernel::SetConfigDir("/cfg");
  // Compares the pointers, not the characters: a holder of the earlier pointer can go on reading
  // it after the table is reset and the same folder is set again.
  EXPECT_EQ(TestKernel::Table()->GetConfigDir(), held);
  EXPECT_STREQ(held, "/cfg");
}

}  // namespace
}  // namespace nvx::test
