/*
 * Runs push buttons, check boxes and sprite toggles from one data record, whose mode is fixed at
 * creation. Pointer and key events change either the press tracker (push modes) or the on flag
 * (toggles), and StateOf folds both into the one state that drawing and IsChecked read. Caption
 * positions are kept in the record and worked out again when the rectangle, text or font changes,
 * so that drawing merely adds them to the screen position. Handlers set the redraw mark and finish
 * their own work before they notify.
 */
#include "KVWindows/classes/Button.h"

#include <algorithm>
#include <cmath>

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/classes/PressTracker.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "shared/IController.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

enum ButtonState : int32_t {
  STATE_NORMAL = 0,
  STATE_PRESSED = 1,  // pressed, or switched on
  STATE_HOVER = 3,    // sprite modes only
};

// The one part of a button's press and hover.
constexpr int32_t kWholeButton = 1;

// Positions are relative to the object's top left corner. boxOnRight is kept from creation; the
// other four are recalculated by LayOutCaption.
struct CheckLayout {
  int16_t boxOnRight;
  float captionX, captionY;
  float boxX, boxY;
};

// A push button's press (by the pointer or a key) is its tracker's; a
// toggle's or a mode-0 button's state 1 is `on`.
struct ButtonData {
  GuiObject* owner;
  PressTracker press;
  int16_t on;
  int32_t mode;
  GuiHotKey hotKey;  // key -1: none
  // The mode says which member is live: text for BUTTON_TEXT, check for BUTTON_CHECK, sprites for
  // both sprite modes. Test the mode before reading one, as LayOutCaption and Draw do.
  union {
    struct {
      float captionX, captionY;
    } text;
    CheckLayout check;
    struct {
      int16_t normal, pressed, hover;
    } sprites;
  };
  int16_t redraw;
};

// BUTTON_NONE passes none of these four tests, so such a button takes its state from on, which
// SetChecked alone can change, and it has no caption to lay out.
bool IsPush(const ButtonData* data) { return data->mode == BUTTON_TEXT || data->mode == BUTTON_SPRITE; }
bool IsToggle(const ButtonData* data) { return data->mode == BUTTON_CHECK || data->mode == BUTTON_SPRITE_TOGGLE; }
bool HasCaption(const ButtonData* data) { return data->mode == BUTTON_TEXT || data->mode == BUTTON_CHECK; }
bool HasHover(const ButtonData* data) { return data->mode == BUTTON_SPRITE || data->mode == BUTTON_SPRITE_TOGGLE; }

ButtonState StateOf(const ButtonData* data) {
  // Pressed or on outranks hover: a sprite toggle that is on keeps its pressed sprite under the
  // pointer.
  if (IsPush(data) ? data->press.Held() : data->on != 0) return STATE_PRESSED;
  return data->press.hover != kNoPart ? STATE_HOVER : STATE_NORMAL;
}

// --- state and notification ------------------------------------------------

// Listeners may destroy the button (a message box closes itself from its
// button's click), so notifying is the last thing a handler does.
int32_t NotifyLast(GuiObject* owner, int32_t code) {
  gui->Notify(owner, code, 0);
  // The answer is a constant, so nothing of the button is read once the listeners have run.
  return 1;
}

int32_t Toggle(ButtonData* data) {
  data->on = !data->on;
  data->press.Cancel();
  data->redraw = 1;
  // The code is worked out as an argument, which makes this the last read of data before the
  // listeners run.
  return NotifyLast(data->owner, data->on ? BUTTON_ON : BUTTON_OFF);
}

bool IsPressKey(const KeyEvent* key) {
  uint8_t character = KeyOf(key).character;
  return character == 13 || character == 32;
}

bool Inside(GuiObject* object, const PointerEvent* pointer) {
  // The pointer is compared in screen coordinates and the edges count as inside: a button from x
  // 10 to 50 takes both 10 and 50.
  GuiRect r;
  gui->GetScreenRect(object, &r);
  return pointer->x >= r.x1 && pointer->x <= r.x2 && pointer->y >= r.y1 && pointer->y <= r.y2;
}

// --- caption layout ---------------------------------------------------------

void LayOutCaption(ButtonData* data, const GuiRect& rect) {
  if (!HasCaption(data)) return;
  int16_t font = gui->GetFont(data->owner);
  float w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
  float textWidth = TextWidth(gui->GetText(data->owner), font);
  float lineHeight = LineHeight(font);
  if (data->mode == BUTTON_TEXT) {
    // Truncated to a whole position: width 100 with 61 of text gives 19.5, so 19. Text of 121
    // gives -10 and starts left of the button.
    data->text.captionX = std::trunc((w - textWidth) / 2);
    data->text.captionY = std::trunc((h - lineHeight) / 2);
    return;
  }
  // The checked sprite's size stands for both box sprites, so the caption does not move when the
  // state changes.
  const SchemeSpriteInfo& box = Sprite(CHECKBOX_CHECKED);
  CheckLayout& check = data->check;
  check.captionY = std::trunc((h - lineHeight) / 2);
  check.boxY = (h - box.height) / 2;
  // boxX comes before captionX, which reads it when the box is on the right. With width 100, a box
  // of 16 and text of 40, a right box lies at 83 and its caption at 42; a left box lies at 1 and
  // its caption at 18.
  check.boxX = check.boxOnRight ? w - box.width - 1 : 1;
  check.captionX = std::trunc(check.boxOnRight ? check.boxX - 1 - textWidth : box.width + 2);
}

// For text and font changes, which bring no rectangle: the owner's present one is used.
void LayOutCaption(ButtonData* data) {
  GuiRect rect;
  gui->GetRect(data->owner, &rect);
  LayOutCaption(data, rect);
}

// --- creation ---------------------------------------------------------------

void CreateText(ButtonData* data, const ButtonCaption& caption) {
  // Placeholders until a rectangle, text or font event runs LayOutCaption.
  data->text.captionX = data->text.captionY = 0;
  gui->SetText(data->owner, caption.caption);
  gui->SetHeight(data->owner, Sprite(BUTTON_UP_MID).height);
}

void CreateCheck(ButtonData* data, const ButtonCaption& caption) {
  // Makes check the live member of the union and keeps the box's side, which later layouts read.
  data->check = {.boxOnRight = caption.boxOnRight, .captionX = 0, .captionY = 0, .boxX = 0, .boxY = 0};
  gui->SetText(data->owner, caption.caption);
  const SchemeSpriteInfo& box = Sprite(CHECKBOX_CHECKED);
  int16_t font = LoadedScheme().font;
  // The taller of caption and box decides: a line of 18 beside a box of 16 gives 18.
  gui->SetHeight(data->owner, std::max(LineHeight(font), box.height));
  // Exactly what LayOutCaption needs on either side. Text of 40 and a box of 16 give 58: a left
  // box puts the caption at 18, ending at 58, and a right box puts it at 0.
  gui->SetWidth(data->owner, TextWidth(caption.caption, font) + box.width + 2);
}

void CreateSprites(ButtonData* data, const ButtonSprites& sprites) {
  data->sprites = {.normal = sprites.normal, .pressed = sprites.pressed, .hover = sprites.hover};
  IEngine* engine = Device().engine;
  // The sprites are stored by now, so leaving here costs only the sizing: the object keeps the
  // size it was created with.
  if (!engine || !engine->GetSpriteWidth || !engine->GetSpriteHeight || sprites.normal == kNoEngineHandle) return;
  // The normal sprite sets the size for the other two as well, which are drawn from the same
  // corner.
  gui->SetWidth(data->owner, engine->GetSpriteWidth(sprites.normal));
  gui->SetHeight(data->owner, engine->GetSpriteHeight(sprites.normal));
}

void Create(void* classData, GuiObject* object, const void* parameters) {
  ButtonData* data = DataOf(classData);
  *data = {.owner = object, .press = {}, .on = 0, .mode = BUTTON_NONE, .hotKey = {-1, 0}, .text = {0, 0}, .redraw = 1};
  // Without parameters the button stays in BUTTON_NONE and draws neither caption nor sprite.
  if (!parameters) return;
  const ButtonParams* params = static_cast<const ButtonParams*>(parameters);
  // Stored before the parts are made, so the record already has its mode while they change the
  // owner. An unknown mode is put back to BUTTON_NONE below.
  data->mode = params->mode;
  switch (params->mode) {
    case BUTTON_TEXT: CreateText(data, params->text); break;
    case BUTTON_CHECK: CreateCheck(data, params->text); break;
    case BUTTON_SPRITE_TOGGLE:
    case BUTTON_SPRITE: CreateSprites(data, params->sprites); break;
    default: data->mode = BUTTON_NONE; break;
  }
}

// --- drawing ----------------------------------------------------------------

void DrawCaption(const DrawInfo* d, float x, float y, const EngineColor* color) {
  DrawText(d->text, d->font, d->screenRect.x1 + x, d->screenRect.y1 + y, *color);
}

void DrawTextButton(const ButtonData* data, const DrawInfo* d) {
  const GuiRect& r = d->screenRect;
  if (StateOf(data) == STATE_PRESSED) {
    DrawBarH(BUTTON_DOWN_START, r.x1, r.y1, d->width);
    // Four fifths of the text colour, so (1, 0.5, 0) becomes (0.8, 0.4, 0); alpha is 1 whatever
    // the text colour had.
    EngineColor dimmed = {d->textColor->r * 0.8f, d->textColor->g * 0.8f, d->textColor->b * 0.8f, 1.0f};
    DrawCaption(d, data->text.captionX + 2, data->text.captionY, &dimmed);
  } else {
    DrawBarH(BUTTON_UP_START, r.x1, r.y1, d->width);
    DrawCaption(d, data->text.captionX, data->text.captionY, d->textColor);
  }
}

void DrawCheck(const ButtonData* data, const DrawInfo* d) {
  const CheckLayout& check = data->check;
  // OnMouseMove leaves hover alone for a check box, so bit 0 tells on from off here. STATE_HOVER
  // has that bit too and would show as checked.
  int16_t box = Sprite(StateOf(data) & 1 ? CHECKBOX_CHECKED : CHECKBOX_UNCHECKED).handle;
  DrawSprite(box, d->screenRect.x1 + check.boxX, d->screenRect.y1 + check.boxY);
  DrawCaption(d, check.captionX, check.captionY, d->textColor);
}

void DrawSprites(const ButtonData* data, const DrawInfo* d) {
  ButtonState state = StateOf(data);
  int16_t sprite = state == STATE_NORMAL  ? data->sprites.normal
                   : state == STATE_HOVER ? data->sprites.hover
                                          : data->sprites.pressed;
  DrawSprite(sprite, d->screenRect.x1, d->screenRect.y1);
}

void Draw(const DrawInfo* d, void* classData) {
  const ButtonData* data = DataOf(classData);
  switch (data->mode) {
    case BUTTON_TEXT: DrawTextButton(data, d); break;
    case BUTTON_CHECK: DrawCheck(data, d); break;
    case BUTTON_SPRITE_TOGGLE:
    case BUTTON_SPRITE: DrawSprites(data, d); break;
    default: break;
  }
  // Comes last so that the shade lies over what the mode has drawn.
  DrawDisabledShade(d);
}

// --- events -----------------------------------------------------------------

// A press leaves the button pressed while the pointer moves off it; the
// pointer's leaving (or the focus's) cancels it, and a release that comes
// while it holds clicks wherever the pointer is.

int32_t OnMouseDown(ButtonData* data, const PointerEvent* pointer) {
  if (!pointer || pointer->button != 0 || !Inside(data->owner, pointer)) return 1;
  // Done before Toggle, because its listeners may destroy the button and the owner could not be
  // read afterwards.
  gui->BringToFront(gui->GetParent(data->owner));
  if (IsToggle(data)) return Toggle(data);
  // This only arms a push button; the click is reported on release. A toggle, by contrast, has
  // already changed and reported on the line above.
  if (IsPush(data)) data->press.Press(kWholeButton);
  data->redraw = 1;
  return 1;
}

int32_t OnMouseUp(ButtonData* data, const PointerEvent* pointer) {
  if (!pointer || pointer->button != 0) return 1;
  data->redraw = 1;
  // A release with no press held, as after OnLeave cancelled it, reports no click.
  if (!IsPush(data) || data->press.Release(PressTracker::RELEASE_ANYWHERE) == kNoPart) return 1;
  gui->BringToFront(gui->GetParent(data->owner));
  return NotifyLast(data->owner, BUTTON_CLICKED);
}

int32_t OnMouseMove(ButtonData* data, const PointerEvent* pointer) {
  // Hover stands still while the button is held or switched on, since the pressed look hides it
  // anyway.
  if (!pointer || StateOf(data) == STATE_PRESSED || !HasHover(data)) return 1;
  int32_t hover = Inside(data->owner, pointer) ? kWholeButton : kNoPart;
  // Moving about within the button asks for no new drawing; crossing its edge does.
  if (hover != data->press.hover) data->redraw = 1;
  data->press.hover = hover;
  return 1;
}

int32_t OnLeave(ButtonData* data) {
  // A push button is cancelled even without hover, because a press by key or pointer may be held.
  // A toggle keeps its on flag.
  if (data->press.hover != kNoPart || IsPush(data)) {
    data->press.Cancel();
    data->redraw = 1;
  }
  return 1;
}

int32_t OnKeyDown(ButtonData* data, const KeyEvent* key) {
  if (!IsPressKey(key)) return 0;
  // As with the pointer, the key going down arms a push button. A toggle waits for the key to come
  // up, so a repeating key does not flip it back and forth.
  if (IsPush(data)) data->press.Press(kWholeButton);
  data->redraw = 1;
  return 1;
}

int32_t OnKeyUp(ButtonData* data, const KeyEvent* key) {
  if (!key) return 0;
  if (key->offered) {
    // The modifiers must match exactly: a hot key with modifiers 0 does not fire while one is
    // held.
    bool hotKey = data->hotKey.key >= 0 && key->key == data->hotKey.key && key->modifiers == data->hotKey.modifiers;
    // The hot key reports a click in whatever mode, without touching the press or on: a check box
    // is not toggled by it. Nothing reads data after this.
    if (hotKey) NotifyLast(data->owner, BUTTON_CLICKED);
    return 0;
  }
  if (!IsPressKey(key)) return 0;
  data->redraw = 1;
  if (IsToggle(data)) return Toggle(data);
  if (!IsPush(data) || data->press.Release(PressTracker::RELEASE_ANYWHERE) == kNoPart) return 1;
  return NotifyLast(data->owner, BUTTON_CLICKED);
}

int32_t OnLayoutChange(ButtonData* data, const GuiRect* rect) {
  if (rect) {
    // Uses the rectangle that came with the event instead of asking the owner for it.
    LayOutCaption(data, *rect);
  } else {
    LayOutCaption(data);
  }
  data->redraw = 1;
  return 1;
}

int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  ButtonData* data = DataOf(classData);
  // One argument is viewed as both types; the event code decides which view is passed on and read.
  const PointerEvent* pointer = static_cast<const PointerEvent*>(argument);
  const KeyEvent* key = static_cast<const KeyEvent*>(argument);
  switch (code) {
    case EvMouseDown: return OnMouseDown(data, pointer);
    case EvMouseUp: return OnMouseUp(data, pointer);
    case EvMouseMove: return OnMouseMove(data, pointer);
    case EvMouseLeave:
    case EvFocusLost: return OnLeave(data);
    case EvKeyDown: return OnKeyDown(data, key);
    case EvKeyUp: return OnKeyUp(data, key);
    case EvRectChanged: return OnLayoutChange(data, static_cast<const GuiRect*>(argument));
    case EvTextChanged:
    case EvFontChanged: return OnLayoutChange(data, nullptr);
    case EvFlagsChanged: data->redraw = 1; return 1;
    case EvFocusGained: return 1;
    default: return 0;
  }
}

// --- IButton ----------------------------------------------------------------

void SetChecked(GuiObject* button, int16_t on);
NvxFlag IsChecked(GuiObject* button);
void SetHotKey(GuiObject* button, const GuiHotKey* key);

// GetClassI gives out this table's address and ButtonOf checks objects against the same address,
// so it also serves as the mark of a button.
const IButton buttonTable = {
    .SetChecked = Locked<SetChecked>, .IsChecked = Locked<IsChecked>, .SetHotKey = Locked<SetHotKey>};

void* GetClassI(void*) { return const_cast<IButton*>(&buttonTable); }

// The button data of the object, or null for an object of another class.
ButtonData* ButtonOf(GuiObject* button) { return OwnClassData<ButtonData>(gui, button, &buttonTable); }

// Sets the state silently: listeners are not told, unlike a toggle by pointer or key.
void SetChecked(GuiObject* button, int16_t on) {
  ButtonData* data = ButtonOf(button);
  if (!data) return;
  // A push button set on is held pressed: its next release clicks.
  if (IsPush(data) && on) data->press.Press(kWholeButton);
  else data->press.Cancel();
  if (!IsPush(data)) data->on = on != 0;
  data->redraw = 1;
}

// For a push button this tells whether it is held down; an object of another class answers 0.
NvxFlag IsChecked(GuiObject* button) {
  ButtonData* data = ButtonOf(button);
  return data && StateOf(data) == STATE_PRESSED;
}

void SetHotKey(GuiObject* button, const GuiHotKey* key) {
  ButtonData* data = ButtonOf(button);
  // A null key takes the hot key away.
  if (data) data->hotKey = key ? *key : GuiHotKey{-1, 0};
}

const GuiClass buttonClass = MakeClass({
    .Query = QueryTypeAndRedraw<ButtonData, GUI_BUTTON>,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .GetClassI = GetClassI,
});

}  // namespace

const BuiltInClass kButtonClass = {.table = &buttonClass, .dataSize = sizeof(ButtonData)};

}  // namespace nvx::kvwindows
