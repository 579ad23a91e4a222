/*
 * Drives the process's windows the way a user would. A window is found by its title and a control
 * by its text or id, both by polling until a time-out; then mouse, key, drop or close input is
 * handed to the window system and WaitHandled gives the window's thread time to take it. A window
 * found this way is remembered in gLastAddressed, which is where Type and Key send their input, so
 * they normally follow a call that names a window. The Answer methods touch no window: they hand
 * prepared replies to DialogAnswers.
 */
#include "platform/automation/Automation.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/Thread.h"
#include "platform/automation/DialogAnswers.h"
#include "platform/automation/KeyNames.h"
#include "platform/automation/ListSelection.h"
#include "platform/automation/WindowPicture.h"
#include "platform/canvas/Font.h"
#include "platform/canvas/Png.h"
#include "platform/display/DisplayBackend.h"
#include "platform/display/FrameStore.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform::automation {
namespace {

// The window last found by title or by a text shown in it. It may have been closed or disabled
// since, so KeyboardTarget checks it before use.
std::atomic<WindowHandle> gLastAddressed{kNoWindow};
// Nothing here sets this back to false: after StopWaiting, later waits for handling end at once
// too.
std::atomic<bool> gStopWaiting{false};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative values, which bytes above 127 give where
    // char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Calls probe every few milliseconds until it gives a window or the time is up.
WindowHandle Poll(int timeoutMs, const std::function<WindowHandle()>& probe) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The probe runs before the clock is looked at, so even a time-out of 0 gets one try.
    WindowHandle found = probe();
    if (found != kNoWindow || std::chrono::steady_clock::now() >= deadline) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Descendants(WindowHandle window, std::vector<WindowHandle>& out) {
  // Each child comes before its own children, and that order decides which control wins when
  // several match.
  for (WindowHandle child : GetChildWindows(window)) {
    out.push_back(child);
    Descendants(child, out);
  }
}

// The texts of a list box's or combo box's items.
bool Fail(std::string* error, std::string reason) {
  // Returns false so that a caller can set the reason and leave in one statement; error may be
  // null.
  if (error) *error = std::move(reason);
  return false;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

WindowHandle FindOrFail(std::string_view title, int timeoutMs, std::string* error) {
  WindowHandle window = Automation::FindWindow(title, timeoutMs);
  if (window == kNoWindow) Fail(error, "window " + Quoted(title) + " not found");
  else gLastAddressed = window;
  return window;
}

// Enabled itself and in all its parents: what input needs to be taken.
bool ReallyEnabled(WindowHandle window) {
  for (WindowHandle w = window; w != kNoWindow; w = GetParent(w)) {
    if (!IsWindowEnabled(w)) return false;
  }
  return true;
}

// The open dialog that keeps a disabled top-level window from input: the
// newest visible window it owns, followed down while that one is itself
// blocked by a dialog of its own (a message box over a dialog).
WindowHandle OpenDialogOf(WindowHandle top) {
  WindowHandle dialog = kNoWindow;
  for (WindowHandle owner = top; owner != kNoWindow;) {
    WindowHandle next = kNoWindow;
    for (WindowHandle w : GetTopLevelWindows()) {
      // The largest handle is taken as the newest window.
      if (w != owner && w != top && GetOwner(w) == owner && IsWindowVisible(w)) next = std::max(next, w);
    }
    if (next == kNoWindow) break;
    dialog = next;
    // With a main window owning a disabled dialog that owns an enabled message box, the first
    // round finds the dialog and goes on from it; the second finds the message box and stops
    // there, since that is the one waiting for input.
    owner = IsWindowEnabled(next) ? kNoWindow : next;
  }
  return dialog;
}

// Why input cannot reach the control: its window blocked by an open
// dialog is named with the dialog.
std::string DisabledReason(WindowHandle control) {
  WindowHandle top = GetTopLevel(control);
  // A dialog is named only when the top-level window itself is disabled; a control disabled on its
  // own, or through a parent between, gets the general reason.
  if (top != kNoWindow && !IsWindowEnabled(top)) {
    WindowHandle dialog = OpenDialogOf(top);
    if (dialog != kNoWindow)
      return "window " + Quoted(GetWindowText(top)) + " is disabled by the open dialog " +
             Quoted(GetWindowText(dialog));
  }
  return "control is disabled";
}

// A window that a modal dialog disables for a moment gets the time-out to
// become usable again.
bool WaitEnabled(WindowHandle window, int timeoutMs) {
  return Poll(timeoutMs, [window] { return ReallyEnabled(window) ? window : kNoWindow; }) != kNoWindow;
}

void UpdateTree(WindowHandle window) {
  UpdateWindow(window);
  std::vector<WindowHandle> all;
  Descendants(window, all);
  for (WindowHandle w : all) UpdateWindow(w);
}

}  // namespace

// Gives a label as it is displayed: "&File" becomes "File", "A && B" becomes "A & B", and a single
// "&" at the end is dropped.
std::string StripMnemonic(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      out += '&';
      ++i;
    }
  }
  return out;
}

void Automation::WaitHandled(WindowHandle window, int timeoutMs) {
  // In slices, so that the end of the process or of the window ends the wait.
  constexpr int kSliceMs = 50;
  WindowHandle top = GetTopLevel(window);
  if (GetWindowThreadId(top) == CurrentThreadId()) return;  // its own messages wait for this thread
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Running out of time is not reported, so callers cannot tell a handled input from one still
  // waiting.
  while (!gStopWaiting && IsWindow(top) && std::chrono::steady_clock::now() < deadline) {
    if (WaitUntilHandled(top, kSliceMs)) return;
  }
}

void Automation::StopWaiting() { gStopWaiting = true; }

WindowHandle Automation::FindWindow(std::string_view title, int timeoutMs) {
  return Poll(timeoutMs, [title] {
    // An exact title beats one that differs only in case, whichever window is newer; within each
    // kind the largest handle wins.
    WindowHandle exact = kNoWindow, loose = kNoWindow;
    for (WindowHandle w : GetTopLevelWindows()) {
      if (!IsWindowVisible(w)) continue;
      std::string text = GetWindowText(w);
      if (text == title) exact = std::max(exact, w);
      else if (SameIgnoringCase(text, title)) loose = std::max(loose, w);
    }
    return exact != kNoWindow ? exact : loose;
  });
}

bool Automation::WaitWindow(std::string_view title, int timeoutMs, std::string* error) {
  if (FindOrFail(title, timeoutMs, error) != kNoWindow) return true;
  // Replaces the "not found" text that FindOrFail has just stored.
  if (error) *error = "window " + Quoted(title) + " did not appear";
  return false;
}

WindowHandle Automation::FindControl(WindowHandle window, std::string_view control, int timeoutMs) {
  return Poll(timeoutMs, [window, control] {
    std::vector<WindowHandle> all;
    Descendants(window, all);
    // "#12" means the control with id 12; a lone "#" is taken as a text.
    bool byId = control.size() > 1 && control[0] == '#';
    int id = byId ? std::atoi(std::string(control.substr(1)).c_str()) : 0;
    std::string wanted = StripMnemonic(control);
    WindowHandle loose = kNoWindow;
    for (WindowHandle w : all) {
      if (byId) {
        if (GetControlId(w) == id) return w;
        continue;
      }
      std::string text = GetWindowText(w);
      if (text == control || StripMnemonic(text) == wanted) return w;
      // Only the first such match is kept, and the loop goes on because a later control may still
      // match exactly: asked for "ok", a control "ok" wins over an earlier "OK".
      if (loose == kNoWindow && SameIgnoringCase(StripMnemonic(text), wanted)) loose = w;
    }
    return loose;
  });
}

bool Automation::HasText(WindowHandle window, std::string_view text) {
  // The title counts as well, and a part of a text is enough. Controls are searched whether
  // visible or not.
  if (GetWindowText(window).find(text) != std::string::npos) return true;
  std::vector<WindowHandle> all;
  Descendants(window, all);
  for (WindowHandle w : all) {
    if (GetWindowText(w).find(text) != std::string::npos) return true;
    for (const std::string& item : ListSelection::Items(w)) {
      if (item.find(text) != std::string::npos) return true;
    }
  }
  return false;
}

bool Automation::WaitText(std::string_view title, std::string_view text, int timeoutMs, std::string* error) {
  // The time-out applies to this search and again to the one for the text, so the call may take
  // about twice as long.
  WindowHandle window = FindOrFail(title, timeoutMs, error);
  if (window == kNoWindow) return false;
  // Several windows may carry the title (a dialog and the question it asks):
  // any of them, also one that appears meanwhile, may show the text.
  WindowHandle found = Poll(timeoutMs, [&] {
    for (WindowHandle w : GetTopLevelWindows()) {
      if (IsWindowVisible(w) && SameIgnoringCase(GetWindowText(w), title) && HasText(w, text)) return w;
    }
    return kNoWindow;
  });
  if (found == kNoWindow) return Fail(error, "text " + Quoted(text) + " not found in " + Quoted(title));
  // The window that shows the text may be another than the first one found, so it becomes the
  // keyboard's target instead.
  gLastAddressed = found;
  return true;
}

// Succeeds as soon as no visible window of that title shows the text, which includes there being
// no such window. It leaves the keyboard's target alone.
bool Automation::WaitNoText(std::string_view title, std::string_view text, int timeoutMs, std::string* error) {
  auto showing = [&] {
    for (WindowHandle w : GetTopLevelWindows()) {
      if (IsWindowVisible(w) && SameIgnoringCase(GetWindowText(w), title) && HasText(w, text)) return w;
    }
    return kNoWindow;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (showing() != kNoWindow) {
    if (std::chrono::steady_clock::now() >= deadline)
      return Fail(error, "text " + Quoted(text) + " still shown in " + Quoted(title));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool Automation::ClickWindow(WindowHandle control, std::string* error) {
  // The middle of the control, in its own client coordinates as ClickAt expects.
  Rect r = GetClientRect(control);
  return ClickAt(control, r.Width() / 2, r.Height() / 2, error);
}

bool Automation::ClickAt(WindowHandle control, int x, int y, std::string* error) {
  // Both checks come before any input is sent, so a refused click has no effect on the window.
  if (!IsWindowVisible(control)) return Fail(error, "control is hidden");
  if (!ReallyEnabled(control)) return Fail(error, DisabledReason(control));
  WindowHandle top = GetTopLevel(control);
  // Goes by way of the screen because the control may lie several parents deep, while the mouse
  // input is given in the top-level window's coordinates.
  Point p = ScreenToClient(top, ClientToScreen(control, Point{x, y}));
  // Mouse input finds its target when the window's thread takes it, so the
  // press and the release go out together, however busy that thread is.
  DisplayMouse(top, MouseAction::Move, MouseButton::None, p.x, p.y, 0);
  DisplayMouse(top, MouseAction::Down, MouseButton::Left, p.x, p.y, 0);
  DisplayMouse(top, MouseAction::Up, MouseButton::Left, p.x, p.y, 0);
  WaitHandled(top);
  // True means that the click was sent; the wait before it may have run out.
  return true;
}

bool Automation::Click(std::string_view title, std::string_view control, std::string* error, int timeoutMs) {
  // Finding the window, finding the control and waiting for it to be enabled each get the whole
  // time-out.
  WindowHandle window = FindOrFail(title, timeoutMs, error);
  if (window == kNoWindow) return false;
  WindowHandle target = FindControl(window, control, timeoutMs);
  if (target == kNoWindow) return Fail(error, "control " + Quoted(control) + " not found in " + Quoted(title));
  // The result can be ignored: ClickAt checks again and gives the reason if the control is still
  // disabled.
  WaitEnabled(target, timeoutMs);
  return ClickWindow(target, error);
}

bool Automation::Select(std::string_view title, std::string_view control, std::string_view item, std::string* error,
                        int timeoutMs) {
  WindowHandle window = FindOrFail(title, timeoutMs, error);
  if (window == kNoWindow) return false;
  WindowHandle target = FindControl(window, control, timeoutMs);
  if (target == kNoWindow) return Fail(error, "control " + Quoted(control) + " not found in " + Quoted(title));
  WaitEnabled(target, timeoutMs);
  std::vector<std::string> items = ListSelection::Items(target);
  // The item must match exactly, case included; of equal items the first is chosen, and its place
  // in the list is the index passed on.
  auto it = std::find(items.begin(), items.end(), std::string(item));
  if (it == items.end()) return Fail(error, "item " + Quoted(item) + " not found in " + Quoted(control));
  bool chosen = ListSelection::Select(target, int(it - items.begin()), error);
  WaitHandled(target);
  return chosen;
}

WindowHandle Automation::KeyboardTarget() {
  WindowHandle last = gLastAddressed;
  // A window blocked by a modal dialog is disabled, so the input then goes to the newest visible
  // enabled window, which is usually that dialog.
  if (last != kNoWindow && IsWindow(last) && IsWindowVisible(last) && IsWindowEnabled(last)) return last;
  WindowHandle newest = kNoWindow;
  for (WindowHandle w : GetTopLevelWindows()) {
    if (IsWindowVisible(w) && IsWindowEnabled(w)) newest = std::max(newest, w);
  }
  return newest;
}

bool Automation::Type(std::string_view text, std::string* error) {
  WindowHandle target = KeyboardTarget();
  if (target == kNoWindow) return Fail(error, "no window to type into");
  // NextCodepoint moves this on, so a character of several bytes is sent as one. An empty text
  // sends nothing and still succeeds.
  size_t pos = 0;
  while (pos < text.size()) DisplayChar(target, NextCodepoint(text, &pos), 0);
  WaitHandled(target);
  return true;
}

bool Automation::Key(std::string_view name, std::string* error) {
  KeyStroke stroke;
  // Parsed before a window is looked for, so a wrong name is reported as such even with no window
  // open.
  if (!ParseKeyName(name, stroke)) return Fail(error, "unknown key " + Quoted(name));
  WindowHandle target = KeyboardTarget();
  if (target == kNoWindow) return Fail(error, "no window for the key");
  // Press and release carry the same modifiers.
  DisplayKey(target, true, stroke.code, stroke.modifiers);
  DisplayKey(target, false, stroke.code, stroke.modifiers);
  WaitHandled(target);
  return true;
}

bool Automation::Drop(std::string_view title, const std::vector<std::string>& paths, std::string* error,
                      int timeoutMs) {
  WindowHandle window = FindOrFail(title, timeoutMs, error);
  if (window == kNoWindow) return false;
  std::vector<std::string> absolute;
  for (const std::string& p : paths) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(p, ec);
    // "a/../b.txt" in /work becomes "/work/b.txt". The dots are resolved in the text alone,
    // without following links; a path that cannot be made absolute is passed on as given.
    absolute.push_back(ec ? p : full.lexically_normal().string());
  }
  Rect client = GetClientRect(window);
  DisplayDropFiles(window, absolute, client.Width() / 2, client.Height() / 2);
  WaitHandled(window);
  return true;
}

bool Automation::Snapshot(std::string_view title, const std::string& path, std::string* error, int timeoutMs,
                          std::string_view control) {
  WindowHandle window = FindOrFail(title, timeoutMs, error);
  if (window == kNoWindow) return false;
  // Looked for before anything is drawn, so a missing control ends the call without writing a
  // picture.
  WindowHandle part = control.empty() ? kNoWindow : FindControl(window, control, timeoutMs);
  if (!control.empty() && part == kNoWindow) return Fail(error, "control " + Quoted(control) + " not found");
  // Has the window and all its descendants updated first, so that the picture does not show an
  // older state.
  UpdateTree(window);
  Bitmap frame;
  if (!WindowPicture(window, frame)) return Fail(error, "window " + Quoted(title) + " was never drawn");
  // The picture is always taken of the whole window; a control's part is cut out of it.
  if (part != kNoWindow) frame = ControlPart(frame, window, part);
  std::string why;
  if (!WritePng(frame, path, &why)) return Fail(error, "cannot write " + path + ": " + why);
  return true;
}

bool Automation::Close(std::string_view title, std::string* error, int timeoutMs) {
  WindowHandle window = FindOrFail(title, timeoutMs, error);
  if (window == kNoWindow) return false;
  // Unlike Click, this stops here when the wait runs out, because nothing further down checks
  // again. The open dialog is named when there is one.
  if (!WaitEnabled(window, timeoutMs))
    return Fail(
        error, OpenDialogOf(window) != kNoWindow ? DisabledReason(window) : "window " + Quoted(title) + " is disabled");
  DisplayCloseRequest(window);
  WaitHandled(window);
  // The request was sent; whether the window has closed is not checked.
  return true;
}

void Automation::AnswerMessageBox(std::string_view button) {
  DialogAnswer answer;
  answer.kind = DialogKind::MessageBox;
  answer.button = std::string(button);
  DialogAnswers::Give(std::move(answer));
}

void Automation::AnswerOpenFile(const std::vector<std::string>& paths) {
  DialogAnswer answer;
  answer.kind = DialogKind::OpenFile;
  answer.paths = paths;
  DialogAnswers::Give(std::move(answer));
}

void Automation::AnswerSaveFile(const std::string& path) {
  DialogAnswer answer;
  answer.kind = DialogKind::SaveFile;
  // A single path still travels in the list that AnswerOpenFile fills with several.
  answer.paths = {path};
  DialogAnswers::Give(std::move(answer));
}

void Automation::AnswerFolder(const std::string& path) {
  DialogAnswer answer;
  answer.kind = DialogKind::Folder;
  answer.paths = {path};
  DialogAnswers::Give(std::move(answer));
}

void Automation::AnswerCancel() {
  DialogAnswer answer;
  // No kind is set here, unlike in the other answers; the flag alone marks it as a cancel.
  answer.cancel = true;
  DialogAnswers::Give(std::move(answer));
}

}  // namespace nvx::platform::automation
