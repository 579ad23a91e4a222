#include "devices/DrexEngine/tests/EngineFixture.h"

#include "shared/IComponent.h"

namespace nvx::drex::testing {

void EngineFixture::SetUp() {
  kernel = std::make_unique<devices::testing::DeviceTestKernel>();
  WriteEngineTestContent(*kernel);
  ClearPrinted();
  IDeviceComponent* device = kernel->StartDevice("DrexEngine");
  ASSERT_NE(device, nullptr) << Printed();
  engine = static_cast<IEngine*>(device->GetSpecialInterface());
  ASSERT_NE(engine, nullptr);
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
