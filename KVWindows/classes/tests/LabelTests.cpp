/*
 * Checks labels through the gui interface, with a recording engine whose font measures are fixed
 * so that sizes and positions can be written down as exact numbers. The fixture sets the font
 * height and makes a desktop, under which each test creates its labels. A test then either changes
 * a label and reads back its rect, or renders a frame and compares the draw calls the engine
 * recorded. Rects count both edges, so a pixel size is x2 - x1 + 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "KVWindows/render/Render.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

constexpr float kCharWidth = 8;  // RecordingEngine's text width per character

class LabelTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The height is set through a static call and one test raises it to 20, so it is set again
    // here for every test.
    RecordingEngine::SetFontHeight(10);
    desktop = MakeDesktop();
  }

  GuiObject* Label(const char* text, int16_t autoSize, float spacing = 1.0f, int32_t alignment = ALIGN_LEFT,
                   int16_t fill = 0) {
    LabelParams params{text, alignment, autoSize, spacing, fill};
    return Create(GUI_LABEL, desktop, 5, 7, 100, 40, &params);
  }

  GuiRect RectOf(GuiObject* object) {
    GuiRect rect;
    gui->GetRect(object, &rect);
    return rect;
  }

  GuiObject* desktop = nullptr;
};

struct Measure {
  const char* text;
  float spacing;
  float width, height;  // of the text: x2 - x1 and y2 - y1 of the label's rect
};

TEST_F(LabelTest, AutoSizeTakesTheWidestLineAndSpacedLineHeights) {
  // The first line takes the font height and each further line the font height plus the spacing:
  // three lines at spacing 2 give 10 + 12 + 12 = 34. An empty line still counts as one, and the
  // width comes from the longest line.
  const Measure cases[] = {
      {"a\nbb", 1.0f, 2 * kCharWidth, 10 + 11},
      {"abc", 1.0f, 3 * kCharWidth, 10},
      {"a\n\nccc", 2.0f, 3 * kCharWidth, 10 + 12 + 12},
      {"wide line\nx", 0.0f, 9 * kCharWidth, 20},
  };
  for (const Measure& c : cases) {
    SCOPED_TRACE(c.text);
    GuiObject* label = Label(c.text, 1, c.spacing);
    GuiRect rect = RectOf(label);
    // Auto size moves only the right and bottom edges; the place given at creation stays.
    EXPECT_EQ(rect.x1, 5);
    EXPECT_EQ(rect.y1, 7);
    EXPECT_EQ(rect.x2 - rect.x1, c.width);
    EXPECT_EQ(rect.y2 - rect.y1, c.height);
    // The rect spans the measure, so the object is one pixel larger.
    EXPECT_EQ(gui->GetHeight(label), c.height + 1);
    EXPECT_EQ(gui->GetWidth(label), c.width + 1);
    gui->DestroyObject(label);
  }
}

TEST_F(LabelTest, EmptyAutoSizeTextMovesTheLabelToTheOriginAtOnePixel) {
  // The cast is needed because a braced list must have one element type, and a bare nullptr would
  // not match the string literal.
  for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
    GuiObject* label = Label("some text", 1);
    gui->SetText(label, empty);
    EXPECT_EQ(gui->GetX(label), 0);
    EXPECT_EQ(gui->GetY(label), 0);
    EXPECT_EQ(gui->GetWidth(label), 1);
    EXPECT_EQ(gui->GetHeight(label), 1);
    gui->DestroyObject(label);
  }
}

TEST_F(LabelTest, AutoSizeFollowsTextFontAndRectChanges) {
  GuiObject* label = Label("ab", 1);
  gui->SetText(label, "abcd\nx");
  EXPECT_EQ(gui->GetWidth(label), 4 * kCharWidth + 1);
  EXPECT_EQ(gui->GetHeight(label), 10 + 11 + 1);

  RecordingEngine::SetFontHeight(20);
  // Setting a font makes the label measure again, now with lines of 20: 20 + 21 + 1 = 42 pixels.
  gui->SetFont(label, 3);
  EXPECT_EQ(gui->GetHeight(label), 20 + 21 + 1);

  // A rect of another size is taken back to the text's size, at its new place.
  GuiRect moved{30, 40, 300, 400};
  gui->SetRect(label, &moved);
  EXPECT_EQ(gui->GetX(label), 30);
  EXPECT_EQ(gui->GetY(label), 40);
  EXPECT_EQ(gui->GetWidth(label), 4 * kCharWidth + 1);
  EXPECT_EQ(gui->GetHeight(label), 20 + 21 + 1);
}

TEST_F(LabelTest, WithoutAutoSizeTheRectStaysAsCreated) {
  GuiObject* label = Label("ab", 0);
  // With auto size the long text would grow the rect and the empty one would shrink it, so the
  // pair tests both directions.
  gui->SetText(label, "a much longer text\nwith two lines");
  gui->SetText(label, "");
  EXPECT_EQ(gui->GetX(label), 5);
  EXPECT_EQ(gui->GetY(label), 7);
  EXPECT_EQ(gui->GetWidth(label), 100);
  EXPECT_EQ(gui->GetHeight(label), 40);
}

struct Aligned {
  int32_t alignment;
  float firstX, secondX;  // of "ab" and "cccc" in a label from x 10 to 109
};

TEST_F(LabelTest, LinesAreAlignedInsideTheScreenRect) {
  // "ab" is 16 wide and "cccc" 32. Right: 109 - 16 = 93 and 109 - 32 = 77. Centre: (119 - 16) / 2
  // = 51.5 and (119 - 32) / 2 = 43.5, cut to 51 and 43.
  const Aligned cases[] = {
      {ALIGN_LEFT, 10, 10},
      {ALIGN_RIGHT, 109 - 2 * kCharWidth, 109 - 4 * kCharWidth},
      {ALIGN_CENTRE, 51, 43},  // (10 + 109 - width) / 2, truncated
  };
  for (const Aligned& c : cases) {
    SCOPED_TRACE(c.alignment);
    LabelParams params{"ab\ncccc", c.alignment, 0, 1.0f, 0};
    GuiObject* label = Create(GUI_LABEL, desktop, 10, 20, 100, 40, &params);
    RecordingEngine::ClearCalls();
    RenderFrame(10);
    std::vector<EngineCall> texts = RecordingEngine::Calls({"DrawText"});
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "ab");
    EXPECT_EQ(texts[1].text, "cccc");
    // numbers: font, x, y, then the colour
    EXPECT_EQ(texts[0].numbers[1], c.firstX);
    EXPECT_EQ(texts[0].numbers[2], 20);
    EXPECT_EQ(texts[1].numbers[1], c.secondX);
    // The second line starts one font height plus the spacing lower: 20 + 10 + 1.
    EXPECT_EQ(texts[1].numbers[2], 31);
    EXPECT_EQ(texts[0].numbers[3], kTestTextColor.r);
    gui->DestroyObject(label);
  }
}

TEST_F(LabelTest, LinesStartingBelowTheBottomAreNotDrawn) {
  LabelParams params{"one\ntwo\nthree\nfour", ALIGN_LEFT, 0, 1.0f, 0};
  Create(GUI_LABEL, desktop, 0, 0, 100, 15, &params);  // bottom edge at 14
  RenderFrame(10);
  std::vector<EngineCall> texts = RecordingEngine::Calls({"DrawText"});
  ASSERT_EQ(texts.size(), 2u);  // at 0 and 11; the third would start at 22
  EXPECT_EQ(texts[1].text, "two");
}

TEST_F(LabelTest, FillPaintsThePaneColourBeforeTheText) {
  LabelParams params{"x", ALIGN_LEFT, 0, 1.0f, 1};
  GuiObject* label = Create(GUI_LABEL, desktop, 10, 20, 30, 12, &params);
  RecordingEngine::ClearCalls();
  RenderFrame(10);
  std::vector<EngineCall> calls = RecordingEngine::Calls({"FillRect", "DrawText"});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "FillRect");
  EXPECT_EQ(calls[0].numbers, (std::vector<float>{kTestPaneColor.r, kTestPaneColor.g, kTestPaneColor.b,
                                                  kTestPaneColor.a, 10, 20, 39, 31, 1}));
  EXPECT_EQ(calls[1].name, "DrawText");

  // Without fill nothing is painted under the text.
  gui->DestroyObject(label);
  params.fill = 0;
  Create(GUI_LABEL, desktop, 10, 20, 30, 12, &params);
  RecordingEngine::ClearCalls();
  RenderFrame(20);
  EXPECT_EQ(RecordingEngine::Count("FillRect"), 0);
}

TEST_F(LabelTest, AnswersItsTypeAndHasNoOwnTable) {
  GuiObject* label = Label("x", 0);
  EXPECT_EQ(gui->GetType(label), GUI_LABEL);
  EXPECT_EQ(gui->GetClassI(label), nullptr);
  // The margins start at 1 so that a call which left them untouched would show up as a sum of 4.
  GuiMargins margins{1, 1, 1, 1};
  gui->GetMargins(label, &margins);
  EXPECT_EQ(margins.left + margins.top + margins.right + margins.bottom, 0);
}

TEST_F(LabelTest, NullParametersMakeAnEmptyLeftAlignedLabel) {
  GuiObject* label = Create(GUI_LABEL, desktop, 1, 2, 30, 40, nullptr);
  ASSERT_NE(label, nullptr);
  // Without parameters the text is null, not an empty string, and the width stays at 30 where auto
  // size would have made it 1.
  EXPECT_EQ(gui->GetText(label), nullptr);
  EXPECT_EQ(gui->GetWidth(label), 30);
}

TEST_F(LabelTest, AMegabyteOfTextIsMeasuredAndOnlyItsVisibleLinesDrawn) {
  std::string line(99, 'x');
  std::string text;
  while (text.size() < (1u << 20)) text += line + "\n";
  text += "last line that is the widest of them all, by far: " + line;
  LabelParams params{text.c_str(), ALIGN_RIGHT, 1, 1.0f, 0};
  GuiObject* label = Create(GUI_LABEL, desktop, 0, 0, 10, 10, &params);
  // Each line takes 100 bytes with its line break. 10485 of them fall short of 1048576, so the
  // loop adds one more, and the last line makes 10487.
  int lines = static_cast<int>((1u << 20) / 100 + 1) + 1;
  EXPECT_EQ(gui->GetHeight(label), 10 + (lines - 1) * 11 + 1);
  EXPECT_EQ(gui->GetWidth(label), (50 + 99) * kCharWidth + 1);

  // A label of fixed height draws only the lines that start inside it.
  params.autoSize = 0;
  // The bottom edge is at 99, so the tenth line, which starts exactly on it, is still drawn.
  Create(GUI_LABEL, desktop, 0, 0, 200, 100, &params);  // lines at 0, 11, .. 99
  // The tall label would be drawn too and spoil the count.
  gui->DestroyObject(label);
  RecordingEngine::ClearCalls();
  RenderFrame(10);
  EXPECT_EQ(RecordingEngine::Count("DrawText"), 10);
}

}  // namespace
}  // namespace nvx::kvwindows::test
