/*
 * Checks what CreateNamedButton makes of a name: a sprite button when the scheme lists it, a text
 * button when it does not, and nothing when an argument is missing. The fixture lends a two-entry
 * button table to the loaded scheme and takes it back after each test. What a button looks like is
 * judged from the sprites the recording engine saw in one frame, and its size from the rectangle
 * that the call writes back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KVWindows/classes/tests/WidgetEvents.h"
#include "KVWindows/dialogs/Dialogs.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

constexpr int16_t kNormal = 300, kHover = 301, kPressed = 302;

// "OK" stands second, so finding it takes a search that goes past the first entry.
PredefButton predefined[] = {
    {.normal = 310, .pressed = 312, .hover = 311, .name = "Cancel"},
    {.normal = kNormal, .pressed = kPressed, .hover = kHover, .name = "OK"},
};

class NamedButtonTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    ASSERT_EQ(StartDialogs(), 1);
    dialogs = Dialogs();
    LoadedScheme().buttons = predefined;
    LoadedScheme().buttonCount = 2;
    // Only the sprites of "OK" get a size, since no test creates "Cancel".
    for (int16_t sprite : {kNormal, kHover, kPressed}) RecordingEngine::SetSpriteSize(sprite, 40, 20);
    desktop = MakeDesktop();
  }
  void TearDown() override {
    // The scheme outlives the test object, so the table is detached here before the base fixture
    // tears down.
    LoadedScheme().buttons = nullptr;
    LoadedScheme().buttonCount = 0;
    GuiFixture::TearDown();
  }

  std::vector<float> SpritesDrawn() {
    // Calls recorded earlier are dropped first, so the list holds the sprites of this one frame in
    // drawing order.
    RecordingEngine::ClearCalls();
    RenderFrame(++frame);
    std::vector<float> sprites;
    for (const EngineCall& call : RecordingEngine::Calls({"DrawSprite"})) sprites.push_back(call.numbers[0]);
    return sprites;
  }

  IDialogs* dialogs = nullptr;
  GuiObject* desktop = nullptr;
  uint32_t frame = 0;
};

TEST_F(NamedButtonTest, PredefinedButtonIsFoundIgnoringCase) {
  for (const char* name : {"ok", "OK", "oK"}) {
    SCOPED_TRACE(name);
    GuiRect rect{5, 6, 100, 30};
    GuiObject* button = dialogs->CreateNamedButton(name, &rect, desktop);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(gui->GetParent(button), desktop);
    EXPECT_EQ(gui->GetType(button), GUI_BUTTON);
    // The sprite button's own size, written back.
    EXPECT_EQ(rect.x1, 5);
    // Corners are inclusive: a 40 by 20 sprite at (5, 6) ends at x 5 + 40 - 1 = 44 and y 6 + 20 -
    // 1 = 25.
    EXPECT_EQ(rect.y1, 6);
    EXPECT_EQ(rect.x2, 44);
    EXPECT_EQ(rect.y2, 25);
    EXPECT_EQ(gui->GetText(button), nullptr);
    // Normal, hover and pressed sprites of the entry, in that role.
    EXPECT_THAT(SpritesDrawn(), testing::ElementsAre(kNormal));
    SendPointer(button, EvMouseMove, 10, 10);
    EXPECT_THAT(SpritesDrawn(), testing::ElementsAre(kHover));
    SendPointer(button, EvMouseDown, 10, 10);
    EXPECT_THAT(SpritesDrawn(), testing::ElementsAre(kPressed));
    // Without this the next spelling's frame would draw two buttons, and ElementsAre accepts
    // exactly one sprite.
    gui->DestroyObject(button);
  }
}

TEST_F(NamedButtonTest, UnknownNameMakesATextButtonShowingIt) {
  GuiRect rect{5, 6, 100, 30};
  GuiObject* button = dialogs->CreateNamedButton("Apply", &rect, desktop);
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ(gui->GetText(button), "Apply");
  EXPECT_EQ(rect.x1, 5);
  EXPECT_EQ(rect.y1, 6);
  EXPECT_EQ(rect.x2, 100);
  // The width asked for is kept, but the height of 25 (6 to 30) gives way to that of the button's
  // middle sprite.
  EXPECT_EQ(rect.y2 - rect.y1 + 1, TestSpriteHeight(BUTTON_UP_MID));
  std::vector<Notice> notices;
  gui->AddListener(button, RecordNotice, &notices);
  Click(button);
  EXPECT_THAT(Codes(notices), testing::ElementsAre(BUTTON_CLICKED));
}

TEST_F(NamedButtonTest, WithoutPredefinedButtonsEveryNameIsATextButton) {
  LoadedScheme().buttons = nullptr;
  LoadedScheme().buttonCount = 0;
  GuiRect rect{0, 0, 50, 10};
  GuiObject* button = dialogs->CreateNamedButton("OK", &rect, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ(gui->GetText(button), "OK");
  gui->DestroyObject(button);
}

TEST_F(NamedButtonTest, MissingNameOrRectMakesNothing) {
  GuiRect rect{1, 2, 3, 4};
  EXPECT_EQ(dialogs->CreateNamedButton(nullptr, &rect, desktop), nullptr);
  // A refused call leaves the caller's rectangle as it was.
  EXPECT_EQ(rect.x2, 3);
  EXPECT_EQ(dialogs->CreateNamedButton("OK", nullptr, desktop), nullptr);
  // Nor may a refused call leave a half-made child on the desktop.
  EXPECT_EQ(gui->GetChild(desktop, 0), nullptr);
}

}  // namespace
}  // namespace nvx::kvwindows::test
