#pragma once
// The real engine module started on the test content (EngineTestContent.h)
// with the headless display, driven through its IEngine table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/DrexEngine/tests/EngineTestContent.h"
#include "platform/canvas/Bitmap.h"
#include "shared/IEngine.h"

namespace nvx::drex::testing {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Lines added to the test content's DrexEngine.ini before the engine starts.
  virtual std::string ExtraIni() const { return ""; }
  // Stops the engine (it writes what it keeps) and starts it again.
  void Restart();
  std::string Ini() const;

  // Ends the frame and returns what the window shows (cursor included).
  platform::Bitmap Finish();
  platform::Bitmap Shown();
  std::string Printed() const { return devices::testing::DeviceTestKernel::PrintedText(); }
  void ClearPrinted() { devices::testing::DeviceTestKernel::ClearPrinted(); }

  std::unique_ptr<devices::testing::DeviceTestKernel> kernel;
  IEngine* engine = nullptr;
};

constexpr EngineColor kBlack{0, 0, 0, 1};
constexpr EngineColor kNavy{0.0f, 0.0f, 0.25f, 1.0f};
constexpr EngineColor kWhite{1, 1, 1, 1};

}  // namespace nvx::drex::testing
