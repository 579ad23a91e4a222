// Position and size of objects, and the layout pass that turns them into
// screen rects: only dirty objects are recomputed, a parent before its
// children, and every child again whenever its parent is.
#include <cmath>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectState.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

// Keeps positions relative to the parent's client area and derives screen rects from them on
// demand. Setters store the new numbers and go through Changed, which sets layoutDirty and tells
// the class; nothing is recomputed until Layout runs. The two screen getters call it themselves
// before they copy a rect out. Layout climbs to the outermost dirty ancestor and recomputes that
// subtree downwards, since each child starts from its parent's clientRect. Rects include both
// corners, so x 10 and width 100 span 10 to 109.
GuiRect ParentRelativeRect(const GuiObject* object) {
  return GuiRect{object->x, object->y, object->x + object->width - 1, object->y + object->height - 1};
}

// The border wins over a frame when both flags are set. With neither, the rect already stored is
// handed back, so ComputeRects leaves it as it was.
GuiRect DecorationRect(const GuiObject* object) {
  const GuiRect& s = object->screenRect;
  if (object->flags & GF_BORDER) return GuiRect{s.x1 - 1, s.y1 - 1, s.x2 + 1, s.y2 + 1};
  if (object->flags & (GF_FRAME | GF_FRAME2)) {
    const SchemeSpriteInfo& leftTop = Sprite(FRAME_LEFT_TOP);
    const SchemeSpriteInfo& rightBottom = Sprite(FRAME_RIGHT_BOTTOM);
    return GuiRect{s.x1 - leftTop.width, s.y1 - leftTop.height, s.x2 + rightBottom.width, s.y2 + rightBottom.height};
  }
  return object->decorationRect;
}

void ComputeRects(GuiObject* object) {
  ++Objects().layoutPasses;
  const GuiClass* guiClass = object->guiClass;
  if (guiClass && guiClass->GetMargins) guiClass->GetMargins(&object->margins, object->classData);
  // The parent's clientRect must be current here, which is why layout runs from the top down. With
  // x 10, width 100 and a parent client edge at 5, the screen rect runs from 15 to 114; margins of
  // 3 on both sides leave a client rect from 18 to 111.
  float x1 = object->x, y1 = object->y;
  if (GuiObject* parent = object->parent) {
    x1 += parent->clientRect.x1;
    y1 += parent->clientRect.y1;
  }
  object->screenRect = GuiRect{x1, y1, x1 + object->width - 1, y1 + object->height - 1};
  const GuiMargins& m = object->margins;
  const GuiRect& s = object->screenRect;
  object->clientRect = GuiRect{s.x1 + m.left, s.y1 + m.top, s.x2 - m.right, s.y2 - m.bottom};
  object->decorationRect = DecorationRect(object);
  object->layoutDirty = 0;
}

void LayoutSubtree(GuiObject* object);

void LayoutChildren(GuiObject* object) {
  for (ItemNode* node = object->children.first; node; node = node->next)
    LayoutSubtree(static_cast<GuiObject*>(node->item));
}

// A geometry change: the layout is due and the class learns the new rect.
void Changed(GuiObject* object) {
  // Set before the event, so a handler that asks for a screen rect already gets the new one.
  object->layoutDirty = 1;
  GuiRect rect = ParentRelativeRect(object);
  SendEvent(object, EvRectChanged, &rect);
}

void ChangedWithParent(GuiObject* object) {
  Changed(object);
  MarkRedraw(object);
  MarkRedraw(object->parent);
}

// The top-most dirty object among the object and its ancestors: laying it
// out brings the whole chain down to the object up to date.
GuiObject* TopDirty(GuiObject* object) {
  // Climbs to the root without stopping at the first dirty object, because a clean parent may
  // itself sit under a dirty one.
  GuiObject* top = nullptr;
  for (GuiObject* o = object; o; o = o->parent)
    if (o->layoutDirty) top = o;
  return top;
}

void LayoutSubtree(GuiObject* object) {
  ComputeRects(object);
  LayoutChildren(object);
}

}  // namespace

void Layout(GuiObject* object) {
  if (GuiObject* top = object ? TopDirty(object) : nullptr) LayoutSubtree(top);
}

uint64_t LayoutPasses() { return Objects().layoutPasses; }

namespace objects {

float GetFrameTime() { return Device().frameStep; }
float GetWidth(GuiObject* object) { return object ? object->width : -1.0f; }
float GetHeight(GuiObject* object) { return object ? object->height : -1.0f; }
float GetX(GuiObject* object) { return object ? object->x : -1.0f; }
float GetY(GuiObject* object) { return object ? object->y : -1.0f; }

void GetRect(GuiObject* object, GuiRect* rect) {
  if (object && rect) *rect = ParentRelativeRect(object);
}

void SetRect(GuiObject* object, const GuiRect* rect) {
  if (!object || !rect) return;
  object->x = rect->x1;
  object->y = rect->y1;
  object->width = rect->x2 - rect->x1 + 1;
  object->height = rect->y2 - rect->y1 + 1;
  Changed(object);
  MarkRedraw(object);
  // Comes last because a listener may destroy the object; nothing here touches it afterwards.
  Notify(object, kNotifyRectChanged, 0);
}

void SetWidth(GuiObject* object, float width) {
  if (!object) return;
  object->width = width;
  ChangedWithParent(object);
  Notify(object, kNotifyRectChanged, 0);
}

void SetHeight(GuiObject* object, float height) {
  if (!object) return;
  object->height = height;
  ChangedWithParent(object);
  Notify(object, kNotifyRectChanged, 0);
}

void SetX(GuiObject* object, float x) {
  if (!object) return;
  // Drops the fraction towards zero: 10.7 becomes 10 and -10.7 becomes -10.
  object->x = std::trunc(x);
  ChangedWithParent(object);
}

void SetY(GuiObject* object, float y) {
  if (!object) return;
  object->y = std::trunc(y);
  ChangedWithParent(object);
}

void GetMargins(GuiObject* object, GuiMargins* margins) {
  if (object && margins) *margins = object->margins;
}

void GetClientScreenRect(GuiObject* object, GuiRect* rect) {
  if (!object || !rect) return;
  Layout(object);
  *rect = object->clientRect;
}

void GetScreenRect(GuiObject* object, GuiRect* rect) {
  if (!object || !rect) return;
  Layout(object);
  *rect = object->screenRect;
}

}  // namespace objects
}  // namespace nvx::kvwindows
