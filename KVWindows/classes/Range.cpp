/*
 * Keeps an integer between two bounds and shows it as a thumb on a groove. Setters and pointer
 * drags both store into the shared data and then go through Update, which clamps the value and
 * derives the fraction that drawing uses. Dragging also notifies the owner's listeners, while the
 * setters do not. Outside callers come in through a table of locked entries, whose address also
 * serves to recognise the class's own objects.
 */
#include "KVWindows/classes/Range.h"

#include <algorithm>
#include <cmath>

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

struct RangeData {
  GuiObject* owner;
  int32_t flags;
  int16_t redraw;
  int32_t value;
  // Either bound may be the larger; A is where the fraction starts before mirroring.
  int32_t a, b;
  float fraction;    // of the way from A to B the thumb stands, mirrored when asked
  PointerDrag drag;  // the thumb follows the pointer
};

bool Horizontal(const RangeData* data) { return data->flags & RANGE_HORIZONTAL; }

// Clamps the value between the bounds and places the thumb. Equal bounds
// leave nothing to divide by: the thumb then stands at A's end.
void Update(RangeData* data) {
  // std::clamp needs its lower bound first, and A may exceed B, so the bounds are sorted here.
  data->value = std::clamp(data->value, std::min(data->a, data->b), std::max(data->a, data->b));
  // Taken in double because the difference of two int32_t values can overflow. The sign is kept,
  // so descending bounds work: A = 100, B = 0 and value 25 give -75 / -100 = 0.75, or 0.25 when
  // mirrored.
  double span = double(data->b) - double(data->a);
  float fraction = span == 0 ? 0.0f : float((double(data->value) - double(data->a)) / span);
  if (data->flags & RANGE_MIRRORED) fraction = 1.0f - fraction;
  if (fraction != data->fraction) data->redraw = 1;
  data->fraction = fraction;
}

void Create(void* classData, GuiObject* object, const void* parameters) {
  // Missing parameters stand for all zeros: no flags, so a vertical range, with both bounds and
  // the value at 0.
  static const RangeParams kNone = {};
  const RangeParams* params = parameters ? static_cast<const RangeParams*>(parameters) : &kNone;
  RangeData* data = DataOf(classData);
  *data = {.owner = object,
           .flags = params->flags,
           .redraw = 1,
           .value = params->value,
           .a = params->a,
           .b = params->b,
           .fraction = -1.0f,
           .drag = {}};
  // The fraction starts at -1, outside 0 to 1, so this first call always stores a real one.
  Update(data);
  // Only the size across the track is fitted to the thumb; the length stays as the object has it.
  if (Horizontal(data)) {
    gui->SetHeight(object, Sprite(SLIDER_HOR).height);
  } else {
    gui->SetWidth(object, Sprite(SLIDER_VER).width);
  }
}

void DrawHorizontal(const RangeData* data, const GuiRect& r) {
  float thickness = Sprite(FRAME_TOP).height + Sprite(FRAME_BOTTOM).height;
  // Centres the groove across the control on a whole pixel: y1 = 10, y2 = 29 and thickness 4 give
  // 17.5, cut to 17, so the frame covers 17 to 20. The thumb is drawn after the frame to lie on
  // top of it.
  float g = std::trunc((r.y1 + r.y2 - thickness) * 0.5f);
  const SchemeSpriteInfo& thumb = Sprite(SLIDER_HOR);
  float offset = std::trunc((r.x2 - r.x1 - thumb.width) * data->fraction);
  DrawFrame({r.x1, g, r.x2, g + thickness - 1}, false);
  DrawSprite(thumb.handle, r.x1 + offset, r.y1);
}

void DrawVertical(const RangeData* data, const GuiRect& r) {
  float thickness = Sprite(FRAME_LEFT).width + Sprite(FRAME_RIGHT).width;
  float g = std::trunc((r.x1 + r.x2 - thickness) * 0.5f);
  const SchemeSpriteInfo& thumb = Sprite(SLIDER_VER);
  float offset = std::trunc((r.y2 - r.y1 - thumb.height) * data->fraction);
  DrawFrame({g, r.y1, g + thickness - 1, r.y2}, false);
  DrawSprite(thumb.handle, r.x1, r.y1 + offset);
}

void Draw(const DrawInfo* d, void* classData) {
  const RangeData* data = DataOf(classData);
  if (Horizontal(data)) {
    DrawHorizontal(data, d->screenRect);
  } else {
    DrawVertical(data, d->screenRect);
  }
}

// Where along the track the pointer stands, 0 at A's end and 1 at B's;
// a track no longer than the thumb counts as A's end.
float PointerFraction(const RangeData* data, const PointerEvent* pointer) {
  GuiRect r;
  gui->GetScreenRect(data->owner, &r);
  float f;
  if (Horizontal(data)) {
    float thumb = Sprite(SLIDER_HOR).width;
    float track = r.x2 - r.x1 - thumb;
    // Half the thumb is taken off so that the pointer stands for the thumb's centre: with x1 =
    // 100, x2 = 300 and a thumb 20 wide the track is 180, and a pointer at 200 gives 90 / 180 =
    // 0.5.
    f = track > 0 ? (pointer->x - r.x1 - thumb / 2) / track : 0.0f;
  } else {
    float thumb = Sprite(SLIDER_VER).height;
    float track = r.y2 - r.y1 - thumb;
    f = track > 0 ? 1.0f - (pointer->y - r.y1 - thumb / 2) / track : 0.0f;
  }
  // std::clamp would let a NaN through, and Drag converts the result to an integer, which is
  // undefined for NaN.
  return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

void Drag(RangeData* data, const PointerEvent* pointer) {
  double span = double(data->b) - double(data->a);
  // Truncation rounds towards A, so B is reached only at a full fraction: bounds 0 and 10 at 0.57
  // give 5.
  data->value = int32_t(double(data->a) + std::trunc(span * PointerFraction(data, pointer)));
  Update(data);
  // Sent after Update, so a listener that reads the value gets the clamped one. It goes out on
  // each drag move, even if the value stayed the same.
  gui->Notify(data->owner, kRangeMoved, 0);
}

int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  RangeData* data = DataOf(classData);
  const PointerEvent* pointer = static_cast<const PointerEvent*>(argument);
  switch (code) {
    case EvMouseDown:
      // A press only arms the drag; the value first changes on the next move.
      if (pointer && pointer->button == 0) data->drag.Begin(*pointer);
      return 1;
    case EvMouseUp:
    case EvFocusLost: data->drag.End(); return 1;
    case EvFocusGained: return 1;
    case EvMouseMove:
      if (data->drag.active && pointer) Drag(data, pointer);
      return 0;
    default: return 0;
  }
}

// Declared ahead because the table needs these functions, while their bodies reach the table
// through RangeOf.
NvxFlag SetValue(GuiObject* range, int32_t value);
NvxFlag SetMin(GuiObject* range, int32_t a);
NvxFlag SetMax(GuiObject* range, int32_t b);
int32_t GetValue(GuiObject* range);
int32_t GetMin(GuiObject* range);
int32_t GetMax(GuiObject* range);

const IRange rangeTable = {
    .GetValue = Locked<GetValue>,
    .SetValue = Locked<SetValue>,
    .GetMin = Locked<GetMin>,
    .SetMin = Locked<SetMin>,
    .GetMax = Locked<GetMax>,
    .SetMax = Locked<SetMax>,
};

void* GetClassI(void*) { return const_cast<IRange*>(&rangeTable); }

// The range data of the object, or null for an object of another class.
RangeData* RangeOf(GuiObject* range) { return OwnClassData<RangeData>(gui, range, &rangeTable); }

// The getters answer -1 for an object of another class, which a range whose bounds include -1 can
// also return.
int32_t GetValue(GuiObject* range) {
  RangeData* data = RangeOf(range);
  return data ? data->value : -1;
}
int32_t GetMin(GuiObject* range) {
  RangeData* data = RangeOf(range);
  return data ? data->a : -1;
}
int32_t GetMax(GuiObject* range) {
  RangeData* data = RangeOf(range);
  return data ? data->b : -1;
}

// Update clamps after each single store, so the order of calls matters: set the bounds before a
// value outside the old ones. With value 5 in 0 to 10, SetMin(7) moves the value to 7, and a later
// SetMin(0) does not bring 5 back.
NvxFlag Set(GuiObject* range, int32_t RangeData::*field, int32_t value) {
  RangeData* data = RangeOf(range);
  if (!data) return 0;
  data->*field = value;
  Update(data);
  return 1;
}
NvxFlag SetValue(GuiObject* range, int32_t value) { return Set(range, &RangeData::value, value); }
NvxFlag SetMin(GuiObject* range, int32_t a) { return Set(range, &RangeData::a, a); }
NvxFlag SetMax(GuiObject* range, int32_t b) { return Set(range, &RangeData::b, b); }

const GuiClass rangeClass = MakeClass({
    .Query = QueryTypeAndRedraw<RangeData, GUI_RANGE>,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .GetClassI = GetClassI,
});

}  // namespace

const BuiltInClass kRangeClass = {.table = &rangeClass, .dataSize = sizeof(RangeData)};

}  // namespace nvx::kvwindows
