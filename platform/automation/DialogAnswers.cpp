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

// The lock protects the queue, the waiters and the script flag.
std::mutex gLock;
std::deque<DialogAnswer> gQueue;
std::deque<Waiter> gWaiters;
int gNextWaiter = 1;
bool gScriptRunning = false;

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
  std::lock_guard<std::mutex> guard(gLock);
  for (auto it = gWaiters.begin(); it != gWaiters.end(); ++it) {
    if (!answer.Fits(it->kind)) continue;
    Waiter waiter = std::move(*it);
    gWaiters.erase(it);
    waiter.deliver(answer);
    return;
  }
  gQueue.push_back(std::move(answer));
}

std::optional<DialogAnswer> DialogAnswers::Take(DialogKind kind) {
  std::lock_guard<std::mutex> guard(gLock);
  for (auto it = gQueue.begin(); it != gQueue.end(); ++it) {
    if (!it->Fits(kind)) continue;
    DialogAnswer answer = std::move(*it);
    gQueue.erase(it);
    return answer;
  }
  return std::nullopt;
}

int DialogAnswers::AddWaiter(DialogKind kind, Deliver deliver) {
  std::lock_guard<std::mutex> guard(gLock);
  int id = gNextWaiter++;
  gWaiters.push_back({id, kind, std::move(deliver)});
  return id;
}

void DialogAnswers::RemoveWaiter(int id) {
  std::lock_guard<std::mutex> guard(gLock);
  for (auto it = gWaiters.begin(); it != gWaiters.end(); ++it) {
    if (it->id == id) {
      gWaiters.erase(it);
      return;
    }
  }
}

void DialogAnswers::SetScriptRunning(bool running) {
  std::lock_guard<std::mutex> guard(gLock);
  gScriptRunning = running;
  if (running) return;
  for (Waiter& waiter : gWaiters) {
    DialogAnswer answer;
    answer.kind = waiter.kind;
    answer.useDefault = true;
    waiter.deliver(answer);
  }
  gWaiters.clear();
}

bool DialogAnswers::ScriptRunning() {
  std::lock_guard<std::mutex> guard(gLock);
  return gScriptRunning;
}

void DialogAnswers::Reset() {
  std::lock_guard<std::mutex> guard(gLock);
  gQueue.clear();
  gWaiters.clear();
  gScriptRunning = false;
}

}  // namespace nvx::platform::automation
