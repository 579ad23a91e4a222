#pragma once
// Answers for dialogs that automation gives ahead of time or while a dialog
// is open. A dialog asks for an answer of its kind when it appears; an
// answer given while a dialog of that kind waits is handed to it at once.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nvx::platform::automation {

// Custom: a dialog box from a template; automation drives it with clicks
// and keys, and only the end of the script answers it (with its default).
enum class DialogKind { MessageBox, OpenFile, SaveFile, Folder, Custom };

// "messagebox", "open-file", "save-file", "folder", "dialog".
const char* DialogKindName(DialogKind kind);

struct DialogAnswer {
  DialogKind kind = DialogKind::MessageBox;
  bool cancel = false;      // "answer cancel": fits a dialog of any kind
  bool useDefault = false;  // given to waiting dialogs when the script ends
  std::string button;       // message boxes: "OK", "CANCEL", "YES", "NO"
  std::vector<std::string> paths;

  bool Fits(DialogKind dialog) const {
    if (useDefault) return true;
    return dialog != DialogKind::Custom && (cancel || kind == dialog);
  }
};

class DialogAnswers {
 public:
  using Deliver = std::function<void(const DialogAnswer&)>;

  // Gives the answer to the oldest waiting dialog it fits, else queues it.
  static void Give(DialogAnswer answer);
  // The oldest queued answer that fits the kind, removed from the queue.
  static std::optional<DialogAnswer> Take(DialogKind kind);

  // An open dialog that waits for a later automation step. `deliver` is
  // called on the giving thread, under the answers lock, at most once; it
  // must only hand the answer over (for example post a message).
  static int AddWaiter(DialogKind kind, Deliver deliver);
  static void RemoveWaiter(int id);

  // While a script runs, an unanswered dialog waits for it; when the script
  // ends every waiting dialog is given its default answer.
  static void SetScriptRunning(bool running);
  static bool ScriptRunning();

  // Drops queued answers and waiters (tests).
  static void Reset();
};

}  // namespace nvx::platform::automation
