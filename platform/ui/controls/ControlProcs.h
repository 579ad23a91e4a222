#pragma once
// Window procedures of the standard controls.
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

LResult ButtonProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
LResult StaticProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
LResult EditProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
LResult ListBoxProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
LResult ComboBoxProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
LResult ComboListProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
LResult ScrollBarProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
LResult UpDownProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

}  // namespace nvx::platform
