// The sound device's setup page: the volume and the music switch act at
// once and are written to Sound.ini.
#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/DeviceTestKernel.h"
#include "testing/SetupPageProbe.h"
#include "shared/ISetup.h"
#include "shared/ISound.h"

namespace nvx::sound {
namespace {

using devices::testing::DeviceTestKernel;

// Starts the device on a prepared Sound.ini before each test, so the tests cover the whole way
// from an entry's text to ISound and to the file.
class SoundSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the device starts, so the variable is in place whenever the device reads it.
    setenv("NVX_AUDIO", "none", 1);
    // There is no Enabled key here, so the music switch starts from its default, which is on.
    kernel.WriteText("System/Config/Sound.ini", "[Music]\r\nVolume = \"0.2500\"\r\n");
    device = kernel.StartDevice("Sound");
    // A fatal assertion, because the lines below call through the pointer.
    ASSERT_NE(device, nullptr) << DeviceTestKernel::PrintedText();
    sound = static_cast<ISound*>(device->GetSpecialInterface());
    setup = device->GetSetupInterface();
    ASSERT_NE(setup, nullptr);
  }
  void TearDown() override {
    kernel.StopDevices();
    unsetenv("NVX_AUDIO");
  }

  SetupEntry* Entry(const char* name) { return devices::testing::EntryNamed(setup, name); }
  int Apply(const char* name, const char* value) {
    return devices::testing::ApplyValue(kernel.Kernel(), setup, name, value, 4);
  }
  std::string Ini() { return devices::testing::FileText(kernel.Path("System/Config/Sound.ini")); }

  DeviceTestKernel kernel;
  IDeviceComponent* device = nullptr;
  ISound* sound = nullptr;
  ISetup* setup = nullptr;
};

TEST_F(SoundSetupTest, PublishesTheSoundGroupWithVolumeAndMusic) {
  auto* group = static_cast<SetupEntry*>(setup->GetEntries()->First());
  EXPECT_STREQ(group->value, "Sound");
  // The 0.2500 from the fixture's file times 100 gives the 25; the rest of the text is fixed.
  EXPECT_STREQ(Entry("Music volume")->value, "25|0|5|100");
  EXPECT_EQ(Entry("Music volume")->type, SE_NUMBER);
  EXPECT_STREQ(Entry("Play music")->value, "1");
  EXPECT_EQ(Entry("Play music")->type, SE_CHECK);
}

// The second change also shows that the entry's text is rebuilt from the stored volume: "400" goes
// in and "0|0|5|100" comes out.
TEST_F(SoundSetupTest, ANewVolumeIsHeardAtOnceAndWritten) {
  EXPECT_EQ(Apply("Music volume", "80|"), 1);
  EXPECT_FLOAT_EQ(sound->GetVolume(), 0.8f);
  EXPECT_NE(Ini().find("Volume = \"0.8000\""), std::string::npos) << Ini();
  EXPECT_EQ(Apply("Music volume", "400"), 1);  // no '|': the value reads 0
  EXPECT_FLOAT_EQ(sound->GetVolume(), 0.0f);
  EXPECT_STREQ(Entry("Music volume")->value, "0|0|5|100");
}

// Volume and switch are separate settings, so the fixture's 0.25 must survive music being turned
// off.
TEST_F(SoundSetupTest, SwitchingMusicOffKeepsTheVolumeAndIsWritten) {
  EXPECT_EQ(Apply("Play music", "0"), 1);
  EXPECT_NE(Ini().find("Enabled = \"No\""), std::string::npos) << Ini();
  EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);
  EXPECT_EQ(Apply("Play music", "1"), 1);
  EXPECT_NE(Ini().find("Enabled = \"Yes\""), std::string::npos) << Ini();
}

}  // namespace
}  // namespace nvx::sound
