#pragma once
// Invalid areas, the search for the next window to paint, and presenting
// finished frames to the display back-end.
#include <cstdint>
#include <unordered_set>

#include "platform/canvas/Bitmap.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

struct Window;

// The first window of the thread (parents before children, bottom sibling
// first) that is visible and has an invalid area; restricted to `filter`
// when it is not null.
bool FindWindowToPaint(uint32_t threadId, const std::unordered_set<WindowHandle>* filter, WindowHandle& out);
// Presents every top-level window of the thread that was painted since.
void PresentPaintedWindows(uint32_t threadId);
// Paints the window and its descendants now, on the calling (owning) thread.
void PaintNow(WindowHandle window);
// Copies the frame the top-level window presented last (from any thread:
// the copy is made on the owning one); false when it has no surface.
bool CopyPresented(WindowHandle topLevel, Bitmap& out);
// Marks an area (client coordinates of w) invalid, with the children and
// higher siblings it overlaps. Lock held.
void InvalidateLocked(Window& w, const Rect& area, bool erase);
void ValidateLocked(Window& w);
// After a paint message: a procedure that did not paint must not be asked
// again and again, while an area another thread made invalid during the
// paint stays invalid for the next one. paintsBefore: PaintsBegun before
// the message.
uint64_t PaintsBegun(WindowHandle window);
void ValidateIfUnpainted(WindowHandle window, uint64_t paintsBefore);

}  // namespace nvx::platform
