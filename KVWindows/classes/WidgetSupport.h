#pragma once
// What the text edit and the list box ask of the engine, the kernel and the
// sending controller: text metrics, plain drawing, the time, and the key a
// KeyEvent names. Each helper answers 0 or nothing when the table it needs
// is missing, so a class never calls through a null slot.
#include <string>

#include "shared/IController.h"
#include "shared/gui/IGui.h"

namespace nvx::kvwindows {

float TextWidth(const char* text, int16_t font);
float LineHeight(int16_t font);
void DrawText(const char* text, int16_t font, float x, float y, const EngineColor& color);
void DrawSprite(int16_t sprite, float x, float y);
void FillRect(const EngineColor& color, const GuiRect& rect);
// The engine's clip rect; the whole rect passed in when there is no engine.
GuiRect ClipOr(const GuiRect& fallback);
// The clipboard's text, through the engine; empty without one.
void SetClipboard(const char* text);
std::string Clipboard();

// The kernel time now.
uint32_t Now();
// Memory from the kernel's allocator; null when it has none.
void* KernelAlloc(size_t size);
void KernelFree(void* block);
// A zero-terminated copy from the kernel's allocator, or null.
char* CopyText(const char* text);

// The ButtonInfo record the key event names: its character and its name.
// A key the controller does not have has character 0 and an empty name.
struct KeyInfo {
  uint8_t character = 0;
  char name[kButtonNameSize + 1] = {};
};
KeyInfo KeyOf(const KeyEvent* event);

// The class data of an object whose class hands out ownTable, when that
// data belongs to the object (its owner field); null for anything else.
template <typename Data>
Data* OwnClassData(IGui* gui, GuiObject* object, const void* ownTable) {
  if (!object || !gui || gui->GetClassI(object) != ownTable) return nullptr;
  auto* data = static_cast<Data*>(gui->GetClassData(object));
  return data && data->owner == object ? data : nullptr;
}

}  // namespace nvx::kvwindows
