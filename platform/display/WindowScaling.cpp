/*
 * Works out where a picture lies inside a window and converts positions and parts between the two.
 * ScaledArea yields the rectangle; the mapping and drawing functions take it as an argument, so
 * they agree only when given the area for the same sizes. Window to picture rounds down, and the
 * way back rounds up through FirstShowing, so a changed part covers just the window pixels sampled
 * from it. Nothing is kept between calls.
 */
#include "platform/display/WindowScaling.h"

#include <algorithm>
#include <vector>

#include "platform/Text.h"

namespace nvx::platform {
namespace {

// The first window offset (from the area's edge) that shows picture pixel p:
// the least o with o * picture >= p * shown.
int64_t FirstShowing(int64_t p, int64_t picture, int64_t shown) { return (p * shown + picture - 1) / picture; }

// At least one pixel each way, so that a very flat picture still has an area: 1000 x 1 fitted to
// 100 x 100 rounds to height 0 and is shown 1 high.
Rect Centred(int width, int height, int windowWidth, int windowHeight) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  return Rect::FromSize((windowWidth - width) / 2, (windowHeight - height) / 2, width, height);
}

// The other side is rounded to nearest by adding half the divisor: 640 x 480 in 1000 x 600 is
// limited by the height, (640 * 600 + 240) / 480 = 800 wide, centred at left 100.
Rect FitArea(int pw, int ph, int ww, int wh) {
  // Limited by the width when ww / pw <= wh / ph.
  if (int64_t(ww) * ph <= int64_t(wh) * pw) return Centred(ww, int((int64_t(ph) * ww + pw / 2) / pw), ww, wh);
  return Centred(int((int64_t(pw) * wh + ph / 2) / ph), wh, ww, wh);
}

}  // namespace

bool ParseScaleMode(const std::string& text, ScaleMode* mode) {
  for (ScaleMode m : {ScaleMode::Resize, ScaleMode::Fit, ScaleMode::Integer}) {
    if (CompareIgnoringCase(text.c_str(), ScaleModeName(m)) != 0) continue;
    *mode = m;
    return true;
  }
  return false;
}

const char* ScaleModeName(ScaleMode mode) {
  switch (mode) {
    case ScaleMode::Resize: return "resize";
    case ScaleMode::Fit: return "fit";
    case ScaleMode::Integer: return "integer";
  }
  return "fit";
}

Rect ScaledArea(ScaleMode mode, int pw, int ph, int ww, int wh) {
  if (pw <= 0 || ph <= 0 || ww <= 0 || wh <= 0) return {};
  switch (mode) {
    case ScaleMode::Resize: return Rect{0, 0, std::min(pw, ww), std::min(ph, wh)};
    case ScaleMode::Integer: {
      // 320 x 200 in 1000 x 500 gives min(3, 2) = 2; 0 means the picture does not fit even once.
      const int k = std::min(ww / pw, wh / ph);
      if (k >= 1) return Centred(pw * k, ph * k, ww, wh);
      return FitArea(pw, ph, ww, wh);
    }
    case ScaleMode::Fit: break;
  }
  return FitArea(pw, ph, ww, wh);
}

Point WindowToPicture(Point w, const Rect& area, int pw, int ph) {
  if (area.IsEmpty() || pw <= 0 || ph <= 0) return {};
  const auto map = [](int at, int start, int shown, int picture) {
    const int64_t offset = std::clamp<int64_t>(at - start, 0, shown - 1);
    return int(offset * picture / shown);
  };
  return {map(w.x, area.left, area.Width(), pw), map(w.y, area.top, area.Height(), ph)};
}

Rect PictureToWindow(const Rect& part, const Rect& area, int pw, int ph) {
  const Rect cut = part.Intersect(Rect{0, 0, pw, ph});
  if (cut.IsEmpty() || area.IsEmpty()) return {};
  const int64_t sw = area.Width(), sh = area.Height();
  // Right and bottom are exclusive, hence mapped like left and top: with 4 pixels shown on 6,
  // columns 1 to 2 become 2 to 3. Shrunk to 2, the same part becomes 1 to 1, which is empty.
  return Rect{area.left + int(FirstShowing(cut.left, pw, sw)), area.top + int(FirstShowing(cut.top, ph, sh)),
              area.left + int(FirstShowing(cut.right, pw, sw)), area.top + int(FirstShowing(cut.bottom, ph, sh))};
}

int WholeMultipleThatFits(int pw, int ph, int spaceWidth, int spaceHeight, int extraWidth, int extraHeight) {
  if (pw <= 0 || ph <= 0) return 1;
  const int k = std::min((spaceWidth - extraWidth) / pw, (spaceHeight - extraHeight) / ph);
  return std::max(k, 1);
}

void ScalePicture(const Bitmap& picture, const Rect& area, const Rect& windowPart, uint32_t* out, int pitch) {
  const Rect r = windowPart.Intersect(area);
  if (r.IsEmpty() || picture.width <= 0 || picture.height <= 0) return;
  const int64_t sw = area.Width(), sh = area.Height();
  std::vector<int> columns(size_t(r.Width()));
  for (int x = r.left; x < r.right; ++x) columns[size_t(x - r.left)] = int((x - area.left) * picture.width / sw);
  const int dx = r.left - windowPart.left;
  int lastRow = -1;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* to = out + size_t(y - windowPart.top) * size_t(pitch) + dx;
    const int row = int((y - area.top) * picture.height / sh);
    // lastRow starts at -1, so the row above was already written by this call.
    if (row == lastRow) {
      std::copy(to - pitch, to - pitch + r.Width(), to);  // a row shown again
      continue;
    }
    lastRow = row;
    const uint32_t* from = picture.Row(row);
    for (size_t i = 0; i < columns.size(); ++i) to[i] = from[columns[i]];
  }
}

}  // namespace nvx::platform
