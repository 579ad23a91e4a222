// Text, font, flags and the focus of objects.
#include <cstring>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectState.h"
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows::objects {
namespace {

constexpr int16_t kSchemeFont = -1;
constexpr int32_t kDecorationFlags = GF_BORDER | GF_FRAME | GF_FRAME2;

char* CopyText(const char* text) {
  if (!text) return nullptr;
  const size_t length = std::strlen(text);
  // Two bytes of room beyond the text, as classes that edit it in place expect.
  auto* copy = static_cast<char*>(Device().kernel->Alloc(static_cast<int>(length + 2)));
  if (copy) std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

const char* GetText(GuiObject* object) { return object ? object->text : nullptr; }

void SetText(GuiObject* object, const char* text) {
  if (!object) return;
  char* copy = CopyText(text);  // before the free: text may be the object's own
  Device().kernel->Free(object->text);
  object->text = copy;
  SendEvent(object, EvTextChanged, copy);
  MarkRedraw(object);
}

void SetFont(GuiObject* object, int32_t font) {
  if (!object) return;
  int16_t handle = static_cast<int16_t>(font);
  if (handle == kSchemeFont) handle = static_cast<int16_t>(LoadedScheme().font);
  object->font = handle;
  SendEvent(object, EvFontChanged, GuiEventArgument(handle));
  MarkRedraw(object);
}

int16_t GetFont(GuiObject* object) { return object ? object->font : static_cast<int16_t>(LoadedScheme().font); }

int32_t GetFlags(GuiObject* object) { return object ? object->flags : 0; }

void SetFlags(GuiObject* object, int32_t value, int32_t mask) {
  if (!object) return;
  const int32_t flags = (object->flags & ~mask) | (value & mask);
  // The decoration rect follows the border and frame bits.
  if ((flags ^ object->flags) & kDecorationFlags) object->layoutDirty = 1;
  object->flags = flags;
  SendEvent(object, EvFlagsChanged, GuiEventArgument(object->flags));
  MarkRedraw(object);
}

namespace {

NvxFlag MoveFocus(GuiObject* object) {
  ObjectModelState& state = Objects();
  RestartDoubleClick();
  if (!SendEvent(object, EvFocusGained, state.focus) || IsDestroyed(object)) return 0;
  // The class may have moved the focus itself while accepting it.
  GuiObject* previous = state.focus;
  if (previous) {
    SendEvent(previous, EvFocusLost, object);
    SetFlags(previous, 0, GF_FOCUSED);
  }
  if (IsDestroyed(object)) {  // gone while the old focus heard of the move
    state.focus = nullptr;
    return 0;
  }
  state.focus = object;
  SetFlags(object, GF_FOCUSED, GF_FOCUSED);
  return 1;
}

}  // namespace

// Listeners of the focus events may destroy either object.
NvxFlag SetFocus(GuiObject* object) {
  if (!object) return 0;
  if (Objects().focus == object) return 1;
  HoldDestroyedObjects();
  const NvxFlag taken = MoveFocus(object);
  ReleaseHeldObjects();
  return taken;
}

GuiObject* GetFocus() { return Objects().focus; }

}  // namespace nvx::kvwindows::objects
