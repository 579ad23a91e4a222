/*
 * Collects printed text into lines, passes complete ones to the log, the mirror and the
 * scroll-back, and runs queued commands through the registered handlers. Print does its work under
 * outputLock_, with Append filling the open line and CompleteLine finishing it. ExecuteCommand
 * only queues a command and wakes the main loop; ProcessCommands later offers it to the handlers
 * with neither outputLock_ nor handlerLock_ held. Before Create and after Destroy there is no line
 * buffer, and printed text goes to the emergency routine instead.
 */
#include "nvx/console/Console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "nvx/console/ConsoleView.h"
#include "nvx/core/KernelServices.h"
#include "nvx/kernel/Wakeup.h"
#include "shared/IFileSystem.h"

namespace nvx {
namespace {

// The kernel's table takes plain function pointers, so these pass each call on to the one console.
void SlotPrint(const char* text) { Console::Instance().Print(text); }
void SlotExecute(const char* text) { Console::Instance().ExecuteCommand(text); }
void SlotProcess() { Console::Instance().ProcessCommands(); }
int SlotAddHandler(CommandHandler handler) { return Console::Instance().AddCommandHandler(handler); }
void SlotRemoveHandler(CommandHandler handler) { Console::Instance().RemoveCommandHandler(handler); }

bool EndsInNewline(const char* text) {
  size_t length = std::strlen(text);
  return length > 0 && text[length - 1] == '\n';
}

void DefaultEmergency(const char* text) {
  std::fprintf(stderr, "NVX Emergency Console Proxy: %s", text);
  std::fflush(stderr);
}

}  // namespace

Console& Console::Instance() {
  static Console* console = new Console();  // Outlives every thread that may print.
  return *console;
}

bool Console::Create(IKernel* kernel, IKernel* master) {
  void* block = kernel->Alloc(kLines * kLineSize);
  if (!block) return false;
  // Append finds the end of a line with strlen, so each line has to start as an empty string.
  std::memset(block, 0, kLines * kLineSize);
  {
    std::lock_guard<std::mutex> handlers(handlerLock_);
    if (!handlersReady_) handlers_.Init(kernel, 10);  // Handlers stay registered until the process ends.
    handlersReady_ = true;
  }
  {
    std::lock_guard<std::mutex> output(outputLock_);
    kernel_ = kernel;
    lines_ = static_cast<char*>(block);
    complete_ = 0;
  }
  // Set only once the buffer is in place, so text printed through these slots finds it.
  master->Print = SlotPrint;
  master->ExecuteCommand = SlotExecute;
  master->ProcessCommands = SlotProcess;
  master->AddCommandHandler = SlotAddHandler;
  master->RemoveCommandHandler = SlotRemoveHandler;
  return true;
}

// The buffer is detached under the lock and freed after it. A Print that gets the lock later sees
// null and turns to the emergency routine, and a second Destroy frees nothing.
void Console::Destroy() {
  char* lines = nullptr;
  {
    std::lock_guard<std::mutex> output(outputLock_);
    lines = lines_;
    lines_ = nullptr;
    view_ = nullptr;
    history_.clear();
    totalLines_ = 0;
  }
  if (lines) kernel_->Free(lines);
}

bool Console::IsCreated() const { return lines_ != nullptr; }

void Console::SetView(ConsoleView* view) {
  std::lock_guard<std::mutex> output(outputLock_);
  view_ = view;
}

void Console::SetMirror(FILE* mirror) {
  std::lock_guard<std::mutex> output(outputLock_);
  mirror_ = mirror;
}

void Console::SetEmergency(EmergencyRoutine routine) {
  std::lock_guard<std::mutex> output(outputLock_);
  emergency_ = routine;
}

void Console::CloseLog() {
  std::lock_guard<std::mutex> output(outputLock_);
  if (log_ && fileSystem_) fileSystem_->Close(log_);
  log_ = nullptr;
  // Keeps later prints from opening the log again; only RestartLog lifts this.
  logClosed_ = true;
}

void Console::RestartLog() {
  std::lock_guard<std::mutex> output(outputLock_);
  if (log_ && fileSystem_) fileSystem_->Close(log_);
  log_ = nullptr;
  // Forgotten as well, so that the next print asks the kernel for its file system again.
  fileSystem_ = nullptr;
  logOpened_ = false;
  logClosed_ = false;
}

// Runs at each Print and ExecuteCommand. As long as the kernel gives no file system nothing is
// marked, so the next call tries again; lines completed until then are missing from the log. Once
// an open has been tried it is not repeated, so a failure is reported once and not for each line.
void Console::OpenLogIfPossible() {
  if (!kernel_ || logClosed_) return;
  if (!fileSystem_ && kernel_->GetFileSystem) fileSystem_ = kernel_->GetFileSystem();
  if (logOpened_ || !fileSystem_) return;
  // Cleared so that an older error is not given as the reason when OpenWrite fails without setting
  // one.
  errno = 0;
  log_ = fileSystem_->OpenWrite("NVXKernel.log");
  logOpened_ = true;
  if (log_) return;
  // Said beside the console (whose lock is held here): nothing else would tell.
  const int reason = errno;
  const char* root = kernel_->GetRootDir ? kernel_->GetRootDir() : nullptr;
  std::fprintf(stderr, "<kernel> The log file '%s%sNVXKernel.log' cannot be written (%s); this run is not logged!\n",
               root ? root : "", root && *root && root[std::strlen(root) - 1] != '/' ? "/" : "",
               reason ? std::strerror(reason) : "unknown reason");
}

// Each line goes out whole and at once, so that a reader of the log (or a
// killed process) never sees half a line or misses one already printed.
void Console::WriteLog(const char* prefix, const char* text) {
  if (!log_ || !fileSystem_) return;
  std::string line(prefix);
  line += text;
  line += "\r\n";
  fileSystem_->Write(log_, line.data(), static_cast<int>(line.size()));
  core::FlushFile(log_);
}

// complete_ is also the index of the open line, and reaches 40 when the last line of the buffer is
// finished. Scrolling waits for the next Append, so all 40 complete lines stay readable until
// then; afterwards complete_ is 39 and the last line is empty.
void Console::ScrollIfFull() {
  if (complete_ < kLines) return;
  std::memmove(lines_, lines_ + kLineSize, (kLines - 1) * kLineSize);
  std::memset(lines_ + (kLines - 1) * kLineSize, 0, kLineSize);
  complete_ = kLines - 1;
}

void Console::Append(const char* piece, size_t length) {
  ScrollIfFull();
  char* line = lines_ + complete_ * kLineSize;
  size_t used = std::strlen(line);
  size_t room = kLineSize - 1 - used;
  if (length > room) length = room;
  std::memcpy(line + used, piece, length);
  line[used + length] = '\0';
}

void Console::CompleteLine() {
  const char* line = lines_ + complete_ * kLineSize;
  WriteLog("-> ", line);
  if (mirror_) {
    std::fputs(line, mirror_);
    std::fputc('\n', mirror_);
    std::fflush(mirror_);
  }
  history_.emplace_back(line);
  if (history_.size() > kScrollBack) history_.pop_front();
  // Goes on counting after old lines are dropped: a total of 1005 with 1000 lines kept means the
  // oldest one kept is the sixth printed.
  totalLines_++;
  // Raised last, as the line above is still read through this index.
  complete_++;
}

void Console::Print(const char* text) {
  if (!text) return;
  EmergencyRoutine emergency = nullptr;
  {
    std::lock_guard<std::mutex> output(outputLock_);
    OpenLogIfPossible();
    if (!lines_) {
      emergency = emergency_ ? emergency_ : DefaultEmergency;
    } else {
      // One call takes at most 1023 bytes, line breaks included.
      size_t length = strnlen(text, kLineSize - 1);
      const char* piece = text;
      const char* end = text + length;
      while (piece < end) {
        const char* newline = static_cast<const char*>(std::memchr(piece, '\n', end - piece));
        // Text without a line break stays in the open line and the next Print continues it: "ab"
        // and then "c\n" give the single line "abc".
        if (!newline) {
          Append(piece, end - piece);
          break;
        }
        // Called for an empty line too, since Append is what makes room when the buffer is full.
        Append(piece, newline - piece);
        CompleteLine();
        piece = newline + 1;
      }
      // A text cut to the line size keeps its final line break, so that the
      // next text does not land in the cut line.
      if (text[length] != '\0' && EndsInNewline(text + length)) CompleteLine();
      // outputLock_ is still held and is not recursive, so the view must not call back into Print
      // or CompleteLines from here.
      if (view_) view_->LinesChanged();
    }
  }
  // Called after the lock is released, so the routine may use the console's own methods without
  // blocking on outputLock_.
  if (emergency) emergency(text);
}

void Console::ExecuteCommand(const char* text) {
  if (!text) return;
  {
    std::lock_guard<std::mutex> output(outputLock_);
    OpenLogIfPossible();
    // Logged when it is queued, so the entry can stand well before the output of the command
    // itself.
    WriteLog("<- ", text);
    queue_.emplace_back(text);
  }
  WakeMainLoop();
}

bool Console::TakeCommand(std::string& command) {
  std::lock_guard<std::mutex> output(outputLock_);
  if (queue_.empty()) return false;
  command = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void Console::ProcessCommands() {
  platform::LockGuard commands(commandLock_);
  std::string command;
  // Commands are taken one at a time and no output lock is held between them, so a command that a
  // handler queues is still run in this pass. The recursive commandLock_ also lets a handler call
  // ProcessCommands itself.
  while (TakeCommand(command)) {
    // A handler may add or remove handlers (KICK unloads a program and its
    // handler), so a snapshot is walked and each entry checked again before
    // its call, with the handler lock released while the handler runs.
    bool taken = false;
    // The walk does not stop at the first handler that accepts: each one still registered sees the
    // command, and it counts as unknown only if none returned true.
    for (CommandHandler handler : HandlerSnapshot())
      if (IsRegistered(handler) && handler(command.c_str())) taken = true;
    if (!taken) {
      std::string line = "<console> '" + command + "' ...unknown or unsupported command.\n";
      Print(line.c_str());
    }
  }
}

std::vector<CommandHandler> Console::HandlerSnapshot() {
  std::lock_guard<std::mutex> handlers(handlerLock_);
  std::vector<CommandHandler> snapshot;
  if (!handlersReady_) return snapshot;
  // First and Next move the list's shared cursor, so even reading the list needs handlerLock_.
  for (void* item = handlers_.First(); item; item = handlers_.Next())
    snapshot.push_back(reinterpret_cast<CommandHandler>(item));
  return snapshot;
}

bool Console::IsRegistered(CommandHandler handler) {
  std::lock_guard<std::mutex> handlers(handlerLock_);
  if (!handlersReady_) return false;
  for (void* item = handlers_.First(); item; item = handlers_.Next())
    if (item == reinterpret_cast<void*>(handler)) return true;
  return false;
}

// Returns 0 for a null handler or before Create has set up the list. A handler already listed is
// not looked for here.
int Console::AddCommandHandler(CommandHandler handler) {
  std::lock_guard<std::mutex> handlers(handlerLock_);
  if (!handlersReady_ || !handler) return 0;
  handlers_.Last();
  return handlers_.Add(reinterpret_cast<void*>(handler));
}

// Takes out each entry equal to the handler, not just the first.
void Console::RemoveCommandHandler(CommandHandler handler) {
  std::lock_guard<std::mutex> handlers(handlerLock_);
  if (!handlersReady_) return;
  void* item = handlers_.First();
  while (item) {
    if (item == reinterpret_cast<void*>(handler)) {
      handlers_.RemoveCurrent();
      item = handlers_.First();  // Removal moved the cursor; start over.
    } else {
      item = handlers_.Next();
    }
  }
}

// Lines and total are copied under one lock, so they describe the same moment.
Console::History Console::ScrollBack() {
  std::lock_guard<std::mutex> output(outputLock_);
  return {std::vector<std::string>(history_.begin(), history_.end()), totalLines_};
}

// The open, unfinished line is left out, and without a buffer the result is empty.
std::vector<std::string> Console::CompleteLines() {
  std::lock_guard<std::mutex> output(outputLock_);
  std::vector<std::string> result;
  if (!lines_) return result;
  for (int i = 0; i < complete_; i++) result.emplace_back(lines_ + i * kLineSize);
  return result;
}

}  // namespace nvx
