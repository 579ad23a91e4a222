/*
 * Implements the window class as a table of functions that share one WindowData block per object.
 * Create fills the block, and Draw and GetMargins both work from the margins stored there, so the
 * painted client area and the reported one agree. HandleEvent runs the drag: a press starts it,
 * moves reposition the window, and the release or a lost focus ends it. Presses also set the
 * redraw mark, which Query hands out once and clears.
 */
#include "KVWindows/classes/Window.h"

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

struct WindowData {
  GuiObject* owner;
  int16_t redrawMark;
  PointerDrag drag;  // grabbed at the window's top-left on the screen
  int32_t style;
  int32_t cursor;
  int16_t background;
  GuiMargins margins;  // the frame's corner sprites, read at creation
};

int32_t Query(void* classData, int32_t code) {
  WindowData* w = DataOf(classData);
  switch (code) {
    case QueryType: return GUI_WINDOW;
    case QueryCursor: return w->cursor;
    // Reading the mark resets it, so one change is reported to one query. Create starts it at 1,
    // which makes a new window ask for its first drawing.
    case QueryRedraw: {
      const int32_t mark = w->redrawMark;
      w->redrawMark = 0;
      return mark;
    }
    case QueryClipChildren: return 1;
    default: return 0;
  }
}

void GetMargins(GuiMargins* margins, void* classData) {
  const WindowData* w = DataOf(classData);
  *margins = w->margins;
}

void Create(void* classData, GuiObject* object, const void* parameters) {
  const auto* params = static_cast<const WindowParams*>(parameters);
  WindowData* w = DataOf(classData);
  const SchemeSpriteInfo& leftTop = Sprite(FRAME_LEFT_TOP);
  const SchemeSpriteInfo& rightBottom = Sprite(FRAME_RIGHT_BOTTOM);
  *w = WindowData{
      .owner = object,
      .redrawMark = 1,
      .drag = {},
      .style = params ? params->style : 0,
      .cursor = 0,
      .background = params ? params->background : int16_t{0},
      .margins = {leftTop.width, leftTop.height, rightBottom.width, rightBottom.height},
  };
}

void Draw(const DrawInfo* info, void* classData) {
  const WindowData* w = DataOf(classData);
  const GuiRect& s = info->screenRect;
  // The margins come off the edges: a screen rect from x 10 to 109 with margins of 4 gives a
  // client area from 14 to 105.
  const GuiRect client{s.x1 + w->margins.left, s.y1 + w->margins.top, s.x2 - w->margins.right,
                       s.y2 - w->margins.bottom};
  IEngine* engine = Device().engine;
  if (w->background) engine->DrawPicture(LoadedScheme().background, &client, 0);
  else engine->FillRect(info->paneColor, &client, 1);
  DrawFrame(s, false);
}

void StartDrag(WindowData* w, const PointerEvent& pointer) {
  GuiRect screen{};
  gui->GetScreenRect(w->owner, &screen);
  w->drag.Begin(pointer, screen.x1, screen.y1);
}

// The pointer is on the screen; the window's position is relative to its
// parent's client area, so that origin comes off.
void FollowPointer(WindowData* w, const PointerEvent& pointer) {
  GuiRect origin{};
  // Without a parent the origin stays 0 and the screen position is used as it is. With a parent
  // client area starting at x 40, a dragged position of 150 becomes 110.
  if (GuiObject* parent = gui->GetParent(w->owner)) gui->GetClientScreenRect(parent, &origin);
  gui->SetX(w->owner, w->drag.X(pointer) - origin.x1);
  gui->SetY(w->owner, w->drag.Y(pointer) - origin.y1);
}

void BringAncestorsToFront(GuiObject* object) {
  // Goes from the window up to the root, because raising the window alone would leave it hidden
  // when its parent lies behind a sibling.
  for (GuiObject* o = object; o; o = gui->GetParent(o)) gui->BringToFront(o);
}

int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  WindowData* w = DataOf(classData);
  const auto* pointer = static_cast<const PointerEvent*>(argument);
  const bool mouseEvent = code == EvMouseDown || code == EvMouseMove || code == EvMouseUp;
  // The mouse cases below read the pointer; the focus and leave events do not need one.
  if (mouseEvent && !pointer) return 0;
  switch (code) {
    case EvMouseDown:
      if (pointer->button != 0) return 1;
      w->redrawMark = 1;
      if (w->style & kWindowDraggable) StartDrag(w, *pointer);
      return 1;
    case EvMouseMove:
      if (w->drag.active) FollowPointer(w, *pointer);
      return 1;
    case EvMouseUp:
      // Releasing another button leaves a drag with the first one running.
      if (pointer->button == 0) w->drag.End();
      return 1;
    case EvFocusGained: BringAncestorsToFront(w->owner); return 1;
    // The release may go elsewhere once the focus is gone, so the drag ends here too.
    case EvFocusLost: w->drag.End(); return 1;
    case EvMouseLeave:
    case EvFlagsChanged: return 1;
    default: return 0;
  }
}

const GuiClass windowClass = MakeClass({
    .Query = Query,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .GetMargins = GetMargins,
});

}  // namespace

const BuiltInClass kWindowClass = {.table = &windowClass, .dataSize = sizeof(WindowData)};

}  // namespace nvx::kvwindows
