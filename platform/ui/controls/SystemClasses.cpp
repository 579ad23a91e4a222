#include <mutex>

#include "platform/canvas/SystemColors.h"
#include "platform/ui/controls/ControlProcs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowClass.h"

namespace nvx::platform {

void EnsureSystemClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    uint32_t face = GetSystemColor(SystemColor::ButtonFace);
    uint32_t window = GetSystemColor(SystemColor::Window);
    struct Entry {
      const char* name;
      WindowProc proc;
      uint32_t background;
      uint32_t styles;
    };
    const Entry entries[] = {
        {kButtonClass, ButtonProc, kNoBackground, 0},
        {kStaticClass, StaticProc, kNoBackground, 0},
        {kEditClass, EditProc, window, 0},
        {kListBoxClass, ListBoxProc, window, classstyle::kDoubleClicks},
        {kComboBoxClass, ComboBoxProc, face, 0},
        {kComboListClass, ComboListProc, window, 0},
        {kScrollBarClass, ScrollBarProc, kNoBackground, 0},
        {kUpDownClass, UpDownProc, face, 0},
    };
    for (const Entry& e : entries) {
      WindowClassInfo info;
      info.name = e.name;
      info.proc = e.proc;
      info.background = e.background;
      info.styles = e.styles;
      WindowClass::Register(info, true);
    }
  });
}

}  // namespace nvx::platform
