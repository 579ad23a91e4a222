#pragma once
// A press held on one part of a widget, from the press to its end: which
// part the press holds (the widget keeps it while the pointer goes
// elsewhere), whether the pointer is on that part now, the part a pointer
// that holds nothing lights, and, for a part that acts again while held,
// when its next step is due. Parts are the class's own numbers, a whole
// button being one part; kNoPart is none. The class keeps a tracker in its
// data (`.press = {}`) and derives the state it draws from it.
//
// The press itself may come from the pointer or from a key. The class says
// what a release off the pressed part does (RELEASE_ANYWHERE: it acts all
// the same) and what leaving does: a class that cancels on leaving calls
// Cancel, one that pauses calls Follow and reads `on`.
#include <cstdint>

namespace nvx::kvwindows {

inline constexpr int32_t kNoPart = 0;

struct PressTracker {
  int32_t part = kNoPart;   // the part the press holds
  int16_t on = 0;           // the pointer is on that part, as the last move found it
  int32_t hover = kNoPart;  // the part lit under a pointer that holds nothing
  int32_t nextTime = 0;     // kernel time of the next repeat step

  enum ReleaseRule { RELEASE_ON_PART, RELEASE_ANYWHERE };
  enum Move { MOVE_STAYED, MOVE_LEFT, MOVE_RETURNED };

  bool Held() const { return part != kNoPart; }

  // Takes the press on the part (none: nothing is held); the hover ends.
  void Press(int32_t pressed) {
    *this = {};
    part = pressed;
    on = pressed != kNoPart;
  }

  // The pointer is on partUnder now: whether that took it off the pressed
  // part or back onto it.
  Move Follow(int32_t partUnder) {
    if (!Held()) return MOVE_STAYED;
    bool nowOn = partUnder == part;
    if (nowOn == bool(on)) return MOVE_STAYED;
    on = nowOn;
    return nowOn ? MOVE_RETURNED : MOVE_LEFT;
  }

  // Ends a held press; the part the release acts on, or kNoPart when the
  // pointer was off the part and the release counts only on it. Without a
  // press nothing changes (a hover stays lit) and the answer is kNoPart.
  int32_t Release(ReleaseRule rule = RELEASE_ON_PART) {
    if (!Held()) return kNoPart;
    int32_t acted = on || rule == RELEASE_ANYWHERE ? part : kNoPart;
    *this = {};
    return acted;
  }

  // Ends the press and the hover without acting.
  void Cancel() { *this = {}; }

  // The next repeat step after delay from now.
  void RepeatAfter(uint32_t now, int32_t delay) { nextTime = int32_t(now + uint32_t(delay)); }
  // The time of the step has passed (kernel time may wrap; the difference
  // says which comes first).
  bool RepeatDue(uint32_t now) const { return int32_t(uint32_t(nextTime) - now) < 0; }
  // How long the step is overdue; 0 when it is not.
  int32_t Overdue(uint32_t now) const { return RepeatDue(now) ? int32_t(now - uint32_t(nextTime)) : 0; }
};

}  // namespace nvx::kvwindows
