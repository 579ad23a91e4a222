#pragma once
// What the next frame has to draw again. The engine keeps the picture of
// the last frame, so a frame draws only the screen area whose look changed
// since then, and nothing at all when nothing did: no object created,
// destroyed, moved, resized, shown, hidden, restacked, reparented or
// changed in text, font, flags or colours, no class asking to be drawn
// again (QueryRedraw, a caret blink step among them), no redraw count
// still running, no cursor step or move, no scheme or screen change.
#include <vector>

#include "shared/gui/GuiObject.h"

namespace nvx::kvwindows {

// A few rects that share no pixel; a rect added over others takes them in.
struct Damage {
  static constexpr size_t kMostRects = 4;  // beyond that, one rect around all
  bool any = false;
  bool whole = false;  // the whole screen (and the rect is the screen)
  std::vector<GuiRect> rects;
  void Add(const GuiRect& rect);
  bool Meets(const GuiRect& rect) const;
};

// Walks the trees the frame draws (the desktop's, then the modal object's)
// the way DrawTree does, lays them out, takes the classes' QueryRedraw
// answers into the redraw counts, and compares every object with what the
// last frame saw of it. Without a desktop only a change of that state is
// damage.
Damage GatherDamage(GuiObject* desktop, GuiObject* modal, const GuiRect& screen);
// The next frame draws the whole screen (scheme loaded, screen resized).
void DamageAll();
// Forgets what was drawn (the object model starts or stops).
void ResetDamage();

// The rects the drawing in progress is cut to, or null while whole frames
// are drawn. DrawTree draws every object once in each rect it meets.
const std::vector<GuiRect>* DrawingDamage();
void SetDrawingDamage(const std::vector<GuiRect>* rects);

}  // namespace nvx::kvwindows
