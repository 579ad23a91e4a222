#pragma once
// Helpers for window-system tests: a recording window class, message
// pumping, injected input and a fixture with a top-level window.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform::test {

struct Logged {
  WindowHandle window;
  uint32_t code;
  WParam wparam;
  LParam lparam;
};

// Every window of class "TestRecorder" appends its messages here.
class Recorder {
 public:
  static Recorder& Instance();
  void Add(const Logged& m);
  std::vector<Logged> Take();
  std::vector<Logged> Commands();  // kCommand messages taken from the log
  void Clear();

 private:
  std::mutex mutex_;  // guards log_
  std::vector<Logged> log_;
};

const char* RecorderClass();  // registered on first call
WindowHandle MakeTopLevel(int width = 300, int height = 200, uint32_t exStyles = 0);
WindowHandle MakeControl(WindowHandle parent, const char* cls, const char* text, uint32_t styles, int x, int y, int w,
                         int h, int id, uint32_t exStyles = 0);

// Handles every waiting message of the calling thread, painting included.
void Pump();
void Click(WindowHandle control, int x, int y, int modifiers = 0);
void DoubleClick(WindowHandle control, int x, int y);
void Drag(WindowHandle control, int x1, int y1, int x2, int y2);
void PressKey(WindowHandle anyWindowOfTop, int keyCode, int modifiers = 0);
void TypeText(WindowHandle anyWindowOfTop, const std::string& text);

// A visible top-level window of 400 x 300 that is a control parent, made
// with an empty message log and destroyed after the test.
class TopLevelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  WindowHandle top_ = kNoWindow;
};

}  // namespace nvx::platform::test
