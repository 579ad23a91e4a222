/*
 * Shows the entries of the program list as a scrollable stack of buttons above a Shutdown button.
 * The main window holds that button and a container, the container holds a scroll bar and a pane,
 * and the pane holds the program buttons. A new size travels the same way down, from LayoutMain
 * through LayoutContainer to the pane's size message. Main window, container and pane share one
 * window class, whose Proc picks the handler by comparing handles with those of active_, so one
 * object at a time can be served.
 */
#include "nvx/programs/ProgramHandlerWindow.h"

#include <string>

#include "nvx/programs/ProgramHandler.h"
#include "nvx/programs/ProgramListScroll.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/SystemColors.h"
#include "platform/ui/Controls.h"
#include "shared/ConfigFile.h"

namespace nvx {

using namespace platform;

namespace {
constexpr int kButtonHeight = 25;
constexpr int kScrollWidth = 16;
constexpr int kShutdownId = 1;
// Program buttons are numbered from here by list id, so entry 3 gets 103, clear of the ids 1 to 4
// used by the fixed controls.
constexpr int kFirstProgramId = 100;
// Its address alone matters: it identifies this module when classes and windows are made.
char gInstanceTag;
}  // namespace

ProgramHandlerWindow* ProgramHandlerWindow::active_ = nullptr;

bool ProgramHandlerWindow::Create(ConfigFile* programsIni) {
  config_ = programsIni;
  // Set before any window exists, because Proc finds the object through it. Until main_ is
  // assigned, messages of the window being made fall through to DefWindowProc.
  active_ = this;
  if (!RegisterWindowClass({"PH_CLASS", Proc, &gInstanceTag, GetSystemColor(SystemColor::ButtonFace), 0})) return false;
  registered_ = true;
  int x = config_->GetInt("ProgHandler", "WindowPosX", 0);
  int y = config_->GetInt("ProgHandler", "WindowPosY", 0);
  int width = config_->GetInt("ProgHandler", "WindowWidth", 300);
  int height = config_->GetInt("ProgHandler", "WindowHeight", 300);
  // Shown by the first Layout, once every button is in place.
  main_ = CreateWindow("PH_CLASS", "NVX Program Handler", style::kCaption | style::kSizingFrame,
                       exstyle::kControlParent, x, y, width, height, owner_ ? owner_->MainWindowHandle() : kNoWindow, 0,
                       &gInstanceTag, nullptr);
  if (main_ == kNoWindow) {
    UnregisterWindowClass("PH_CLASS", &gInstanceTag);
    registered_ = false;
    return false;
  }
  uint32_t child = style::kChild | style::kVisible;
  shutdown_ = CreateWindow(kButtonClass, "&Shutdown", child | style::kTabStop | bs::kDefPushButton, 0, 0, 0, 10, 10,
                           main_, kShutdownId, &gInstanceTag, nullptr);
  container_ = CreateWindow("PH_CLASS", "", child, 0, 0, 0, 10, 10, main_, 2, &gInstanceTag, nullptr);
  pane_ = CreateWindow("PH_CLASS", "", child, 0, 0, 0, 10, 10, container_, 3, &gInstanceTag, nullptr);
  scrollBar_ = CreateWindow(kScrollBarClass, "", child | sbs::kVertical, 0, 0, 0, 10, 10, container_, 4, &gInstanceTag,
                            nullptr);
  SetWindowFont(main_, font_, false);
  SetWindowFont(pane_, font_, false);
  SetWindowFont(shutdown_, font_, false);
  MoveWindow(main_, x, y, width, height, true);
  // The pane takes its width now, so the buttons are made at their final
  // size and the first layout need not move each one.
  Rect client = GetClientRect(main_);
  LayoutMain(client.Width(), client.Height());
  return true;
}

// Places the button at the bottom of the stack, so the third one starts at y 50. The pane itself
// grows only at the next layout. The handle travels back as an opaque pointer, which RemoveButton
// turns into a handle again.
void* ProgramHandlerWindow::AddButton(const char* caption, int entryId) {
  if (pane_ == kNoWindow) return nullptr;
  int width = GetClientRect(pane_).Width();
  WindowHandle button = CreateWindow(
      kButtonClass, caption, style::kChild | style::kVisible | style::kTabStop | bs::kPushButton, 0, 0, stackHeight_,
      width, kButtonHeight, pane_, kFirstProgramId + entryId, &gInstanceTag, nullptr);
  if (button == kNoWindow) return nullptr;
  SetWindowFont(button, font_, false);
  stackHeight_ += kButtonHeight;
  buttons_[button] = entryId;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(button));
}

void ProgramHandlerWindow::RemoveButton(void* button) {
  auto handle = static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(button));
  DestroyWindow(handle);
  buttons_.erase(handle);
  // The height is not reduced button by button; it falls to 0 when the last one goes, as happens
  // when the handler clears its entries.
  if (buttons_.empty()) stackHeight_ = 0;
}

void ProgramHandlerWindow::Layout() {
  if (main_ == kNoWindow) return;
  Rect client = GetClientRect(main_);
  LayoutMain(client.Width(), client.Height());
  // Shown beside the console, which keeps the keyboard.
  if (!IsWindowVisible(main_)) ShowWindow(main_, ShowCommand::ShowNoActivate);
}

// Also fits a window that was never made or is already destroyed, since each step checks or merely
// resets its field. The windows go before their class is unregistered.
void ProgramHandlerWindow::Destroy() {
  if (main_ != kNoWindow) DestroyWindow(main_);
  main_ = shutdown_ = container_ = pane_ = scrollBar_ = kNoWindow;
  buttons_.clear();
  stackHeight_ = 0;
  if (registered_) UnregisterWindowClass("PH_CLASS", &gInstanceTag);
  registered_ = false;
  config_ = nullptr;
  active_ = nullptr;
}

void ProgramHandlerWindow::LayoutMain(int width, int height) {
  MoveWindow(shutdown_, 0, height - kButtonHeight, width, kButtonHeight, true);
  MoveWindow(container_, 0, 0, width, height - kButtonHeight, true);
  LayoutContainer(width, height - kButtonHeight);  // Also when the size did not change.
}

void ProgramHandlerWindow::LayoutContainer(int width, int height) {
  MoveWindow(scrollBar_, width - kScrollWidth, 0, kScrollWidth, height, true);
  ScrollInfo info;
  info.min = 0;
  info.max = stackHeight_;
  info.page = height;
  // A taller window or a shorter stack can leave the old position out of range, so it is clamped
  // before the bar and the pane use it. The pane slides up by that amount: at position 50 its top
  // is at -50, and the third button is the first one visible.
  position_ = ProgramListScroll::Clamp(position_, height, stackHeight_);
  info.pos = position_;
  SendMessage(scrollBar_, sbm::kSetInfo, sif::kRange | sif::kPage | sif::kPos | sif::kDisableNoScroll, LParam(&info));
  MoveWindow(pane_, 0, -position_, width - kScrollWidth, stackHeight_, true);
}

// Moves the pane alone; the buttons are its children and move along.
void ProgramHandlerWindow::ScrollTo(int position) {
  position_ = position;
  SendMessage(scrollBar_, sbm::kSetPos, WParam(position_), 1);
  Rect pane = GetClientRect(pane_);
  MoveWindow(pane_, 0, -position_, pane.Width(), stackHeight_, true);
}

void ProgramHandlerWindow::StorePosition() {
  // The handler takes the config away while it reloads Programs.ini, and a move in that time must
  // not write to the closed file.
  if (!config_ || main_ == kNoWindow) return;
  Rect frame = GetWindowRect(main_);
  auto set = [&](const char* key, int value) { config_->Set("ProgHandler", key, std::to_string(value).c_str()); };
  set("WindowPosX", frame.left);
  set("WindowPosY", frame.top);
  set("WindowWidth", frame.Width());
  set("WindowHeight", frame.Height());
}

LResult ProgramHandlerWindow::MainMessage(uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kSize:
      // A size message can arrive while Create is still making the children, so the layout waits
      // for them.
      if (shutdown_ != kNoWindow && scrollBar_ != kNoWindow) LayoutMain(LowWord(lparam), HighWord(lparam));
      return 0;
    case msg::kMove: StorePosition(); return 0;
    // Swallowed, so that the window cannot be closed on its own while the handler still uses it.
    case msg::kClose: return 0;
    case msg::kCommand:
      if (LowWord(wparam) == kShutdownId && HighWord(wparam) == notify::kButtonClicked && kernel_->Shutdown)
        kernel_->Shutdown();
      return 0;
    default: return DefWindowProc(main_, code, wparam, lparam);
  }
}

LResult ProgramHandlerWindow::ContainerMessage(uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kSize:
      if (scrollBar_ != kNoWindow) LayoutContainer(LowWord(lparam), HighWord(lparam));
      return 0;
    case msg::kVScroll: {
      int page = GetClientRect(container_).Height();
      ScrollTo(ProgramListScroll::Apply(LowWord(wparam), position_, HighWord(wparam), page, stackHeight_));
      return 0;
    }
    default: return DefWindowProc(container_, code, wparam, lparam);
  }
}

LResult ProgramHandlerWindow::PaneMessage(uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    // Changes the buttons' width and keeps their place. The frame comes in screen coordinates and
    // is converted to the pane's: with the pane's top at 130 and a button at 155, y is 25. The
    // order of the map therefore does not matter.
    case msg::kSize: {
      int y = 0;
      for (auto& [button, entry] : buttons_) {
        (void)entry;
        Rect frame = GetWindowRect(button);
        Point origin = ScreenToClient(pane_, {frame.left, frame.top});
        y = origin.y;
        MoveWindow(button, 0, y, LowWord(lparam), kButtonHeight, true);
      }
      return 0;
    }
    case msg::kCommand: {
      // The click is matched by the button's handle, and the stored list id tells the program
      // handler which entry to start.
      auto found = buttons_.find(static_cast<WindowHandle>(lparam));
      if (found != buttons_.end() && HighWord(wparam) == notify::kButtonClicked)
        ProgramHandler::Instance().StartEntry(found->second);
      return 0;
    }
    case msg::kPaint: {
      PaintInfo info;
      if (Canvas* canvas = BeginPaint(pane_, info)) {
        canvas->FillRect(GetClientRect(pane_), GetSystemColor(SystemColor::ButtonFace));
        EndPaint(pane_, info);
      }
      return 0;
    }
    default: return DefWindowProc(pane_, code, wparam, lparam);
  }
}

LResult ProgramHandlerWindow::Proc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  ProgramHandlerWindow* self = active_;
  if (self && window == self->main_) return self->MainMessage(code, wparam, lparam);
  if (self && window == self->container_) return self->ContainerMessage(code, wparam, lparam);
  if (self && window == self->pane_) return self->PaneMessage(code, wparam, lparam);
  return DefWindowProc(window, code, wparam, lparam);
}

}  // namespace nvx
