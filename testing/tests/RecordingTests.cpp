/*
 * Checks the recording doubles through the same function tables that GUI code calls, comparing
 * their logs and answers with exact expectations. The doubles keep process-wide state, so the two
 * fixtures reset what they use before each test, and other tests reset or clear the rest
 * themselves. The last two tests cover the prepared GUI device with its scheme, and the logging
 * object class driven by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;

class RecordingEngineTest : public ::testing::Test {
 protected:
  // Resetting before rather than after a test means that leftovers from tests elsewhere in the
  // process do no harm.
  void SetUp() override { RecordingEngine::Reset(); }
  IEngine* engine = RecordingEngine::Table();
};

TEST_F(RecordingEngineTest, LogsEveryCallInOrderWithReadableArguments) {
  EngineRect rect{1, 2, 30, 40};
  EngineColor color{1, 0.5f, 0, 1};
  engine->BeginFrame();
  engine->SetClip(&rect);
  engine->FillRect(&color, &rect, 1);
  engine->DrawText("OK", 3, 4.5f, 6, &color);
  engine->SetClip(nullptr);
  engine->EndFrame();
  // ElementsAre demands the exact sequence, so an extra or misplaced call fails here as well as a
  // missing one.
  EXPECT_THAT(RecordingEngine::Lines(),
              ElementsAre("BeginFrame()", "SetClip([1 2 30 40])", "FillRect({1 0.5 0 1}, [1 2 30 40], 1)",
                          "DrawText(\"OK\", 3, 4.5, 6, {1 0.5 0 1})", "SetClip(null)", "EndFrame()"));
  EXPECT_THAT(RecordingEngine::Lines({"SetClip"}), ElementsAre("SetClip([1 2 30 40])", "SetClip(null)"));
  std::vector<EngineCall> fills = RecordingEngine::Calls({"FillRect"});
  ASSERT_EQ(fills.size(), 1u);
  // Four colour values, then four rect edges, then the mode: the flattened argument order.
  EXPECT_THAT(fills[0].numbers, ElementsAre(1, 0.5f, 0, 1, 1, 2, 30, 40, 1));
  EXPECT_EQ(RecordingEngine::Calls({"DrawText"})[0].text, "OK");
  EXPECT_EQ(RecordingEngine::Count("SetClip"), 2);
}

TEST_F(RecordingEngineTest, AnswersFromItsScript) {
  RecordingEngine::SetScreenSize(640, 480);
  RecordingEngine::SetBufferCount(3);
  RecordingEngine::SetTextWidthPerChar(5);
  RecordingEngine::SetFontHeight(11);
  RecordingEngine::AddSprite("FRAME_TOP", 42, 7, 9);
  RecordingEngine::FailArchive("Broken");
  float width = 0, height = 0;
  engine->GetScreenSize(&width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(engine->GetBufferCount(), 3);
  // Four characters at 5 each.
  EXPECT_EQ(engine->GetTextWidth("abcd", 1), 20);
  EXPECT_EQ(engine->GetFontHeight(1), 11);
  EXPECT_EQ(engine->LoadSprite(1, "FRAME_TOP"), 42);
  EXPECT_EQ(engine->LoadSprite(1, "FRAME_LEFT"), kNoEngineHandle);
  EXPECT_EQ(engine->GetSpriteWidth(42), 7);
  EXPECT_EQ(engine->GetSpriteHeight(42), 9);
  EXPECT_EQ(engine->OpenSpriteArchive("Broken"), kNoSpriteArchive);
  EXPECT_NE(engine->OpenSpriteArchive("Classic"), kNoSpriteArchive);
  RecordingEngine::Reset();
  engine->GetScreenSize(&width, &height);
  EXPECT_EQ(width, 800);
  // Reset also forgets the sprites, so the name that answered 42 above is unknown again.
  EXPECT_EQ(engine->LoadSprite(1, "FRAME_TOP"), kNoEngineHandle);
}

// The notification function takes nothing but a code, so it reports what it received through a
// variable outside the test.
int lastNotified = 0;
int Notified(int code) {
  lastNotified = code;
  return 1;
}

TEST_F(RecordingEngineTest, KeepsTheNotifyFunctionUntilRemoved) {
  EXPECT_EQ(RecordingEngine::FireNotify(4), -1);
  engine->AddNotify(Notified);
  // The 1 is the answer of Notified itself, passed through by FireNotify.
  EXPECT_EQ(RecordingEngine::FireNotify(5), 1);
  EXPECT_EQ(lastNotified, 5);
  engine->RemoveNotify(Notified);
  EXPECT_EQ(RecordingEngine::Notify(), nullptr);
}

class RecordingControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordingController::ResetAll(); }
  RecordingController& mouse = RecordingController::Get(0);
  RecordingController& keyboard = RecordingController::Get(1);
};

TEST_F(RecordingControllerTest, UpdateHandsOutTheEventsUpToItsTimeOldestFirst) {
  mouse.SetButtons({"Left", "Right"});
  // Queued out of time order on purpose, so the order of the batch shows that Update sorts it.
  mouse.QueueButton(1, false, 30);
  mouse.QueueButton(0, false, 10);
  mouse.QueueButton(0, true, 50);
  IController* table = mouse.Table();
  // An event at exactly the update time is due, so this takes the ones at 10 and 30 and leaves the
  // one at 50.
  table->Update(30);
  ButtonEventList events = table->GetButtonEvents();
  ASSERT_EQ(events.count, 2);
  ButtonEvent first = events.events[0], second = events.events[1];  // packed: compared by value
  // The comparison macros take their arguments by reference, which cannot bind to a packed field,
  // so the values go into plain locals first.
  uint32_t firstTime = first.time;
  int32_t secondButton = second.button;
  EXPECT_EQ(firstTime, 10u);
  EXPECT_EQ(secondButton, 1);
  EXPECT_TRUE(table->IsButtonDown(0));
  // Nothing falls between 30 and 40, so the earlier batch is dropped and the list is null.
  table->Update(40);
  EXPECT_EQ(table->GetButtonEvents().events, nullptr);
  table->Update(50);
  ASSERT_EQ(table->GetButtonEvents().count, 1);
  EXPECT_FALSE(table->IsButtonDown(0));
  EXPECT_EQ(mouse.UpdateCount(), 3);
  EXPECT_EQ(mouse.LastUpdate(), 50u);
}

TEST_F(RecordingControllerTest, InstancesAreIndependentTables) {
  mouse.SetName("Mouse");
  mouse.SetAxes({"X", "Y"}, kAxisRelative);
  mouse.QueueAxis(1, 0.5f, 5);
  keyboard.SetName("Keyboard");
  // The string covers button 0 alone; "Shift" keeps character 0.
  keyboard.SetButtons({"A", "Shift"}, "a");
  keyboard.SetAxes({}, 0);
  ASSERT_NE(mouse.Table(), keyboard.Table());
  mouse.Table()->Update(5);
  keyboard.Table()->Update(5);
  AxisEventList axes = mouse.Table()->GetAxisEvents();
  ASSERT_EQ(axes.count, 1);
  EXPECT_EQ(axes.events[0].value, 0.5f);
  EXPECT_EQ(keyboard.Table()->GetAxisEvents().events, nullptr);
  EXPECT_STREQ(mouse.Table()->GetAxes().names[1], "Y");
  // The axis is named "Y"; finding it as "y" shows that case is ignored.
  EXPECT_EQ(mouse.Table()->FindAxis("y"), 1);
  EXPECT_EQ(keyboard.Table()->FindButton("SHIFT"), 1);
  EXPECT_EQ(keyboard.Table()->FindButton("Ctrl"), -1);
  EXPECT_EQ(keyboard.Table()->GetButtons().buttons[0].character, 'a');
  EXPECT_STREQ(keyboard.Table()->GetDevice()->GetName(), "Keyboard");
  EXPECT_EQ(keyboard.Device()->GetKind(), DEVICE_CONTROLLER);
  EXPECT_EQ(keyboard.Device()->GetSpecialInterface(), keyboard.Table());
  // The log keeps the name as the caller wrote it, not the spelling of the button it matched.
  EXPECT_THAT(keyboard.Calls(), ::testing::Contains("FindButton(\"SHIFT\")"));
}

TEST_F(RecordingControllerTest, DeviceManagerOffersTheNamedControllersAndCountsWhatIsHeld) {
  // The fixture resets the controllers but not the manager, whose count has to start at 0 for the
  // checks below.
  TestDeviceManager::Reset();
  mouse.SetName("Mouse");
  keyboard.SetName("Keys");
  // A kind other than the default, so the check after opening proves that the set value is
  // reported.
  keyboard.SetKind(DEVICE_ENGINE);
  IDeviceManager* manager = TestDeviceManager::Table();
  EXPECT_EQ(manager->FindDevice("mouse"), 0);
  EXPECT_EQ(manager->FindDevice("Nothing"), -1);
  IComponent* device = manager->OpenDevice(manager->FindDevice("Keys"));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(reinterpret_cast<IDeviceComponent*>(device)->GetKind(), DEVICE_ENGINE);
  EXPECT_EQ(TestDeviceManager::Held(), 1);
  manager->ReleaseDevice(device);
  EXPECT_EQ(TestDeviceManager::Held(), 0);
  TestDeviceManager::FailOpen(0);
  EXPECT_EQ(manager->OpenDevice(0), nullptr);
}

TEST(GuiFixtureSetUp, PreparesTheDeviceAndASchemeWithoutFiles) {
  // ASSERT_TRUE leaves the test on failure, so the checks below do not run against a GUI that did
  // not start.
  ASSERT_TRUE(StartTestGui());
  EXPECT_EQ(Device().engine, RecordingEngine::Table());
  EXPECT_STREQ(LoadedScheme().name, "Test");
  EXPECT_EQ(Sprite(FRAME_LEFT_TOP).handle, TestSpriteHandle(FRAME_LEFT_TOP));
  EXPECT_EQ(Sprite(FRAME_RIGHT_BOTTOM).height, TestSpriteHeight(FRAME_RIGHT_BOTTOM));
  // Different sizes per sprite let a test notice when one is used in place of another.
  EXPECT_NE(TestSpriteWidth(FRAME_LEFT_TOP), TestSpriteWidth(FRAME_RIGHT_BOTTOM));
  EXPECT_EQ(LoadedScheme().font, kTestFont);
  EXPECT_EQ(LoadedScheme().cursors[1].frameCount, 3);
  SetTestTime(1234);
  EXPECT_EQ(Device().kernel->GetTime(), 1234u);
  EXPECT_EQ(Device().kernel->GetDeviceManager(), TestDeviceManager::Table());
  StopTestGui();
  EXPECT_EQ(Device().engine, nullptr);
}

TEST(RecordingClassLog, NamesObjectsAndEventArguments) {
  RecordingClass::ClearLog();
  const GuiClass* guiClass = RecordingClass::Table();
  RecordingClassData* data = RecordingClass::New("win");
  // Overrides the answer for this one event; the others keep the default of 1, as the mouse event
  // below shows.
  data->results[EvFocusGained] = 0;
  data->queries[QueryType] = 2;
  // The object is wired up by hand, with its class and class data in place before Create is called
  // on it.
  GuiObject object{};
  object.guiClass = guiClass;
  object.classData = data;
  guiClass->Create(data, &object, nullptr);
  PointerEvent pointer{12, 15, 0, MOD_SHIFT};
  EXPECT_EQ(guiClass->HandleEvent(EvMouseDown, &pointer, data), 1);
  EXPECT_EQ(guiClass->HandleEvent(EvFocusGained, nullptr, data), 0);
  EXPECT_EQ(guiClass->HandleEvent(EvChildAdded, &object, data), 1);
  // Queries leave no trace: the expected log below has no line for this call.
  EXPECT_EQ(guiClass->Query(data, QueryType), 2);
  EXPECT_EQ(RecordingClass::Of(&object), data);
  // Destroy frees the class data, so data must not be used after this. The log is kept apart from
  // the object and can still be read.
  guiClass->Destroy(data);
  EXPECT_THAT(RecordingClass::Log(), ElementsAre("win Create", "win EvMouseDown(12 15 b0 m2)",
                                                 "win EvFocusGained(null)", "win EvChildAdded(win)", "win Destroy"));
}

}  // namespace
}  // namespace nvx::kvwindows::test
