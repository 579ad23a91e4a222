/*
 * Presents the recording controllers as the devices of a device manager, using the instance number
 * as the device index. Known decides whether an index counts as a device, and the lookups go
 * through it, so a controller appears as soon as it is named and vanishes when it is reset.
 * Opening raises a shared counter and releasing lowers it, while peeking leaves it alone. The
 * counter and the failing indexes last until Reset, which does not touch the controllers.
 */
#include "testing/gui/TestDeviceManager.h"

#include <set>

#include "testing/gui/RecordingController.h"
#include "shared/TextCompare.h"

namespace nvx::kvwindows::test {
namespace {

int held = 0;
std::set<int> failing;

// The range is tested first because Get does not check its index.
bool Known(int index) {
  return index >= 0 && index < kRecordingControllers && RecordingController::Get(index).Name()[0] != 0;
}
IComponent* Component(int index) { return reinterpret_cast<IComponent*>(RecordingController::Get(index).Device()); }

const char* Name() { return "Test Device Manager"; }
void ReleaseDevice(IComponent* device) {
  // Any non-null pointer lowers the count, so releasing more than was opened makes it negative.
  if (device) --held;
}
const char* GetDeviceName(int index) { return Known(index) ? RecordingController::Get(index).Name() : nullptr; }
int GetDeviceKind(int index) { return Known(index) ? RecordingController::Get(index).Kind() : -1; }
IComponent* OpenDevice(int index) {
  // A failing index still shows up in PeekDevice and the find functions, and a refused open is not
  // counted.
  if (!Known(index) || failing.count(index)) return nullptr;
  ++held;
  return Component(index);
}
IComponent* PeekDevice(int index) { return Known(index) ? Component(index) : nullptr; }
int FindDevice(const char* name) {
  for (int index = 0; name && index < kRecordingControllers; ++index) {
    if (Known(index) && SameIgnoringCase(RecordingController::Get(index).Name(), name)) return index;
  }
  return -1;
}
// Fills the indexes in ascending order without a capacity check, so the caller's array needs room
// for kRecordingControllers entries.
int FindDevicesByKind(int kind, int* indexes) {
  int count = 0;
  for (int index = 0; index < kRecordingControllers; ++index) {
    if (Known(index) && RecordingController::Get(index).Kind() == kind) indexes[count++] = index;
  }
  return count;
}

IDeviceManager table = {
    .GetName = Name,
    .GetVersion = Name,
    .GetAuthor = Name,
    .Reserved = nullptr,
    .ReleaseDevice = ReleaseDevice,
    .GetDeviceName = GetDeviceName,
    .GetDeviceKind = GetDeviceKind,
    .OpenDevice = OpenDevice,
    .PeekDevice = PeekDevice,
    .FindDevice = FindDevice,
    .FindDevicesByKind = FindDevicesByKind,
    .FindRunningDevice = FindDevice,
    .FindRunningDevicesByKind = FindDevicesByKind,
    .ListRunningDevices = nullptr,
};

}  // namespace

IDeviceManager* TestDeviceManager::Table() { return &table; }
void TestDeviceManager::Reset() {
  held = 0;
  failing.clear();
}
int TestDeviceManager::Held() { return held; }
void TestDeviceManager::FailOpen(int index) { failing.insert(index); }

}  // namespace nvx::kvwindows::test
