/*
 * Runs a message loop on a thread of its own and collects what listener windows hear for other
 * threads to read. The constructor waits until setup is done and the thread's id is known; Run
 * posts a pointer to a job to that id and blocks until the loop has called it. ListenerProc
 * appends to gHeard, and the functions at the end copy or clear that list, both sides under
 * gHeardLock.
 */
#include "testing/WindowThread.h"

#include <chrono>
#include <future>

#include "platform/Thread.h"
#include "platform/canvas/SystemColors.h"

namespace nvx::test {

using namespace nvx::platform;

namespace {

constexpr uint32_t kRunCode = msg::kUser + 77;
std::mutex gHeardLock;  // guards gHeard
std::vector<Heard> gHeard;
char gInstance;

LResult ListenerProc(WindowHandle w, uint32_t code, WParam wp, LParam lp) {
  switch (code) {
    case msg::kCommand:
    case msg::kClose:
    case msg::kChar: {
      std::lock_guard<std::mutex> guard(gHeardLock);
      gHeard.push_back({w, code, wp, lp});
      // Returning here keeps the message from DefWindowProc; a drop breaks out of the switch
      // instead and still reaches it.
      return 0;
    }
    case msg::kDropFiles: {
      std::lock_guard<std::mutex> guard(gHeardLock);
      auto* files = reinterpret_cast<const DroppedFiles*>(lp);
      gHeard.push_back(
          {w, code, files ? files->paths.size() : 0, files ? MakeParam(files->point.x, files->point.y) : 0});
      break;
    }
    default: break;
  }
  return DefWindowProc(w, code, wp, lp);
}

}  // namespace

WindowThread::WindowThread(std::function<void()> setup) {
  std::promise<uint32_t> started;
  std::future<uint32_t> id = started.get_future();
  thread_ = std::thread([setup = std::move(setup), &started] {
    EnsureMessageQueue();
    setup();
    // The id goes out only after the queue exists and setup has returned, so jobs cannot be posted
    // before either.
    started.set_value(CurrentThreadId());
    Message m;
    while (GetMessage(m) > 0) {
      if (m.window == kNoWindow && m.code == kRunCode) {
        (*reinterpret_cast<std::function<void()>*>(m.lparam))();
        continue;
      }
      TranslateMessage(m);
      DispatchMessage(m);
    }
    // Windows still open after the quit are destroyed on the thread that owns them; other threads'
    // windows are passed over.
    for (WindowHandle w : GetTopLevelWindows()) {
      if (GetWindowThreadId(w) == CurrentThreadId()) DestroyWindow(w);
    }
  });
  id_ = id.get();
}

WindowThread::~WindowThread() {
  PostThreadMessage(id_, msg::kQuit);
  thread_.join();
}

// Call it from another thread: the window thread would wait here for a job that only its own loop
// can run.
void WindowThread::Run(const std::function<void()>& fn) {
  std::promise<void> done;
  std::function<void()> job = [&] {
    fn();
    done.set_value();
  };
  PostThreadMessage(id_, kRunCode, 0, LParam(&job));
  done.get_future().wait();
}

const char* ListenerClass() {
  static bool registered = [] {
    WindowClassInfo info;
    info.name = "AutomationListener";
    info.proc = &ListenerProc;
    info.instance = &gInstance;
    info.background = GetSystemColor(SystemColor::ButtonFace);
    return RegisterWindowClass(info);
  }();
  (void)registered;
  return "AutomationListener";
}

WindowHandle MakeListener(const char* title, int width, int height, uint32_t exStyles) {
  return CreateWindow(ListenerClass(), title, style::kOverlappedWindow | style::kVisible, exStyles, 10, 10, width,
                      height, kNoWindow, 0, &gInstance, nullptr);
}

std::vector<Heard> HeardSoFar() {
  std::lock_guard<std::mutex> guard(gHeardLock);
  return gHeard;
}

void ForgetHeard() {
  std::lock_guard<std::mutex> guard(gHeardLock);
  gHeard.clear();
}

bool WaitHeard(const std::function<bool(const std::vector<Heard>&)>& pred, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (pred(HeardSoFar())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A last look counts what arrived during the final sleep, and gives a timeout of 0 one check.
  return pred(HeardSoFar());
}

}  // namespace nvx::test
