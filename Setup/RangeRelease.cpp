/*
 * Reports the end of a drag by pointing a range at a copy of its class whose event handler is
 * replaced. All watched ranges share that one copy, so the handler finds the range by its class
 * data in a shared list. ForgetRange puts the original class back and drops the entry.
 */
#include "Setup/RangeRelease.h"

#include <algorithm>
#include <vector>

#include "Setup/SetupState.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::setup {
namespace {

struct Watched {
  void* classData;
  GuiObject* range;
};

const GuiClass* rangeClass = nullptr;
GuiClass watchingClass{};
std::vector<Watched> watched;

int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  // The range class reacts first, so listeners are notified after it has dealt with the release.
  const int32_t handled = rangeClass->HandleEvent(code, argument, classData);
  if (code != EvMouseUp && code != EvFocusLost) return handled;
  auto found = std::find_if(watched.begin(), watched.end(), [&](const Watched& w) { return w.classData == classData; });
  if (found != watched.end() && Dialog().gui) Dialog().gui->Notify(found->range, kRangeReleased, 0);
  return handled;
}

}  // namespace

bool WatchRangeRelease(GuiObject* range) {
  if (!range || !range->guiClass || !range->guiClass->HandleEvent) return false;
  // With no range left on the copy, a different class may replace the remembered one.
  if (watched.empty() && range->guiClass != &watchingClass) rangeClass = nullptr;  // a GUI loaded anew
  if (!rangeClass) {
    rangeClass = range->guiClass;
    watchingClass = *rangeClass;
    watchingClass.HandleEvent = HandleEvent;
  }
  if (range->guiClass != rangeClass) return false;
  range->guiClass = &watchingClass;
  watched.push_back({Dialog().gui->GetClassData(range), range});
  return true;
}

void ForgetRange(GuiObject* range) {
  auto found = std::find_if(watched.begin(), watched.end(), [&](const Watched& w) { return w.range == range; });
  if (found == watched.end()) return;
  range->guiClass = rangeClass;
  watched.erase(found);
}

}  // namespace nvx::setup
