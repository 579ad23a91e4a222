#pragma once
// Driving windows from code, as a user would: every input goes through the
// same routes as input from the display (posted to the thread that owns
// the window), so these functions may be called from any thread. Functions
// that find a window or control wait up to timeoutMs for it to appear.
// Failures return false and say why in *error.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/WindowTypes.h"

namespace nvx::platform::automation {

constexpr int kFindTimeoutMs = 5000;
// A thread busy for longer than this is not waited for further: the step
// goes on as if it were done.
constexpr int kHandleTimeoutMs = 10000;

class Automation {
 public:
  // A visible top-level window whose title is `title` (exactly, else
  // ignoring case); the newest one when several match.
  static WindowHandle FindWindow(std::string_view title, int timeoutMs = 0);
  // FindWindow that also makes the window the one keyboard input goes to.
  static bool WaitWindow(std::string_view title, int timeoutMs, std::string* error);
  // A descendant control by its text, with or without '&' mnemonics and
  // ignoring case, or by "#id".
  static WindowHandle FindControl(WindowHandle window, std::string_view control, int timeoutMs = 0);
  // True when the text is the window's title or the text (or an item) of
  // one of its descendants, as part of it.
  static bool HasText(WindowHandle window, std::string_view text);
  static bool WaitText(std::string_view title, std::string_view text, int timeoutMs, std::string* error);
  // Waits until no visible top-level window with the title shows the text
  // (none with that title at all counts as gone).
  static bool WaitNoText(std::string_view title, std::string_view text, int timeoutMs, std::string* error);

  // Left click on the middle of a visible, enabled control.
  static bool Click(std::string_view title, std::string_view control, std::string* error,
                    int timeoutMs = kFindTimeoutMs);
  static bool ClickWindow(WindowHandle control, std::string* error);
  // Left click at a point of the control's client area.
  static bool ClickAt(WindowHandle control, int x, int y, std::string* error);
  // Selects a list box or combo box item by its text, with the notification
  // a user's choice sends.
  static bool Select(std::string_view title, std::string_view control, std::string_view item, std::string* error,
                     int timeoutMs = kFindTimeoutMs);
  // Characters and keys go to the window that would have the keyboard: the
  // one addressed last, or the newest enabled top-level window when that
  // one is disabled (a modal dialog is open) or gone.
  static bool Type(std::string_view text, std::string* error);
  static bool Key(std::string_view name, std::string* error);
  static bool Drop(std::string_view title, const std::vector<std::string>& paths, std::string* error,
                   int timeoutMs = kFindTimeoutMs);
  // Writes the window's client area, as last presented and with its open
  // pop-ups over it, to a PNG file; only the part of `control` when given.
  static bool Snapshot(std::string_view title, const std::string& path, std::string* error,
                       int timeoutMs = kFindTimeoutMs, std::string_view control = {});
  // The window's close request, as from its close box.
  static bool Close(std::string_view title, std::string* error, int timeoutMs = kFindTimeoutMs);

  // Answers for the next dialog of a kind.
  static void AnswerMessageBox(std::string_view button);  // "OK", "CANCEL", "YES", "NO"
  static void AnswerOpenFile(const std::vector<std::string>& paths);
  static void AnswerSaveFile(const std::string& path);
  static void AnswerFolder(const std::string& path);
  static void AnswerCancel();

  // The window that keyboard input from automation goes to.
  static WindowHandle KeyboardTarget();

  // Returns when the thread of the window has handled all input given to
  // it so far and the messages that input caused (a modal loop it entered
  // counts as done), or after timeoutMs, or when the window is gone. Every
  // function above that gives input waits so before it returns.
  static void WaitHandled(WindowHandle window, int timeoutMs = kHandleTimeoutMs);
  // Ends every wait of WaitHandled at once, now and later: the process is
  // ending and the threads waited for may no longer take messages.
  static void StopWaiting();
};

// Removes mnemonic marks: "&&" becomes "&", a single "&" goes.
std::string StripMnemonic(std::string_view text);

}  // namespace nvx::platform::automation
