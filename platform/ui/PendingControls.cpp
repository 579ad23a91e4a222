/*
 * Window procedures for three controls that pass every message unchanged to DefWindowProc, so they
 * add no behaviour and keep no state.
 */
#include "platform/ui/ControlProcs.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {
LResult ComboBoxProc(WindowHandle w, uint32_t c, WParam a, LParam b) { return DefWindowProc(w, c, a, b); }
LResult ComboListProc(WindowHandle w, uint32_t c, WParam a, LParam b) { return DefWindowProc(w, c, a, b); }
LResult UpDownProc(WindowHandle w, uint32_t c, WParam a, LParam b) { return DefWindowProc(w, c, a, b); }
}  // namespace nvx::platform
