#pragma once
// The GUI's one lock. The object model, the scheme, the input state and the
// classes' data have no locks of their own: input, layout, drawing and the
// listeners run inside a frame on the thread that drives it, and two programs
// may drive the device at once, each calling RenderFrame and IGui from its own
// thread. So every entry a program reaches holds this lock for the whole call:
// RenderFrame for the whole frame, every slot of IGui, IDialogs, IGuiDevice and
// the GUI's setup page, the own table of every built-in class, the engine's
// notification and the module's Init and Done.
//
// It is re-entrant: listeners and class callbacks run inside the frame (or
// inside an IGui call) and call IGui again on the same thread. It is taken
// before the engine's own lock (the frame calls the engine while holding it;
// the engine's notification comes back on the frame's thread).
#include "platform/Thread.h"

namespace nvx::kvwindows {

platform::RecursiveLock& GuiLock();

// How deep this thread is inside GuiHold scopes.
inline thread_local int guiHoldDepth = 0;

// Holds GuiLock() for its scope. A thread that holds it already only counts:
// the many calls made inside a frame or a listener skip the mutex.
class GuiHold {
 public:
  GuiHold() {
    if (guiHoldDepth++ == 0) GuiLock().Lock();
  }
  ~GuiHold() {
    if (--guiHoldDepth == 0) GuiLock().Unlock();
  }
  GuiHold(const GuiHold&) = delete;
  GuiHold& operator=(const GuiHold&) = delete;
};

// Threads of programs unloaded by force (read under the lock).
inline int refusedThreadCount = 0;
bool IsRefusedThread();
inline bool CallRefused() { return refusedThreadCount > 0 && IsRefusedThread(); }

// LockedCall<F>::Call has F's signature and runs F holding GuiLock(); tables
// name it as Locked<F>:  .SetFocus = Locked<objects::SetFocus>,
// A refused thread gets the zero answer and changes nothing.
template <auto F>
struct LockedCall;

template <typename Result, typename... Args, Result (*F)(Args...)>
struct LockedCall<F> {
  static Result Call(Args... args) {
    GuiHold hold;
    if (CallRefused()) return Result();
    return F(args...);
  }
};

template <auto F>
inline constexpr auto Locked = &LockedCall<F>::Call;

}  // namespace nvx::kvwindows
