/*
 * Checks how DrawTree walks a tree of objects: the order of the draws, the clip given to each and
 * the DrawInfo handed to its class. The fixture builds a desktop, a parent and one child, and Draw
 * clears the logs before each pass, so the draw log and the engine calls tell of the last pass
 * alone. The clips and draws kept per object outlast a pass, so tests clear them or look at
 * back(). Rectangles include both edges: 100 wide from 100 ends at 199.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

void ExpectRect(const EngineRect& rect, float x1, float y1, float x2, float y2) {
  EXPECT_EQ(rect.x1, x1);
  EXPECT_EQ(rect.y1, y1);
  EXPECT_EQ(rect.x2, x2);
  EXPECT_EQ(rect.y2, y2);
}

class DrawingTree : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    desktop = MakeDesktop();
    // Positions are relative to the parent, so the child at 10, 10 below covers 110..129 on the
    // screen.
    parent = Recorded("parent", desktop, 100, 100, 100, 100);
    child = Recorded("child", parent, 10, 10, 20, 20);
  }
  // One drawing pass as the frame runs it.
  void Draw() {
    RecordingClass::ClearLog();
    RecordingEngine::ClearCalls();
    GuiRect screen{0, 0, 799, 599};
    DrawTree(desktop, screen, &screen);
  }
  std::vector<std::string> Drawn() { return RecordingClass::LogOf(""); }
  GuiObject* desktop = nullptr;
  GuiObject* parent = nullptr;
  GuiObject* child = nullptr;
};

TEST_F(DrawingTree, ParentsAreDrawnBeforeTheirChildrenAndTheFrontChildLast) {
  Recorded("front", parent, 50, 50, 20, 20);
  Draw();
  EXPECT_THAT(Drawn(), ElementsAre("desktop Draw [0 0 799 599]", "parent Draw [100 100 199 199]",
                                   "child Draw [110 110 129 129]", "front Draw [150 150 169 169]"));
}

TEST_F(DrawingTree, AHiddenObjectHidesItsWholeSubtree) {
  // The last argument is the mask of flags to change and the one before it their new values, so
  // this clears GF_VISIBLE on the parent and leaves the child's own flags alone.
  gui->SetFlags(parent, 0, GF_VISIBLE);
  Draw();
  EXPECT_THAT(Drawn(), ElementsAre("desktop Draw [0 0 799 599]"));
}

TEST_F(DrawingTree, AnObjectOutsideItsParentIsDrawnOnlyWhileItsRedrawCountLasts) {
  gui->SetX(child, 150);  // 250..269: outside the parent's 100..199
  RecordingClass::Of(child)->clips.clear();
  Draw();
  Draw();
  Draw();
  // The log holds just the third pass; the clips, which Draw does not clear, count the draws of
  // all three.
  EXPECT_THAT(Drawn(), ::testing::Not(::testing::Contains("child Draw [250 110 269 129]")));
  const std::vector<EngineRect>& clips = RecordingClass::Of(child)->clips;
  ASSERT_EQ(clips.size(), 2u);  // the fixture's engine has two buffers
  ExpectRect(clips[0], 250, 110, 269, 129);
  RecordingClass::Of(child)->queries[QueryRedraw] = 1;  // the class changed its look
  Draw();
  EXPECT_THAT(Drawn(), ElementsAre("desktop Draw [0 0 799 599]", "parent Draw [100 100 199 199]",
                                   "child Draw [250 110 269 129]"));
}

TEST_F(DrawingTree, EachObjectIsCutToWhatItsParentLeft) {
  gui->SetX(child, 90);                            // 190..209: half over the parent's edge
  for (int frame = 0; frame < 2; ++frame) Draw();  // redraw counts run out
  // In the first two passes the clip may still be the uncut 190..209, so those entries must go
  // before the cut one is checked.
  RecordingClass::Of(child)->clips.clear();
  Draw();
  ASSERT_EQ(RecordingClass::Of(child)->clips.size(), 1u);
  ExpectRect(RecordingClass::Of(child)->clips[0], 190, 110, 199, 129);
}

TEST_F(DrawingTree, ClipChildrenCutsThemToTheClientRect) {
  RecordingClass::Of(parent)->margins = GuiMargins{5, 5, 5, 5};
  gui->SetX(child, 80);  // client 105..194; the child 185..204
  Draw();
  // The margins move the children's origin: x is 105 + 80 = 185, y is 105 + 10 = 115. The redraw
  // count still runs, so the clip passes the parent's edge at 199.
  ExpectRect(RecordingClass::Of(child)->clips.back(), 185, 115, 204, 134);
  RecordingClass::Of(parent)->queries[QueryClipChildren] = 1;
  Draw();
  // The second pass is still within the redraw count, yet the clip now ends at 194, the client
  // rect's edge.
  ExpectRect(RecordingClass::Of(child)->clips.back(), 185, 115, 194, 134);
  gui->SetX(child, 200);  // wholly outside the client rect
  Draw();
  EXPECT_THAT(RecordingClass::LogOf("child Draw"), IsEmpty());
}

TEST_F(DrawingTree, BorderAndFrameAreDrawnUnderTheirOwnClipBeforeTheObject) {
  gui->SetFlags(child, GF_BORDER, GF_BORDER);
  Draw();
  std::vector<std::string> lines = RecordingEngine::Lines({"SetClip", "DrawRectOutline"});
  // The two calls skipped are the clips of desktop and parent. The border lies one pixel outside
  // the object, 109..130 around 110..129, so it needs a wider clip, and the object's own must be
  // set again after it.
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 2, lines.end()),
              ElementsAre("SetClip([109 109 130 130])", "DrawRectOutline([109 109 130 130], {0.25 0.5 0.75 1})",
                          "SetClip([110 110 129 129])"));
  gui->SetFlags(child, GF_FRAME, GF_BORDER | GF_FRAME);
  Draw();
  std::vector<EngineCall> sprites = RecordingEngine::Calls({"DrawSprite", "DrawSpriteStretched"});
  ASSERT_EQ(sprites.size(), 8u);
  EXPECT_EQ(sprites[0].numbers[0], TestSpriteHandle(FRAME_BOTTOM));  // mirrored
  // The numbers are the call's arguments: handle, x, y. The top edge sits right above the object,
  // whose first row is 110.
  EXPECT_EQ(sprites[0].numbers[2], 110 - TestSpriteHeight(FRAME_LEFT_TOP));
  gui->SetFlags(child, GF_FRAME2, GF_FRAME | GF_FRAME2);
  Draw();
  EXPECT_EQ(RecordingEngine::Calls({"DrawSpriteStretched"})[0].numbers[0], TestSpriteHandle(FRAME_TOP));
}

TEST_F(DrawingTree, DrawInfoCarriesTheObjectAndTheSchemeColoursUnlessItsOwnAreSet) {
  gui->SetText(child, "Hi");
  gui->SetFont(child, 3);
  Draw();
  const DrawInfo& info = RecordingClass::Of(child)->draws.back();
  EXPECT_EQ(info.flags, GF_ENABLED | GF_VISIBLE);
  EXPECT_STREQ(info.text, "Hi");
  EXPECT_EQ(info.width, 20);
  EXPECT_EQ(info.font, 3);
  EXPECT_EQ(info.textColor->g, kTestTextColor.g);
  EXPECT_EQ(info.paneColor->b, kTestPaneColor.b);
  child->paneColorSet = 1;
  child->paneColor = EngineColor{1, 0, 0, 1};
  Draw();
  // Comparing addresses shows that DrawInfo points at the object's own field, not at a copy.
  EXPECT_EQ(RecordingClass::Of(child)->draws.back().paneColor, &child->paneColor);
  EXPECT_EQ(RecordingClass::Of(child)->draws.back().textColor->g, kTestTextColor.g);
}

}  // namespace
}  // namespace nvx::kvwindows::test
