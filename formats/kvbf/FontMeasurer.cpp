/*
 * Works out where each letter of a font lies on a letter sheet. Unframed sheets are cut into equal
 * cells by arithmetic alone; on framed sheets the pixels are scanned for lines in the frame
 * colour, which part the letters. MeasureFont fills the layout and LettersFitSheet can then judge
 * it, because measuring a fixed grid does not report letters beyond the sheet's edge.
 */
#include "formats/kvbf/FontMeasurer.h"

namespace nvx::kvbf {
namespace {

class Sheet {
 public:
  explicit Sheet(const platform::Bitmap& bitmap) : bitmap_(bitmap) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < bitmap_.width && y < bitmap_.height; }
  bool IsFrame(int x, int y, uint32_t frame) const { return Inside(x, y) && bitmap_.GetPixel(x, y) == frame; }
  uint32_t At(int x, int y) const { return bitmap_.GetPixel(x, y); }
  int Width() const { return bitmap_.width; }

  // Pixels from (x, y) in the direction up to the first frame pixel or the edge.
  int Run(int x, int y, int dx, int dy, uint32_t frame) const {
    int count = 0;
    while (Inside(x, y) && At(x, y) != frame) {
      ++count;
      x += dx;
      y += dy;
    }
    return count;
  }

 private:
  const platform::Bitmap& bitmap_;
};

void Place(LetterPlace& letter, uint16_t code, int x, int y, int width) {
  letter.code = code;
  letter.x = uint16_t(x);
  letter.y = uint16_t(y);
  letter.width = uint16_t(width);
}

void MeasureFixed(const Sheet& sheet, const FontParams& p, FontLayout& out) {
  out.letterHeight = uint16_t(p.letterHeight);
  int x = p.startX;
  int y = p.startY;
  for (int i = 0; i < kLetterCount; ++i) {
    Place(out.letters[size_t(i)], LetterCodes()[size_t(i)], x, y, p.letterWidth);
    x += p.letterWidth;
    // Wraps when a whole cell no longer fits. With a sheet 100 wide and letters 30 wide from 0,
    // cells start at 0, 30 and 60; 90 + 30 passes 100, so the next row begins at x 0, not at
    // startX.
    if (x + p.letterWidth > sheet.Width()) {
      x = 0;
      y += p.letterHeight;
    }
  }
}

void MeasureFramed(const Sheet& sheet, const FontParams& p, FontLayout& out) {
  int x = p.startX;
  int y = p.startY;
  // At does not check bounds itself, so MeasureFont tests the start point first. The pixel there
  // defines the frame colour, and the first letter's height serves for all.
  const uint32_t frame = sheet.At(x, y);
  const int height = sheet.Run(x + 1, y + 1, 0, 1, frame);
  out.letterHeight = uint16_t(height);
  ++x;
  ++y;
  for (int i = 0; i < kLetterCount; ++i) {
    const int width = sheet.Run(x, y, 1, 0, frame);
    Place(out.letters[size_t(i)], LetterCodes()[size_t(i)], x, y, width);
    x += width + 1;
    // x now stands past the dividing line. With no frame pixel above it, the row has ended: a
    // height of 10 takes y from 1 to 12, skipping the line at 11.
    if (!sheet.IsFrame(x, y - 1, frame)) {
      x = 1;
      y += height + 1;
    }
  }
}

}  // namespace

bool MeasureFont(const platform::Bitmap& sheet, const FontParams& params, FontLayout& out, std::string* error) {
  out = FontLayout();
  Sheet view(sheet);
  if (!params.framed) {
    MeasureFixed(view, params, out);
    return true;
  }
  if (!view.Inside(params.startX, params.startY)) {
    if (error) *error = "The start point lies outside the letter sheet!";
    return false;
  }
  MeasureFramed(view, params, out);
  return true;
}

bool LettersFitSheet(const platform::Bitmap& sheet, const FontParams& params, const FontLayout& layout,
                     std::string* error) {
  const std::string sheetSize = std::to_string(sheet.width) + " x " + std::to_string(sheet.height);
  if (layout.letterHeight == 0) {
    if (error) *error = "The letters are 0 pixels high on the " + sheetSize + " letter sheet!";
    return false;
  }
  if (params.framed) return true;
  for (size_t i = 0; i < layout.letters.size(); ++i) {
    const LetterPlace& letter = layout.letters[i];
    // Touching the edge is allowed: x 90 with width 10 fits a sheet 100 wide.
    const bool inside = letter.width > 0 && letter.x + letter.width <= sheet.width &&
                        letter.y + layout.letterHeight <= sheet.height;
    if (inside) continue;
    if (error) {
      *error = "Letter " + std::to_string(i + 1) + " of " + std::to_string(kLetterCount) + " (" +
               std::to_string(letter.width) + " x " + std::to_string(layout.letterHeight) + " pixels at " +
               std::to_string(letter.x) + "," + std::to_string(letter.y) + ") does not fit on the " + sheetSize +
               " letter sheet!";
    }
    return false;
  }
  return true;
}

}  // namespace nvx::kvbf
