#include "platform/display/HeadlessDisplay.h"

#include "platform/display/FrameStore.h"
#include "platform/ui/Painting.h"

namespace nvx::platform {
namespace {

std::unique_ptr<DisplayBackend> MakeHeadless(std::string&) { return std::make_unique<HeadlessDisplay>(); }

struct Registrar {
  Registrar() { RegisterDisplayBackend("headless", &MakeHeadless); }
} gRegistrar;

}  // namespace

void HeadlessDisplay::WindowDestroyed(WindowHandle window) { FrameStore::Instance().Forget(window); }

// Nobody sees the frame: its pixels stay in the window's surface until a
// reader asks for them.
void HeadlessDisplay::Present(WindowHandle window, const Bitmap&, const Rect&) {
  FrameStore::Instance().StoreWithout(window, &CopyPresented);
}

}  // namespace nvx::platform
