/*
 * Checks the button class by sending events to button objects and comparing the notices their
 * listeners receive with the drawing calls the recording engine logs. The fixture makes text,
 * check box and sprite buttons on a desktop. A test then presses, types or sets a state and reads
 * the outcome from its notice list, from IsChecked in the class table, or from a newly rendered
 * frame. One test instead queues keys on a test keyboard and lets RenderFrame carry them through
 * the input pass.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KVWindows/classes/tests/WidgetEvents.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

constexpr float kCharWidth = 8;  // RecordingEngine's text width per character
// SetUp gives this height to the engine's font, so the expected caption positions can be computed
// from it.
constexpr float kLineHeight = 10;
constexpr int16_t kNormal = 300, kHover = 301, kPressed = 302;

// Holds the desktop the buttons are placed on and a frame counter. The helpers use fixed
// positions, which is why the tests can write pointer coordinates as plain numbers.
class ButtonTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    RecordingEngine::SetFontHeight(kLineHeight);
    // The sizes must be known before a sprite button is created, since the button takes its own
    // size from them.
    for (int16_t sprite : {kNormal, kHover, kPressed}) RecordingEngine::SetSpriteSize(sprite, 40, 20);
    desktop = MakeDesktop();
  }

  // The height of 30 is a request that a text button replaces with the height of its bar sprite.
  // Without a parent argument the button goes on the desktop.
  GuiObject* Text(const char* caption, float width = 60, GuiObject* parent = nullptr) {
    ButtonParams params{};
    params.mode = BUTTON_TEXT;
    params.text = {caption, 0};
    return Create(GUI_BUTTON, parent ? parent : desktop, 10, 20, width, 30, &params);
  }
  GuiObject* Check(const char* caption, int16_t boxOnRight) {
    ButtonParams params{};
    params.mode = BUTTON_CHECK;
    params.text = {caption, boxOnRight};
    return Create(GUI_BUTTON, desktop, 10, 20, 60, 30, &params);
  }
  // Asks for 5 x 5 on purpose: the sprite size of 40 x 20 has to win, so the button covers x 10 to
  // 49 and y 20 to 39.
  GuiObject* Sprites(int32_t mode) {
    ButtonParams params{};
    params.mode = mode;
    params.sprites = {kNormal, kHover, kPressed};
    return Create(GUI_BUTTON, desktop, 10, 20, 5, 5, &params);
  }
  // The cast holds for buttons alone, as GetClassI hands out the table of whatever class the
  // object has.
  IButton* Table(GuiObject* button) { return static_cast<IButton*>(gui->GetClassI(button)); }

  std::vector<EngineCall> Frame(std::initializer_list<std::string_view> names) {
    // Clearing first leaves the calls of this one frame in the log, and the counter gives
    // RenderFrame a higher value each time.
    RecordingEngine::ClearCalls();
    RenderFrame(++frame);
    return RecordingEngine::Calls(names);
  }
  // The sprites of the DrawSprite calls of the next frame.
  std::vector<float> SpritesDrawn() {
    std::vector<float> sprites;
    for (const EngineCall& call : Frame({"DrawSprite"})) sprites.push_back(call.numbers[0]);
    return sprites;
  }

  GuiObject* desktop = nullptr;
  uint32_t frame = 0;
};

// A push button, with text or with sprites, stays silent on the press and sends BUTTON_CLICKED
// with value 0 on the release. The events return 1 because the button takes them.
TEST_F(ButtonTest, PushButtonReportsOnReleaseOnly) {
  for (GuiObject* button : {Text("OK"), Sprites(BUTTON_SPRITE)}) {
    std::vector<Notice> notices;
    gui->AddListener(button, RecordNotice, &notices);
    PointerEvent at = Centre(button);
    EXPECT_EQ(SendEvent(button, EvMouseDown, &at), 1);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(SendEvent(button, EvMouseUp, &at), 1);
    EXPECT_THAT(notices, testing::ElementsAre(Notice{button, BUTTON_CLICKED, 0}));
    // A release without a press, or with another mouse button, reports nothing.
    SendEvent(button, EvMouseUp, &at);
    // The second mouse button goes through a full press and release, and the count must still be 1
    // from the first click.
    at.button = 1;
    SendEvent(button, EvMouseDown, &at);
    SendEvent(button, EvMouseUp, &at);
    EXPECT_EQ(notices.size(), 1u);
  }
}

// A leave and a lost focus each cancel a held press, so the release that follows finds nothing to
// report. Both events arrive with a null argument, which the button has to accept.
TEST_F(ButtonTest, PushButtonDraggedOffAndReleasedReportsNothing) {
  for (int32_t cancel : {int32_t{EvMouseLeave}, int32_t{EvFocusLost}}) {
    GuiObject* button = Text("OK");
    std::vector<Notice> notices;
    gui->AddListener(button, RecordNotice, &notices);
    PointerEvent at = Centre(button);
    SendEvent(button, EvMouseDown, &at);
    EXPECT_EQ(SendEvent(button, cancel, nullptr), 1);
    SendEvent(button, EvMouseUp, &at);
    EXPECT_TRUE(notices.empty()) << cancel;
  }
}

// Only the leave cancels a press: moves off the button leave it pressed and
// the release clicks wherever the pointer is.
TEST_F(ButtonTest, AHeldPushButtonClicksOnAReleaseOffIt) {
  for (GuiObject* button : {Text("OK"), Sprites(BUTTON_SPRITE)}) {
    std::vector<Notice> notices;
    gui->AddListener(button, RecordNotice, &notices);
    PointerEvent at = Centre(button);
    SendEvent(button, EvMouseDown, &at);
    SendPointer(button, EvMouseMove, 300, 300);
    // For a push button IsChecked tells whether it is held down: 1 after the press even with the
    // pointer at (300, 300), and 0 again after the release.
    EXPECT_EQ(Table(button)->IsChecked(button), 1);
    SendPointer(button, EvMouseUp, 300, 300);
    EXPECT_THAT(notices, testing::ElementsAre(Notice{button, BUTTON_CLICKED, 0}));
    EXPECT_EQ(Table(button)->IsChecked(button), 0);
    gui->DestroyObject(button);
  }
}

// The button starts at x 10, so the press at 9 misses by one. The release at 12 is inside, but
// without a press of its own it makes no click.
TEST_F(ButtonTest, PressOutsideTheButtonIsIgnored) {
  GuiObject* button = Text("OK");
  std::vector<Notice> notices;
  gui->AddListener(button, RecordNotice, &notices);
  SendPointer(button, EvMouseDown, 9, 25);  // one pixel left of it
  SendPointer(button, EvMouseUp, 12, 25);
  EXPECT_TRUE(notices.empty());
}

// Toggling kinds act on the press, unlike push buttons: the first press gives BUTTON_ON, its
// release adds nothing, and the second press gives BUTTON_OFF. IsChecked follows with 1 and then
// 0.
TEST_F(ButtonTest, ToggleButtonsReportOnThePressThenOffOnTheNext) {
  for (GuiObject* button : {Check("Box", 0), Sprites(BUTTON_SPRITE_TOGGLE)}) {
    std::vector<Notice> notices;
    gui->AddListener(button, RecordNotice, &notices);
    PointerEvent at = Centre(button);
    SendEvent(button, EvMouseDown, &at);
    EXPECT_THAT(Codes(notices), testing::ElementsAre(BUTTON_ON));
    EXPECT_EQ(Table(button)->IsChecked(button), 1);
    SendEvent(button, EvMouseUp, &at);
    EXPECT_EQ(notices.size(), 1u);
    SendEvent(button, EvMouseDown, &at);
    EXPECT_THAT(Codes(notices), testing::ElementsAre(BUTTON_ON, BUTTON_OFF));
    EXPECT_EQ(Table(button)->IsChecked(button), 0);
  }
}

// A return of 1 means the button took the key and 0 that it leaves the key to others. Enter and
// Space report on the key release, so the key down by itself must produce no notice.
TEST_F(ButtonTest, EnterAndSpaceWorkThePushButtonOtherKeysAreLeft) {
  GuiObject* button = Text("OK");
  std::vector<Notice> notices;
  gui->AddListener(button, RecordNotice, &notices);
  for (int32_t key : {int32_t{KEY_ENTER}, int32_t{KEY_SPACE}}) {
    EXPECT_EQ(SendKey(button, EvKeyDown, key), 1);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(SendKey(button, EvKeyUp, key), 1);
    EXPECT_EQ(notices.size(), 1u);
    notices.clear();
  }
  // Besides two ordinary keys this tries 99 and -1; the negative one names no key at all and has
  // to be turned away before it is used as an index.
  for (int32_t key : {int32_t{KEY_A}, int32_t{KEY_F1}, 99, -1}) {
    EXPECT_EQ(SendKey(button, EvKeyDown, key), 0);
    EXPECT_EQ(SendKey(button, EvKeyUp, key), 0);
  }
  EXPECT_TRUE(notices.empty());
  // Without a controller the key number cannot be resolved, so even the number of Enter is left
  // alone.
  KeyEvent noController{nullptr, KEY_ENTER, 0, 0};
  EXPECT_EQ(SendEvent(button, EvKeyUp, &noController), 0);
}

// From the keyboard a check box changes on the release, while the mouse changes it on the press.
// Space turns it on and Enter, sent here as a release without a key down, turns it off again.
TEST_F(ButtonTest, KeyReleaseTogglesTheCheckBox) {
  GuiObject* box = Check("Box", 0);
  std::vector<Notice> notices;
  gui->AddListener(box, RecordNotice, &notices);
  EXPECT_EQ(SendKey(box, EvKeyDown, KEY_SPACE), 1);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(SendKey(box, EvKeyUp, KEY_SPACE), 1);
  EXPECT_EQ(SendKey(box, EvKeyUp, KEY_ENTER), 1);
  EXPECT_THAT(Codes(notices), testing::ElementsAre(BUTTON_ON, BUTTON_OFF));
}

// A hot key works in whatever mode the button has and sends BUTTON_CLICKED, for the check box too,
// rather than BUTTON_ON. The last SendKey argument is 1 for a release that is offered to the
// button and 0 for one sent to it as the focus.
TEST_F(ButtonTest, HotKeyFiresOnOfferedReleaseWithItsModifiers) {
  ButtonParams none{};
  none.mode = 7;  // no such mode: a button that only has its hot key
  GuiObject* buttons[] = {Text("OK"), Check("Box", 0), Create(GUI_BUTTON, desktop, 0, 0, 9, 9, &none)};
  for (GuiObject* button : buttons) {
    std::vector<Notice> notices;
    gui->AddListener(button, RecordNotice, &notices);
    GuiHotKey hotKey{KEY_F1, MOD_CTRL};
    Table(button)->SetHotKey(button, &hotKey);
    EXPECT_EQ(SendKey(button, EvKeyUp, KEY_F1, MOD_CTRL, 1), 0);  // 0: others with it fire too
    EXPECT_THAT(notices, testing::ElementsAre(Notice{button, BUTTON_CLICKED, 0}));
    // The modifiers must match exactly: Ctrl with Shift does not fire a hot key set for Ctrl.
    // Neither this nor the next two releases may raise the count above 1.
    SendKey(button, EvKeyUp, KEY_F1, MOD_CTRL | MOD_SHIFT, 1);
    SendKey(button, EvKeyUp, KEY_A, MOD_CTRL, 1);
    SendKey(button, EvKeyUp, KEY_F1, MOD_CTRL, 0);  // sent to the focus: not a hot key
    EXPECT_EQ(notices.size(), 1u);
    // A null hot key removes the old one. Afterwards the former combination is silent, and an
    // event with key -1 must not match the emptied setting.
    Table(button)->SetHotKey(button, nullptr);
    SendKey(button, EvKeyUp, KEY_F1, MOD_CTRL, 1);
    KeyEvent noKey{WidgetKeys(), -1, 0, 1};
    EXPECT_EQ(SendEvent(button, EvKeyUp, &noKey), 0);
    EXPECT_EQ(notices.size(), 1u);
  }
}

// Sends keys through the input pass to a focused field inside a key group. Two buttons share
// Ctrl+A and both must fire on one release, while the third, set to Ctrl+B, stays silent.
TEST_F(ButtonTest, EveryButtonOfAKeyGroupWithTheHotKeyFiresOnRealKeys) {
  ASSERT_TRUE(UseTestControllers());
  GuiObject* group = Recorded("group", desktop, 0, 0, 300, 300);
  GuiObject* field = Recorded("field", group, 0, 0, 10, 10);
  for (GuiObject* object : {group, field}) {
    // With a result of 0 the field and the group do not take the key, so it can be offered to the
    // buttons.
    RecordingClass::Of(object)->results[EvKeyDown] = 0;  // keys they leave to the group
    RecordingClass::Of(object)->results[EvKeyUp] = 0;
  }
  gui->SetFlags(group, GF_KEYGROUP, GF_KEYGROUP);
  GuiObject* buttons[] = {Text("One", 60, group), Text("Two", 60, group), Text("Other", 60, group)};
  std::vector<Notice> notices;
  GuiHotKey ctrlA{TestKey("A"), MOD_CTRL}, ctrlB{TestKey("B"), MOD_CTRL};
  for (GuiObject* button : buttons) {
    gui->AddListener(button, RecordNotice, &notices);
    Table(button)->SetHotKey(button, button == buttons[2] ? &ctrlB : &ctrlA);
  }
  ASSERT_EQ(gui->SetFocus(field), 1);
  RecordingController& keys = TestKeyboard();
  keys.QueueButton(TestKey("LCTRL"), false, 10);
  keys.QueueButton(TestKey("A"), false, 11);
  keys.QueueButton(TestKey("A"), true, 12);
  keys.QueueButton(TestKey("LCTRL"), true, 13);
  keys.QueueButton(TestKey("A"), false, 14);  // without Ctrl: no hot key
  keys.QueueButton(TestKey("A"), true, 15);
  // One frame works through the whole queue, whose times 10 to 15 lie before the frame's 20.
  RenderFrame(20);
  // The order in which the two buttons are told is left open; two notices in total show that the
  // later A without Ctrl added none.
  EXPECT_THAT(notices, testing::UnorderedElementsAre(Notice{buttons[0], BUTTON_CLICKED, 0},
                                                     Notice{buttons[1], BUTTON_CLICKED, 0}));
}

TEST_F(ButtonTest, TextButtonTakesTheBarHeightAndCentresItsCaption) {
  GuiObject* button = Text("OK");
  const float height = TestSpriteHeight(BUTTON_UP_MID);
  EXPECT_EQ(gui->GetHeight(button), height);
  EXPECT_EQ(gui->GetWidth(button), 60);
  std::vector<EngineCall> texts = Frame({"DrawText"});
  ASSERT_EQ(texts.size(), 1u);
  // Centring uses the distance between the edge pixels, 59 for a width of 60. "OK" is 16 wide, so
  // (59 - 16) / 2 = 21.5 is cut to 21 and the caption starts at x 31.
  EXPECT_EQ(texts[0].numbers[1], 10 + std::trunc((59 - 2 * kCharWidth) / 2));
  EXPECT_EQ(texts[0].numbers[2], 20 + std::trunc((height - 1 - kLineHeight) / 2));
  EXPECT_EQ(texts[0].numbers[3], kTestTextColor.r);

  // A caption wider than the button overhangs it on both sides.
  gui->SetText(button, "a long caption");
  texts = Frame({"DrawText"});
  // 14 characters take 112, so (59 - 112) / 2 = -26.5. Cutting toward zero gives -26 and a start
  // at x -16; rounding down would give -17.
  EXPECT_EQ(texts[0].numbers[1], 10 + std::trunc((59 - 14 * kCharWidth) / 2));
  EXPECT_LT(texts[0].numbers[1], 10);
}

TEST_F(ButtonTest, PressedTextButtonDrawsTheDownBarAndAShiftedDimmerCaption) {
  GuiObject* button = Text("OK");
  std::vector<EngineCall> up = Frame({"DrawText"});
  PointerEvent at = Centre(button);
  SendEvent(button, EvMouseDown, &at);
  std::vector<EngineCall> down = Frame({"DrawText"});
  ASSERT_EQ(down.size(), 1u);
  // While pressed the caption moves 2 to the right and keeps its height. The colour, from the
  // fourth number on, is scaled by 0.8 except for the alpha, which is 1.
  EXPECT_EQ(down[0].numbers[1], up[0].numbers[1] + 2);
  EXPECT_EQ(down[0].numbers[2], up[0].numbers[2]);
  EXPECT_EQ(std::vector<float>(down[0].numbers.begin() + 3, down[0].numbers.end()),
            (std::vector<float>{kTestTextColor.r * 0.8f, kTestTextColor.g * 0.8f, kTestTextColor.b * 0.8f, 1}));
  std::vector<float> sprites = SpritesDrawn();
  EXPECT_THAT(sprites, testing::Contains(TestSpriteHandle(BUTTON_DOWN_START)));
  EXPECT_THAT(sprites, testing::Not(testing::Contains(TestSpriteHandle(BUTTON_UP_START))));
  SendEvent(button, EvMouseUp, &at);
  EXPECT_THAT(SpritesDrawn(), testing::Contains(TestSpriteHandle(BUTTON_UP_START)));
}

// Offsets from the button's left edge; the test adds the button's own x of 10 to them.
struct BoxPlace {
  int16_t boxOnRight;
  float boxX, captionX;  // inside a box button 100 wide with caption "Box"
};

TEST_F(ButtonTest, CheckBoxPlacesItsBoxOnEitherSide) {
  const float boxWidth = TestSpriteWidth(CHECKBOX_CHECKED);
  // With the box on the right the places count back from the last pixel, 99. For a box 10 wide
  // that is x 88 for the box and 88 - 1 - 24 = 63 for the caption.
  const BoxPlace cases[] = {
      {0, 1, boxWidth + 2},
      {1, 99 - boxWidth - 1, 99 - boxWidth - 1 - 1 - 3 * kCharWidth},  // the caption ends a pixel left of the box
  };
  for (const BoxPlace& c : cases) {
    SCOPED_TRACE(c.boxOnRight);
    GuiObject* box = Check("Box", c.boxOnRight);
    // Created as wide as caption and box, as high as the taller of the two.
    EXPECT_EQ(gui->GetWidth(box), 3 * kCharWidth + boxWidth + 2);
    EXPECT_EQ(gui->GetHeight(box), std::max(kLineHeight, TestSpriteHeight(CHECKBOX_CHECKED)));
    // Widening the button leaves spare room, without which a box on the wrong side could hardly be
    // told from a right one.
    gui->SetWidth(box, 100);
    std::vector<EngineCall> calls = Frame({"DrawSprite", "DrawText"});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].numbers[0], TestSpriteHandle(CHECKBOX_UNCHECKED));
    EXPECT_EQ(calls[0].numbers[1], 10 + c.boxX);
    EXPECT_EQ(calls[0].numbers[2], 20 + (kLineHeight - 1 - TestSpriteHeight(CHECKBOX_CHECKED)) / 2);
    EXPECT_EQ(calls[1].text, "Box");
    EXPECT_EQ(calls[1].numbers[1], 10 + c.captionX);
    Table(box)->SetChecked(box, 1);
    EXPECT_EQ(SpritesDrawn()[0], TestSpriteHandle(CHECKBOX_CHECKED));
    gui->DestroyObject(box);
  }
}

// The pointer positions rely on the 40 x 20 sprite size: x 15 is over the button and x 100 is off
// it. Moving off drops the hover sprite but not the pressed one, which stays until the leave.
TEST_F(ButtonTest, SpriteButtonsShowHoverPressedAndNormalSprites) {
  GuiObject* button = Sprites(BUTTON_SPRITE);
  EXPECT_EQ(gui->GetWidth(button), 40);
  EXPECT_EQ(gui->GetHeight(button), 20);
  EXPECT_THAT(SpritesDrawn(), testing::ElementsAre(kNormal));
  SendPointer(button, EvMouseMove, 15, 25);
  EXPECT_THAT(SpritesDrawn(), testing::ElementsAre(kHover));
  SendPointer(button, EvMouseMove, 100, 25);
  EXPECT_THAT(SpritesDrawn(), testing::ElementsAre(kNormal));
  SendPointer(button, EvMouseDown, 15, 25);
  SendPointer(button, EvMouseMove, 100, 25);  // held: stays pressed
  EXPECT_THAT(SpritesDrawn(), testing::ElementsAre(kPressed));
  SendEvent(button, EvMouseLeave, nullptr);
  EXPECT_THAT(SpritesDrawn(), testing::ElementsAre(kNormal));
}

TEST_F(ButtonTest, DisabledButtonDrawsItsFaceThenTheShade) {
  GuiObject* buttons[] = {Text("OK"), Check("Box", 1), Sprites(BUTTON_SPRITE)};
  for (GuiObject* button : buttons) {
    // One button is disabled at a time and destroyed at the end of its round, so the shade found
    // in the frame belongs to the button under test.
    gui->SetFlags(button, 0, GF_ENABLED);
    GuiRect r;
    gui->GetScreenRect(button, &r);
    std::vector<EngineCall> calls = Frame({"DrawSprite", "DrawSpriteStretched", "DrawText", "FillRect"});
    // The desktop draws the buttons front-most last; find this one's shade.
    auto shade = std::find_if(calls.begin(), calls.end(), [&](const EngineCall& call) {
      return call.name == "FillRect" && call.numbers == std::vector<float>{0, 0, 0, 0.5f, r.x1, r.y1, r.x2, r.y2, 1};
    });
    ASSERT_NE(shade, calls.end());
    EXPECT_NE(shade, calls.begin());  // something of the face came first
    gui->DestroyObject(button);
  }
}

// A button whose mode is unknown has no face and no notices, yet a click on it still brings its
// parent to the front, which is child 0 of the desktop.
TEST_F(ButtonTest, UnknownModeDrawsNothingButStillRaisesItsParent) {
  GuiObject* parent = Recorded("parent", desktop, 0, 0, 100, 100);
  Recorded("sibling", desktop, 0, 0, 100, 100);
  ButtonParams params{};
  params.mode = 9;
  GuiObject* button = Create(GUI_BUTTON, parent, 10, 10, 20, 20, &params);
  std::vector<Notice> notices;
  gui->AddListener(button, RecordNotice, &notices);
  EXPECT_TRUE(Frame({"DrawSprite", "DrawSpriteStretched", "DrawText", "FillRect"}).empty());
  Click(button);
  EXPECT_EQ(gui->GetChild(desktop, 0), parent);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(Table(button)->IsChecked(button), 0);
  // Null parameters also give a working object, one that survives a click and reports itself
  // unchecked.
  GuiObject* bare = Create(GUI_BUTTON, parent, 10, 10, 20, 20, nullptr);
  ASSERT_NE(bare, nullptr);
  Click(bare);
  EXPECT_EQ(Table(bare)->IsChecked(bare), 0);
}

TEST_F(ButtonTest, SetCheckedNotifiesNothing) {
  GuiObject* box = Check("Box", 0);
  std::vector<Notice> notices;
  gui->AddListener(box, RecordNotice, &notices);
  // A nonzero value such as 5 is stored as checked and reads back as 1.
  Table(box)->SetChecked(box, 5);
  EXPECT_EQ(Table(box)->IsChecked(box), 1);
  Table(box)->SetChecked(box, 0);
  EXPECT_EQ(Table(box)->IsChecked(box), 0);
  EXPECT_TRUE(notices.empty());
}

TEST_F(ButtonTest, ItsTableRefusesNullAndObjectsOfOtherClasses) {
  GuiObject* button = Check("Box", 0);
  IButton* table = Table(button);
  LabelParams labelParams{"label", ALIGN_LEFT, 0, 0, 0};
  GuiObject* label = Create(GUI_LABEL, desktop, 0, 0, 10, 10, &labelParams);
  RangeParams rangeParams{RANGE_HORIZONTAL, 0, 10, 4};
  GuiObject* range = Create(GUI_RANGE, desktop, 0, 0, 10, 10, &rangeParams);
  GuiHotKey hotKey{KEY_A, 0};
  // Null and three objects of other classes go through the button's table. The range keeps its
  // value 4 and the label its text, which would show a write into class data of the wrong kind.
  for (GuiObject* other : {static_cast<GuiObject*>(nullptr), label, range, desktop}) {
    table->SetChecked(other, 1);
    EXPECT_EQ(table->IsChecked(other), 0);
    table->SetHotKey(other, &hotKey);
  }
  EXPECT_EQ(static_cast<IRange*>(gui->GetClassI(range))->GetValue(range), 4);
  EXPECT_STREQ(gui->GetText(label), "label");
  EXPECT_EQ(table->IsChecked(button), 0);
}

// A listener that destroys the button that notified it.
int32_t DestroyNotifier(GuiObject* object, int32_t, int32_t, void* count) {
  ++*static_cast<int*>(count);
  Gui()->DestroyObject(object);
  return 1;
}

// The four buttons cover four ways to notify: a mouse release, a press that ticks, a key release
// and a hot key. In each the object is gone when the listener returns, so the button must not
// touch its data after notifying.
TEST_F(ButtonTest, AListenerMayDestroyTheButtonThatNotifiesIt) {
  int heard = 0;
  GuiHotKey hotKey{KEY_F1, 0};
  GuiObject* clicked = Text("OK");
  gui->AddListener(clicked, DestroyNotifier, &heard);
  Click(clicked);
  GuiObject* ticked = Check("Box", 0);
  gui->AddListener(ticked, DestroyNotifier, &heard);
  PointerEvent at = Centre(ticked);
  SendEvent(ticked, EvMouseDown, &at);  // ticked, told, gone
  GuiObject* typed = Text("OK");
  gui->AddListener(typed, DestroyNotifier, &heard);
  // The key down sends no notice, so the button still exists for the release that destroys it.
  SendKey(typed, EvKeyDown, KEY_ENTER);
  SendKey(typed, EvKeyUp, KEY_ENTER);
  GuiObject* hot = Sprites(BUTTON_SPRITE_TOGGLE);
  Table(hot)->SetHotKey(hot, &hotKey);
  gui->AddListener(hot, DestroyNotifier, &heard);
  SendKey(hot, EvKeyUp, KEY_F1, 0, 1);
  EXPECT_EQ(heard, 4);
  // An empty desktop shows that the four destructions really took place, beside the count of 4.
  EXPECT_EQ(gui->GetChild(desktop, 0), nullptr);
}

}  // namespace
}  // namespace nvx::kvwindows::test
