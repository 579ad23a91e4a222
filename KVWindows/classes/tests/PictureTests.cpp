/*
 * Checks a picture's size, its drag by the pointer, its move to the front on focus and its
 * drawing. The fixture makes a desktop for each test, and Picture puts objects with one shared
 * test sprite on it or on a parent inside it. Drag events go straight to the picture through
 * SendPointer, so those steps need no frame, while drawing is read from the calls recorded during
 * RenderFrame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "KVWindows/classes/tests/WidgetEvents.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

const int16_t kSprite = static_cast<int16_t>(TestSpriteHandle(CHECKBOX_CHECKED));
const float kSpriteWidth = TestSpriteWidth(CHECKBOX_CHECKED);
const float kSpriteHeight = TestSpriteHeight(CHECKBOX_CHECKED);

class PictureTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    desktop = MakeDesktop();
  }

  // The 50 by 50 asked for here gives way to the sprite's own size, so tests compare against
  // kSpriteWidth and kSpriteHeight.
  GuiObject* Picture(GuiObject* parent, float x, float y) {
    PictureParams params{kSprite};
    return Create(GUI_PICTURE, parent, x, y, 50, 50, &params);
  }

  GuiObject* desktop = nullptr;
};

TEST_F(PictureTest, TakesTheSpritesSizeAtItsCorner) {
  GuiObject* picture = Picture(desktop, 10, 20);
  EXPECT_EQ(gui->GetX(picture), 10);
  EXPECT_EQ(gui->GetY(picture), 20);
  EXPECT_EQ(gui->GetWidth(picture), kSpriteWidth);
  EXPECT_EQ(gui->GetHeight(picture), kSpriteHeight);
  EXPECT_EQ(gui->GetType(picture), GUI_PICTURE);
  EXPECT_EQ(gui->GetClassI(picture), nullptr);
}

TEST_F(PictureTest, FollowsThePointerWhileDragged) {
  GuiObject* parent = Recorded("parent", desktop, 30, 40, 300, 300);
  GuiObject* picture = Picture(parent, 10, 20);  // screen 40, 60
  SendPointer(picture, EvMouseMove, 100, 100);   // not dragging: stays
  EXPECT_EQ(gui->GetX(picture), 10);

  EXPECT_EQ(SendPointer(picture, EvMouseDown, 45, 65, 1), 1);  // any button grabs
  // The grab was 5, 5 inside the picture, and that offset holds through the drag: pointer 55, 70
  // less the offset and the parent's 30, 40 gives 20, 25.
  EXPECT_EQ(SendPointer(picture, EvMouseMove, 55, 70), 1);
  EXPECT_EQ(gui->GetX(picture), 20);
  EXPECT_EQ(gui->GetY(picture), 25);
  SendPointer(picture, EvMouseMove, 35.7f, 60.2f);
  EXPECT_EQ(gui->GetX(picture), 0);  // 0.7 truncated
  EXPECT_EQ(gui->GetY(picture), 15);

  EXPECT_EQ(SendPointer(picture, EvMouseUp, 35, 60), 1);
  SendPointer(picture, EvMouseMove, 200, 200);
  EXPECT_EQ(gui->GetX(picture), 0);
  EXPECT_EQ(gui->GetY(picture), 15);
}

// Child 0 is the front one. A sibling is added after each member of the chain to start in front of
// it, so that the focus has something to change at each level.
TEST_F(PictureTest, FocusBringsTheWholeAncestorChainToTheFront) {
  GuiObject* grand = Recorded("grand", desktop, 0, 0, 200, 200);
  Recorded("grand sibling", desktop, 0, 0, 200, 200);
  GuiObject* parent = Recorded("parent", grand, 0, 0, 100, 100);
  Recorded("parent sibling", grand, 0, 0, 100, 100);
  GuiObject* picture = Picture(parent, 0, 0);
  Picture(parent, 5, 5);
  ASSERT_NE(gui->GetChild(parent, 0), picture);

  EXPECT_EQ(gui->SetFocus(picture), 1);
  EXPECT_EQ(gui->GetChild(parent, 0), picture);
  EXPECT_EQ(gui->GetChild(grand, 0), parent);
  EXPECT_EQ(gui->GetChild(desktop, 0), grand);
}

TEST_F(PictureTest, DrawsItsSpriteAndTheShadeWhenDisabled) {
  GuiObject* picture = Picture(desktop, 10, 20);
  RenderFrame(1);
  EXPECT_THAT(RecordingEngine::Lines({"DrawSprite", "FillRect"}),
              testing::ElementsAre(testing::StartsWith("DrawSprite(" + std::to_string(kSprite) + ", 10, 20)")));

  gui->SetFlags(picture, 0, GF_ENABLED);
  RecordingEngine::ClearCalls();
  RenderFrame(2);
  std::vector<EngineCall> calls = RecordingEngine::Calls({"DrawSprite", "FillRect"});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "DrawSprite");
  // The shade has to come after the sprite to lie over it. It is black at half alpha, and its far
  // corner is inclusive, hence the - 1.
  EXPECT_EQ(calls[1].numbers,
            (std::vector<float>{0, 0, 0, 0.5f, 10, 20, 10 + kSpriteWidth - 1, 20 + kSpriteHeight - 1, 1}));
}

// With no sprite to take a size from, the 30 by 40 asked for stays.
TEST_F(PictureTest, WithoutParametersItKeepsItsRectAndDrawsNothing) {
  GuiObject* picture = Create(GUI_PICTURE, desktop, 1, 2, 30, 40, nullptr);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gui->GetWidth(picture), 30);
  RenderFrame(1);
  EXPECT_EQ(RecordingEngine::Count("DrawSprite"), 0);
}

}  // namespace
}  // namespace nvx::kvwindows::test
