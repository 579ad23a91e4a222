#pragma once
// The record of one window. Every field is guarded by WindowTable's lock;
// `control` belongs to the owning thread (only its procedure touches it).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/Font.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowClass.h"

namespace nvx::platform {

// State of a standard control, kept with its window.
class ControlState {
 public:
  virtual ~ControlState() = default;
};

struct Window {
  WindowHandle handle = kNoWindow;
  std::shared_ptr<WindowClass> cls;
  WindowProc proc = nullptr;
  std::shared_ptr<MessageQueue> queue;
  uint32_t threadId = 0;
  WindowHandle parent = kNoWindow;
  WindowHandle owner = kNoWindow;
  std::vector<WindowHandle> children;  // bottom of the z-order first
  Rect rect;                           // frame included; parent client coordinates, desktop for top-level
  uint32_t styles = 0;
  uint32_t exStyles = 0;
  int id = 0;
  void* instance = nullptr;
  std::string text;
  std::optional<Font> font;
  intptr_t userData = 0;
  Rect invalid;  // client coordinates
  bool erase = false;
  uint64_t paintsBegun = 0;  // BeginPaint calls: tells a paint's sender whether the procedure painted
  bool destroying = false;
  std::shared_ptr<ControlState> control;

  // Top-level windows only.
  std::unique_ptr<Bitmap> surface;  // the client area
  Rect dirty;                       // surface area painted but not presented
  WindowHandle lastFocus = kNoWindow;
  bool paintOnDemand = false;  // painted only when asked (SetPaintOnDemand)

  bool IsChild() const { return (styles & style::kChild) != 0; }
  bool Visible() const { return (styles & style::kVisible) != 0; }
  bool Enabled() const { return (styles & style::kDisabled) == 0; }
};

// Frame widths of a window with these styles (client = rect minus insets).
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
};
Insets FrameInsets(uint32_t styles, uint32_t exStyles);

}  // namespace nvx::platform
