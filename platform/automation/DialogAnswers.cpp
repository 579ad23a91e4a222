/*
 * Matches dialog answers with dialogs across threads, whichever comes first. An answer goes to the
 * first waiter it fits, else into a queue that Take searches from its oldest entry. Queue, waiters
 * and the running flag share one lock, and the end of a script empties the waiter list by giving
 * out default answers.
 */
#include "platform/automation/DialogAnswers.h"

#include <deque>
#include <mutex>

namespace nvx::platform::automation {
namespace {

struct Waiter {
  int id;
  DialogKind kind;
  DialogAnswers::Deliver deliver;
};

// The state lives until the process ends: a script thread may still give
// answers while static objects are destroyed. The lock protects the rest.
struct State {
  std::mutex lock;
  std::deque<DialogAnswer> queue;
  std::deque<Waiter> waiters;
  int nextWaiter = 1;
  bool scriptRunning = false;
};

State& S() {
  static State* state = new State;
  return *state;
}

}  // namespace

const char* DialogKindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::MessageBox: return "messagebox";
    case DialogKind::OpenFile: return "open-file";
    case DialogKind::SaveFile: return "save-file";
    case DialogKind::Folder: return "folder";
    case DialogKind::Custom: return "dialog";
  }
  return "dialog";
}

void DialogAnswers::Give(DialogAnswer answer) {
  std::lock_guard<std::mutex> guard(S().lock);
  for (auto it = S().waiters.begin(); it != S().waiters.end(); ++it) {
    // A cancel answer passes over Custom waiters, so it can reach a younger message box behind an
    // older Custom dialog.
    if (!answer.Fits(it->kind)) continue;
    Waiter waiter = std::move(*it);
    S().waiters.erase(it);
    // Runs with the lock held, and std::mutex is not recursive: a callback that calls back into
    // DialogAnswers would block on its own thread. The waiter is already off the list, which keeps
    // delivery to once.
    waiter.deliver(answer);
    return;
  }
  S().queue.push_back(std::move(answer));
}

std::optional<DialogAnswer> DialogAnswers::Take(DialogKind kind) {
  std::lock_guard<std::mutex> guard(S().lock);
  for (auto it = S().queue.begin(); it != S().queue.end(); ++it) {
    if (!it->Fits(kind)) continue;
    DialogAnswer answer = std::move(*it);
    S().queue.erase(it);
    return answer;
  }
  return std::nullopt;
}

int DialogAnswers::AddWaiter(DialogKind kind, Deliver deliver) {
  std::lock_guard<std::mutex> guard(S().lock);
  int id = S().nextWaiter++;
  S().waiters.push_back({id, kind, std::move(deliver)});
  return id;
}

void DialogAnswers::RemoveWaiter(int id) {
  std::lock_guard<std::mutex> guard(S().lock);
  for (auto it = S().waiters.begin(); it != S().waiters.end(); ++it) {
    if (it->id == id) {
      S().waiters.erase(it);
      return;
    }
  }
}

void DialogAnswers::SetScriptRunning(bool running) {
  std::lock_guard<std::mutex> guard(S().lock);
  S().scriptRunning = running;
  if (running) return;
  for (Waiter& waiter : S().waiters) {
    DialogAnswer answer;
    answer.kind = waiter.kind;
    // With this flag Fits accepts any kind, so Custom dialogs, which no other answer fits, are
    // released too.
    answer.useDefault = true;
    waiter.deliver(answer);
  }
  S().waiters.clear();
}

bool DialogAnswers::ScriptRunning() {
  std::lock_guard<std::mutex> guard(S().lock);
  return S().scriptRunning;
}

void DialogAnswers::Reset() {
  std::lock_guard<std::mutex> guard(S().lock);
  S().queue.clear();
  S().waiters.clear();
  S().scriptRunning = false;
}

}  // namespace nvx::platform::automation
