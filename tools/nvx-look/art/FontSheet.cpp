#include "tools/nvx-look/art/FontSheet.h"

#include <algorithm>

#include "formats/kvbf/FontMeasurer.h"
#include "formats/kvbf/KvbfWriter.h"
#include "formats/kvbf/LetterOrder.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/Glyph.h"

namespace nvx::look {
namespace {

constexpr uint32_t kFrame = 0xFF00FF;  // never a grey, so never part of a letter
constexpr int kPerRow = 16;

struct Cell {
  int x, y, width;
};

// One letter's coverage into its cell; what reaches past the cell is cut.
void DrawLetter(platform::Bitmap& sheet, const platform::Font& font, uint32_t code, const Cell& cell, int height) {
  const platform::Glyph* g = font.GlyphFor(code);
  if (!g) return;
  const int baseline = cell.y + font.Ascent();
  for (int gy = 0; gy < g->height; ++gy) {
    for (int gx = 0; gx < g->width; ++gx) {
      const int x = cell.x + g->left + gx, y = baseline - g->top + gy;
      if (x < cell.x || x >= cell.x + cell.width || y < cell.y || y >= cell.y + height) continue;
      const uint32_t c = g->coverage[size_t(gy) * size_t(g->width) + size_t(gx)];
      sheet.SetPixel(x, y, c << 16 | c << 8 | c);
    }
  }
}

// Rows of letters between frame lines; each row's top line ends after its
// last cell, which is how the measuring finds the end of a row.
platform::Bitmap FramedSheet(const platform::Font& font, int height) {
  const auto& codes = kvbf::LetterCodes();
  std::vector<Cell> cells;
  int x = 1, y = 1, widest = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i > 0 && i % kPerRow == 0) x = 1, y += height + 1;
    const int width = std::max(1, font.CharWidth(codes[i]));
    cells.push_back({x, y, width});
    x += width + 1;
    widest = std::max(widest, x);
  }
  platform::Bitmap sheet(widest + 1, y + height + 1, 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    for (int fx = c.x - 1; fx <= c.x + c.width; ++fx) sheet.SetPixel(fx, c.y - 1, kFrame);
    for (int fx = c.x - 1; fx <= c.x + c.width; ++fx) sheet.SetPixel(fx, c.y + height, kFrame);
    for (int fy = c.y; fy < c.y + height; ++fy)
      sheet.SetPixel(c.x - 1, fy, kFrame), sheet.SetPixel(c.x + c.width, fy, kFrame);
    DrawLetter(sheet, font, codes[i], c, height);
  }
  // The line below a row may reach past the next row's end: cut it back.
  for (size_t row = kPerRow; row < cells.size(); row += kPerRow) {
    const size_t last = std::min(cells.size(), row + kPerRow) - 1;
    const int end = cells[last].x + cells[last].width;
    for (int fx = end + 1; fx < sheet.width; ++fx) sheet.SetPixel(fx, cells[row].y - 1, 0);
  }
  return sheet;
}

}  // namespace

bool MakeFont(const std::string& pictureName, int pixelHeight, FontOutput& out, std::string* error) {
  const platform::Font font("DejaVu Sans", pixelHeight);
  if (!font.Valid()) {
    if (error) *error = "the DejaVu Sans font could not be loaded";
    return false;
  }
  const int height = font.LineHeight();
  const platform::Bitmap sheet = FramedSheet(font, height);
  kvbf::FontParams params;
  params.pictureName = pictureName;
  params.spaceWidth = font.CharWidth(' ');
  params.letterSpacing = 0;
  params.framed = true;
  kvbf::FontLayout layout;
  if (!kvbf::MeasureFont(sheet, params, layout, error)) return false;
  out.kvbf = kvbf::EncodeFont(params, layout);
  out.picture = RgbaPicture(sheet.width, sheet.height);
  for (size_t i = 0; i < sheet.pixels.size(); ++i) {
    const uint32_t c = sheet.pixels[i];
    out.picture.pixels[i] = c == kFrame ? 0 : ((c & 0xFF) << 24) | 0xFFFFFF;
  }
  return true;
}

}  // namespace nvx::look
