/*
 * Forwards small requests from the widgets to the engine and kernel function tables. The tables
 * are looked up through Device() on every call and not kept, so a table that is set or cleared
 * later counts from the next call on. KeyOf goes to the controller carried by the event instead.
 * Text memory is a pair: what CopyText or KernelAlloc hands out goes back through KernelFree.
 */
#include "KVWindows/classes/WidgetSupport.h"

#include <climits>
#include <cstring>
#include <new>

#include "KVWindows/module/GuiDevice.h"

namespace nvx::kvwindows {

float TextWidth(const char* text, int16_t font) {
  IEngine* engine = Device().engine;
  return engine && engine->GetTextWidth && text && *text ? engine->GetTextWidth(text, font) : 0.0f;
}

float LineHeight(int16_t font) {
  IEngine* engine = Device().engine;
  return engine && engine->GetFontHeight ? engine->GetFontHeight(font) : 0.0f;
}

void DrawText(const char* text, int16_t font, float x, float y, const EngineColor& color) {
  IEngine* engine = Device().engine;
  if (engine && engine->DrawText && text && *text) engine->DrawText(text, font, x, y, &color);
}

void DrawSprite(int16_t sprite, float x, float y) {
  IEngine* engine = Device().engine;
  if (engine && engine->DrawSprite) engine->DrawSprite(sprite, x, y);
}

void FillRect(const EngineColor& color, const GuiRect& rect) {
  IEngine* engine = Device().engine;
  if (engine && engine->FillRect) engine->FillRect(&color, &rect, 1);
}

void SetClipboard(const char* text) {
  IEngine* engine = Device().engine;
  if (engine && engine->SetClipboardText && text) engine->SetClipboardText(text);
}

// The text may change between the two calls: what the second finds is
// taken, as far as it fits.
std::string Clipboard() {
  IEngine* engine = Device().engine;
  if (!engine || !engine->GetClipboardText) return {};
  // A null buffer asks for the length alone. INT_MAX is turned away because the terminator's extra
  // byte would overflow the int32_t size passed below.
  int32_t length = engine->GetClipboardText(nullptr, 0);
  if (length <= 0 || length == INT_MAX) return {};
  try {
    std::string text(size_t(length) + 1, '\0');
    if (engine->GetClipboardText(text.data(), int32_t(text.size())) < 0) return {};
    // The buffer was sized for the first answer, so a text that has since become shorter is cut at
    // its terminator: 11 bytes holding "abc" become a string of 3.
    text.resize(std::strlen(text.c_str()));
    return text;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

GuiRect ClipOr(const GuiRect& fallback) {
  IEngine* engine = Device().engine;
  if (!engine || !engine->GetClip) return fallback;
  GuiRect clip = fallback;
  engine->GetClip(&clip);
  return clip;
}

uint32_t Now() {
  IKernel* kernel = Device().kernel;
  return kernel && kernel->GetTime ? kernel->GetTime() : 0;
}

void* KernelAlloc(size_t size) {
  IKernel* kernel = Device().kernel;
  // The kernel takes an int, so a size above INT_MAX would turn negative in the cast.
  if (!kernel || !kernel->Alloc || size == 0 || size > size_t(INT_MAX)) return nullptr;
  return kernel->Alloc(int(size));
}

void KernelFree(void* block) {
  IKernel* kernel = Device().kernel;
  if (block && kernel && kernel->Free) kernel->Free(block);
}

char* CopyText(const char* text) {
  if (!text) return nullptr;
  // The terminator is counted, so "abc" asks for 4 bytes.
  size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(KernelAlloc(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

KeyInfo KeyOf(const KeyEvent* event) {
  KeyInfo key;
  if (!event || !event->controller || !event->controller->GetButtons) return key;
  ButtonInfo info = event->controller->GetButtons();
  // The key indexes the controller's table directly: with 10 buttons, 9 is the last key accepted.
  if (!info.buttons || event->key < 0 || event->key >= info.count) return key;
  const ButtonRecord& record = info.buttons[event->key];
  key.character = record.character;
  // The record's name need not be terminated; the copy always is.
  std::memcpy(key.name, record.name, kButtonNameSize);
  return key;
}

}  // namespace nvx::kvwindows
