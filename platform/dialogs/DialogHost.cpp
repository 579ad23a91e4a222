/*
 * Creates a dialog window tied to a DialogHost object and runs its modal message loop. The object
 * travels as the creation parameter, and Procedure stores it in the window's user data, from where
 * later messages find it. An answer from another thread is put in a locked slot and announced by a
 * posted message, so the subclass handles it on the dialog's own thread. CreateWindowFor must
 * succeed before RunModal, which destroys the window at the end.
 */
#include "platform/dialogs/DialogHost.h"

#include <cstring>
#include <mutex>

#include "platform/canvas/SystemColors.h"
#include "platform/display/DisplayBackend.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {
namespace {

constexpr const char* kDialogClass = "NvxDialog";
// The instance the dialog class is registered with: an address of this library.
char gClassAnchor;

}  // namespace

bool NobodyToAnswer() {
  return std::strcmp(Display().Name(), "headless") == 0 && !automation::DialogAnswers::ScriptRunning();
}

DialogHost::~DialogHost() {
  if (window_ != kNoWindow && IsWindow(window_)) {
    // Cleared first, because destroying the window sends messages. The derived object is already
    // gone here, so its Handle must not be called.
    SetWindowUserData(window_, 0);
    DestroyWindow(window_);
  }
}

LResult DialogHost::Procedure(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  if (code == msg::kCreate) {
    auto* params = reinterpret_cast<const CreateParams*>(lparam);
    auto* host = static_cast<DialogHost*>(params->createParam);
    SetWindowUserData(window, reinterpret_cast<intptr_t>(host));
    // Set here because CreateWindow has not returned yet, and Handle may already need Window().
    host->window_ = window;
  }
  DialogHost* host = reinterpret_cast<DialogHost*>(GetWindowUserData(window));
  if (!host) return DefWindowProc(window, code, wparam, lparam);
  if (code == kAnswerArrived) {
    std::optional<automation::DialogAnswer> answer;
    {
      std::lock_guard<std::mutex> guard(host->answerLock_);
      // Taken out under the lock but handled after it is released, so a thread delivering an
      // answer never waits for the handler. If two answers arrive before the first message is
      // handled, the later one replaces the earlier, and the second message finds the slot empty.
      answer.swap(host->answer_);
    }
    if (answer) host->Answered(*answer);
    return 0;
  }
  // Ends the modal loop however the window came to be destroyed. It precedes Handle, so Finished()
  // is already true there.
  if (code == msg::kDestroy) host->done_ = true;
  bool handled = false;
  LResult result = host->Handle(code, wparam, lparam, handled);
  return handled ? result : DefWindowProc(window, code, wparam, lparam);
}

DialogHost* DialogHost::FromWindow(WindowHandle window) {
  // Other window classes may keep something else in their user data, so the class is checked
  // before the cast.
  if (window == kNoWindow || GetClassName(window) != kDialogClass) return nullptr;
  return reinterpret_cast<DialogHost*>(GetWindowUserData(window));
}

bool DialogHost::CreateWindowFor(const std::string& title, uint32_t styles, int clientWidth, int clientHeight,
                                 WindowHandle owner) {
  static std::once_flag once;
  static bool registered = false;
  // Runs once even when several threads open dialogs; a failed registration is remembered and not
  // tried again.
  std::call_once(once, [] {
    WindowClassInfo info;
    info.name = kDialogClass;
    info.proc = &DialogHost::Procedure;
    info.instance = &gClassAnchor;
    info.background = GetSystemColor(SystemColor::ButtonFace);
    registered = RegisterWindowClass(info);
  });
  if (!registered) return false;
  owner_ = owner == kNoWindow ? kNoWindow : GetTopLevel(owner);
  uint32_t all = style::kPopup | style::kCaption | styles;
  uint32_t ex = exstyle::kDialogModalFrame | exstyle::kControlParent;
  Rect frame = AdjustWindowRect(Rect{0, 0, clientWidth, clientHeight}, all, ex);
  Rect around = owner_ != kNoWindow ? GetWindowRect(owner_) : GetDesktopRect();
  int x = around.left + (around.Width() - frame.Width()) / 2;
  int y = around.top + (around.Height() - frame.Height()) / 2;
  Rect desk = GetDesktopRect();
  // The left edge wins when the frame is too wide: with a desktop from 0 to 800 and a frame of
  // 1000, min gives at most -200 and max brings it back to 0.
  x = std::max(desk.left, std::min(x, desk.right - frame.Width()));
  y = std::max(desk.top, std::min(y, desk.bottom - frame.Height()));
  window_ = CreateWindow(kDialogClass, title.c_str(), all, ex, x, y, frame.Width(), frame.Height(), owner_, 0,
                         &gClassAnchor, this);
  return window_ != kNoWindow;
}

void DialogHost::Deliver(const automation::DialogAnswer& answer) {
  {
    // The answer is stored before the message is posted, so the dialog's thread finds it when the
    // message arrives.
    std::lock_guard<std::mutex> guard(answerLock_);
    answer_ = answer;
  }
  PostMessage(window_, kAnswerArrived);
}

void DialogHost::RunModal(automation::DialogKind kind) {
  // An owner that was already disabled, for instance by another dialog, must stay so afterwards.
  bool ownerWasEnabled = owner_ != kNoWindow && IsWindowEnabled(owner_);
  if (ownerWasEnabled) EnableWindow(owner_, false);
  ShowWindow(window_, ShowCommand::Show);
  BringWindowToFront(window_);
  int waiter = automation::DialogAnswers::AddWaiter(kind, [this](const automation::DialogAnswer& a) { Deliver(a); });
  while (!done_ && IsWindow(window_)) {
    Message message;
    int got = GetMessage(message);
    if (got == 0) {
      // Leave the quit message for the loop the dialog interrupted.
      PostQuitMessage(int(message.wparam));
      Abandoned();
      break;
    }
    if (got < 0) break;
    TranslateMessage(message);
    DispatchMessage(message);
  }
  // The callback holds a pointer to this object, so both ways out of the loop pass through here.
  automation::DialogAnswers::RemoveWaiter(waiter);
  if (ownerWasEnabled) EnableWindow(owner_, true);
  if (IsWindow(window_)) {
    // Keeps the messages of the teardown away from Handle once the dialog is over.
    SetWindowUserData(window_, 0);
    DestroyWindow(window_);
  }
  window_ = kNoWindow;
  if (owner_ != kNoWindow && IsWindow(owner_)) BringWindowToFront(owner_);
}

}  // namespace nvx::platform
