/*
 * Checks fonts, character decoding and text drawing without comparing against stored pictures.
 * Expected positions are computed from the font's own measurements, and InkBox then tells where
 * pixels really changed. TextCanvas supplies a white canvas with black, transparent text, so
 * whatever differs from white is glyph ink. Decoding is tested by itself first, since measuring
 * and drawing are given text as bytes, and the last test renders from several threads at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/canvas/Canvas.h"

using namespace nvx::platform;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000;

// Reads the bitmap directly, so the area is in surface coordinates and origin and clip play no
// part. Without ink the result is empty.
Rect InkBox(const Canvas& c, const Rect& area, uint32_t background) {
  Rect box{};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (c.Target().GetPixel(x, y) != background) box = box.Union({x, y, x + 1, y + 1});
  return box;
}

Rect InkBox(const Canvas& c, uint32_t background = kWhite) {
  return InkBox(c, {0, 0, c.Width(), c.Height()}, background);
}

Canvas TextCanvas(int w, int h, const Font& font) {
  Canvas c(w, h, kWhite);
  c.SetFont(font);
  c.SetTextColor(kBlack);
  c.SetBackMode(BackMode::Transparent);
  return c;
}

}  // namespace

TEST(Font, NamesMapToTheDejaVuFacesWithTheRequestedCellHeight) {
  Font console("Lucida Console", 12);
  Font arial("Arial", 15);
  ASSERT_TRUE(console.Valid());
  ASSERT_TRUE(arial.Valid());
  EXPECT_EQ(console.LineHeight(), 12);
  // Ascent and descent split the cell without a gap, so the requested 12 is the full line height
  // and not the size of the letters.
  EXPECT_EQ(console.Ascent() + console.Descent(), 12);
  EXPECT_EQ(arial.LineHeight(), 15);
  EXPECT_EQ(console.CharWidth('i'), console.CharWidth('W'));  // monospace
  EXPECT_LT(arial.CharWidth('i'), arial.CharWidth('W'));
  EXPECT_EQ(console.TextWidth("abcd"), 4 * console.CharWidth('a'));
  EXPECT_GT(console.AverageCharWidth(), 0);
  Font bold("Arial", 15, kFontWeightBold);
  EXPECT_TRUE(bold.Bold());
  EXPECT_GT(bold.TextWidth("Shutdown"), arial.TextWidth("Shutdown"));
  EXPECT_TRUE(Font("MS Sans Serif", 13) == Font::DefaultGui());
}

// The average width is measured when first asked for, from the letters'
// advances, whether or not any of them was drawn before; sizes no other
// test uses keep the faces fresh.
TEST(Font, TheAverageWidthIsTheMeanAdvanceOfTheLetters) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (bool drawnFirst : {false, true}) {
    // Each pass has its own size; otherwise the second would find a face the first had already
    // measured. The two Font objects of a pass describe the same face.
    Font asked("Arial", drawnFirst ? 23 : 29);
    Font measured("Arial", drawnFirst ? 23 : 29);
    int sum = 0;
    if (drawnFirst) {
      for (char c : letters) sum += measured.CharWidth(uint8_t(c));
      // Adding 26, half of the 52 letters, rounds to the nearest pixel: a sum of 390 gives 416 /
      // 52 = 8, while 389 gives 7.
      EXPECT_EQ(asked.AverageCharWidth(), (sum + 26) / 52);
    } else {
      // Asked for before any letter is measured, which is the order this pass is about.
      const int average = asked.AverageCharWidth();
      for (char c : letters) sum += measured.CharWidth(uint8_t(c));
      EXPECT_EQ(average, (sum + 26) / 52);
    }
    EXPECT_GT(asked.AverageCharWidth(), 0);
  }
}

TEST(Font, EightBitTextIsReadAsWindows1252) {
  Font f("Arial", 15);
  EXPECT_EQ(f.TextWidth("\xE4"), f.TextWidth("\xC3\xA4"));  // a umlaut both ways
  // NextCodepoint reads at this position and moves it on, so it is reset before each call.
  size_t pos = 0;
  // 0x80 cannot start a UTF-8 sequence, so it is read as Windows-1252, where it is the euro sign.
  EXPECT_EQ(NextCodepoint("\x80", &pos), 0x20ACu);
  pos = 0;
  EXPECT_EQ(NextCodepoint("\xE2\x82\xAC", &pos), 0x20ACu);
  EXPECT_EQ(pos, 3u);
  pos = 0;
  // The third byte is missing, so the first is taken as a character of its own and the position
  // moves by one, not two.
  EXPECT_EQ(NextCodepoint("\xE2\x82", &pos), 0xE2u);  // cut-off sequence
  EXPECT_EQ(pos, 1u);
}

TEST(Utf8, EncodedCharactersDecodeToThemselves) {
  struct Case {
    uint32_t codepoint;
    const char* bytes;
  };
  // Covers encodings of one to four bytes. 0x7FF is the largest value that fits in two; 0x20AC
  // splits into the bits 0010, 000010 and 101100, which gives E2 82 AC.
  const Case cases[] = {
      {'A', "A"}, {0xE4, "\xC3\xA4"}, {0x7FF, "\xDF\xBF"}, {0x20AC, "\xE2\x82\xAC"}, {0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string encoded = EncodeUtf8(c.codepoint);
    EXPECT_EQ(encoded, c.bytes) << std::hex << c.codepoint;
    size_t pos = 0;
    EXPECT_EQ(NextCodepoint(encoded, &pos), c.codepoint);
    EXPECT_EQ(pos, encoded.size());
    // Two copies in a row must count as two, so decoding one character may not run into the next.
    EXPECT_EQ(CodepointCount(encoded + encoded), 2u);
  }
}

TEST(Text, TextOutPutsInkInsideTheMeasuredCell) {
  const Font fonts[] = {Font("Arial", 15), Font("Lucida Console", 12), Font::DefaultGui(),
                        Font("Arial", 15, kFontWeightBold), Font("Arial", 40)};
  const char* texts[] = {"Hello World", "iiii", "WWWW", "Quit", "0123456789", "KVPIC Creator: 3 file(s) dropped..."};
  for (const Font& f : fonts) {
    for (const char* text : texts) {
      Canvas c = TextCanvas(600, 60, f);
      Size size = c.MeasureText(text);
      EXPECT_EQ(size.width, f.TextWidth(text));
      EXPECT_EQ(size.height, f.LineHeight());
      c.TextOut(10, 5, text);
      Rect ink = InkBox(c);
      ASSERT_FALSE(ink.IsEmpty()) << text;
      EXPECT_GE(ink.left, 10) << text << " " << f.Height();
      // Glyphs may start a little inside their cell, so up to one average character is allowed on
      // the left; the right side gets similar room below.
      EXPECT_LE(ink.left, 10 + f.AverageCharWidth()) << text << " " << f.Height();
      EXPECT_LE(ink.right, 10 + size.width + 1) << text << " " << f.Height();
      EXPECT_GT(ink.right, 10 + size.width - f.AverageCharWidth()) << text << " " << f.Height();
      EXPECT_GE(ink.top, 5) << text << " " << f.Height();
      EXPECT_LE(ink.bottom, 5 + size.height) << text << " " << f.Height();
    }
  }
}

TEST(Text, AntiAliasedEdgesBlendWithTheBackground) {
  Canvas c = TextCanvas(100, 30, Font("Arial", 20));
  c.SetTextColor(kRed);
  c.TextOut(2, 2, "Os");
  bool partial = false, full = false;
  // Looks for both fully covered pixels and mixed ones: without the first the text would be too
  // pale, without the second it would not be smoothed.
  for (uint32_t p : c.Target().pixels) {
    if (p == kRed) full = true;
    if (p != kRed && p != kWhite) {
      partial = true;
      EXPECT_EQ(RedOf(p), 0xFF);  // only green and blue fade between white and red
      EXPECT_EQ(GreenOf(p), BlueOf(p));
    }
  }
  EXPECT_TRUE(full);
  EXPECT_TRUE(partial);
}

TEST(Text, OpaqueModeFillsExactlyTheTextCell) {
  Font f("Lucida Console", 12);
  Canvas c = TextCanvas(100, 30, f);
  c.SetBackMode(BackMode::Opaque);
  c.SetBackColor(kRed);
  c.TextOut(3, 4, "ab");
  int w = c.MeasureText("ab").width;
  // Background and glyph pixels both differ from white, so a glyph reaching outside its cell would
  // widen this box as well.
  EXPECT_EQ(InkBox(c), (Rect{3, 4, 3 + w, 4 + 12}));
  EXPECT_EQ(c.GetPixel(3, 4), kRed);
}

TEST(Text, DrawTextAlignsHorizontallyAndVertically) {
  Font f("Arial", 15);
  const Rect r{10, 10, 190, 70};
  struct Case {
    unsigned flags;
    int expectLeft;  // where the measured text should start
    int expectTop;
  };
  int w = f.TextWidth("OK"), h = f.LineHeight();
  // The area is 180 by 60 and a line is 15 high, so the centred top is 10 + 45 / 2 = 32, rounded
  // down, and the bottom-aligned top is 70 - 15 = 55.
  const Case cases[] = {
      {kTextLeft, r.left, r.top},
      {kTextCenter | kTextVCenter, r.left + (r.Width() - w) / 2, r.top + (r.Height() - h) / 2},
      {kTextRight | kTextBottom, r.right - w, r.bottom - h},
  };
  for (const Case& k : cases) {
    Canvas c = TextCanvas(200, 80, f);
    EXPECT_EQ(c.DrawText(r, "OK", k.flags | kTextSingleLine), h);
    Rect ink = InkBox(c);
    EXPECT_GE(ink.left, k.expectLeft) << k.flags;
    // Two pixels allow for the blank space before the first letter's ink.
    EXPECT_LE(ink.left, k.expectLeft + 2) << k.flags;
    EXPECT_LE(ink.right, k.expectLeft + w + 1) << k.flags;
    EXPECT_GE(ink.top, k.expectTop) << k.flags;
    EXPECT_LE(ink.bottom, k.expectTop + h) << k.flags;
    // Measuring has to give the aligned position too, not just the size, and here it does so
    // without the single-line flag.
    EXPECT_EQ(c.MeasureTextRect(r, "OK", k.flags), Rect::FromSize(k.expectLeft, k.expectTop, w, h)) << k.flags;
  }
}

TEST(Text, DrawTextClipsToItsRectangle) {
  Canvas c = TextCanvas(200, 40, Font("Arial", 15));
  Rect r{20, 10, 60, 30};
  c.DrawText(r, "A rather long text that does not fit", kTextSingleLine);
  Rect ink = InkBox(c);
  EXPECT_FALSE(ink.IsEmpty());
  // Cutting the ink to the rectangle changes nothing exactly when all of it lies inside. The
  // canvas is wider than the rectangle, so an overflow would be seen.
  EXPECT_EQ(ink.Intersect(r), ink);
}

TEST(Text, LineBreaksAndWordWrapMakeSeveralLines) {
  Font f("Arial", 15);
  Canvas c = TextCanvas(120, 100, f);
  EXPECT_EQ(c.DrawText({0, 0, 120, 100}, "First\nSecond", kTextLeft), 30);
  EXPECT_FALSE(InkBox(c, {0, 0, 120, 15}, kWhite).IsEmpty());
  EXPECT_FALSE(InkBox(c, {0, 15, 120, 30}, kWhite).IsEmpty());
  // A carriage return with a line feed counts as one break: two lines of 15, not three.
  EXPECT_EQ(c.DrawText({0, 0, 120, 100}, "First\r\nSecond", kTextCalcRect), 30);
  // With the single-line flag the line feed starts no new line, so the height stays 15.
  EXPECT_EQ(c.DrawText({0, 0, 120, 100}, "First\nSecond", kTextSingleLine | kTextCalcRect), 15);

  const char* text = "Drop files here to convert/show them";
  const int width = 90;
  Rect box = c.MeasureTextRect({0, 0, width, 100}, text, kTextWordBreak);
  EXPECT_GE(box.Height(), 30);
  EXPECT_LE(box.Width(), width);
  c.Clear(kWhite);
  // Drawing must wrap at the same words as measuring, or a caller that sizes its box first would
  // lose lines.
  int h = c.DrawText({0, 0, width, 100}, text, kTextWordBreak);
  EXPECT_EQ(h, box.Height());
  EXPECT_LE(InkBox(c).bottom, h);
}

TEST(Text, MnemonicAmpersandsAreHiddenAndUnderlineTheirLetter) {
  Font f("Arial", 15);
  Canvas c = TextCanvas(100, 20, f);
  EXPECT_EQ(c.MeasureTextRect({0, 0, 100, 20}, "&Shutdown", kTextMnemonic).Width(), f.TextWidth("Shutdown"));
  // A doubled ampersand stands for one visible ampersand.
  EXPECT_EQ(c.MeasureTextRect({0, 0, 100, 20}, "A&&B", kTextMnemonic).Width(), f.TextWidth("A&B"));
  c.DrawText({0, 0, 100, 20}, "&Shutdown", kTextMnemonic | kTextSingleLine);
  // The text starts at y = 0, so the baseline lies at the ascent and the underline one row below
  // it.
  int underline = f.Ascent() + 1, sWidth = f.CharWidth('S');
  for (int x = 0; x < sWidth; ++x) EXPECT_EQ(c.GetPixel(x, underline), kBlack) << x;
  // This point lies under the "u", which has no part below the baseline, so black here would mean
  // the underline runs on too far.
  EXPECT_NE(c.GetPixel(sWidth + f.CharWidth('h') + 1, underline), kBlack);
}

TEST(Text, TabsExpandToEightAverageCharactersOnlyWhenAsked) {
  Font f("Arial", 15);
  Canvas c = TextCanvas(300, 20, f);
  int tab = 8 * f.AverageCharWidth();
  // The tab jumps to a stop measured from the line's start instead of adding a fixed width. "ab"
  // ends before the first stop, so "c" begins exactly there.
  EXPECT_EQ(c.MeasureTextRect({0, 0, 300, 20}, "ab\tc", kTextExpandTabs).Width(), tab + f.CharWidth('c'));
  // Without the flag the tab takes up no width.
  EXPECT_EQ(c.MeasureTextRect({0, 0, 300, 20}, "ab\tc", 0).Width(), f.TextWidth("abc"));
  c.DrawText({0, 0, 300, 20}, "ab\tc", kTextExpandTabs);
  Rect cInk = InkBox(c, {tab - 1, 0, 300, 20}, kWhite);
  EXPECT_FALSE(cInk.IsEmpty());
  EXPECT_TRUE(InkBox(c, {f.TextWidth("ab") + 1, 0, tab - 1, 20}, kWhite).IsEmpty());
}

TEST(Text, ViewDrawsTheSamePixelsAsTheParentAtTheOffset) {
  Font f("Lucida Console", 12);
  Canvas parent = TextCanvas(120, 40, f);
  parent.TextOut(17, 9, "view");
  Canvas other = TextCanvas(120, 40, f);
  // The view starts where the parent's text does and reaches the surface's far corner, so its clip
  // cuts nothing off and (0, 0) lands on (17, 9).
  Canvas child = other.View({17, 9, 120, 40});
  child.SetFont(f);
  child.SetTextColor(kBlack);
  child.SetBackMode(BackMode::Transparent);
  child.TextOut(0, 0, "view");
  EXPECT_EQ(parent.Target().pixels, other.Target().pixels);
}

TEST(Text, GlyphCacheIsSharedSafelyBetweenThreads) {
  // Every thread makes and uses fonts of sizes nobody has rendered yet.
  auto render = [](int height) {
    Canvas c = TextCanvas(300, 40, Font("Lucida Console", height));
    // Mixes single Windows-1252 bytes with a UTF-8 sequence, so both ways of decoding run in each
    // thread.
    c.TextOut(1, 1, "The quick brown fox \xE4\xF6\xFC \xE2\x82\xAC 0123");
    return c.Target().pixels;
  };
  // Sized in advance, so each thread writes its own element and the vector never moves while they
  // run.
  std::vector<std::vector<uint32_t>> results(8);
  std::vector<std::thread> threads;
  // Heights 21 and 22 alternate, so four threads compete for the same new glyphs. The index is
  // captured by value because the loop changes it while threads run.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { results[i] = render(21 + i % 2); });
  for (auto& t : threads) t.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(results[i], render(21 + i % 2)) << i;
  // Both bitmaps have the same size, so a difference comes from the glyphs: the two heights did
  // not get each other's.
  EXPECT_NE(results[0], results[1]);
}
