/*
 * Draws a rectangular area filled with the scheme's background picture, a stretched sprite or the
 * pane colour, or leaves it undrawn. Create fills the data block from the optional parameters, and
 * Draw picks one of the three looks from it. The calls in panelTable change the picture flag or
 * the sprite later and set a redraw mark, which Query reports once and clears. Those calls find
 * the data through PanelOf, which turns away objects of other classes.
 */
#include "KVWindows/classes/Panel.h"

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/scheme/Scheme.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

struct PanelData {
  GuiObject* owner;
  int16_t sprite;  // engine sprite handle; -1 none
  int16_t background;
  int16_t redrawMark;
  int16_t fill;
};

int32_t Query(void* classData, int32_t code) {
  if (code != QueryRedraw) return 0;
  PanelData* p = DataOf(classData);
  // Read before it is cleared, so one change is reported to one query only.
  const int32_t mark = p->redrawMark;
  p->redrawMark = 0;
  return mark;
}

void GetMargins(GuiMargins* margins, void*) { *margins = GuiMargins{0, 0, 0, 0}; }

void Create(void* classData, GuiObject* object, const void* parameters) {
  const auto* params = static_cast<const PanelParams*>(parameters);
  PanelData* p = DataOf(classData);
  *p = PanelData{
      .owner = object,
      .sprite = params ? params->sprite : int16_t{-1},
      .background = params ? params->background : int16_t{0},
      .redrawMark = 1,
      .fill = params ? params->fill : int16_t{0},
  };
}

// The background picture wins over the sprite, the sprite over the fill.
void Draw(const DrawInfo* info, void* classData) {
  const PanelData* p = DataOf(classData);
  IEngine* engine = Device().engine;
  const GuiRect& s = info->screenRect;
  if (p->background) engine->DrawPicture(LoadedScheme().background, &s, 0);
  else if (p->sprite != kNoEngineHandle) engine->DrawSpriteStretched(p->sprite, s.x1, s.y1, info->width, info->height);
  else if (p->fill) engine->FillRect(info->paneColor, &s, 1);
}

int32_t HandleEvent(int32_t, void*, void*) { return 0; }

PanelData* PanelOf(GuiObject* panel);

void SetPanelBackground(GuiObject* panel, int16_t on) {
  if (PanelData* p = PanelOf(panel)) {
    // The sprite is kept, so it shows again once the picture is turned off.
    p->background = on;
    p->redrawMark = 1;
  }
}

void SetPanelSprite(GuiObject* panel, int16_t sprite) {
  if (PanelData* p = PanelOf(panel)) {
    p->sprite = sprite;
    p->redrawMark = 1;
  }
}

IPanel panelTable = {.SetPanelBackground = Locked<SetPanelBackground>, .SetPanelSprite = Locked<SetPanelSprite>};

void* GetClassI(void*) { return &panelTable; }

const GuiClass panelClass = MakeClass({
    .Query = Query,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .GetMargins = GetMargins,
    .GetClassI = GetClassI,
});

// The panel's class data, or null for an object of another class.
PanelData* PanelOf(GuiObject* panel) {
  // The class is compared first because another class's data block must not be read as PanelData.
  if (!panel || panel->guiClass != &panelClass) return nullptr;
  return DataOf(gui->GetClassData(panel));
}

}  // namespace

const BuiltInClass kPanelClass = {.table = &panelClass, .dataSize = sizeof(PanelData)};

}  // namespace nvx::kvwindows
