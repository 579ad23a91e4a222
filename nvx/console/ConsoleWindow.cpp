/*
 * Builds and runs the console window: a pane that paints the console's kept lines, a scroll bar
 * beside it and a command entry below. Window messages reach the object through two static
 * procedures that look it up in active_, while a hook in the message loop sees keys and wheel
 * turns before the child windows do. Text that a break ends goes from the entry to the kernel's
 * ExecuteCommand. Painting and scrolling share one position, anchor_, an absolute line number
 * where 0 stands for following the output. Create has to succeed before the rest is of use, and
 * Destroy undoes it.
 */
#include "nvx/console/ConsoleWindow.h"

#include <string>

#include <algorithm>

#include "nvx/console/Console.h"
#include "nvx/kernel/LoopWaiter.h"
#include "platform/canvas/Canvas.h"
#include "platform/ui/Keys.h"
#include "platform/canvas/SystemColors.h"
#include "platform/ui/Controls.h"
#include "shared/ConfigFile.h"
#include "shared/Say.h"

namespace nvx {

using namespace platform;

namespace {
constexpr int kEntryHeight = 20;
constexpr int kEntryId = 2;
constexpr int kScrollBarId = 3;
constexpr int kScrollWidth = 16;
constexpr int kWheelLines = 3;  // per notch of the wheel
// In bytes, not characters; it limits both what the entry holds and what a command line may be.
constexpr size_t kMaxCommand = 199;
// Only the address is used, as the owner that the window classes are registered and unregistered
// under.
char gInstanceTag;

// The longest start of the text within the command limit that does not end
// inside a character.
size_t CommandLength(const std::string& text) {
  // The loop steps back while the first byte cut off is a UTF-8 continuation byte (10xxxxxx). With
  // a two-byte character at offsets 198 and 199, the length starts at 199 and moves to 198, so the
  // character is dropped whole.
  size_t length = text.size() < kMaxCommand ? text.size() : kMaxCommand;
  while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) length--;
  return length;
}
}  // namespace

// The window procedures and the hook are static and get no object, so one console at a time is
// reachable, through this pointer.
ConsoleWindow* ConsoleWindow::active_ = nullptr;

// A failure after both classes are registered leaves classes and windows as they are; Destroy
// clears up such a half-built state too.
bool ConsoleWindow::Create() {
  active_ = this;
  uint32_t redraw = classstyle::kRedrawOnHorizontalSize | classstyle::kRedrawOnVerticalSize;
  if (!RegisterWindowClass({"NVXConsole", MainProc, &gInstanceTag, kNoBackground, redraw})) return false;
  if (!RegisterWindowClass({"MyOutput", PaneProc, &gInstanceTag, kNoBackground, redraw})) {
    // registered_ stands for both classes, so the first is given back when the second fails.
    UnregisterWindowClass("NVXConsole", &gInstanceTag);
    return false;
  }
  registered_ = true;
  Rect desktop = GetDesktopRect();
  // Centres the 500 by 400 window, leaving 30 rows out of the height: a 1920 by 1080 desktop gives
  // x = 960 - 250 = 710 and y = 525 - 200 = 325.
  int x = desktop.Width() / 2 - 250;
  int y = (desktop.Height() - 30) / 2 - 200;
  main_ = CreateWindow("NVXConsole", "NVX-Console", style::kOverlappedWindow, 0, x, y, 500, 400, kNoWindow, 0,
                       &gInstanceTag, nullptr);
  if (main_ == kNoWindow) return false;
  // Where nobody sees it, the console is painted only when it is read.
  const bool unseen = !DisplayShowsWindows();
  if (unseen) SetPaintOnDemand(main_, true);
  Rect client = GetClientRect(main_);
  pane_ = CreateWindow("MyOutput", "", style::kChild | style::kVisible, 0, 0, 0, client.Width() - kScrollWidth,
                       client.Height() - kEntryHeight, main_, 1, &gInstanceTag, nullptr);
  scrollBar_ = CreateWindow(kScrollBarClass, "", style::kChild | style::kVisible | sbs::kVertical, 0,
                            client.Width() - kScrollWidth, 0, kScrollWidth, client.Height() - kEntryHeight, main_,
                            kScrollBarId, &gInstanceTag, nullptr);
  entry_ = CreateWindow(kEditClass, "", style::kChild | style::kVisible | es::kMultiLine | es::kAutoVScroll,
                        exstyle::kClientEdge, 0, client.Height() - kEntryHeight, client.Width(), kEntryHeight, main_,
                        kEntryId, &gInstanceTag, nullptr);
  if (pane_ == kNoWindow || entry_ == kNoWindow || scrollBar_ == kNoWindow) return false;
  anchor_ = 0;
  // Set only when all the windows exist, since the hook compares messages with their handles.
  LoopWaiter::SetPreDispatch(PreDispatch);
  SetWindowFont(pane_, font_, false);
  SetWindowFont(entry_, font_, false);
  SetWindowText(entry_, "");
  ShowWindow(main_, ShowCommand::Show);
  if (!unseen) UpdateWindow(main_);
  return true;
}

void ConsoleWindow::Place(ConfigFile* nvxIni) {
  nvxIni_ = nvxIni;
  // All four values are read before the window moves: nvxIni_ is already set, so a move or size
  // message writes all four back through StorePosition.
  int x = nvxIni->GetInt("Console", "WindowPosX", 0);
  int y = nvxIni->GetInt("Console", "WindowPosY", 0);
  int width = nvxIni->GetInt("Console", "WindowWidth", 300);
  int height = nvxIni->GetInt("Console", "WindowHeight", 300);
  if (main_ == kNoWindow) return;
  MoveWindow(main_, x, y, width, height, true);
  ShowWindow(main_, ShowCommand::ShowNoActivate);
}

void ConsoleWindow::Destroy() {
  // Cleared first, this also keeps StorePosition from writing if messages arrive while the windows
  // are torn down.
  nvxIni_ = nullptr;  // "NVX.ini" is closed by now.
  LoopWaiter::SetPreDispatch(nullptr);
  if (main_ != kNoWindow) DestroyWindow(main_);
  main_ = pane_ = entry_ = scrollBar_ = kNoWindow;
  if (registered_) {
    // The classes go after the windows that use them.
    UnregisterWindowClass("MyOutput", &gInstanceTag);
    UnregisterWindowClass("NVXConsole", &gInstanceTag);
  }
  registered_ = false;
  active_ = nullptr;
}

void ConsoleWindow::BringToFront() {
  if (main_ != kNoWindow) BringWindowToFront(main_);
}

// Only marks the pane as stale; Paint fetches the new lines itself and updates the scroll bar.
void ConsoleWindow::LinesChanged() {
  // Never waits for the main thread: a printing thread may hold locks it needs.
  if (pane_ != kNoWindow) InvalidateRect(pane_, nullptr, true);
}

// Keeps the split that Create made: a client area of 500 by 400 gives a pane of 484 by 380, the
// scroll bar at x = 484 and the entry at y = 380.
void ConsoleWindow::Layout(int width, int height) {
  MoveWindow(pane_, 0, 0, std::max(0, width - kScrollWidth), height - kEntryHeight, true);
  if (scrollBar_ != kNoWindow)
    MoveWindow(scrollBar_, std::max(0, width - kScrollWidth), 0, kScrollWidth, height - kEntryHeight, true);
  MoveWindow(entry_, 0, height - kEntryHeight, width, kEntryHeight, true);
}

void ConsoleWindow::StorePosition() {
  if (!nvxIni_ || main_ == kNoWindow) return;
  // The outer frame, because MoveWindow in Place takes the outer position and size back.
  Rect frame = GetWindowRect(main_);
  auto set = [&](const char* key, int value) { nvxIni_->Set("Console", key, std::to_string(value).c_str()); };
  set("WindowPosX", frame.left);
  set("WindowPosY", frame.top);
  set("WindowWidth", frame.Width());
  set("WindowHeight", frame.Height());
}

void ConsoleWindow::LimitEntry(const std::string& text) {
  // Setting the text can raise the entry's change notification; the flag makes EntryChanged ignore
  // it, or TakeEntry would be entered again.
  clearingEntry_ = true;
  size_t length = CommandLength(text);
  SetWindowText(entry_, text.substr(0, length).c_str());
  SendMessage(entry_, em::kSetSel, WParam(length), LParam(length));  // The caret at the end.
  clearingEntry_ = false;
}

void ConsoleWindow::EntryChanged() {
  if (!clearingEntry_) TakeEntry(GetWindowText(entry_));
}

// Every line that a break ends runs, in order: a pasted text may hold
// several. What follows the last break stays in the entry.
void ConsoleWindow::TakeEntry(const std::string& text) {
  size_t last = text.find_last_of("\r\n");
  // What is typed past the limit is taken back at once, so the user sees
  // that the rest would not be run.
  if (last == std::string::npos) {
    if (text.size() > kMaxCommand) LimitEntry(text);
    return;
  }
  // The entry gets its remainder before any command runs, so a command that leads back here does
  // not find the same lines again.
  std::string rest = text.substr(last + 1);
  if (rest.size() > kMaxCommand) {
    LimitEntry(rest);
  } else {
    clearingEntry_ = true;
    SetWindowText(entry_, rest.c_str());
    SendMessage(entry_, em::kSetSel, WParam(rest.size()), LParam(rest.size()));
    clearingEntry_ = false;
  }
  // For "dir\r\nquit\r\nab" last is 10: "dir" ends at 3 and start becomes 5, "quit" ends at 9 and
  // start becomes 11, which ends the loop. "ab" was kept as the rest.
  for (size_t start = 0; start <= last;) {
    // A break is always found, because start is not past the last one.
    size_t end = text.find_first_of("\r\n", start);
    std::string line = text.substr(start, end - start);
    // "\r\n" counts as one break. Two breaks in a row otherwise give an empty line, which is
    // passed on as an empty command.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    // After the cut, control characters at the end are dropped while spaces stay. The unsigned
    // cast keeps bytes from 128 up from looking negative and being dropped too.
    if (line.size() > kMaxCommand) line.resize(kMaxCommand);
    while (!line.empty() && static_cast<unsigned char>(line.back()) < 32) line.pop_back();
    if (kernel_->ExecuteCommand) kernel_->ExecuteCommand(line.c_str());
  }
}

LResult ConsoleWindow::MainProc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  ConsoleWindow* self = active_;
  // main_ is set only when CreateWindow returns, so messages that come during creation take the
  // default path.
  if (!self || window != self->main_) return DefWindowProc(window, code, wparam, lparam);
  switch (code) {
    case msg::kMove: self->StorePosition(); return 0;
    case msg::kSize:
      // The main window exists before its children, so a size message may find nothing to lay out
      // yet.
      if (self->pane_ != kNoWindow && self->entry_ != kNoWindow) self->Layout(LowWord(lparam), HighWord(lparam));
      self->StorePosition();
      return 0;
    case msg::kSetFocus:
      if (self->entry_ != kNoWindow) SetFocus(self->entry_);
      return 0;
    case msg::kClose:
      // Closing asks the kernel to shut down and returns without the default handling, which would
      // destroy the window at once.
      Say(self->kernel_, "<console> ALT+F4 pressed\n");
      if (self->kernel_->Shutdown) self->kernel_->Shutdown();
      return 0;
    case msg::kCommand:
      if (LowWord(wparam) == kEntryId && HighWord(wparam) == notify::kEditChange) self->EntryChanged();
      return 0;
    case msg::kVScroll: self->OnVScroll(LowWord(wparam), HighWord(wparam)); return 0;
    // A notch is 120, positive when turned away from the user, so the sign is reversed to reach
    // older lines: 240 gives -2 * 3 = -6 lines.
    case msg::kMouseWheel: self->ScrollBy(-int16_t(HighWord(wparam)) / 120 * kWheelLines); return 0;
    default: return DefWindowProc(window, code, wparam, lparam);
  }
}

// Never less than 1, so a page always moves the view. Paint has to work out the same number, or
// view and scroll bar would disagree.
int ConsoleWindow::VisibleLines() {
  int lineHeight = font_.LineHeight() > 0 ? font_.LineHeight() : 12;
  return std::max(1, GetClientRect(pane_).Height() / lineHeight);
}

// A view that shows the newest line follows the output; one scrolled back
// keeps its lines, as far as they are still kept.
uint64_t ConsoleWindow::ClampedEnd(const Console::History& history, int visible) const {
  // With 1,500 lines in total and 1,000 kept, oldest is 500; 31 visible lines make lowest 531, so
  // an anchor of 510 is raised to 531 and the pane stays full.
  uint64_t oldest = history.total - history.lines.size();
  uint64_t lowest = oldest + std::min<uint64_t>(uint64_t(visible), history.lines.size());
  if (anchor_ == 0) return history.total;
  return std::clamp(anchor_, lowest, history.total);
}

uint64_t ConsoleWindow::ViewEnd() {
  if (pane_ == kNoWindow) return 0;
  return ClampedEnd(Console::Instance().ScrollBack(), VisibleLines());
}

void ConsoleWindow::ScrollTo(uint64_t end, const Console::History& history, int visible) {
  uint64_t oldest = history.total - history.lines.size();
  uint64_t lowest = oldest + std::min<uint64_t>(uint64_t(visible), history.lines.size());
  end = std::clamp(end, lowest, history.total);
  // Reaching the newest line returns to following the output; any other end pins the view.
  anchor_ = end == history.total ? 0 : end;
  UpdateScrollBar(history, visible, end);
  InvalidateRect(pane_, nullptr, true);
}

void ConsoleWindow::ScrollBy(int lines) {
  if (pane_ == kNoWindow || lines == 0) return;
  Console::History history = Console::Instance().ScrollBack();
  int visible = VisibleLines();
  // Signed, because a step back can pass zero: end 10 and -31 lines give -21, which as an unsigned
  // number would be huge and clamp to the bottom instead of the top.
  int64_t end = int64_t(ClampedEnd(history, visible)) + lines;
  ScrollTo(uint64_t(std::max<int64_t>(0, end)), history, visible);
}

void ConsoleWindow::OnVScroll(int request, int thumb) {
  Console::History history = Console::Instance().ScrollBack();
  int visible = VisibleLines();
  uint64_t oldest = history.total - history.lines.size();
  switch (request) {
    case kScrollLineUp: return ScrollBy(-1);
    case kScrollLineDown: return ScrollBy(1);
    case kScrollPageUp: return ScrollBy(-visible);
    case kScrollPageDown: return ScrollBy(visible);
    case kScrollThumbTrack:
    // The thumb is the index of the top line among the kept ones: oldest 500, thumb 100 and 31
    // visible lines give end 631. UpdateScrollBar does the reverse.
    case kScrollThumbPosition: return ScrollTo(oldest + uint64_t(thumb) + uint64_t(visible), history, visible);
    // ScrollTo raises the 0 to the end of the oldest full page.
    case kScrollTop: return ScrollTo(0, history, visible);
    case kScrollBottom: return ScrollTo(history.total, history, visible);
    default: return;
  }
}

void ConsoleWindow::UpdateScrollBar(const Console::History& history, int visible, uint64_t end) {
  if (scrollBar_ == kNoWindow) return;
  uint64_t oldest = history.total - history.lines.size();
  ScrollInfo info;
  info.min = 0;
  // max is the last index, and the bar stops at max - page + 1: for 1,000 lines and a page of 31
  // that is 969, just the pos of the bottom view.
  info.max = std::max(0, int(history.lines.size()) - 1);
  info.page = visible;
  info.pos = std::max(0, int(end - oldest) - visible);
  // kDisableNoScroll keeps the bar in place, disabled, when all lines fit.
  SendMessage(scrollBar_, sbm::kSetInfo, sif::kRange | sif::kPage | sif::kPos | sif::kDisableNoScroll, LParam(&info));
}

// PgUp and PgDn scroll the output, though the focus is in the entry; the
// wheel scrolls it wherever the pointer is in the console. Enter runs the
// whole line, wherever the caret is in it.
bool ConsoleWindow::PreDispatch(const void* raw) {
  ConsoleWindow* self = active_;
  const auto& message = *static_cast<const Message*>(raw);
  if (!self || message.window == kNoWindow || GetTopLevel(message.window) != self->main_) return false;
  if (message.code == msg::kChar && message.wparam == '\r' && message.window == self->entry_) {
    // The added break makes TakeEntry run the whole text and leave the entry empty.
    self->TakeEntry(GetWindowText(self->entry_) + "\r\n");
    return true;
  }
  if (message.code == msg::kKeyDown && (message.wparam == key::kPageUp || message.wparam == key::kPageDown)) {
    int page = self->VisibleLines();
    self->ScrollBy(message.wparam == key::kPageUp ? -page : page);
    return true;
  }
  // Wheel messages for the main window itself are left to MainProc.
  if (message.code == msg::kMouseWheel && message.window != self->main_) {
    self->ScrollBy(-int16_t(HighWord(message.wparam)) / 120 * kWheelLines);
    return true;
  }
  return false;
}

void ConsoleWindow::Paint() {
  Console::History history = Console::Instance().ScrollBack();  // Taken before painting starts.
  PaintInfo info;
  Canvas* canvas = BeginPaint(pane_, info);
  if (!canvas) return;
  Rect client = GetClientRect(pane_);
  canvas->FillRect(client, GetSystemColor(SystemColor::Window));
  canvas->SetFont(font_);
  canvas->SetTextColor(GetSystemColor(SystemColor::WindowText));
  canvas->SetBackMode(BackMode::Transparent);
  int lineHeight = font_.LineHeight() > 0 ? font_.LineHeight() : 12;
  int visible = std::max(1, client.Height() / lineHeight);
  uint64_t oldest = history.total - history.lines.size();
  uint64_t end = ClampedEnd(history, visible);
  int last = int(end - oldest);
  // Indexes into the kept lines: end 631 with oldest 500 gives last 131 and, for 31 visible lines,
  // first 100.
  int first = std::max(0, last - visible);
  for (int i = first, y = 0; i < last; i++, y += lineHeight) canvas->TextOut(1, y, history.lines[size_t(i)]);
  EndPaint(pane_, info);
  // New output changes the range even when nobody scrolls, so the bar is brought up to date with
  // each painting.
  UpdateScrollBar(history, visible, end);
}

LResult ConsoleWindow::PaneProc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  ConsoleWindow* self = active_;
  if (!self || window != self->pane_) return DefWindowProc(window, code, wparam, lparam);
  switch (code) {
    case msg::kPaint: self->Paint(); return 0;
    // Claims the background as erased, since Paint fills the whole pane; erasing it as well could
    // flicker.
    case msg::kEraseBackground: return 1;
    case msg::kSetFocus:
      if (self->entry_ != kNoWindow) SetFocus(self->entry_);
      return 0;
    default: return DefWindowProc(window, code, wparam, lparam);
  }
}

}  // namespace nvx
