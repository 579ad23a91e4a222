#pragma once
// Programs from "Programs.ini", each running its Run export in a thread of
// its own; unloaded when Run returns, by force, or at the shut-down.
#include <string>
#include <vector>

#include "nvx/programs/ProgramRecord.h"
#include "platform/Thread.h"
#include "shared/OwnedConfigFile.h"
#include "shared/IKernel.h"
#include "shared/IProgramHandler.h"
#include "shared/ItemList.h"
#include "shared/ProgramNote.h"
#include "shared/TableRing.h"

namespace nvx {

class ProgramHandlerView;

class ProgramHandler {
 public:
  using PostQuitRoutine = bool (*)(uint32_t threadId);
  using DispatchRoutine = void (*)();
  using WaitCutRoutine = bool (*)();

  static ProgramHandler& Instance();

  // startCommand may be null; with one there is no window.
  bool Start(IKernel* kernel, const char* startCommand, ProgramHandlerView* view);
  void StopAllAndClose();
  IProgramHandler* NextTableCopy();

  IComponent* StartProgram(const char* name);
  IComponent* GetRunningProgram(const char* name);
  // True when the entry's program runs now: started here, or running already
  // (a second start of it asks for what is there).
  bool StartByEntryName(const char* text);
  bool StartEntry(int entryId);  // a button of the window
  bool Kick(const char* name);
  void PrintProcessList();
  bool AnyLoaded();
  bool AnyRunning();
  uint32_t TimeOut() const { return timeOut_; }
  // The engine and the GUI serve one program at a time. True when the
  // calling thread is no running program's, or its program has the screen
  // or takes it now; false (with one line naming the program that has it,
  // printed once per program) when another program has it.
  bool ClaimScreen();

  void SetPostQuit(PostQuitRoutine routine) { postQuit_ = routine; }
  void SetDispatchOne(DispatchRoutine routine) { dispatchOne_ = routine; }
  // Asked while the shut-down waits for programs; true ends the wait early.
  void SetWaitCut(WaitCutRoutine routine) { waitCut_ = routine; }
  platform::RecursiveLock& Lock() { return lock_; }

 private:
  ProgramHandler() = default;
  void FillTables();
  bool LoadEntries();
  void ClearEntries();
  bool FindProgramPath(const char* name, char* path, size_t capacity);
  ProgramRecord* Load(const char* name);
  bool InList(ProgramRecord* record);
  struct Straggler;
  // The force-unloaded program of that module file whose thread still runs.
  const Straggler* KickedStillRuns(const char* path) const;
  void ForceUnload(ProgramRecord* record);
  void AnnounceUnload(ProgramRecord* record);
  void PostQuitToAll(bool announce);
  void ReportStragglers();
  static unsigned ProgramThread(void* record);
  ProgramNoteInfo NoteOf(ProgramRecord* record, int32_t event);
  // Notes made under the lock go to the devices once it is released.
  void FlushNotes();

  // Re-entrant: guards both lists, the records' states and "Programs.ini".
  platform::RecursiveLock lock_;
  IKernel* kernel_ = nullptr;
  ProgramHandlerView* view_ = nullptr;
  ItemList programs_{};
  ItemList entries_{};
  bool listsReady_ = false;
  OwnedConfigFile config_;
  uint32_t timeOut_ = 2500;
  bool foundRunning_ = false;  // the last Load met its program running already
  TableRing<IProgramHandler> ring_;
  PostQuitRoutine postQuit_ = nullptr;
  DispatchRoutine dispatchOne_ = nullptr;
  WaitCutRoutine waitCut_ = nullptr;
  uint32_t screenThread_ = 0;  // the thread of the program that has the screen
  std::string screenName_;
  std::vector<ProgramNoteInfo> pendingNotes_;
  std::vector<std::string> pendingNames_;  // the notes' names, kept while they wait
  // Programs unloaded by force whose thread still runs in their module: the
  // module stays loaded with its globals, so the program is not started
  // again before that thread has ended.
  struct Straggler {
    ProgramRecord* record;
    std::string name;
  };
  std::vector<Straggler> kickedRunning_;
};

}  // namespace nvx
