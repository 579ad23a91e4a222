/*
 * Makes a button from a name: a sprite button if the loaded scheme has an entry of that name,
 * otherwise a text button with the name as its caption.
 */
#include "KVWindows/dialogs/NamedButton.h"

#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "platform/Text.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

const PredefButton* FindPredefButton(const char* name) {
  const Scheme& scheme = LoadedScheme();
  if (!scheme.buttons) return nullptr;
  // The first match wins and letter case does not count, so "ok" finds an entry named "OK".
  for (int32_t i = 0; i < scheme.buttonCount; ++i) {
    if (platform::CompareIgnoringCase(scheme.buttons[i].name, name) == 0) return &scheme.buttons[i];
  }
  return nullptr;
}

ButtonParams ParamsFor(const char* name) {
  ButtonParams params{};
  if (const PredefButton* predef = FindPredefButton(name)) {
    params.mode = BUTTON_SPRITE;
    params.sprites = {.normal = predef->normal, .hover = predef->hover, .pressed = predef->pressed};
  } else {
    params.mode = BUTTON_TEXT;
    params.text = {.caption = name, .boxOnRight = 0};
  }
  return params;
}

}  // namespace

GuiObject* CreateNamedButton(const char* name, GuiRect* rect, GuiObject* parent) {
  IGui* gui = Gui();
  if (!name || !rect || !gui->CreateObject) return nullptr;
  ButtonParams params = ParamsFor(name);
  GuiObject* button = gui->CreateObject(GUI_BUTTON, parent, rect, &params);
  // Hands the button's actual rect back to the caller; the message box places its buttons by this
  // size, not by the one it asked for.
  if (button) gui->GetRect(button, rect);
  return button;
}

}  // namespace nvx::kvwindows
