#pragma once
// The demo's own class: an invisible object that holds the focus at the
// start and, as a child of the desktop (a key group), takes every key that
// the focused widget leaves unhandled: ESC ends the demo, F2 prints where
// the windows are.
#include "shared/gui/GuiObject.h"

namespace nvx::guidemo {

class DemoDesktop;

constexpr int32_t kKeyWatcherType = 100;  // outside the built-in numbers

// The class data is the DemoDesktop; the class does not own it.
const GuiClass* KeyWatcherClass();

}  // namespace nvx::guidemo
