#pragma once
// The window system: classes, windows, message queues, focus and painting.
// Every function may be called from any thread. A window belongs to the
// thread that created it; its procedure always runs on that thread.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas/Rect.h"
#include "platform/display/WindowScaling.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MessageCodes.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

class Canvas;
class Font;

// ---- Classes ----------------------------------------------------------
constexpr uint32_t kNoBackground = 0xFFFFFFFFu;

struct WindowClassInfo {
  const char* name = "";
  WindowProc proc = nullptr;
  void* instance = nullptr;             // the registering module's handle
  uint32_t background = kNoBackground;  // 0x00RRGGBB filled before painting
  uint32_t styles = 0;                  // classstyle:: bits
};

// Fails when the name is empty, the procedure is missing, or a class of the
// same name (ignoring case) is registered already.
bool RegisterWindowClass(const WindowClassInfo& info);
// Fails when no class of that name was registered with that instance, or
// windows of it still exist.
bool UnregisterWindowClass(const char* name, void* instance);

// ---- Windows ----------------------------------------------------------
constexpr int kDefaultPosition = INT_MIN;

// A top-level window's x, y are desktop coordinates; a child's are relative
// to its parent's client area. For a top-level window "parent" is its owner.
WindowHandle CreateWindow(const char* className, const char* title, uint32_t styles, uint32_t exStyles, int x, int y,
                          int width, int height, WindowHandle parent, int id, void* instance, void* createParam);
// Destroys the window's owned windows and children first; each gets kDestroy.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

bool ShowWindow(WindowHandle window, ShowCommand command);  // returns whether it was visible
bool IsWindowVisible(WindowHandle window);                  // it and all its parents
bool MoveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint);
bool BringWindowToFront(WindowHandle window);
bool EnableWindow(WindowHandle window, bool enable);  // returns whether it was disabled
bool IsWindowEnabled(WindowHandle window);

Rect GetClientRect(WindowHandle window);  // origin 0,0
Rect GetWindowRect(WindowHandle window);  // desktop coordinates, frame included
Rect GetDesktopRect();
Point ClientToScreen(WindowHandle window, Point p);
Point ScreenToClient(WindowHandle window, Point p);
// The window rectangle that gives the client rectangle for these styles.
Rect AdjustWindowRect(const Rect& client, uint32_t styles, uint32_t exStyles);

// Whether anybody sees the windows: false on a display that only keeps
// their frames for readers (headless).
bool DisplayShowsWindows();

// ---- Scaled top-level windows (see DisplayBackend) --------------------
// Whether the display shows windows at a size of their own.
bool DisplayScalesWindows();
void SetWindowScaling(WindowHandle topLevel, ScaleMode mode, int shownWidth, int shownHeight);
void SetWindowFullScreen(WindowHandle topLevel, bool fullScreen);
// The client size the window is shown at out of full screen; false when the
// display does not say.
bool GetWindowShownSize(WindowHandle topLevel, Size& size);

bool SetWindowText(WindowHandle window, const char* text);
std::string GetWindowText(WindowHandle window);

WindowHandle GetDlgItem(WindowHandle parent, int id);  // searches the direct children
int GetControlId(WindowHandle window);
WindowHandle GetParent(WindowHandle window);  // kNoWindow for a top-level window
WindowHandle GetOwner(WindowHandle window);
WindowHandle GetTopLevel(WindowHandle window);                   // the window itself when top-level
std::vector<WindowHandle> GetChildWindows(WindowHandle window);  // direct children, bottom first
std::vector<WindowHandle> GetTopLevelWindows();
std::string GetClassName(WindowHandle window);
uint32_t GetWindowStyle(WindowHandle window);
uint32_t GetWindowExStyle(WindowHandle window);
void SetWindowStyle(WindowHandle window, uint32_t styles);
uint32_t GetWindowThreadId(WindowHandle window);
void* GetWindowInstance(WindowHandle window);
WindowHandle WindowFromPoint(WindowHandle topLevel, Point client);  // deepest visible child

void SetWindowUserData(WindowHandle window, intptr_t data);
intptr_t GetWindowUserData(WindowHandle window);

// Sends kSetFont to the window; the window keeps a copy.
void SetWindowFont(WindowHandle window, const Font& font, bool redraw);
// The window's font, or the default GUI font.
Font GetWindowFont(WindowHandle window);

// ---- Focus and mouse capture -----------------------------------------
WindowHandle SetFocus(WindowHandle window);  // returns the window that had it
WindowHandle GetFocus();                     // of the calling thread
WindowHandle SetCapture(WindowHandle window);
bool ReleaseCapture();
WindowHandle GetCapture();
// Moves the focus to the next (or previous) tab stop of the window's
// top-level window or nearest control parent.
void MoveFocusToNextTabStop(WindowHandle from, bool backwards);

// ---- Painting -----------------------------------------------------------
struct PaintInfo {
  Rect paintRect;            // client coordinates of the area to paint
  bool erase = false;        // whether the background is still to be drawn
  Canvas* canvas = nullptr;  // valid until EndPaint
};

bool InvalidateRect(WindowHandle window, const Rect* rect, bool erase);  // null: whole client area
// Paints the window's invalid parts now; from another thread it waits until
// the owning thread has painted.
bool UpdateWindow(WindowHandle window);
// On the thread that owns the top-level window: paints its invalid parts and
// presents it, also when nothing in it changed, so that the display counts a
// frame (a frame shown unchanged presents an empty dirty area).
bool PresentNow(WindowHandle topLevel);
// A top-level window that nobody looks at can leave its painting until it
// is read: the message loop then never paints it (nor wakes for it), only
// UpdateWindow does, as a snapshot does before it takes the picture.
bool SetPaintOnDemand(WindowHandle topLevel, bool onDemand);
Canvas* BeginPaint(WindowHandle window, PaintInfo& info);
void EndPaint(WindowHandle window, PaintInfo& info);

// ---- Messages -----------------------------------------------------------
LResult SendMessage(WindowHandle window, uint32_t code, WParam wparam = 0, LParam lparam = 0);
// As SendMessage, but gives up after timeoutMs when the owning thread does
// not take the message (it is busy or blocked); *completed says which. The
// message may still be handled later; its result is then dropped.
LResult SendMessageTimeout(WindowHandle window, uint32_t code, WParam wparam, LParam lparam, int timeoutMs,
                           bool* completed = nullptr);
bool PostMessage(WindowHandle window, uint32_t code, WParam wparam = 0, LParam lparam = 0);
// Fails when the thread has no message queue (it never used windows or
// messages) or has ended.
bool PostThreadMessage(uint32_t threadId, uint32_t code, WParam wparam = 0, LParam lparam = 0);
void PostQuitMessage(int exitCode);
// Blocks until a message arrives; returns 0 for kQuit, -1 for a bad filter,
// 1 otherwise. A filter window restricts to it and its descendants (thread
// messages and kQuit still arrive).
int GetMessage(Message& message, WindowHandle filter = kNoWindow);
bool PeekMessage(Message& message, WindowHandle filter = kNoWindow, bool remove = true);
// Posts kChar for Backspace, Tab, Enter, Escape and Ctrl+letter key downs.
// Printable characters come from the display back-end as kChar already.
bool TranslateMessage(const Message& message);
LResult DispatchMessage(const Message& message);
LResult DefWindowProc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam);
// Keyboard handling of windows holding controls: Tab and Shift+Tab move
// between tab stops; Enter clicks a focused push button, else the default
// push button of a window with exstyle::kControlParent or
// kDialogModalFrame; Escape clicks a button with id kIdCancel. Controls
// keep the keys they ask for with kGetDialogCode. DispatchMessage applies
// it to every key message; true when it took the key.
bool IsDialogMessage(WindowHandle dialog, const Message& message);
// Creates the calling thread's queue now (it is otherwise made on first use).
void EnsureMessageQueue();
uint32_t GetMessageTime();

enum class WaitResult { Handle, Message, Timeout, Error };
// Waits until fd is ready for the poll events (POLLIN by default), a message
// is waiting in the calling thread's queue, or the time-out (ms, -1: none)
// passes. Messages sent from other threads are handled during the wait.
WaitResult WaitForHandleOrMessage(int fd, int timeoutMs = -1, short pollEvents = 0);

// ---- Timers -------------------------------------------------------------
bool SetTimer(WindowHandle window, uintptr_t id, uint32_t milliseconds);
bool KillTimer(WindowHandle window, uintptr_t id);

// ---- Dropped files -------------------------------------------------------
struct DroppedFiles {
  std::vector<std::string> paths;
  Point point;  // client coordinates of the drop
};

}  // namespace nvx::platform
