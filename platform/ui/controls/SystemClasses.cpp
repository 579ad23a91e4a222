/*
 * Registers the window classes of the built-in controls, pairing each class name with its
 * ControlProc instantiation, background and class styles.
 */
#include <mutex>

#include "platform/canvas/SystemColors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ComboList.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ScrollBar.h"
#include "platform/ui/controls/Static.h"
#include "platform/ui/controls/UpDown.h"

namespace nvx::platform {

void EnsureSystemClasses() {
  static std::once_flag once;
  // Later calls do nothing, and a thread that arrives during the first call waits until the
  // classes are registered. The two colours are read just this once.
  std::call_once(once, [] {
    uint32_t face = GetSystemColor(SystemColor::ButtonFace);
    uint32_t window = GetSystemColor(SystemColor::Window);
    struct Entry {
      const char* name;
      WindowProc proc;
      uint32_t background;
      uint32_t styles;
    };
    // Static and ScrollBar fill their own area when painting, so they need no class background.
    // The list box alone asks for double clicks.
    const Entry entries[] = {
        {kButtonClass, ControlProc<Button>, kNoBackground, 0},
        {kStaticClass, ControlProc<Static>, kNoBackground, 0},
        {kEditClass, ControlProc<Edit>, window, 0},
        {kListBoxClass, ControlProc<ListBox>, window, classstyle::kDoubleClicks},
        {kComboBoxClass, ControlProc<ComboBox>, face, 0},
        {kComboListClass, ControlProc<ComboList>, window, 0},
        {kScrollBarClass, ControlProc<ScrollBar>, kNoBackground, 0},
        {kUpDownClass, ControlProc<UpDown>, face, 0},
    };
    for (const Entry& e : entries) {
      // A fresh info for each entry, so no field carries over from the class before.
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
