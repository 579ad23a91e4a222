/*
 * Draws a message-box symbol in two layers, a filled shape and then a mark on top of it. The icon
 * bits of the flags choose the pair, and unknown bits draw nothing. The canvas state is saved
 * first and restored at the end, so the font, text colour and back mode set for a mark do not leak
 * to the caller.
 */
#include "platform/dialogs/DialogIcon.h"

#include <cmath>

#include "platform/dialogs/MessageBox.h"

namespace nvx::platform {
namespace {

constexpr uint32_t kErrorRed = 0xD03030;
constexpr uint32_t kWarningYellow = 0xF0C020;
constexpr uint32_t kInfoBlue = 0x2A62C8;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

void FillDisc(Canvas& c, int x, int y, uint32_t color) {
  // The radius is 15.5. Row 0 has dy -15.5 and so a half width of 0; row 15 has dy -0.5 and gets
  // 15, from x + 1 to x + 31.
  const double r = kDialogIconSize / 2.0 - 0.5;
  for (int row = 0; row < kDialogIconSize; ++row) {
    double dy = row + 0.5 - kDialogIconSize / 2.0;
    if (std::fabs(dy) > r) continue;
    int half = int(std::lround(std::sqrt(r * r - dy * dy)));
    c.HLine(x + kDialogIconSize / 2 - half, x + kDialogIconSize / 2 + half, y + row, color);
  }
}

void FillTriangle(Canvas& c, int x, int y, uint32_t color) {
  for (int row = 1; row < kDialogIconSize - 1; ++row) {
    // Integer division widens the row every second step: half is 1 in row 1 and 16 in row 30.
    int half = row / 2 + 1;
    c.HLine(x + kDialogIconSize / 2 - half, x + kDialogIconSize / 2 + half, y + row, color);
  }
}

void CentredMark(Canvas& c, int x, int y, const char* mark, uint32_t color, int top) {
  c.SetFont(Font("DejaVu Sans", 22, kFontWeightBold));
  c.SetTextColor(color);
  c.SetBackMode(BackMode::Transparent);
  // The height shrinks by top, so the lower edge stays put and the mark is centred top / 2 lower.
  c.DrawText(Rect::FromSize(x, y + top, kDialogIconSize, kDialogIconSize - top), mark,
             kTextCenter | kTextVCenter | kTextSingleLine | kTextNoClip);
}

void Cross(Canvas& c, int x, int y) {
  for (int d = -1; d <= 1; ++d) {
    c.Line(x + 10 + d, y + 10, x + 22 + d, y + 22, kWhite);
    c.Line(x + 22 + d, y + 10, x + 10 + d, y + 22, kWhite);
  }
}

}  // namespace

void DrawDialogIcon(Canvas& canvas, int x, int y, unsigned iconFlags) {
  Canvas::State saved = canvas.Save();
  switch (iconFlags & mbox::kIconMask) {
    case mbox::kIconError:
      FillDisc(canvas, x, y, kErrorRed);
      Cross(canvas, x, y);
      break;
    case mbox::kIconWarning:
      FillTriangle(canvas, x, y, kWarningYellow);
      CentredMark(canvas, x, y, "!", kBlack, 6);
      break;
    case mbox::kIconQuestion:
      FillDisc(canvas, x, y, kInfoBlue);
      CentredMark(canvas, x, y, "?", kWhite, 0);
      break;
    case mbox::kIconInformation:
      FillDisc(canvas, x, y, kInfoBlue);
      CentredMark(canvas, x, y, "i", kWhite, 0);
      break;
    default: break;
  }
  canvas.Restore(saved);
}

}  // namespace nvx::platform
