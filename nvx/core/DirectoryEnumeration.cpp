/*
 * Turns a forward-only search into access by entry number, starting over when the wanted entry
 * lies behind the current one.
 */
#include "nvx/core/DirectoryEnumeration.h"

namespace nvx::core {

void DirectoryEnumeration::Restart() {
  search_.Close();
  valid_ = search_.Open("*.*");
  position_ = 0;
}

bool DirectoryEnumeration::MoveTo(int position) {
  if (position < 0) return false;
  if (valid_ && position_ == position) return true;
  if (!valid_ || position == 0 || position < position_) {
    Restart();
    if (!valid_) return false;
  }
  while (position_ < position) {
    if (!search_.Next()) {
      // The search is used up, so the next MoveTo starts over.
      valid_ = false;
      return false;
    }
    ++position_;
  }
  return true;
}

void DirectoryEnumeration::Close() {
  search_.Close();
  valid_ = false;
  position_ = 0;
}

}  // namespace nvx::core
