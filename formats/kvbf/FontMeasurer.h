#pragma once
// Finding where each letter of the fixed order lies on a letter sheet.
#include <array>
#include <cstdint>
#include <string>

#include "formats/kvbf/FontParams.h"
#include "formats/kvbf/LetterOrder.h"
#include "platform/canvas/Bitmap.h"

namespace nvx::kvbf {

struct LetterPlace {
  uint16_t code = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t width = 0;
};

struct FontLayout {
  uint16_t letterHeight = 0;
  std::array<LetterPlace, kLetterCount> letters{};
};

// Fixed size: letters of the given width and height, rows left to right,
// a new row when the next letter would pass the sheet's right edge.
// Framed: the pixel at the start point gives the frame colour; heights and
// widths are runs of other pixels, each scan ending at the sheet's edge if
// no frame pixel comes first. A framed sheet needs its start point on the
// sheet; *error then says otherwise.
bool MeasureFont(const platform::Bitmap& sheet, const FontParams& params, FontLayout& out, std::string* error);

// Whether the measured letters can show anything: they have a height, and on
// a fixed-size sheet every letter has a width and lies wholly on the sheet
// (a framed sheet may hold fewer frames than letters: the rest stay empty).
// *error then names the first letter that does not fit.
bool LettersFitSheet(const platform::Bitmap& sheet, const FontParams& params, const FontLayout& layout,
                     std::string* error);

}  // namespace nvx::kvbf
