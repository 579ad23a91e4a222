/*
 * Runs the engine on freshly written content and hands its pixels to the tests. The settings are
 * complete before Restart, since the engine reads them as it starts. Finish lifts the clip and
 * ends the frame, then Shown copies the window into a bitmap of the screen's size.
 */
#include "devices/DrexEngine/tests/EngineFixture.h"

#include "shared/IComponent.h"
#include "testing/SetupPageProbe.h"

namespace nvx::drex::testing {

void EngineFixture::SetUp() {
  kernel = std::make_unique<devices::testing::DeviceTestKernel>();
  WriteEngineTestContent(*kernel);
  if (!ExtraIni().empty()) kernel->WriteText("System/Config/DrexEngine.ini", Ini() + ExtraIni());
  ClearPrinted();
  Restart();
}

// Replaces the engine pointer, so a copy of it or a handle taken before the restart must not be
// used afterwards.
void EngineFixture::Restart() {
  kernel->StopDevices();
  IDeviceComponent* device = kernel->StartDevice("DrexEngine");
  ASSERT_NE(device, nullptr) << Printed();
  engine = static_cast<IEngine*>(device->GetSpecialInterface());
  ASSERT_NE(engine, nullptr);
}

std::string EngineFixture::Ini() const {
  return devices::testing::FileText(kernel->Path("System/Config/DrexEngine.ini"));
}

void EngineFixture::TearDown() { kernel.reset(); }

platform::Bitmap EngineFixture::Finish() {
  engine->SetClip(nullptr);
  engine->EndFrame();
  return Shown();
}

platform::Bitmap EngineFixture::Shown() {
  float w = 0, h = 0;
  engine->GetScreenSize(&w, &h);
  platform::Bitmap shown{int(w), int(h)};
  EXPECT_TRUE(engine->ReadFrame(shown.pixels.data(), int(shown.pixels.size())));
  return shown;
}

}  // namespace nvx::drex::testing
