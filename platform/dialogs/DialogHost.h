#pragma once
// The common part of every dialog window: a window class of its own whose
// procedure forwards to a DialogHost object, the modal loop that disables
// the owner while the dialog is open, and the hand-over of answers that
// automation gives from another thread.
#include <mutex>
#include <optional>
#include <string>

#include "platform/automation/DialogAnswers.h"
#include "platform/canvas/Rect.h"
#include "platform/ui/MessageCodes.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

class DialogHost {
 public:
  // Posted to the dialog window when automation handed over an answer.
  static constexpr uint32_t kAnswerArrived = msg::kUser + 0x300;

  virtual ~DialogHost();

  // Creates the window (hidden) with the given client size, centred on the
  // owner's top-level window or on the desktop.
  bool CreateWindowFor(const std::string& title, uint32_t styles, int clientWidth, int clientHeight,
                       WindowHandle owner);
  // Shows the window and dispatches messages until Finish is called or the
  // window is gone, then enables the owner again and destroys the window.
  // Waits for an automation answer of the kind meanwhile (see Deliver).
  void RunModal(automation::DialogKind kind);
  void Finish() { done_ = true; }
  bool Finished() const { return done_; }
  WindowHandle Window() const { return window_; }
  WindowHandle Owner() const { return owner_; }

  // The host of a dialog window, or null for any other window.
  static DialogHost* FromWindow(WindowHandle window);

 protected:
  // Messages of the dialog window; set handled to keep DefWindowProc out.
  virtual LResult Handle(uint32_t code, WParam wparam, LParam lparam, bool& handled) = 0;
  // An answer from automation, on the dialog's thread.
  virtual void Answered(const automation::DialogAnswer& answer) = 0;
  // The quit message arrived while the dialog was open.
  virtual void Abandoned() = 0;

 private:
  static LResult Procedure(WindowHandle window, uint32_t code, WParam wparam, LParam lparam);
  void Deliver(const automation::DialogAnswer& answer);  // any thread

  WindowHandle window_ = kNoWindow;
  WindowHandle owner_ = kNoWindow;
  bool done_ = false;
  // The lock protects the answer handed over from the automation thread.
  std::mutex answerLock_;
  std::optional<automation::DialogAnswer> answer_;
};

// Whether a dialog must answer itself at once: nobody can see it (headless
// display) and no automation script is there to answer it later.
bool NobodyToAnswer();

}  // namespace nvx::platform
