#pragma once
// The real kernel services for device tests: a temporary root folder, the
// kernel's file system with the WAD archiver in its archiver list, printed
// lines collected, and device modules loaded by path and started as the
// device manager starts them.
#include <string>
#include <vector>

#include "shared/IComponent.h"
#include "shared/IKernel.h"
#include "testing/ScratchFolder.h"

namespace nvx::devices::testing {

class DeviceTestKernel {
 public:
  DeviceTestKernel();  // makes the root with Data/Engine and System/Config
  ~DeviceTestKernel();
  DeviceTestKernel(const DeviceTestKernel&) = delete;
  DeviceTestKernel& operator=(const DeviceTestKernel&) = delete;

  IKernel* Kernel() const;
  // Kernel time of the test's own: it stands still at `start` until the
  // test moves it, so that what the devices do with time (animations,
  // blinking, key repeat) never depends on how fast the machine runs.
  // Set before the devices start; the real clock is back after this kernel.
  void UseTestClock(uint32_t start = 0);
  void AdvanceClock(uint32_t units);
  IFileSystem* FileSystem() const;
  const std::string& Root() const { return scratch_.Path(); }
  std::string Path(const std::string& relative) const { return scratch_.File(relative); }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
  void WriteText(const std::string& relative, const std::string& text) const;

  // Loads System/Devices/NAME.so of the build tree, DLLInit and Init;
  // null (with the reason in the printed lines) when either fails.
  IDeviceComponent* StartDevice(const std::string& name);
  void StopDevices();  // Done and DLLClose, newest first
  // Done of one started device, which stays loaded until StopDevices.
  void DoneDevice(const std::string& name);

  static std::vector<std::string> Printed();
  static std::string PrintedText();
  static void ClearPrinted();

 private:
  struct Loaded {
    void* module;
    std::string name;
  };
  test::ScratchFolder scratch_;  // the root
  std::vector<Loaded> devices_;
  void* archiver_ = nullptr;
};

// The build tree's installation root ($NVX_ROOT).
std::string BuildRoot();

}  // namespace nvx::devices::testing
