#pragma once
// Range, page and position of a scroll bar with its geometry: the two arrow
// buttons, the track and the thumb. Shared by the scroll bar control and by
// controls that draw a scroll bar of their own.
#include "platform/canvas/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageCodes.h"

namespace nvx::platform {

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

class ScrollBarModel {
 public:
  explicit ScrollBarModel(bool vertical = true) : vertical_(vertical) {}
  bool Vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }

  void SetInfo(uint32_t mask, const ScrollInfo& info);
  ScrollInfo Info() const { return info_; }
  int Pos() const { return info_.pos; }
  int MaxPos() const;  // the largest position the page allows
  void SetPos(int pos);
  void SetTrack(int pos) { info_.trackPos = pos; }
  bool CanScroll() const;  // false: shown disabled
  void SetDisableNoScroll(bool v) { disableNoScroll_ = v; }
  bool DisableNoScroll() const { return disableNoScroll_; }

  // Geometry inside r.
  Rect PartRect(const Rect& r, ScrollPart part) const;
  ScrollPart HitTest(const Rect& r, int x, int y) const;
  // The position the thumb shows when its leading edge is at `offset`
  // pixels into the track.
  int PosFromThumbOffset(const Rect& r, int offset) const;
  int ThumbOffset(const Rect& r, int pos) const;

  void Paint(Canvas& c, const Rect& r, bool enabled, ScrollPart pressed) const;

 private:
  int Thickness(const Rect& r) const { return vertical_ ? r.Width() : r.Height(); }
  int Length(const Rect& r) const { return vertical_ ? r.Height() : r.Width(); }
  int ThumbLength(const Rect& r) const;
  int TrackLength(const Rect& r) const;

  bool vertical_;
  bool disableNoScroll_ = false;
  ScrollInfo info_{0, 100, 0, 0, 0};
};

// The request a press on a part makes.
int RequestForPart(ScrollPart part);

}  // namespace nvx::platform
