/*
 * Shows one sprite at its own pixel size and lets a pointer drag move it. Creation sizes the
 * object to the sprite; after that, a press records the pointer and the object's position, and
 * each move writes a new position through the toolkit until the release. The press, release and
 * flag handlers set the redraw flag in the shared data.
 */
#include "KVWindows/classes/Picture.h"

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

struct PictureData {
  GuiObject* owner;
  PointerDrag drag;  // moves the picture
  int16_t sprite;
  int16_t redraw;
};

// Keeps the top-left corner and takes the sprite's size.
void FitSprite(PictureData* data) {
  IEngine* engine = Device().engine;
  // Without an engine, its size calls or a sprite, the object keeps the rectangle it already has.
  if (!engine || !engine->GetSpriteWidth || !engine->GetSpriteHeight || data->sprite == kNoEngineHandle) return;
  GuiRect rect;
  gui->GetRect(data->owner, &rect);
  // Rectangle edges are inclusive, hence the less 1: a sprite 64 wide at x1 = 10 ends at x2 = 73.
  rect.x2 = rect.x1 + engine->GetSpriteWidth(data->sprite) - 1;
  rect.y2 = rect.y1 + engine->GetSpriteHeight(data->sprite) - 1;
  gui->SetRect(data->owner, &rect);
}

void Create(void* classData, GuiObject* object, const void* parameters) {
  PictureData* data = DataOf(classData);
  int16_t sprite = parameters ? static_cast<const PictureParams*>(parameters)->sprite : int16_t{kNoEngineHandle};
  *data = {.owner = object, .drag = {}, .sprite = sprite, .redraw = 1};
  // Runs last because it reads the owner and sprite just stored.
  FitSprite(data);
}

void Draw(const DrawInfo* d, void* classData) {
  const PictureData* data = DataOf(classData);
  if (data->sprite != kNoEngineHandle) DrawSprite(data->sprite, d->screenRect.x1, d->screenRect.y1);
  DrawDisabledShade(d);
}

// The object and every ancestor, from the object upwards, to the front.
void RaiseChain(GuiObject* object) {
  for (; object; object = gui->GetParent(object)) gui->BringToFront(object);
}

int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  PictureData* data = DataOf(classData);
  const PointerEvent* pointer = static_cast<const PointerEvent*>(argument);
  switch (code) {
    case EvMouseDown:
      // A press without pointer data is left unhandled, as there is no position to start a drag
      // from.
      if (!pointer) return 0;
      data->drag.Begin(*pointer, gui->GetX(data->owner), gui->GetY(data->owner));
      data->redraw = 1;
      return 1;
    case EvMouseMove:
      if (data->drag.active && pointer) {
        gui->SetX(data->owner, data->drag.X(*pointer));
        gui->SetY(data->owner, data->drag.Y(*pointer));
      }
      return 1;
    case EvMouseUp:
      data->drag.End();
      data->redraw = 1;
      return 1;
    case EvFlagsChanged: data->redraw = 1; return 1;
    case EvMouseLeave:
    case EvFocusLost: return 1;
    case EvFocusGained: RaiseChain(data->owner); return 1;
    default: return 0;
  }
}

const GuiClass pictureClass = MakeClass({
    .Query = QueryTypeAndRedraw<PictureData, GUI_PICTURE, true>,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
});

}  // namespace

const BuiltInClass kPictureClass = {.table = &pictureClass, .dataSize = sizeof(PictureData)};

}  // namespace nvx::kvwindows
