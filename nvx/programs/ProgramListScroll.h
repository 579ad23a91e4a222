#pragma once
// The scroll position of the program handler's column of buttons.

namespace nvx {

class ProgramListScroll {
 public:
  static constexpr int kLine = 25;

  // The new position for a scroll request (the window system's codes);
  // kept between 0 and listHeight - page.
  static int Apply(int request, int position, int thumb, int page, int listHeight);
  static int Clamp(int position, int page, int listHeight);
};

}  // namespace nvx
