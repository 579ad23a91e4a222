#include "platform/display/HeadlessDisplay.h"

#include "platform/display/FrameStore.h"

namespace nvx::platform {
namespace {

std::unique_ptr<DisplayBackend> MakeHeadless(std::string&) { return std::make_unique<HeadlessDisplay>(); }

struct Registrar {
  Registrar() { RegisterDisplayBackend("headless", &MakeHeadless); }
} gRegistrar;

}  // namespace

void HeadlessDisplay::WindowDestroyed(WindowHandle window) { FrameStore::Instance().Forget(window); }

void HeadlessDisplay::Present(WindowHandle window, const Bitmap& surface, const Rect& dirty) {
  FrameStore::Instance().Store(window, surface, dirty);
}

}  // namespace nvx::platform
