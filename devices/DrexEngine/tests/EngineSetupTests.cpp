// The engine's setup page: its entries from DrexEngine.ini and the changes
// written back to it.
#include <gtest/gtest.h>

#include <string>

#include "devices/DrexEngine/EngineSettings.h"
#include "testing/DeviceTestKernel.h"
#include "testing/SetupPageProbe.h"
#include "shared/ISetup.h"

namespace nvx::drex {
namespace {

using devices::testing::DeviceTestKernel;

// Has a kernel and settings of its own. The file gives a size and a rate that are not the
// defaults, which shows they were read, and no scaling, which shows the default for it.
class EngineSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before the device starts, because the page shows what the engine read at its start.
    kernel.WriteText("System/Config/DrexEngine.ini",
                     "[Screen]\r\nWidth = \"640\"\r\nHeight = \"480\"\r\n[Frame]\r\nRate = \"30\"\r\n");
    device = kernel.StartDevice("DrexEngine");
    ASSERT_NE(device, nullptr) << DeviceTestKernel::PrintedText();
    setup = device->GetSetupInterface();
    ASSERT_NE(setup, nullptr);
  }
  void TearDown() override { kernel.StopDevices(); }

  // Looks the entry up at every call, so a check after an Apply sees the page as it is then.
  SetupEntry* Entry(const char* name) { return devices::testing::EntryNamed(setup, name); }
  // A result of 1 does not mean that the value was taken, since refused ones give 1 too. The tests
  // therefore look at the entry and the file afterwards.
  int Apply(const char* name, const char* value) {
    return devices::testing::ApplyValue(kernel.Kernel(), setup, name, value, 32);
  }
  std::string Ini() { return devices::testing::FileText(kernel.Path("System/Config/DrexEngine.ini")); }

  DeviceTestKernel kernel;
  IDeviceComponent* device = nullptr;
  ISetup* setup = nullptr;
};

TEST_F(EngineSetupTest, PublishesTheGraphicGroupWithScreenSizeFrameRateAndScaling) {
  ItemList* list = setup->GetEntries();
  ASSERT_EQ(list->Count(), 6);
  auto* group = static_cast<SetupEntry*>(list->First());
  EXPECT_EQ(group->type, SE_GROUP);
  EXPECT_STREQ(group->value, "Graphic");
  EXPECT_EQ(Entry("Screen size")->type, SE_PAIR | SE_AT_NEXT_START) << "taken at the next start";
  EXPECT_STREQ(Entry("Screen size")->value, "640x480");
  // No SE_AT_NEXT_START here, unlike the size and the scaling.
  EXPECT_EQ(Entry("Frames per second")->type, SE_NUMBER);
  // The first field is the rate from the file, the last the highest the page takes.
  EXPECT_STREQ(Entry("Frames per second")->value, "30|0|5|240");
  EXPECT_EQ(Entry("Window scaling")->type, SE_CHOICE | SE_AT_NEXT_START);
  // The number counts the names after it from 0, so 1 is fit and 2 is integer.
  EXPECT_STREQ(Entry("Window scaling")->value, "1|resize|fit|integer|") << "fit by default";
}

TEST_F(EngineSetupTest, AScalingIsWrittenForTheNextStartAndAnUnknownOneShowsTheOldAgain) {
  EXPECT_EQ(Apply("Window scaling", "2|resize|fit|integer|"), 1);
  EXPECT_NE(Ini().find("Scaling = \"integer\""), std::string::npos) << Ini();
  EXPECT_STREQ(Entry("Window scaling")->value, "2|resize|fit|integer|");
  // Choice 3 would be a name the engine does not offer. It is refused although the passed list
  // contains it, and both the page and the file keep integer.
  EXPECT_EQ(Apply("Window scaling", "3|resize|fit|integer|stretch|"), 1);
  EXPECT_STREQ(Entry("Window scaling")->value, "2|resize|fit|integer|");
  EXPECT_NE(Ini().find("Scaling = \"integer\""), std::string::npos) << Ini();
  EXPECT_EQ(Apply("Window scaling", "0|resize|fit|integer|"), 1);
  EXPECT_NE(Ini().find("Scaling = \"resize\""), std::string::npos) << Ini();
  // A new start has only the file to go by, so this shows that the choice was really stored. The
  // setup pointer is fetched again because it came from the stopped device.
  kernel.StopDevices();
  device = kernel.StartDevice("DrexEngine");
  ASSERT_NE(device, nullptr);
  setup = device->GetSetupInterface();
  EXPECT_STREQ(Entry("Window scaling")->value, "0|resize|fit|integer|") << "read at the start";
}

TEST_F(EngineSetupTest, AnUnknownScalingInTheFileIsReportedAndFitIsUsed) {
  // Stopped before the file is written, since the engine writes what it keeps when it stops and
  // could change the new text.
  kernel.StopDevices();
  kernel.WriteText("System/Config/DrexEngine.ini", "[Window]\r\nScaling = \"stretch\"\r\n");
  DeviceTestKernel::ClearPrinted();
  device = kernel.StartDevice("DrexEngine");
  ASSERT_NE(device, nullptr);
  setup = device->GetSetupInterface();
  EXPECT_NE(DeviceTestKernel::PrintedText().find(
                "Drex-Engine: [Window] Scaling 'stretch' is not resize, fit or integer, using fit!\n"),
            std::string::npos)
      << DeviceTestKernel::PrintedText();
  EXPECT_STREQ(Entry("Window scaling")->value, "1|resize|fit|integer|");
}

// The place kept by an earlier start is taken only as two whole numbers a
// desktop can have; anything else is no place.
TEST_F(EngineSetupTest, TheKeptWindowPlaceIsTakenOnlyAsTwoNumbersInReach) {
  // The wanted numbers are looked at only where the place is taken.
  struct Case {
    const char *x, *y;
    bool taken;
    int wantX, wantY;
  };
  // A negative place is accepted. 99999999999 is beyond a 32 bit int, whose top is 2147483647, and
  // "12px" only begins like a number. One bad half is enough to drop the pair: 10 is fine, but not
  // beside -99999999999.
  const Case cases[] = {{"-40", "30", true, -40, 30},        {"99999999999", "10", false, 0, 0},
                        {"10", "-99999999999", false, 0, 0}, {"abc", "10", false, 0, 0},
                        {"12px", "10", false, 0, 0},         {"", "10", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + ", " + c.y);
    kernel.WriteText("System/Config/DrexEngine.ini",
                     std::string("[Window]\r\nX = \"") + c.x + "\"\r\nY = \"" + c.y + "\"\r\n");
    // Calls the reader directly, so each case needs only a new file and no restart of the device.
    const EngineSettings settings = ReadEngineSettings(kernel.Kernel());
    EXPECT_EQ(settings.hasWindowPosition, c.taken);
    if (c.taken) {
      EXPECT_EQ(settings.windowX, c.wantX);
      EXPECT_EQ(settings.windowY, c.wantY);
    }
  }
}

TEST_F(EngineSetupTest, AScreenSizeIsWrittenForTheNextStartAndABadOneShowsTheOldAgain) {
  EXPECT_EQ(Apply("Screen size", "1024x768"), 1);
  EXPECT_NE(Ini().find("Width = \"1024\""), std::string::npos) << Ini();
  EXPECT_NE(Ini().find("Height = \"768\""), std::string::npos) << Ini();
  // 10 and 99999 are out of range, "1024" has no second number, "axb" has none at all and -600 is
  // negative. The size applied above has to survive each of them.
  for (const char* bad : {"10x768", "1024", "axb", "99999x600", "800x-600"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Apply("Screen size", bad), 1);  // answered back so the edits show the size again
    EXPECT_STREQ(Entry("Screen size")->value, "1024x768");
  }
  EXPECT_NE(Ini().find("Width = \"1024\""), std::string::npos);
}

TEST_F(EngineSetupTest, AFrameRateIsWrittenAndKeptInItsBounds) {
  EXPECT_EQ(Apply("Frames per second", "45|0|5|240"), 1);
  EXPECT_NE(Ini().find("Rate = \"45\""), std::string::npos) << Ini();
  // Unlike a bad size, a rate that is too high is not refused but cut to the page's limit of 240,
  // and the file gets the cut number, not the 5000.
  EXPECT_EQ(Apply("Frames per second", "5000|0|5|240"), 1);
  EXPECT_STREQ(Entry("Frames per second")->value, "240|0|5|240");
  EXPECT_NE(Ini().find("Rate = \"240\""), std::string::npos) << Ini();
}

}  // namespace
}  // namespace nvx::drex
