/*
 * Turns scroll requests into a position inside the list: Apply moves the position, then leaves the
 * limits to Clamp.
 */
#include "nvx/programs/ProgramListScroll.h"

#include "platform/ui/MessageCodes.h"

namespace nvx {

int ProgramListScroll::Clamp(int position, int page, int listHeight) {
  int last = listHeight - page;
  // A list of 80 on a page of 200 would give -120; zero pins it to the top.
  if (last < 0) last = 0;
  if (position > last) position = last;
  if (position < 0) position = 0;
  return position;
}

int ProgramListScroll::Apply(int request, int position, int thumb, int page, int listHeight) {
  switch (request) {
    case platform::kScrollThumbTrack:
    case platform::kScrollThumbPosition: position = thumb; break;
    case platform::kScrollPageDown: position += page; break;
    case platform::kScrollPageUp: position -= page; break;
    case platform::kScrollLineDown: position += kLine; break;
    case platform::kScrollLineUp: position -= kLine; break;
    default: break;
  }
  // With list 300 and page 200, one line down from 90 gives 115, cut to 100.
  return Clamp(position, page, listHeight);
}

}  // namespace nvx
