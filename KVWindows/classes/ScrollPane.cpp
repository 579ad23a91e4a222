// The scroll pane class. Sections: the pane's data, zones and press actions; scrolling, thumbs and the content
// (SetContent, Adopt, Forget); then (each opens with a "// ---" line) hit zones and pointer tracking; drawing;
// the class table; the pane's own table.
#include "KVWindows/classes/ScrollPane.h"

#include <cmath>
#include <initializer_list>

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/classes/PressTracker.h"
#include "KVWindows/classes/WidgetSupport.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {
namespace {

enum Axis : int { AXIS_X = 0, AXIS_Y = 1 };

// The per-axis fields are pairs (x first), so one routine serves both bars.
// The press holds a zone of a bar and lights an arrow's zone as its hover;
// StateOf tells the ScrollState they stand for.
struct PaneData {
  GuiObject* owner;
  int32_t bars;  // ScrollBars
  PressTracker press;
  GuiObject* content;
  float thickness;
  int16_t redraw;
  float view[2];  // pane size less 1 and less the bar across
  float contentSize[2];
  float scroll[2];
  float thumbPos[2];  // from the end of the first arrow
  float thumbLength[2];
  float grab;
  int32_t repeatDelay;
  float arrowSpeed;     // pixels per second
  int16_t relayingOut;  // set while the pane refreshes its own layout
};

// What a press on each zone starts.
enum Action : int { ACT_NONE, ACT_ARROW, ACT_PAGE, ACT_THUMB };
struct ZoneAction {
  Action action;
  Axis axis;
  int direction;  // -1 towards the start of the content, +1 towards its end
  int32_t state;
};
constexpr ZoneAction kZoneActions[] = {
    {ACT_NONE, AXIS_X, 0, SCROLL_IDLE},           {ACT_ARROW, AXIS_X, -1, SCROLL_LEFT_HELD},
    {ACT_PAGE, AXIS_X, -1, SCROLL_PAGING_LEFT},   {ACT_THUMB, AXIS_X, 0, SCROLL_HORIZONTAL_DRAG},
    {ACT_PAGE, AXIS_X, +1, SCROLL_PAGING_RIGHT},  {ACT_ARROW, AXIS_X, +1, SCROLL_RIGHT_HELD},
    {ACT_ARROW, AXIS_Y, -1, SCROLL_UP_HELD},      {ACT_PAGE, AXIS_Y, -1, SCROLL_PAGING_UP},
    {ACT_THUMB, AXIS_Y, 0, SCROLL_VERTICAL_DRAG}, {ACT_PAGE, AXIS_Y, +1, SCROLL_PAGING_DOWN},
    {ACT_ARROW, AXIS_Y, +1, SCROLL_DOWN_HELD},
};
constexpr int kZoneCount = sizeof(kZoneActions) / sizeof(kZoneActions[0]);

// An arrow or a track pauses while the pointer is off it; a thumb follows
// the pointer wherever it goes.
bool Pauses(int32_t zone) { return kZoneActions[zone].action == ACT_ARROW || kZoneActions[zone].action == ACT_PAGE; }

int32_t StateOf(const PaneData& d) {
  const PressTracker& press = d.press;
  if (press.Held()) {
    int32_t active = kZoneActions[press.part].state;
    return Pauses(press.part) && !press.on ? active + kScrollSuspended : active;
  }
  return press.hover != ZONE_NONE ? kScrollHover + kZoneActions[press.hover].state : SCROLL_IDLE;
}

IScrollPane paneTable = {};

bool BarShown(const PaneData& d, Axis axis) {
  return (d.bars & (axis == AXIS_X ? SCROLL_HORIZONTAL : SCROLL_VERTICAL)) != 0;
}

float Extent(const GuiRect& r, Axis axis) { return axis == AXIS_X ? r.x2 - r.x1 : r.y2 - r.y1; }

float ContentSize(const PaneData& d, Axis axis) {
  if (!d.content) return 0.0f;
  GuiRect r = {};
  gui->GetRect(d.content, &r);
  return Extent(r, axis) + 1.0f;
}

PaneData* PaneOf(GuiObject* pane) { return OwnClassData<PaneData>(gui, pane, &paneTable); }

void Update(PaneData& d);

void ScrollTo(PaneData& d, Axis axis, float position) {
  if (std::isnan(position)) return;
  float size = ContentSize(d, axis);
  float scroll = position;
  if (size - position < d.view[axis]) scroll = size - d.view[axis];
  if (scroll < 0.0f) scroll = 0.0f;
  d.scroll[axis] = scroll;
  if (axis == AXIS_X) gui->SetX(d.content, -std::trunc(scroll));
  else gui->SetY(d.content, -std::trunc(scroll));
  Update(d);
}

void ScrollBy(PaneData& d, Axis axis, float amount) { ScrollTo(d, axis, d.scroll[axis] + amount); }

void FitThumb(PaneData& d, Axis axis) {
  float track = d.view[axis] - 2.0f * d.thickness;
  float size = d.contentSize[axis];
  if (size > d.view[axis] && size > 0.0f) {
    d.thumbLength[axis] = std::trunc(d.view[axis] * track / size);
    d.thumbPos[axis] = std::trunc((track - d.thumbLength[axis]) * d.scroll[axis] / (size - d.view[axis]));
  } else {
    d.thumbPos[axis] = 0.0f;
    d.thumbLength[axis] = track;
  }
}

// The margins follow the bars only at a layout pass; a change of the same
// width marks the pane for one without moving anything.
void RefreshLayout(PaneData& d) {
  d.relayingOut = 1;
  gui->SetWidth(d.owner, gui->GetWidth(d.owner));
  d.relayingOut = 0;
}

void Update(PaneData& d) {
  GuiRect r = {};
  gui->GetRect(d.owner, &r);
  for (Axis axis : {AXIS_X, AXIS_Y}) d.contentSize[axis] = ContentSize(d, axis);
  int32_t oldBars = d.bars;
  if (d.bars & SCROLL_AUTOMATIC) {
    // A bar takes room from the other axis's view, which can make that
    // axis need its own bar; two rounds settle it (bars are only added).
    bool across = false, down = false;
    for (int round = 0; round < 2; ++round) {
      across = Extent(r, AXIS_X) - (down ? d.thickness : 0.0f) < d.contentSize[AXIS_X];
      down = Extent(r, AXIS_Y) - (across ? d.thickness : 0.0f) < d.contentSize[AXIS_Y];
    }
    d.bars &= ~(SCROLL_HORIZONTAL | SCROLL_VERTICAL);
    if (across) d.bars |= SCROLL_HORIZONTAL;
    if (down) d.bars |= SCROLL_VERTICAL;
  }
  d.view[AXIS_Y] = Extent(r, AXIS_Y) - (BarShown(d, AXIS_X) ? d.thickness : 0.0f);
  d.view[AXIS_X] = Extent(r, AXIS_X) - (BarShown(d, AXIS_Y) ? d.thickness : 0.0f);
  for (Axis axis : {AXIS_X, AXIS_Y}) {
    // Content that shrank leaves the view past its end: show its end, or
    // its start when it fits the view now.
    if (d.scroll[axis] > 0.0f && d.contentSize[axis] - d.view[axis] < d.scroll[axis])
      ScrollTo(d, axis, d.contentSize[axis] - d.view[axis]);
  }
  for (Axis axis : {AXIS_X, AXIS_Y})
    if (BarShown(d, axis)) FitThumb(d, axis);
  d.redraw = 1;
  if (d.bars != oldBars && !d.relayingOut) RefreshLayout(d);
}

int32_t ContentListener(GuiObject* object, int32_t code, int32_t, void* user) {
  auto* d = static_cast<PaneData*>(user);
  if (code == kNotifyRectChanged && object && object == d->content) Update(*d);
  return 0;
}

// The pane itself or an object it lies in cannot become its content: the
// tree would close into a loop.
bool Encloses(GuiObject* content, GuiObject* pane) {
  for (GuiObject* o = pane; o; o = gui->GetParent(o))
    if (o == content) return true;
  return false;
}

void Adopt(PaneData& d, GuiObject* content) {
  if (!content || Encloses(content, d.owner)) return;
  gui->AddChild(d.owner, content);
  d.content = content;
  gui->AddListener(content, ContentListener, &d);
  GuiRect r = {};
  gui->GetRect(content, &r);
  GuiRect atOrigin = {0.0f, 0.0f, r.x2 - r.x1, r.y2 - r.y1};
  gui->SetRect(content, &atOrigin);
}

// A content taken away by other means than SetContent also loses the
// pane's listener, which would otherwise outlive the pane.
void Forget(PaneData& d) {
  if (d.content) gui->RemoveListener(d.content, ContentListener);
  d.content = nullptr;
}

void SetContent(PaneData& d, GuiObject* content) {
  if (content == d.content || (content && Encloses(content, d.owner))) return;
  GuiObject* old = d.content;
  Forget(d);
  if (old) gui->RemoveChild(d.owner, old);
  // The new content stands at the origin; a scroll kept from the old one
  // would disagree with it.
  d.scroll[AXIS_X] = d.scroll[AXIS_Y] = 0.0f;
  Adopt(d, content);
  Update(d);
}

// --- hit zones and pointer tracking --------------------------------------

int32_t BarZone(const PaneData& d, Axis axis, float along, float start) {
  int32_t first = axis == AXIS_X ? ZONE_LEFT_ARROW : ZONE_UP_ARROW;
  float t = d.thickness;
  float trackStart = start + t;
  float thumbStart = trackStart + d.thumbPos[axis];
  if (along < trackStart) return first;
  if (along < thumbStart) return first + 1;
  if (along < thumbStart + d.thumbLength[axis]) return first + 2;
  if (along <= start + d.view[axis] - t) return first + 3;
  if (along < start + d.view[axis]) return first + 4;
  return ZONE_NONE;
}

int32_t Zone(const PaneData& d, float x, float y) {
  GuiRect s = {};
  gui->GetScreenRect(d.owner, &s);
  float t = d.thickness;
  if (BarShown(d, AXIS_X) && y > s.y2 - t && y <= s.y2) {
    int32_t zone = BarZone(d, AXIS_X, x, s.x1);
    if (zone != ZONE_NONE) return zone;
  }
  if (BarShown(d, AXIS_Y) && x > s.x2 - t && x <= s.x2) return BarZone(d, AXIS_Y, y, s.y1);
  return ZONE_NONE;
}

float ArrowStep(const PaneData& d) { return float(d.repeatDelay) * d.arrowSpeed * 0.25f / 500.0f; }

void Press(PaneData& d, const PointerEvent& p) {
  int32_t zone = Zone(d, p.x, p.y);
  const ZoneAction& a = kZoneActions[zone];
  uint32_t now = Now();
  GuiRect s = {};
  gui->GetScreenRect(d.owner, &s);
  float start = a.axis == AXIS_X ? s.x1 : s.y1;
  float pointer = a.axis == AXIS_X ? p.x : p.y;
  d.press.Press(zone);
  switch (a.action) {
    case ACT_ARROW:
      ScrollBy(d, a.axis, a.direction * ArrowStep(d));
      d.press.RepeatAfter(now, d.repeatDelay);
      break;
    case ACT_PAGE:
      ScrollBy(d, a.axis, a.direction * d.view[a.axis]);
      d.press.RepeatAfter(now, 2 * d.repeatDelay);
      break;
    case ACT_THUMB: d.grab = start + d.thickness + d.thumbPos[a.axis] - pointer; break;
    case ACT_NONE: break;
  }
}

void DragThumb(PaneData& d, Axis axis, const PointerEvent& p) {
  GuiRect s = {};
  gui->GetScreenRect(d.owner, &s);
  float start = axis == AXIS_X ? s.x1 : s.y1;
  float pointer = axis == AXIS_X ? p.x : p.y;
  float free = d.view[axis] - 2.0f * d.thickness - d.thumbLength[axis];
  // A thumb that fills its track has nowhere to go.
  if (free <= 0.0f) return;
  ScrollTo(d, axis, (d.contentSize[axis] - d.view[axis]) * (pointer + d.grab - start - d.thickness) / free);
}

// A held arrow scrolls what is owed since its last step; a held track
// pages once a delay has passed. Both wait while the pointer is off them,
// an arrow owing nothing for that time.
void Repeat(PaneData& d, uint32_t now) {
  const ZoneAction& a = kZoneActions[d.press.part];
  if (!d.press.RepeatDue(now)) return;
  if (a.action == ACT_ARROW) {
    float owed = float(d.press.Overdue(now)) * d.arrowSpeed / 500.0f;
    d.press.RepeatAfter(now, 0);
    ScrollBy(d, a.axis, a.direction * owed);
  } else {
    d.press.RepeatAfter(now, d.repeatDelay);
    ScrollBy(d, a.axis, a.direction * d.view[a.axis]);
  }
}

bool IsArrowZone(int32_t zone) { return kZoneActions[zone].action == ACT_ARROW; }

void Track(PaneData& d, const PointerEvent& p) {
  int32_t zone = Zone(d, p.x, p.y);
  PressTracker& press = d.press;
  if (!press.Held()) {
    if (IsArrowZone(zone)) press.hover = zone;
    return;
  }
  uint32_t now = Now();
  PressTracker::Move move = press.Follow(zone);
  const ZoneAction& a = kZoneActions[press.part];
  if (a.action == ACT_THUMB) {
    DragThumb(d, a.axis, p);
  } else if (move == PressTracker::MOVE_STAYED && !press.on) {
    if (a.action == ACT_ARROW) press.RepeatAfter(now, 0);
    return;
  } else if (move == PressTracker::MOVE_STAYED) {
    Repeat(d, now);
  }
  d.redraw = 1;
}

// --- drawing ---------------------------------------------------------------

void DrawSpriteAt(int sprite, float x, float y) { DrawSprite(Sprite(sprite).handle, x, y); }

int ArrowSprite(int32_t state, int32_t held, int up) {
  if (state == held) return up + 2;
  if (state == kScrollHover + held) return up + 1;
  return up;
}

void DrawHorizontalBar(const PaneData& d, const GuiRect& r) {
  float t = d.thickness;
  float y = r.y2 - t + 1.0f;
  float track = d.view[AXIS_X] - 2.0f * t;
  if (d.thumbLength[AXIS_X] < track) DrawBarH(SCROLLBARHOR_START, r.x1 + t, y, track);
  int32_t state = StateOf(d);
  int thumb = state == SCROLL_HORIZONTAL_DRAG ? SLIDERHOR_DOWN_START : SLIDERHOR_UP_START;
  DrawBarH(thumb, r.x1 + t + d.thumbPos[AXIS_X], y, d.thumbLength[AXIS_X]);
  DrawSpriteAt(ArrowSprite(state, SCROLL_LEFT_HELD, ARROW_LEFT_UP), r.x1, y);
  float end = r.x1 + d.view[AXIS_X] - 1.0f;
  DrawSpriteAt(ArrowSprite(state, SCROLL_RIGHT_HELD, ARROW_RIGHT_UP), end - t + 1.0f, y);
}

void DrawVerticalBar(const PaneData& d, const GuiRect& r) {
  float t = d.thickness;
  float x = r.x2 - t + 1.0f;
  float track = d.view[AXIS_Y] - 2.0f * t;
  if (d.thumbLength[AXIS_Y] < track) DrawBarV(SCROLLBARVER_START, x, r.y1 + t, track);
  int32_t state = StateOf(d);
  int thumb = state == SCROLL_VERTICAL_DRAG ? SLIDERVER_DOWN_START : SLIDERVER_UP_START;
  DrawBarV(thumb, x, r.y1 + t + d.thumbPos[AXIS_Y], d.thumbLength[AXIS_Y]);
  DrawSpriteAt(ArrowSprite(state, SCROLL_UP_HELD, ARROW_UP_UP), x, r.y1);
  float end = r.y1 + d.view[AXIS_Y] - 1.0f;
  DrawSpriteAt(ArrowSprite(state, SCROLL_DOWN_HELD, ARROW_DOWN_UP), x, end - t + 1.0f);
}

// --- the class table -------------------------------------------------------

void GetMargins(GuiMargins* margins, void* data) {
  auto* d = static_cast<PaneData*>(data);
  margins->left = 0.0f;
  margins->top = 0.0f;
  margins->right = BarShown(*d, AXIS_Y) ? d->thickness : 0.0f;
  margins->bottom = BarShown(*d, AXIS_X) ? d->thickness : 0.0f;
}

void Create(void* data, GuiObject* object, const void* parameters) {
  auto* d = static_cast<PaneData*>(data);
  *d = PaneData{};
  d->owner = object;
  d->thickness = Sprite(ARROW_DOWN_UP).width;
  d->relayingOut = 1;  // a new object is laid out before it is first drawn
  if (parameters) {
    const auto* p = static_cast<const ScrollPaneParams*>(parameters);
    d->bars = p->bars;
    d->repeatDelay = p->repeatDelay;
    d->arrowSpeed = p->arrowSpeed;
    Adopt(*d, p->content);
  }
  Update(*d);
  d->relayingOut = 0;
}

void Destroy(void* data) {
  auto* d = static_cast<PaneData*>(data);
  Forget(*d);
  KernelFree(d);
}

void Draw(const DrawInfo* info, void* data) {
  auto* d = static_cast<PaneData*>(data);
  const GuiRect& r = info->screenRect;
  float t = d->thickness;
  GuiRect clip = ClipOr(r);
  if (BarShown(*d, AXIS_X) && BarShown(*d, AXIS_Y)) FillRect(*info->paneColor, GuiRect{r.x2 - t, r.y2 - t, r.x2, r.y2});
  if (BarShown(*d, AXIS_X) && r.y2 - t < clip.y2) DrawHorizontalBar(*d, r);
  if (BarShown(*d, AXIS_Y) && r.x2 - t < clip.x2) DrawVerticalBar(*d, r);
}

int32_t HandleEvent(int32_t code, void* argument, void* data) {
  auto* d = static_cast<PaneData*>(data);
  switch (code) {
    case EvMouseDown: {
      const auto* p = static_cast<const PointerEvent*>(argument);
      if (!p || p->button != 0) return 0;
      Press(*d, *p);
      d->redraw = 1;
      return 1;
    }
    case EvMouseMove:
      if (argument) Track(*d, *static_cast<const PointerEvent*>(argument));
      return 1;
    case EvMouseUp:
      // A pressed part acts on the press and while held, not on the release.
      gui->SetFocus(d->content);
      d->press.Cancel();
      d->redraw = 1;
      return 1;
    case EvFocusLost:
      d->press.Cancel();
      d->redraw = 1;
      return 1;
    case EvRectChanged:
      if (d->relayingOut) return 1;
      ScrollTo(*d, AXIS_X, 0.0f);
      ScrollTo(*d, AXIS_Y, 0.0f);
      return 1;
    case EvFlagsChanged: d->redraw = 1; return 1;
    case EvChildRemoved: Forget(*d); return 1;
    case EvMouseLeave:
    case EvFocusGained: return 1;
    default: return 0;
  }
}

void* GetClassI(void*) { return &paneTable; }

// --- the pane's own table -------------------------------------------------

void ScrollToXOf(GuiObject* pane, float x) {
  if (PaneData* d = PaneOf(pane)) ScrollTo(*d, AXIS_X, x);
}
void ScrollToYOf(GuiObject* pane, float y) {
  if (PaneData* d = PaneOf(pane)) ScrollTo(*d, AXIS_Y, y);
}
float GetScrollXOf(GuiObject* pane) {
  PaneData* d = PaneOf(pane);
  return d ? d->scroll[AXIS_X] : 0.0f;
}
float GetScrollYOf(GuiObject* pane) {
  PaneData* d = PaneOf(pane);
  return d ? d->scroll[AXIS_Y] : 0.0f;
}
void UpdateOf(GuiObject* pane) {
  if (PaneData* d = PaneOf(pane)) Update(*d);
}
void SetContentOf(GuiObject* pane, GuiObject* content) {
  if (PaneData* d = PaneOf(pane)) SetContent(*d, content);
}

const GuiClass paneClass = MakeClass({
    .Query = QueryTypeAndRedraw<PaneData, GUI_SCROLL_PANE, true>,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .GetMargins = GetMargins,
    .Destroy = Destroy,
    .GetClassI = GetClassI,
});

void Init() {
  paneTable = IScrollPane{
      .ScrollToX = Locked<ScrollToXOf>,
      .ScrollToY = Locked<ScrollToYOf>,
      .GetScrollX = Locked<GetScrollXOf>,
      .GetScrollY = Locked<GetScrollYOf>,
      .UpdateScrollPane = Locked<UpdateOf>,
      .SetContent = Locked<SetContentOf>,
  };
}

}  // namespace

const BuiltInClass kScrollPaneClass = {.table = &paneClass, .dataSize = sizeof(PaneData), .Init = Init};

int32_t ScrollPaneZone(GuiObject* pane, float x, float y) {
  PaneData* d = PaneOf(pane);
  return d ? Zone(*d, x, y) : ZONE_NONE;
}

int32_t ScrollPaneState(GuiObject* pane) {
  PaneData* d = PaneOf(pane);
  return d ? StateOf(*d) : -1;
}

}  // namespace nvx::kvwindows
