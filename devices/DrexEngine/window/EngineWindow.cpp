/*
 * Runs the engine's top-level window on a thread of its own. Open starts that thread and waits
 * until Run has created the window or failed; Run then dispatches messages to Proc until the
 * window is destroyed, and Close posts a private message and joins. Other threads find the window
 * through the atomic handle and trade refresh counts, sizes and packed positions through atomics.
 * A frame goes from Refresh, which marks areas stale, through ShowFrame to the window thread,
 * which has the presentation composed into the paint canvas. Placement is decided at opening and
 * once more by SettlePlace.
 */
#include "devices/DrexEngine/window/EngineWindow.h"

#include "devices/DrexEngine/window/WindowPlacement.h"

#include "platform/canvas/Canvas.h"
#include "platform/display/FrameStore.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::drex {
namespace {

namespace ui = platform;
constexpr const char* kClassName = "DREX_ENGINE_CLASS";
// Posted by Close to end the window. It is separate from kClose, which only records the user's
// wish and leaves the window standing.
constexpr uint32_t kCloseEngineWindow = ui::msg::kUser + 1;
constexpr uint32_t kShowFrame = ui::msg::kUser + 2;
constexpr uint32_t kStyles = ui::style::kOverlappedWindow | ui::style::kVisible;
constexpr uintptr_t kSettleTimer = 1;
constexpr uint32_t kSettleTickMs = 50;
// With the timer alone this is 200 x 50 ms = 10 s; frames shown meanwhile also go through
// SettlePlace and count as ticks.
constexpr int kSettleTicks = 200;  // how long a program handler window is waited for
constexpr const char* kProgramsTitle = "NVX Program Handler";

EngineWindow* WindowObject(ui::WindowHandle window) {
  return reinterpret_cast<EngineWindow*>(ui::GetWindowUserData(window));
}

// The kernel's console and program handler window, where they are shown.
ui::Rect KernelWindow(const char* title) {
  // The title must match exactly and the first visible match wins. An empty rectangle means no
  // such window, which SettlePlace relies on to keep waiting.
  for (ui::WindowHandle window : ui::GetTopLevelWindows())
    if (ui::IsWindowVisible(window) && ui::GetWindowText(window) == title) return ui::GetWindowRect(window);
  return {};
}

}  // namespace

bool EngineWindow::Open(void* instance, int width, int height, const WindowLook& look, std::string* error,
                        const ui::Point* last) {
  Close();
  instance_ = instance;
  ui::WindowClassInfo info{kClassName, &EngineWindow::Proc, instance, ui::kNoBackground, 0};
  if (!ui::RegisterWindowClass(info)) {
    if (error) *error = "the window class could not be registered";
    return false;
  }
  // The thread gets a copy of look, but last and opened still refer to the caller's side. Run may
  // use them only until it fulfils the promise, because Open can return right after that.
  std::promise<void> opened;
  std::future<void> created = opened.get_future();
  thread_ = std::thread(
      [this, instance, width, height, look, last, &opened] { Run(instance, width, height, look, last, opened); });
  created.wait();
  if (window_) return true;
  // The thread has left Run without a message loop, so this joins it and unregisters the class.
  Close();
  if (error) *error = "the window could not be created";
  return false;
}

// The order of the steps matters: ShownSizeFor reads frameExtra_ and scaling_, Placement reads
// hasLast_ and last_, and SetFullScreen needs window_ to be published. The promise is fulfilled
// last, so Open returns to a window that is fully set up.
void EngineWindow::Run(void* instance, int width, int height, const WindowLook& look, const ui::Point* last,
                       std::promise<void>& opened) {
  ui::EnsureMessageQueue();
  // Set before creation so that a size message repeating the opening size is not taken by Resized
  // for a size the user chose.
  shownWidth_ = width;
  shownHeight_ = height;
  ui::Rect frame = ui::AdjustWindowRect(ui::Rect::FromSize(0, 0, width, height), kStyles, 0);
  frameExtra_ = {frame.Width() - width, frame.Height() - height};
  scaling_ = ui::DisplayScalesWindows() ? look.scaling : ui::ScaleMode::Resize;
  // Taken from the look asked for, not from scaling_: on a display that cannot scale, a look with
  // another mode falls back to Resize, yet the screen keeps its size.
  followsSize_ = look.scaling == ui::ScaleMode::Resize;
  opened_ = ShownSizeFor(width, height, look);
  hasLast_ = last != nullptr;
  if (last) last_ = *last;
  // Placed as large as it is shown; the window system keeps the screen's size.
  const ui::Point at = Placement(opened_.width + frameExtra_.width, opened_.height + frameExtra_.height);
  SetPlaced(at);
  ui::WindowHandle window = ui::CreateWindow(kClassName, kEngineTitle, kStyles, 0, at.x, at.y, frame.Width(),
                                             frame.Height(), ui::kNoWindow, 0, instance, this);
  window_ = window;
  // Where nobody sees it the window is painted for frames and readers only.
  if (window && !ui::DisplayShowsWindows()) ui::SetPaintOnDemand(window, true);
  if (window && scaling_ != ui::ScaleMode::Resize)
    ui::SetWindowScaling(window, scaling_, opened_.width, opened_.height);
  if (window && look.fullScreen) SetFullScreen(true);
  if (window) ui::SetTimer(window, kSettleTimer, kSettleTickMs);
  opened.set_value();
  ui::Message message;
  // kDestroy posts the quit message that makes GetMessage return 0; a negative result ends the
  // loop as well.
  while (window && ui::GetMessage(message) > 0) {
    ui::TranslateMessage(message);
    ui::DispatchMessage(message);
  }
  window_ = ui::kNoWindow;
}

// A size kept from before, else the largest whole multiple of the screen
// that fits the desktop, frame included, and leaves the console clear.
ui::Size EngineWindow::ShownSizeFor(int width, int height, const WindowLook& look) const {
  if (scaling_ == ui::ScaleMode::Resize) return {width, height};
  const ui::Rect desktop = ui::GetDesktopRect();
  // A kept size is cut to what the desktop can hold: with a desktop 1920 wide and a frame adding
  // 6, a kept width of 2500 becomes 1914. The floor of 64 keeps the limit positive on a tiny
  // desktop.
  if (look.shown.width > 0 && look.shown.height > 0)
    return {std::min(look.shown.width, std::max(desktop.Width() - frameExtra_.width, 64)),
            std::min(look.shown.height, std::max(desktop.Height() - frameExtra_.height, 64))};
  // Sizes are tested with the frame included: a 640x480 screen at k = 2 with a frame of 6x30 needs
  // 1286x990. The program handler is passed as empty, so only the console can shrink the window,
  // and k stops at 1 even if that still covers it.
  int k = ui::WholeMultipleThatFits(width, height, desktop.Width(), desktop.Height(), frameExtra_.width,
                                    frameExtra_.height);
  // Smaller rather than over the console.
  while (k > 1 && !FitsClearOfConsole({desktop,
                                       KernelWindow("NVX-Console"),
                                       {},
                                       width * k + frameExtra_.width,
                                       height * k + frameExtra_.height,
                                       false,
                                       {}}))
    --k;
  return {width * k, height * k};
}

ui::Size EngineWindow::ShownSize() const {
  ui::Size size;
  const ui::WindowHandle window = window_.load();
  if (window && ui::GetWindowShownSize(window, size) && size.width > 0 && size.height > 0) return size;
  return opened_;
}

void EngineWindow::SetFullScreen(bool fullScreen) {
  const ui::WindowHandle window = window_.load();
  // A repeated request must stop here, or entering twice would record the full-screen corner as
  // the windowed place.
  if (!window || fullScreen_.load() == fullScreen) return;
  if (fullScreen) {
    const ui::Rect rect = ui::GetWindowRect(window);
    // Stored before the flag is raised, since WindowedPlace reads the flag first. The casts to
    // uint32_t keep a negative top from spilling into the upper half: -8, 40 packs as
    // 0xFFFFFFF800000028.
    windowedPlace_ = uint64_t(uint32_t(rect.left)) << 32 | uint32_t(rect.top);
  }
  fullScreen_ = fullScreen;
  ui::SetWindowFullScreen(window, fullScreen);
}

bool EngineWindow::WindowedPlace(ui::Point* place) const {
  if (!fullScreen_.load()) return Where(place);
  const uint64_t both = windowedPlace_.load();
  *place = {int32_t(uint32_t(both >> 32)), int32_t(uint32_t(both))};
  return window_.load() != ui::kNoWindow;
}

// Takes the outer size, frame included. The kernel's windows are looked up on each call, so the
// answer can change once the program handler appears.
ui::Point EngineWindow::Placement(int width, int height) const {
  return PlaceEngineWindow({ui::GetDesktopRect(), KernelWindow("NVX-Console"), KernelWindow(kProgramsTitle), width,
                            height, hasLast_, last_});
}

// The window opens while the devices start, before the program handler
// window exists, and a kernel without a program draws no frame: a timer
// looks for that window and places this one again, clear of it too, once it
// is shown (or when no such window came for a while), unless the user has
// moved this one meanwhile.
void EngineWindow::SettlePlace(ui::WindowHandle window) {
  if (settled_) return;
  ui::Rect rect = ui::GetWindowRect(window);
  // Any difference from the corner last set here counts as a move by the user, so SetPlaced has to
  // accompany each placement.
  const bool moved = !(ui::Point{rect.left, rect.top} == Placed());
  if (!moved && KernelWindow(kProgramsTitle).IsEmpty() && ++settleTicks_ < kSettleTicks) return;
  settled_ = true;
  ui::KillTimer(window, kSettleTimer);
  if (moved || fullScreen_.load()) return;
  const ui::Size shown = ShownSize();
  ui::Point better = Placement(shown.width + frameExtra_.width, shown.height + frameExtra_.height);
  if (better == Placed()) return;
  SetPlaced(better);
  // The place was chosen for the size shown, but the window keeps its own rectangle's size, which
  // under scaling is that of the screen.
  ui::MoveWindow(window, better.x, better.y, rect.Width(), rect.Height(), true);
}

bool EngineWindow::Where(ui::Point* now) const {
  ui::WindowHandle window = window_.load();
  if (!window) return false;
  ui::Rect rect = ui::GetWindowRect(window);
  *now = {rect.left, rect.top};
  return true;
}

// Must not run on the window thread, so not from the close or screenshot callbacks: a thread
// cannot join itself. The class is unregistered only after the join, when Run has finished with
// the window. A second call finds nothing to do.
void EngineWindow::Close() {
  if (thread_.joinable()) {
    if (ui::WindowHandle window = window_.load()) ui::PostMessage(window, kCloseEngineWindow);
    thread_.join();
  }
  if (instance_) ui::UnregisterWindowClass(kClassName, instance_);
  instance_ = nullptr;
}

// The close box and a destruction from outside look the same here; hiding
// and showing costs a blink and brings back a window the display lost.
void EngineWindow::ShowAgainIfClosed() {
  // The exchange consumes the request, so one close leads to one showing again.
  if (!closeAsked_.exchange(false)) return;
  ui::WindowHandle window = window_.load();
  if (!window) return;
  ui::ShowWindow(window, ui::ShowCommand::Hide);
  ui::ShowWindow(window, ui::ShowCommand::ShowNoActivate);
  Refresh();
}

void EngineWindow::Refresh(const PixelRect* area) {
  ui::WindowHandle window = window_.load();
  if (!window || (area && area->Empty())) return;
  ++refreshes_;
  if (!area) {
    ui::InvalidateRect(window, nullptr, false);
    return;
  }
  // PixelRect includes its last column and row while ui::Rect excludes them: columns 10 to 19
  // become 10 to 20.
  const ui::Rect r{area->x1, area->y1, area->x2 + 1, area->y2 + 1};
  ui::InvalidateRect(window, &r, false);
}

void EngineWindow::ShowFrame() {
  ui::WindowHandle window = window_.load();
  if (!window) return;
  if (presented_.load() == refreshes_.load() && ui::FrameStore::Instance().CountUnchanged(window)) return;
  ui::PostMessage(window, kShowFrame);
}

bool EngineWindow::TakeUserSize(int& width, int& height) {
  // Reading and clearing in one step hands out each size once; of several resizes between calls
  // only the latest remains. 0x03200258 gives 800 x 600.
  uint32_t size = userSize_.exchange(0);
  if (!size) return false;
  width = int(size >> 16);
  height = int(size & 0xFFFF);
  return true;
}

void EngineWindow::Paint(ui::WindowHandle window) {
  ui::PaintInfo info;
  if (ui::Canvas* canvas = ui::BeginPaint(window, info)) {
    const ui::Rect& r = info.paintRect;
    // The paint rectangle excludes its right and bottom edges, the presentation's area includes
    // them, hence the - 1.
    presentation_.ComposeInto(canvas->Target(), {r.left, r.top, r.right - 1, r.bottom - 1});
  }
  ui::EndPaint(window, info);
}

// Alt+Enter and F12 (or Print) act once per press, however long held.
bool EngineWindow::KeyDown(uint32_t code, ui::WParam key, bool down) {
  // Enter counts on the way down only as a system key, that is with Alt. On release either kind
  // counts, because Alt may have been let go first and the bit must still be cleared.
  const bool fullScreenKey = key == ui::key::kReturn && (code == ui::msg::kSysKeyDown || !down);
  const bool screenshotKey = key == ui::key::kF12 || key == ui::key::kPrint;
  const uint32_t bit = fullScreenKey ? 1 : screenshotKey ? 2 : 0;
  if (!bit) return false;
  if (!down) {
    keysDown_ &= ~bit;
    return false;
  }
  // Auto-repeat of a held key is swallowed without acting again.
  if (keysDown_ & bit) return true;
  keysDown_ |= bit;
  if (bit == 1) SetFullScreen(!fullScreen_.load());
  else if (screenshot_) screenshot_();
  return true;
}

void EngineWindow::Resized(int width, int height) {
  // Only a window that shows the screen 1:1 changes the screen's size.
  if (!followsSize_) return;
  // Both values must fit 16 bits to be packed, and excluding zero keeps 0 free to mean that
  // nothing is pending.
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return;
  if (width == shownWidth_ && height == shownHeight_) return;
  shownWidth_ = width;
  shownHeight_ = height;
  userSize_ = uint32_t(width) << 16 | uint32_t(height);
}

ui::LResult EngineWindow::Proc(ui::WindowHandle window, uint32_t code, ui::WParam wparam, ui::LParam lparam) {
  switch (code) {
    case ui::msg::kCreate: {
      auto* params = reinterpret_cast<const ui::CreateParams*>(lparam);
      // The createParam is the this pointer that Run gave to CreateWindow; later messages reach
      // the object through it.
      ui::SetWindowUserData(window, reinterpret_cast<intptr_t>(params->createParam));
      return 0;
    }
    case ui::msg::kPaint: WindowObject(window)->Paint(window); return 0;
    case ui::msg::kSize:
      if (wparam != ui::kSizeMinimized) WindowObject(window)->Resized(ui::LowWord(lparam), ui::HighWord(lparam));
      return 0;
    case ui::msg::kKeyDown:
    case ui::msg::kSysKeyDown:
    case ui::msg::kKeyUp:
    case ui::msg::kSysKeyUp: {
      const bool down = code == ui::msg::kKeyDown || code == ui::msg::kSysKeyDown;
      if (EngineWindow* self = WindowObject(window); self && self->KeyDown(code, wparam, down)) return 0;
      return ui::DefWindowProc(window, code, wparam, lparam);
    }
    case ui::msg::kMouseMove:
      // With no client drawing, the engine's cursor follows the mouse itself.
      if (EngineWindow* self = WindowObject(window); self->presentation_.ClientIsIdle()) {
        // Passing false keeps the mouse from counting as client activity; otherwise the first move
        // would make ClientIsIdle false and the cursor would stall. An unchanged position gives an
        // empty area, which Refresh ignores.
        const PixelRect moved = self->presentation_.SetCursorPos(ui::LowSigned(lparam), ui::HighSigned(lparam), false);
        self->Refresh(&moved);
      }
      return 0;
    case ui::msg::kClose:  // the window stays while the engine runs
      if (EngineWindow* self = WindowObject(window)) {
        // Set before the callback, so that ShowAgainIfClosed already works when called from inside
        // it.
        self->closeAsked_ = true;
        if (self->closeRequest_) self->closeRequest_();
      }
      return 0;
    case ui::msg::kTimer:
      if (wparam == kSettleTimer)
        if (EngineWindow* self = WindowObject(window)) self->SettlePlace(window);
      return 0;
    case kCloseEngineWindow: ui::DestroyWindow(window); return 0;
    case kShowFrame: {
      EngineWindow* self = WindowObject(window);
      if (!self) return 0;
      self->SettlePlace(window);
      // Read before presenting: a refresh counted during PresentNow leaves presented_ behind, so
      // the next ShowFrame posts again instead of counting the frame as unchanged.
      const uint64_t refreshes = self->refreshes_.load();
      ui::PresentNow(window);
      self->presented_ = refreshes;
      return 0;
    }
    case ui::msg::kDestroy: ui::PostQuitMessage(0); return 0;
    default: return ui::DefWindowProc(window, code, wparam, lparam);
  }
}

}  // namespace nvx::drex
