#pragma once
// An IDeviceManager that knows the recording controllers: device index n is
// RecordingController::Get(n), found by its name (ignoring case) once it has
// one. OpenDevice and ReleaseDevice are counted so tests can prove that
// nothing is left held.
#include "shared/IDeviceManager.h"

namespace nvx::kvwindows::test {

class TestDeviceManager {
 public:
  static IDeviceManager* Table();
  static void Reset();
  static int Held();  // opens minus releases
  // OpenDevice(index) answers null for it (a device that stops at once).
  static void FailOpen(int index);
};

}  // namespace nvx::kvwindows::test
