#pragma once
// The console: the last 40 printed lines, the log "NVXKernel.log", the
// mirror to standard output, the command queue and the command handlers.
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Thread.h"
#include "shared/IKernel.h"
#include "shared/ItemList.h"

struct IFileSystem;
struct FileHandle;

namespace nvx {

class ConsoleView;

class Console {
 public:
  static constexpr int kLines = 40;
  static constexpr int kLineSize = 1024;
  // Complete lines the window can scroll back through; the 40-line buffer
  // above stays as it is.
  static constexpr size_t kScrollBack = 1000;
  using EmergencyRoutine = void (*)(const char* text);

  static Console& Instance();

  // Fills the five console slots of the master table (the caller refreshes).
  bool Create(IKernel* kernel, IKernel* master);
  void Destroy();
  bool IsCreated() const;

  void Print(const char* text);
  void ExecuteCommand(const char* text);
  void ProcessCommands();
  int AddCommandHandler(CommandHandler handler);
  void RemoveCommandHandler(CommandHandler handler);

  void SetView(ConsoleView* view);
  void SetMirror(FILE* mirror);                 // null: no terminal mirror
  void SetEmergency(EmergencyRoutine routine);  // shows text before/after the console
  // Writes the log out and stops using the file system (before it stops).
  void CloseLog();
  // Closes the log and lets the next Print open a new one (tests, benchmarks).
  void RestartLog();

  // The complete lines, oldest first, for painting and tests.
  std::vector<std::string> CompleteLines();
  struct History {
    std::vector<std::string> lines;  // the last kScrollBack complete lines, oldest first
    uint64_t total = 0;              // complete lines printed since the start
  };
  History ScrollBack();

 private:
  Console() = default;
  void OpenLogIfPossible();                             // under outputLock_
  void WriteLog(const char* prefix, const char* text);  // under outputLock_
  void CompleteLine();                                  // under outputLock_
  void ScrollIfFull();                                  // under outputLock_
  void Append(const char* piece, size_t length);        // under outputLock_
  bool TakeCommand(std::string& command);
  std::vector<CommandHandler> HandlerSnapshot();
  bool IsRegistered(CommandHandler handler);

  // Guards the line buffer, the log and the command queue.
  std::mutex outputLock_;
  // Held for one run of ProcessCommands, so runs do not interleave.
  platform::RecursiveLock commandLock_;
  // Guards the handler list only; never held while a handler runs, so a
  // thread holding the program handler's lock may add or remove handlers.
  std::mutex handlerLock_;

  IKernel* kernel_ = nullptr;
  IFileSystem* fileSystem_ = nullptr;
  FileHandle* log_ = nullptr;
  bool logOpened_ = false;
  bool logClosed_ = false;
  char* lines_ = nullptr;  // kLines x kLineSize, from Alloc
  int complete_ = 0;
  std::deque<std::string> queue_;
  std::deque<std::string> history_;
  uint64_t totalLines_ = 0;
  ItemList handlers_{};
  bool handlersReady_ = false;
  ConsoleView* view_ = nullptr;
  FILE* mirror_ = nullptr;
  EmergencyRoutine emergency_ = nullptr;
};

}  // namespace nvx
