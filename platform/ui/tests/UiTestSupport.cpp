/*
 * Lets tests watch and drive the window system. Windows of the recording class log each message
 * before handling it, while the input helpers convert control coordinates to those of the
 * top-level window, inject display events there and pump, so the effects can be checked on return.
 * The log is one object for the whole process, so a test empties it just before the step it wants
 * to observe.
 */
#include "platform/ui/tests/UiTestSupport.h"

#include <utility>

namespace nvx::platform::test {
namespace {

LResult RecorderProc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  Recorder::Instance().Add({w, code, wparam, lparam});
  // Stopping here keeps the close request from the default handling, so the window lives on until
  // a test destroys it.
  if (code == msg::kClose) return 0;
  return DefWindowProc(w, code, wparam, lparam);
}

Point InTop(WindowHandle control, int x, int y) {
  WindowHandle top = GetTopLevel(control);
  Point screen = ClientToScreen(control, {x, y});
  return ScreenToClient(top, screen);
}

}  // namespace

Recorder& Recorder::Instance() {
  static Recorder r;
  return r;
}
void Recorder::Add(const Logged& m) {
  std::lock_guard lock(mutex_);
  log_.push_back(m);
}
std::vector<Logged> Recorder::Take() {
  std::lock_guard lock(mutex_);
  // Copying out and emptying under one lock means a message added by another thread lands either
  // in this result or in the next.
  return std::exchange(log_, {});
}
std::vector<Logged> Recorder::Commands() {
  std::vector<Logged> out;
  // Take empties the whole log, so messages other than commands are lost to later readers.
  for (const Logged& m : Take())
    if (m.code == msg::kCommand) out.push_back(m);
  return out;
}
void Recorder::Clear() { Take(); }

const char* RecorderClass() {
  // A static initialiser runs once even when several threads make their first window together.
  static bool registered = [] {
    WindowClassInfo info;
    info.name = "TestRecorder";
    info.proc = RecorderProc;
    info.background = 0xC0C0C0;
    return RegisterWindowClass(info);
  }();
  (void)registered;
  return "TestRecorder";
}

WindowHandle MakeTopLevel(int width, int height, uint32_t exStyles) {
  return CreateWindow(RecorderClass(), "Test", style::kCaption | style::kSystemMenu | style::kVisible, exStyles, 10, 10,
                      width, height, kNoWindow, 0, nullptr, nullptr);
}

WindowHandle MakeControl(WindowHandle parent, const char* cls, const char* text, uint32_t styles, int x, int y, int w,
                         int h, int id, uint32_t exStyles) {
  return CreateWindow(cls, text, styles | style::kChild | style::kVisible, exStyles, x, y, w, h, parent, id, nullptr,
                      nullptr);
}

void Pump() {
  Message m;
  while (PeekMessage(m)) {
    TranslateMessage(m);
    DispatchMessage(m);
  }
}

void Click(WindowHandle control, int x, int y, int modifiers) {
  Point p = InTop(control, x, y);
  WindowHandle top = GetTopLevel(control);
  DisplayMouse(top, MouseAction::Down, MouseButton::Left, p.x, p.y, modifiers);
  DisplayMouse(top, MouseAction::Up, MouseButton::Left, p.x, p.y, modifiers);
  Pump();
}

void DoubleClick(WindowHandle control, int x, int y) {
  Click(control, x, y);
  Click(control, x, y);
}

void Drag(WindowHandle control, int x1, int y1, int x2, int y2) {
  WindowHandle top = GetTopLevel(control);
  // Both ends are converted before the press, so a control that moves during the drag does not
  // shift the target.
  Point a = InTop(control, x1, y1), b = InTop(control, x2, y2);
  DisplayMouse(top, MouseAction::Down, MouseButton::Left, a.x, a.y, 0);
  Pump();
  // A stop halfway gives two moves: from (10, 10) to (30, 20) it is (20, 15).
  DisplayMouse(top, MouseAction::Move, MouseButton::None, (a.x + b.x) / 2, (a.y + b.y) / 2, 0);
  DisplayMouse(top, MouseAction::Move, MouseButton::None, b.x, b.y, 0);
  Pump();
  DisplayMouse(top, MouseAction::Up, MouseButton::Left, b.x, b.y, 0);
  Pump();
}

void PressKey(WindowHandle anyWindowOfTop, int keyCode, int modifiers) {
  WindowHandle top = GetTopLevel(anyWindowOfTop);
  DisplayKey(top, true, keyCode, modifiers);
  DisplayKey(top, false, keyCode, modifiers);
  Pump();
}

void TypeText(WindowHandle anyWindowOfTop, const std::string& text) {
  WindowHandle top = GetTopLevel(anyWindowOfTop);
  // Through unsigned char, byte 0xE9 is passed as 233 and not as a negative number.
  for (unsigned char ch : text) DisplayChar(top, ch, 0);
  Pump();
}

void TopLevelTest::SetUp() {
  top_ = MakeTopLevel(400, 300, exstyle::kControlParent);
  Pump();
  Recorder::Instance().Clear();
}

void TopLevelTest::TearDown() {
  DestroyWindow(top_);
  Pump();
}

}  // namespace nvx::platform::test
