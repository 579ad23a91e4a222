#include "KVWindows/module/GuiModule.h"

#include "KVWindows/module/GuiConfig.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/module/GuiTables.h"
#include "KVWindows/setup/GuiSetupPage.h"

namespace nvx::kvwindows {

NvxFlag OpenGuiModule(IKernel* kernel) {
  Device().kernel = kernel;
  if (!kernel || !OpenGuiConfig()) return 0;
  BuildSetupPage();
  FillComponent();
  return 1;
}

IComponent* GuiComponent() { return ComponentTable(); }

void CloseGuiModule() {
  FreeSetupPage();
  CloseGuiConfig();
}

}  // namespace nvx::kvwindows
