// The program handler. Sections: the IProgramHandler table and its slots; starting the handler and the program
// entries of Programs.ini (Start, LoadEntries, StartByEntryName); loading a program and its thread
// (StartProgram, Load, ProgramThread); unloading and Kick; the process list; shutting every program down
// (PostQuitToAll, ReportStragglers, StopAllAndClose).
#include "nvx/programs/ProgramHandler.h"

#include <cstdio>
#include <cstring>

#include "nvx/core/KernelServices.h"
#include "nvx/devices/DeviceManager.h"
#include "nvx/kernel/LoadReasons.h"
#include "nvx/kernel/Wakeup.h"
#include "nvx/programs/KernelCommands.h"
#include "nvx/programs/ProgramHandlerView.h"
#include "platform/Os.h"
#include "shared/IFileSystem.h"
#include "shared/Say.h"
#include "shared/TextCompare.h"

namespace nvx {
namespace {

ProgramHandler& Handler() { return ProgramHandler::Instance(); }
const char* SlotName() { return "Program Handler"; }
const char* SlotVersion() { return "0.1b"; }
const char* SlotAuthor() { return "The NVX developers"; }
void SlotReserved() {}
IComponent* SlotStart(const char* name) { return Handler().StartProgram(name); }
IComponent* SlotRunning(const char* name) { return Handler().GetRunningProgram(name); }

// The master of the copies the ring hands out.
static const IProgramHandler kTable = {
    .GetName = SlotName,
    .GetVersion = SlotVersion,
    .GetAuthor = SlotAuthor,
    .Reserved = SlotReserved,
    .StartProgram = SlotStart,
    .GetRunningProgram = SlotRunning,
};

// Asks the program itself for its name each time and copies nothing, so the pointer may lie in the
// program's module and must not be kept past its unloading. A missing interface, slot or name
// gives an empty string, which spares callers a null check.
const char* ReportedName(ProgramRecord* record) {
  const char* name = record->interface && record->interface->GetName ? record->interface->GetName() : nullptr;
  return name ? name : "";
}

bool EndsWithSuffix(const char* name) {
  size_t length = std::strlen(name), suffix = std::strlen(platform::kModuleSuffix);
  return length >= suffix && SameIgnoringCase(name + length - suffix, platform::kModuleSuffix);
}

std::string StateText(int16_t state, bool forList) {
  if (state == PROGRAM_LOADED) return forList ? "ready for execution" : "loaded";
  if (state == PROGRAM_RUNNING) return "running";
  char code[32];
  // The cast to 16 bits keeps a negative code short: a state of -2 that is neither loaded nor
  // running prints as fffe, not fffffffe.
  std::snprintf(code, sizeof code, "Error code %x", static_cast<unsigned>(static_cast<uint16_t>(state)));
  return code;
}

}  // namespace

ProgramHandler& ProgramHandler::Instance() {
  static ProgramHandler* handler = new ProgramHandler();  // Lingering program threads still take its lock.
  return *handler;
}

void ProgramHandler::FillTables() { ring_.Fill(kTable); }

IProgramHandler* ProgramHandler::NextTableCopy() { return ring_.Next(); }

// The window is made before LoadEntries runs, because that adds a button per entry to it, and is
// laid out afterwards, when the stack of buttons is complete. With a start command the window is
// left out and the result is that of starting the named entry.
bool ProgramHandler::Start(IKernel* kernel, const char* startCommand, ProgramHandlerView* view) {
  {
    platform::LockGuard guard(lock_);
    kernel_ = kernel;
    view_ = nullptr;
    FillTables();
    programs_.Init(kernel, 5);
    entries_.Init(kernel, 30);
    listsReady_ = true;
    KernelCommands::Register(kernel);
    if (!config_.Open(kernel, kernel->GetConfigDir(), "Programs.ini")) return false;
    if (!startCommand && view) {
      if (!view->Create(config_.Get())) {
        Say(kernel_, "<kernel> ProgramHandler: Can't start because of an error at the window initialization!\n");
        config_.Close();
        return false;
      }
      view_ = view;
    }
    if (!LoadEntries()) {
      if (view_) view_->Destroy();
      view_ = nullptr;
      return false;
    }
    if (view_) view_->Layout();
    int timeOut = config_->GetInt("General", "ProgTimeOut", 2500);
    // A negative number would turn into a huge unsigned wait: -1 becomes 4294967295. As 0 it puts
    // the deadline in StopAllAndClose at the current time, so the wait there ends at once.
    timeOut_ = timeOut > 0 ? static_cast<uint32_t>(timeOut) : 0;
    Say(kernel_, "<kernel> NVX program handler started!\n");
  }
  if (startCommand) return StartByEntryName(startCommand);
  return true;
}

void ProgramHandler::ClearEntries() {
  // Last first: the window drops the newest of its buttons most cheaply.
  while (auto* entry = static_cast<ProgramEntry*>(entries_.Last())) {
    if (view_ && entry->button) view_->RemoveButton(entry->button);
    entries_.RemoveById(entry->listId);
    kernel_->Free(entry);
  }
}

bool ProgramHandler::LoadEntries() {
  // Entries point into the open file's data, so they go before it is closed. The window loses its
  // pointer first too, and its StorePosition writes nothing while it has none.
  ClearEntries();
  if (view_) view_->SetConfig(nullptr);
  config_.Close();
  if (!config_.Open(kernel_, kernel_->GetConfigDir(), "Programs.ini")) return false;
  if (view_) view_->SetConfig(config_.Get());
  ItemList* folder = config_->GetFolder("Programs");
  if (!folder) {
    Say(kernel_,
        "<kernel> The file 'Programs.ini' in the config folder has not the right format:\n"
        "  it does not contain a folder called 'Programs'!\n");
    config_.Close();
    return false;
  }
  for (void* item = folder->First(); item; item = folder->Next()) {
    auto* entry = static_cast<ProgramEntry*>(kernel_->Alloc(sizeof(ProgramEntry)));
    if (!entry) break;
    entry->entry = static_cast<ConfigEntry*>(item);
    entry->button = nullptr;
    entries_.Last();
    entry->listId = entries_.Add(entry);
    if (view_) entry->button = view_->AddButton(entry->entry->key, entry->listId);
  }
  return true;
}

bool ProgramHandler::StartByEntryName(const char* text) {
  if (!text) return false;
  platform::LockGuard guard(lock_);
  std::string name = text;
  if (!name.empty() && name[0] == '"') {
    // With a leading quote the name ends at the next one: "My Game" extra becomes My Game. Without
    // a closing quote the rest is kept whole.
    name.erase(0, 1);
    size_t quote = name.find('"');
    if (quote != std::string::npos) name.resize(quote);
  }
  const char* value = nullptr;
  if (listsReady_) {
    for (void* item = entries_.First(); item; item = entries_.Next()) {
      auto* entry = static_cast<ProgramEntry*>(item);
      if (SameIgnoringCase(entry->entry->key, name.c_str())) {
        value = entry->entry->value;
        break;
      }
    }
  }
  if (!value) {
    Say(kernel_, "<kernel> Can't find the program '%s'!\n", name.c_str());
    return false;
  }
  std::string program = value;  // StartProgram may reload the entries.
  // Cleared here because Load sets it and never clears it; a start refused as already running then
  // counts as success.
  foundRunning_ = false;
  return StartProgram(program.c_str()) != nullptr || foundRunning_;
}

bool ProgramHandler::StartEntry(int entryId) {
  platform::LockGuard guard(lock_);
  if (!listsReady_) return false;
  auto* entry = static_cast<ProgramEntry*>(entries_.Find(entryId));
  if (!entry) return false;
  std::string program = entry->entry->value;
  return StartProgram(program.c_str()) != nullptr;
}

// Holds the lock from Load until the record is in the list. The new thread waits for that same
// lock before it reads the record's state, so it cannot run or end while the record is unlisted;
// ProgramThread would take an unlisted record for a kicked one.
IComponent* ProgramHandler::StartProgram(const char* name) {
  platform::LockGuard guard(lock_);
  if (!listsReady_) return nullptr;
  ProgramRecord* record = Load(name);
  if (!record) return nullptr;
  programs_.Last();
  record->listId = programs_.Add(record);
  return record->interface;
}

// Tries three places in turn and leaves the last one tried in path. For pong these are pong
// itself, then pong in the root directory, then in its Programs folder, each with the module
// suffix added. Without a file system nothing is found.
bool ProgramHandler::FindProgramPath(const char* name, char* path, size_t capacity) {
  IFileSystem* fs = kernel_->GetFileSystem ? kernel_->GetFileSystem() : nullptr;
  const char* suffix = EndsWithSuffix(name) ? "" : platform::kModuleSuffix;
  const char sep = platform::kPathSeparator;
  std::snprintf(path, capacity, "%s%s", name, suffix);
  if (fs && fs->IsFile(path)) return true;
  std::snprintf(path, capacity, "%s%c%s%s", kernel_->GetRootDir(), sep, name, platform::kModuleSuffix);
  if (fs && fs->IsFile(path)) return true;
  std::snprintf(path, capacity, "%s%cPrograms%c%s%s", kernel_->GetRootDir(), sep, sep, name, platform::kModuleSuffix);
  return fs && fs->IsFile(path);
}

// Builds the record step by step, from finding the file to starting the thread. A step that fails
// gives back what the earlier ones took and returns null. The caller must hold the lock and put
// the record in the list.
ProgramRecord* ProgramHandler::Load(const char* name) {
  if (!name) {
    Say(kernel_, "<kernel> Error while starting program: INTERNAL ERROR!");
    return nullptr;
  }
  char path[1024];
  if (!FindProgramPath(name, path, sizeof path)) {
    Say(kernel_, "<kernel> Can't find the program %s!\n", name);
    return nullptr;
  }
  auto* record = static_cast<ProgramRecord*>(kernel_->Alloc(sizeof(ProgramRecord)));
  if (!record) {
    Say(kernel_, "<kernel> Error while starting program: out of memory!");
    Say(kernel_, "!\n");
    return nullptr;
  }
  std::memset(record, 0, sizeof *record);
  std::snprintf(record->path, sizeof record->path, "%s", path);
  // KickedStillRuns compares paths byte by byte, so both sides need the same normalized spelling.
  core::NormalizePath(record->path, sizeof record->path);
  // Loading it again would run its start-up on the globals that thread uses.
  if (const Straggler* straggler = KickedStillRuns(record->path)) {
    Say(kernel_,
        "<kernel> The program '%s' was unloaded by force and its thread still runs; it can start again when that "
        "thread has ended!\n",
        straggler->name.c_str());
    kernel_->Free(record);
    return nullptr;
  }
  record->module = kernel_->LoadModule(record->path);
  if (!record->module) {
    std::string note = LoadFailureNote();
    Say(kernel_, "<kernel> Error while starting program, can't open program DLL: %s", record->path);
    kernel_->Free(record);
    Say(kernel_, "!%s\n", note.c_str());
    return nullptr;
  }
  // Prints before it unloads, since the text may be the program's own name inside the module or
  // the path inside the record. Failures before this point have no module to give back.
  auto fail = [&](const char* format, const char* text, const std::string& note = std::string()) {
    Say(kernel_, format, text, note.c_str());
    kernel_->UnloadModule(record->module);
    kernel_->Free(record);
    return nullptr;
  };
  constexpr const char* kNoProgram = "<kernel> Error while starting program: DLL is no NVX-Program:%s!%s\n";
  auto missingExports = [&] { return MissingExportsNote(kernel_, record->module, {"GetInterface", "Run"}); };
  record->GetInterface = reinterpret_cast<GetInterfaceProc>(kernel_->GetModuleProc(record->module, "GetInterface"));
  if (!record->GetInterface) return fail(kNoProgram, record->path, missingExports());
  record->interface = record->GetInterface();
  if (!record->interface) return fail(kNoProgram, record->path, Note("GetInterface returned null"));
  const char* reported = ReportedName(record);
  // The name is known only once the module is loaded and asked, so a second start gets this far
  // and then gives its module back.
  if (GetRunningProgram(reported)) {
    foundRunning_ = true;
    return fail("<kernel> The program '%s' is already running!\n", reported);
  }
  record->Run = reinterpret_cast<ProgramRunProc>(kernel_->GetModuleProc(record->module, "Run"));
  if (!record->Run) return fail(kNoProgram, record->path, missingExports());
  record->state = PROGRAM_LOADED;
  record->name = reported;
  record->Terminate = reinterpret_cast<IProgramComponent*>(record->interface)->Terminate;
  record->threadId = kernel_->StartThread(ProgramThread, record);
  if (!record->threadId) return fail("<kernel> Error while starting program '%s': no thread!\n", reported);
  Say(kernel_, "<kernel> Program started: %s as Thread 0x%x!\n", reported, record->threadId);
  return record;
}

// Finds a listed program by its reported name, ignoring case, also while it is loaded but not yet
// running. A kicked one has left the list and is not found, even if its thread still runs.
IComponent* ProgramHandler::GetRunningProgram(const char* name) {
  if (!name) return nullptr;
  platform::LockGuard guard(lock_);
  if (!listsReady_) return nullptr;
  for (void* item = programs_.First(); item; item = programs_.Next()) {
    auto* record = static_cast<ProgramRecord*>(item);
    if (SameIgnoringCase(ReportedName(record), name)) return record->interface;
  }
  return nullptr;
}

const ProgramHandler::Straggler* ProgramHandler::KickedStillRuns(const char* path) const {
  for (const Straggler& straggler : kickedRunning_)
    if (std::strcmp(straggler.record->path, path) == 0) return &straggler;
  return nullptr;
}

// Compares addresses without reading the record. The list keeps its own place for First and Next,
// so a call from inside another walk of programs_ disturbs that walk.
bool ProgramHandler::InList(ProgramRecord* record) {
  if (!listsReady_) return false;
  for (void* item = programs_.First(); item; item = programs_.Next())
    if (item == record) return true;
  return false;
}

// Body of a program's thread. It marks the record running, calls Run without the lock so that
// others can list, kick or start programs meanwhile, tells the devices, and then releases module
// and record.
unsigned ProgramHandler::ProgramThread(void* raw) {
  ProgramHandler& handler = Instance();
  auto* record = static_cast<ProgramRecord*>(raw);
  IKernel* kernel = handler.kernel_;
  if (!record) {
    Say(kernel, "<kernel> Cannot run a NULL pointer as a program.\n");
    return 0;
  }
  {
    platform::LockGuard guard(handler.lock_);
    if (record->detached) {  // Unloaded before it ran; its module is gone already.
      kernel->Free(record);
      WakeMainLoop();
      return 0;
    }
    if (record->state == PROGRAM_RUNNING) {
      Say(kernel,
          "<kernel> Program run aborted, the program is already/still running. Retry a few milliseconds later.");
      return 0;
    }
    record->state = PROGRAM_RUNNING;
  }
  int16_t result = record->Run();
  // The devices drop what the program left before its code goes.
  ProgramNoteInfo note{};
  {
    platform::LockGuard guard(handler.lock_);
    // NoteOf reads and may clear the screen's holder, so it needs the lock; the note itself goes
    // out with the lock released.
    note = handler.NoteOf(record, PROGRAM_NOTE_ENDS);
  }
  DeviceManager::Instance().NotePrograms(note);
  {
    platform::LockGuard guard(handler.lock_);
    // Still listed means that Run ended before anyone kicked the program, and ForceUnload does the
    // rest. Otherwise ForceUnload took the record off the list earlier and left module, pin and
    // record to this thread. On both paths the record is gone afterwards.
    if (handler.InList(record)) {
      handler.ForceUnload(record);
    } else {
      std::erase_if(handler.kickedRunning_, [&](const Straggler& s) { return s.record == record; });
      kernel->UnloadModule(record->module);
      if (record->pin) platform::CloseModule(record->pin);
      kernel->Free(record);
    }
  }
  WakeMainLoop();
  // Through 16 bits first, so a result of -1 ends the thread with 65535 and not 4294967295.
  return static_cast<unsigned>(static_cast<uint16_t>(result));
}

void ProgramHandler::AnnounceUnload(ProgramRecord* record) {
  std::string state = StateText(record->state, false);
  Say(kernel_, "<kernel> Forcefully unloading program %s (%s)\n", ReportedName(record), state.c_str());
}

// Takes a record off the list in one of three ways. Called by ProgramThread after Run, it releases
// module and record at once. From another thread, a running program is marked and its cleanup left
// to ProgramThread; one that has not run yet loses its module here and its record when its thread
// gets the lock.
void ProgramHandler::ForceUnload(ProgramRecord* record) {
  platform::LockGuard guard(lock_);
  if (!InList(record)) return;
  bool ownThread = platform::CurrentThreadId() == record->threadId;
  if (!ownThread) AnnounceUnload(record);
  programs_.RemoveById(record->listId);
  if (ownThread) {
    kernel_->UnloadModule(record->module);
    kernel_->Free(record);
    return;
  }
  // The thread still owns the record; the code stays until it ends.
  record->detached = true;
  if (record->state == PROGRAM_RUNNING) {
    // The note and its name are pushed as a pair, since FlushNotes matches them by index. The name
    // is copied because the thread may end and unload the module before the note is sent.
    pendingNotes_.push_back(NoteOf(record, PROGRAM_NOTE_LEAVES));
    pendingNames_.emplace_back(ReportedName(record));
    kickedRunning_.push_back({record, ReportedName(record)});
    record->pin = platform::OpenModule(record->path);
  } else {
    kernel_->UnloadModule(record->module);
  }
}

bool ProgramHandler::Kick(const char* name) {
  // Declared before the guard and so destroyed after it: the notes ForceUnload queued go out once
  // Kick has released its lock, whichever return is taken.
  struct Flush {
    ProgramHandler* handler;
    ~Flush() { handler->FlushNotes(); }
  } flush{this};
  platform::LockGuard guard(lock_);
  if (listsReady_) {
    for (void* item = programs_.First(); item; item = programs_.Next()) {
      auto* record = static_cast<ProgramRecord*>(item);
      if (!SameIgnoringCase(ReportedName(record), name)) continue;
      Say(kernel_,
          "<kernel> The program will be forcefully terminated; please be aware of memory leakage and lost "
          "threads!!!\n");
      // The walk must stop here: ForceUnload has removed the current record and moved the list's
      // place through InList.
      ForceUnload(record);
      return true;
    }
  }
  Say(kernel_, "<kernel> No program with the name '%s' is currently running!\n", name);
  return false;
}

void ProgramHandler::PrintProcessList() {
  platform::LockGuard guard(lock_);
  std::string text = "\n<kernel> Process List:\n";
  if (listsReady_) {
    for (void* item = programs_.First(); item; item = programs_.Next()) {
      auto* record = static_cast<ProgramRecord*>(item);
      text += std::string(ReportedName(record)) + " (" + StateText(record->state, true) + ")\n";
    }
  }
  Say(kernel_, "%s", text.c_str());
  Say(kernel_, "<kernel> End of process list.\n\n");
}

bool ProgramHandler::AnyLoaded() {
  platform::LockGuard guard(lock_);
  return listsReady_ && programs_.Count() > 0;
}

bool ProgramHandler::AnyRunning() {
  platform::LockGuard guard(lock_);
  if (!listsReady_) return false;
  for (void* item = programs_.First(); item; item = programs_.Next())
    if (static_cast<ProgramRecord*>(item)->state == PROGRAM_RUNNING) return true;
  return false;
}

void ProgramHandler::PostQuitToAll(bool announce) {
  platform::LockGuard guard(lock_);
  for (void* item = programs_.First(); item; item = programs_.Next()) {
    auto* record = static_cast<ProgramRecord*>(item);
    bool posted = postQuit_ && postQuit_(record->threadId);
    if (announce && posted) Say(kernel_, ".\n");
  }
}

void ProgramHandler::ReportStragglers() {
  Say(kernel_, "<kernel> The following program(s) failed to close:\n");
  for (void* item = programs_.First(); item; item = programs_.Next())
    Say(kernel_, "%s\n", ReportedName(static_cast<ProgramRecord*>(item)));
  Say(kernel_, "<kernel> These program(s) will be terminated; please be aware of memory leakage and lost threads!\n");
}

// Shuts down in stages: drop the entries and the window, ask the programs to quit, wait, unload by
// force what is left, then destroy the lists. The wait runs without the lock, because
// ProgramThread needs it to take its program off the list.
void ProgramHandler::StopAllAndClose() {
  {
    platform::LockGuard guard(lock_);
    ClearEntries();
    if (view_) view_->SetConfig(nullptr);
    config_.Close();
    if (view_) view_->Destroy();
    view_ = nullptr;
    for (void* item = programs_.First(); item; item = programs_.Next()) {
      auto* record = static_cast<ProgramRecord*>(item);
      if (postQuit_) postQuit_(record->threadId);
      if (record->Terminate) record->Terminate();
    }
  }
  Say(kernel_, "<kernel> Termination signal sent to all programs. Now waiting for their threads to close.\n");
  uint32_t deadline = kernel_->GetTime() + timeOut_;
  // With a time-out of 2500 and sleeps of 80 this makes at most 32 rounds, if both count in the
  // same unit. Programs that are loaded but not running do not prolong it.
  while (AnyRunning() && kernel_->GetTime() < deadline && !(waitCut_ && waitCut_())) {
    PostQuitToAll(true);
    kernel_->Sleep(80);
    if (dispatchOne_) dispatchOne_();
  }
  {
    platform::LockGuard guard(lock_);
    Say(kernel_, "<kernel> Done waiting.\n");
    if (AnyRunning()) ReportStragglers();
    while (auto* record = static_cast<ProgramRecord*>(programs_.First())) ForceUnload(record);
  }
  FlushNotes();
  {
    platform::LockGuard guard(lock_);
    Say(kernel_, "<kernel> All programs unloaded.\n");
    programs_.Destroy();
    entries_.Destroy();
    // Starts, lookups and kicks check this and give up instead of walking destroyed lists;
    // ClaimScreen then lets its caller through.
    listsReady_ = false;
  }
  Say(kernel_, "<kernel> NVX program handler closed!\n");
  kernel_->Shutdown();
}

// Fills a note and, for an event other than PROGRAM_NOTE_SCREEN, also gives up the screen if the
// program's thread has it. A program kicked while it has the screen thus reports heldScreen in its
// leaving note, and its later end note finds the screen already given up. Needs the lock.
ProgramNoteInfo ProgramHandler::NoteOf(ProgramRecord* record, int32_t event) {
  ProgramNoteInfo note{};
  note.event = event;
  note.threadId = record->threadId;
  note.name = record->name ? record->name : "";
  note.code = reinterpret_cast<const void*>(record->Run);
  note.terminate = record->Terminate;
  if (event != PROGRAM_NOTE_SCREEN && screenThread_ != 0 && screenThread_ == record->threadId) {
    note.heldScreen = 1;
    screenThread_ = 0;
    screenName_.clear();
  }
  return note;
}

// Swaps the queues out under the lock and sends without it. Each note's name is pointed at the
// copy in names, because the pointer NoteOf stored may lie in a module that is gone by now.
void ProgramHandler::FlushNotes() {
  std::vector<ProgramNoteInfo> notes;
  std::vector<std::string> names;
  {
    platform::LockGuard guard(lock_);
    notes.swap(pendingNotes_);
    names.swap(pendingNames_);
  }
  for (size_t i = 0; i < notes.size(); ++i) {
    notes[i].name = names[i].c_str();
    DeviceManager::Instance().NotePrograms(notes[i]);
  }
}

bool ProgramHandler::ClaimScreen() {
  ProgramNoteInfo note{};
  {
    platform::LockGuard guard(lock_);
    if (!listsReady_) return true;
    const uint32_t self = platform::CurrentThreadId();
    ProgramRecord* record = nullptr;
    for (void* item = programs_.First(); item && !record; item = programs_.Next()) {
      auto* candidate = static_cast<ProgramRecord*>(item);
      if (candidate->threadId == self && candidate->state == PROGRAM_RUNNING) record = candidate;
    }
    if (!record || screenThread_ == self) return true;
    if (screenThread_ != 0) {
      if (!record->refusedScreen)
        Say(kernel_, "<kernel> The program '%s' can't use the screen: '%s' has it until it ends!\n",
            ReportedName(record), screenName_.c_str());
      record->refusedScreen = true;
      return false;
    }
    screenThread_ = self;
    screenName_ = ReportedName(record);
    note = NoteOf(record, PROGRAM_NOTE_SCREEN);
  }
  DeviceManager::Instance().NotePrograms(note);
  return true;
}

}  // namespace nvx
