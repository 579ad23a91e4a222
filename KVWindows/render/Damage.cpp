// The change tracking behind frames that draw only what changed.
#include "KVWindows/render/Damage.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"

namespace nvx::kvwindows {
namespace {

// What the last frame saw of a visible object.
struct Seen {
  GuiRect area;  // screen rect and decoration, cut to the drawing limit
  GuiObject* parent;
  // The sibling drawn just before it: a change of stacking changes the
  // pixels only where the restacked object is, and it is among those
  // whose sibling behind changed.
  const GuiObject* behind;
  int32_t flags;
  int16_t font;
  // Compared by address only. The characters are never read here, so the record may outlive the
  // text it points to.
  const char* text;
  int16_t textColorSet, paneColorSet;
  EngineColor textColor, paneColor;
  // The number of the last pass that met the object; GatherDamage drops a record whose number is
  // behind.
  uint64_t pass;
};

bool SameColor(const EngineColor& a, const EngineColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool SameRect(const GuiRect& a, const GuiRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
// Leaves out pass, which differs from frame to frame and would make every object look changed.
bool Same(const Seen& a, const Seen& b) {
  return SameRect(a.area, b.area) && a.parent == b.parent && a.behind == b.behind && a.flags == b.flags &&
         a.font == b.font && a.text == b.text && a.textColorSet == b.textColorSet && a.paneColorSet == b.paneColorSet &&
         SameColor(a.textColor, b.textColor) && SameColor(a.paneColor, b.paneColor);
}

// Corners are inclusive: x2 == x1 is still one pixel wide, while {0, 0, -1, -1} is empty.
bool IsEmpty(const GuiRect& r) { return r.x2 < r.x1 || r.y2 < r.y1; }

// An empty rect is skipped, since its corners would otherwise stretch the result towards them.
GuiRect Bounds(const GuiRect& a, const GuiRect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// Rects that do not meet give an inverted rect, which IsEmpty recognizes and Damage::Add drops.
GuiRect Cut(const GuiRect& a, const GuiRect& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// Whether the rects share a pixel, as the engine turns them into pixels.
bool SharePixels(const GuiRect& a, const GuiRect& b) {
  // Rounding down matters for fractions: spans 0 to 9.5 and 9.8 to 20 do not overlap as numbers,
  // yet both touch pixel 9.
  return std::floor(a.x2) >= std::floor(b.x1) && std::floor(b.x2) >= std::floor(a.x1) &&
         std::floor(a.y2) >= std::floor(b.y1) && std::floor(b.y2) >= std::floor(a.y1);
}

struct Tracker {
  std::unordered_map<GuiObject*, Seen> seen;
  uint64_t pass = 0;
  bool all = true;  // nothing was drawn yet
  bool hadDesktop = false;
  bool drawing = false;
  std::vector<GuiRect> drawingRects;
};

Tracker& State() {
  static Tracker tracker;
  return tracker;
}

// A hidden object returns before it is recorded, so it and its subtree keep an old pass number and
// GatherDamage adds the areas they had.
void Walk(GuiObject* object, const GuiRect& limit, const GuiObject* behind, Damage& damage) {
  if (!object || !(object->flags & GF_VISIBLE)) return;
  Tracker& t = State();
  // Must come before the rects are read below, or the record would hold positions from before the
  // layout.
  Layout(object);
  if (QueryObject(object, QueryRedraw)) object->redrawCount = Device().engine->GetBufferCount();
  // The decoration rect means something only while there is a decoration.
  const bool decorated = (object->flags & (GF_BORDER | GF_FRAME | GF_FRAME2)) != 0;
  const GuiRect drawn = decorated ? Bounds(object->screenRect, object->decorationRect) : object->screenRect;
  Seen now{.area = Cut(drawn, limit),
           .parent = object->parent,
           .behind = behind,
           .flags = object->flags,
           .font = object->font,
           .text = object->text,
           .textColorSet = object->textColorSet,
           .paneColorSet = object->paneColorSet,
           .textColor = object->textColor,
           .paneColor = object->paneColor,
           .pass = t.pass};
  // An existing record is left as it was, so it still holds the last frame's look for the
  // comparison.
  auto [it, added] = t.seen.try_emplace(object, now);
  if (!added && it->second.pass == t.pass) {
    // Drawn twice in one frame (a modal object that is in the desktop's
    // tree too): the first sighting is the record.
    if (object->redrawCount > 0) damage.Add(now.area);
  } else if (added || !Same(it->second, now)) {
    // Both places need drawing: a label moved from x 400..499 to 450..549 uncovers the old area
    // and fills the new one, and Add joins them into 400..549.
    if (!added) damage.Add(it->second.area);
    damage.Add(now.area);
    it->second = now;
  } else {
    // Even an unchanged object must be stamped, or the sweep in GatherDamage would take it for
    // gone.
    it->second.pass = t.pass;
    if (object->redrawCount > 0) damage.Add(now.area);
  }
  const GuiRect childLimit = QueryObject(object, QueryClipChildren) ? object->clientRect : limit;
  const GuiObject* previous = nullptr;
  // Goes from the last child to the first, the order DrawChildren uses, so that previous is the
  // sibling really drawn before.
  for (ItemNode* node = object->children.last; node; node = node->previous) {
    auto* child = static_cast<GuiObject*>(node->item);
    Walk(child, childLimit, previous, damage);
    if (child->flags & GF_VISIBLE) previous = child;
  }
}

}  // namespace

void Damage::Add(const GuiRect& rect) {
  if (IsEmpty(rect)) return;
  any = true;
  GuiRect grown = rect;
  // A merge can make the rect reach others already passed over, so the search starts again until
  // nothing touches it. The break is needed too, as erase invalidates the iterator.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects.begin(); it != rects.end(); ++it) {
      if (!SharePixels(*it, grown)) continue;
      grown = Bounds(grown, *it);
      rects.erase(it);
      merged = true;
      break;
    }
  }
  rects.push_back(grown);
  if (rects.size() > kMostRects) {
    GuiRect all = rects[0];
    for (const GuiRect& r : rects) all = Bounds(all, r);
    rects.assign(1, all);
  }
}

bool Damage::Meets(const GuiRect& rect) const {
  // A cursor without a sprite has an empty rect, so RenderFrame gets false here and does not draw
  // it.
  if (IsEmpty(rect)) return false;
  return std::any_of(rects.begin(), rects.end(), [&](const GuiRect& r) { return SharePixels(r, rect); });
}

Damage GatherDamage(GuiObject* desktop, GuiObject* modal, const GuiRect& screen) {
  Tracker& t = State();
  Damage damage;
  ++t.pass;
  // Without a desktop nothing is walked, the modal object included, so the sweep below clears
  // every record.
  if (desktop) {
    Walk(desktop, screen, nullptr, damage);
    Walk(modal, screen, nullptr, damage);
  }
  for (auto it = t.seen.begin(); it != t.seen.end();) {
    if (it->second.pass == t.pass) {
      ++it;
      continue;
    }
    // Uses only the record, never the object behind the key, which may already be destroyed.
    damage.Add(it->second.area);
    it = t.seen.erase(it);
  }
  const bool stateChanged = (desktop != nullptr) != t.hadDesktop;
  t.hadDesktop = desktop != nullptr;
  if (t.all || stateChanged) {
    t.all = false;
    damage.any = true;
    damage.whole = true;
  }
  // Comes after the walk, which has to run even for a whole frame to bring the records up to date
  // for the next comparison.
  if (damage.whole) damage.rects.assign(1, screen);
  return damage;
}

void DamageAll() { State().all = true; }

void ResetDamage() {
  Tracker& t = State();
  t.seen.clear();
  t.all = true;
  t.hadDesktop = false;
  t.drawing = false;
}

const std::vector<GuiRect>* DrawingDamage() { return State().drawing ? &State().drawingRects : nullptr; }

void SetDrawingDamage(const std::vector<GuiRect>* rects) {
  Tracker& t = State();
  t.drawing = rects != nullptr;
  // Copied, so the pointer DrawingDamage hands out refers to the tracker's own rects and not to
  // the caller's.
  if (rects) t.drawingRects = *rects;
}

}  // namespace nvx::kvwindows
