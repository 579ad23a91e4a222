// The clipped drawing of an object tree, back to front.
#include <algorithm>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Damage.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

// True when the rects overlap, and then a becomes the overlap; a stays as
// it was otherwise.
bool Intersect(GuiRect& a, const GuiRect& b) {
  if (a.x2 < b.x1 || a.x1 > b.x2 || a.y2 < b.y1 || a.y1 > b.y2) return false;
  a = GuiRect{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
  return true;
}

DrawInfo DrawInfoOf(const GuiObject* object) {
  const Scheme& scheme = LoadedScheme();
  return DrawInfo{
      .flags = object->flags,
      .text = object->text,
      .width = object->width,
      .height = object->height,
      .font = object->font,
      .screenRect = object->screenRect,
      .textColor = object->textColorSet ? &object->textColor : &scheme.textColor,
      .paneColor = object->paneColorSet ? &object->paneColor : &scheme.paneColor,
  };
}

// A focus moved by keys is outlined over what its class drew, along the
// part of it that is not cut away, in the scheme's focus colour.
void DrawFocus(const GuiObject* object, const DrawInfo& info, const GuiRect& shown) {
  if (!(object->flags & GF_FOCUSED) || !FocusShown() || shown.x2 < shown.x1 || shown.y2 < shown.y1) return;
  const Scheme& scheme = LoadedScheme();
  Device().engine->DrawRectOutline(&shown, scheme.focusColorSet ? &scheme.focusColor : info.textColor);
}

// The border or frame around the object (under the decoration clip), then
// the object itself under its own clip.
void DrawObjectIn(GuiObject* object, const DrawInfo& info, const GuiRect* clip, const GuiRect* decorationClip,
                  const GuiRect& shown) {
  IEngine* engine = Device().engine;
  if (decorationClip && (object->flags & GF_BORDER)) {
    engine->SetClip(decorationClip);
    engine->DrawRectOutline(&object->decorationRect, info.paneColor);
  } else if (decorationClip && (object->flags & (GF_FRAME | GF_FRAME2))) {
    engine->SetClip(decorationClip);
    DrawFrame(object->decorationRect, (object->flags & GF_FRAME) != 0);
  }
  if (!clip) return;
  engine->SetClip(clip);
  if (object->guiClass && object->guiClass->Draw) object->guiClass->Draw(&info, object->classData);
  DrawFocus(object, info, shown);
}

// A frame that draws only what changed draws the object once in each
// changed rect it meets, its clips cut to that rect; the rects share no
// pixel, so every pixel sees the objects' drawing once, in tree order.
void DrawObject(GuiObject* object, const GuiRect& clip, const GuiRect& decorationClip, const GuiRect& shown) {
  const DrawInfo info = DrawInfoOf(object);
  const std::vector<GuiRect>* damage = DrawingDamage();
  if (!damage) return DrawObjectIn(object, info, &clip, &decorationClip, shown);
  for (const GuiRect& rect : *damage) {
    GuiRect body = clip, decoration = decorationClip;
    const bool bodyShown = Intersect(body, rect);
    const bool decorationShown = Intersect(decoration, rect);
    if (bodyShown || decorationShown)
      DrawObjectIn(object, info, bodyShown ? &body : nullptr, decorationShown ? &decoration : nullptr, shown);
  }
}

// Whether the object is drawn in this frame; r becomes the area it is drawn in.
bool TakeRedraw(GuiObject* object, GuiRect& r, const GuiRect& clip, const GuiRect* limit) {
  if (QueryObject(object, QueryRedraw)) object->redrawCount = Device().engine->GetBufferCount();
  bool draw = false;
  if (object->redrawCount > 0) {
    --object->redrawCount;
    draw = true;
  } else {
    draw = Intersect(r, clip);
  }
  if (limit && draw) draw = Intersect(r, *limit);
  return draw;
}

void DrawChildren(GuiObject* object, const GuiRect& clip, const GuiRect* limit) {
  const GuiRect clientLimit = object->clientRect;
  const GuiRect* childLimit = QueryObject(object, QueryClipChildren) ? &clientLimit : limit;
  for (ItemNode* node = object->children.last; node; node = node->previous)
    DrawTree(static_cast<GuiObject*>(node->item), clip, childLimit);
}

}  // namespace

void DrawTree(GuiObject* object, GuiRect clip, const GuiRect* limit) {
  if (!object || !(object->flags & GF_VISIBLE)) return;
  Layout(object);
  GuiRect r = object->screenRect;
  GuiRect f = object->decorationRect;
  const bool draw = TakeRedraw(object, r, clip, limit);
  Intersect(f, clip);
  GuiRect shown = object->screenRect;
  if (limit && !Intersect(shown, *limit)) shown = GuiRect{0, 0, -1, -1};
  if (draw) DrawObject(object, r, f, shown);
  DrawChildren(object, r, limit);
}

}  // namespace nvx::kvwindows
