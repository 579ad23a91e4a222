/*
 * Builds a window's picture from the frames in the FrameStore, laying its pop-ups over it, and
 * cuts one control's part out of such a picture. Positions are converted through screen
 * coordinates into the client area of the window.
 */
#include "platform/automation/WindowPicture.h"

#include <algorithm>

#include "platform/display/FrameStore.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform::automation {
namespace {

// A pop-up: a shown top-level window of this owner without a caption.
bool IsPopupOf(WindowHandle candidate, WindowHandle owner) {
  return GetOwner(candidate) == owner && IsWindowVisible(candidate) &&
         (GetWindowStyle(candidate) & style::kCaption) != style::kCaption;
}

// Clips on all four sides. With at.y = -3 the copy starts at row 3 of the part, which lands on row
// 0 of the picture.
void DrawOver(Bitmap& picture, const Bitmap& part, Point at) {
  for (int y = std::max(0, -at.y); y < part.height && at.y + y < picture.height; ++y)
    for (int x = std::max(0, -at.x); x < part.width && at.x + x < picture.width; ++x)
      picture.SetPixel(at.x + x, at.y + y, part.GetPixel(x, y));
}

}  // namespace

bool WindowPicture(WindowHandle window, Bitmap& out) {
  if (!FrameStore::Instance().Copy(window, out)) return false;
  for (WindowHandle popup : GetTopLevelWindows()) {
    Bitmap part;
    if (!IsPopupOf(popup, window)) continue;
    UpdateWindow(popup);
    if (FrameStore::Instance().Copy(popup, part))
      DrawOver(out, part, ScreenToClient(window, ClientToScreen(popup, {0, 0})));
  }
  return true;
}

Bitmap ControlPart(const Bitmap& picture, WindowHandle window, WindowHandle control) {
  Rect r = GetWindowRect(control);
  Point at = ScreenToClient(window, {r.left, r.top});
  // Cut off at the picture's right and bottom edge: a control 60 wide at x 300 in a picture 320
  // wide gives 20 columns, and one wholly beyond the edge gives 0.
  Bitmap part(std::max(0, std::min(r.Width(), picture.width - at.x)),
              std::max(0, std::min(r.Height(), picture.height - at.y)));
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x)
      if (at.x + x >= 0 && at.y + y >= 0) part.SetPixel(x, y, picture.GetPixel(at.x + x, at.y + y));
  return part;
}

}  // namespace nvx::platform::automation
