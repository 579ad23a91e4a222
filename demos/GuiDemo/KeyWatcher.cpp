/*
 * Defines a GUI class whose slots are mostly stubs, with the real work in HandleEvent, which turns
 * key presses into calls on the DemoDesktop handed over as class data.
 */
#include "demos/GuiDemo/KeyWatcher.h"

#include "demos/GuiDemo/DemoDesktop.h"
#include "shared/IController.h"

namespace nvx::guidemo {
namespace {

// Compares against the number the event's own controller gives the name; a null event, controller
// or FindButton slot counts as no match.
bool IsKey(const KeyEvent* key, const char* name) {
  return key && key->controller && key->controller->FindButton && key->controller->FindButton(name) == key->key;
}

int32_t Query(void*, int32_t code) { return code == QueryType ? kKeyWatcherType : 0; }
void NoMargins(GuiMargins* margins, void*) {
  if (margins) *margins = GuiMargins{0, 0, 0, 0};
}
void Create(void*, GuiObject*, const void*) {}
void Destroy(void*) {}
void Draw(const DrawInfo*, void*) {}
void* NoOwnTable(void*) { return nullptr; }

// 1 means consumed, 0 passes the event on. Key releases get 0, even for ESC and F2.
int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  auto* demo = static_cast<DemoDesktop*>(classData);
  if (code == EvFocusGained) return 1;
  if (code != EvKeyDown) return 0;
  const auto* key = static_cast<const KeyEvent*>(argument);
  if (IsKey(key, "ESC")) return demo->RequestQuit(), 1;
  if (IsKey(key, "F2")) return demo->PrintLayout(), 1;
  return 0;
}

const GuiClass kKeyWatcher = {
    .Query = Query,
    .GetMargins = NoMargins,
    .Create = Create,
    .Destroy = Destroy,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
    .GetClassI = NoOwnTable,
};

}  // namespace

const GuiClass* KeyWatcherClass() { return &kKeyWatcher; }

}  // namespace nvx::guidemo
