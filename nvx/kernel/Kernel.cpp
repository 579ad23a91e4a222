/*
 * Takes the process through a table of stages, with the main loop between start-up and shut-down.
 * StartUp walks the table forwards and notes in up_ each stage that started; ShutDown empties up_
 * from the back, so a start-up that broke off is undone by the same code as a full run. StartUp
 * undoes nothing itself, so ShutDown is due after a false result too. Stages offer their services
 * by writing slots of the master kernel table and then calling Refresh. The windows and the pipe
 * are optional, and each use of them tests for null.
 */
#include "nvx/kernel/Kernel.h"

#include <atomic>
#include <cstring>
#include <string>

#include "nvx/archivers/ArchiverManager.h"
#include "nvx/console/Console.h"
#include "nvx/console/ConsoleView.h"
#include "nvx/core/KernelServices.h"
#include "nvx/devices/DeviceManager.h"
#include "nvx/kernel/LoopWaiter.h"
#include "nvx/kernel/Wakeup.h"
#include "nvx/programs/ProgramHandler.h"
#include "platform/Os.h"
#include "platform/StopSignals.h"
#include "shared/Say.h"

namespace nvx {
namespace {

// The table's own Shutdown entry, saved by StartServices before WakingShutdown takes its place;
// null until then.
void (*coreShutdown)() = nullptr;
// Stop signals counted when the shut-down began; one more ends its wait for programs.
std::atomic<int> gSignalsBeforeShutDown{0};

IDeviceManager* SlotDeviceManager() { return DeviceManager::Instance().NextTableCopy(); }
IProgramHandler* SlotProgramHandler() { return ProgramHandler::Instance().NextTableCopy(); }
IKernel* Master() { return core::MasterTable(); }
IKernel* Copy() { return core::NextTableCopy(); }

void Refresh() { core::RefreshRing(); }

// Tells the program handler whether to cut its wait short. If one signal was counted when ShutDown
// began, a count of 1 gives false and a count of 2 gives true. The exchange lets the message out
// once, however often and from whichever thread this is asked.
bool SignalledDuringShutDown() {
  static std::atomic<bool> announced{false};
  if (platform::StopSignalCount() <= gSignalsBeforeShutDown.load()) return false;
  if (!announced.exchange(true))
    Say(Master(), "<kernel> %s received again: no more waiting for the programs.\n", platform::LatestStopSignalName());
  return true;
}

}  // namespace

Kernel& Kernel::Instance() {
  static Kernel* instance = new Kernel();
  return *instance;
}

void Kernel::SetWindows(ConsoleView* console, ProgramHandlerView* programHandler) {
  consoleView_ = console;
  programView_ = programHandler;
}

void Kernel::WakingShutdown() {
  // The request is made before the wake. The other way round the main loop could wake, find no
  // request and go back to sleep, perhaps without a timeout.
  if (coreShutdown) coreShutdown();
  WakeMainLoop();
}

bool Kernel::StartFromPipe(const char* text) { return ProgramHandler::Instance().StartByEntryName(text); }

void Kernel::RaiseConsole() {
  if (ConsoleView* view = Instance().consoleView_) view->BringToFront();
}

bool Kernel::StopSignalled() { return platform::StopSignalCount() > 0; }

// Checked between the stages: what came up is taken down by the shut-down.
bool Kernel::StoppedDuringStartUp() {
  if (!StopSignalled()) return false;
  Say(Master(), "<kernel> %s received: start-up stopped, shutting down...\n", platform::LatestStopSignalName());
  stopAnnounced_ = true;
  return true;
}

// The kernel's life, read top to bottom as the start-up and bottom to top
// as the shut-down. A stage starts only when the ones above it came up; the
// shut-down stops the stages that came up, the last one first.
const Kernel::Stage Kernel::kStages[] = {
    {.name = "services table",
     .start = [](Kernel& k) { return k.StartServices(); },
     .stop = [](Kernel&) { core::ReleaseKernelSetup(); },
     .heedsStopSignal = false},
    {.name = "console",
     .start = [](Kernel& k) { return k.StartConsole(); },
     .stop = [](Kernel& k) { k.StopConsole(); },
     .heedsStopSignal = false},
    {.name = "file system",
     .start = [](Kernel& k) { return k.StartFileSystem(); },
     .stop = [](Kernel&) { core::StopFileSystem(); },
     .heedsStopSignal = true},
    {.name = "NVX.ini",
     .start = [](Kernel& k) { return k.OpenNvxIni(); },
     .stop = [](Kernel& k) { k.nvxIni_.Close(); },
     .heedsStopSignal = true},
    // Every module loaded from here on is unloaded here, whoever still holds it.
    {.name = "loaded modules",
     .start = [](Kernel&) { return true; },
     .stop = [](Kernel&) { core::UnloadAllModules(); },
     .heedsStopSignal = true},
    {.name = "level-0 devices",
     .start = [](Kernel& k) { return k.StartDeviceLevel(0); },
     .stop = [](Kernel&) { DeviceManager::Instance().StopLevel(0); },
     .heedsStopSignal = true},
    {.name = "archivers",
     .start = [](Kernel& k) { return k.StartArchivers(); },
     .stop = [](Kernel&) { ArchiverManager::Instance().StopAll(); },
     .heedsStopSignal = true},
    {.name = "level-1 devices",
     .start = [](Kernel& k) { return k.StartDeviceLevel(1); },
     .stop = [](Kernel&) { DeviceManager::Instance().StopLevel(1); },
     .heedsStopSignal = true},
    {.name = "level-2 devices",
     .start = [](Kernel& k) { return k.StartDeviceLevel(2); },
     .stop = [](Kernel&) { DeviceManager::Instance().StopLevel(2); },
     .heedsStopSignal = true},
    {.name = "level-3 devices",
     .start = [](Kernel& k) { return k.StartDeviceLevel(3); },
     .stop = [](Kernel&) { DeviceManager::Instance().StopLevel(3); },
     .heedsStopSignal = true},
    {.name = "level-4 devices",
     .start = [](Kernel& k) { return k.StartDeviceLevel(4); },
     .stop = [](Kernel&) { DeviceManager::Instance().StopLevel(4); },
     .heedsStopSignal = true},
    {.name = "program handler",
     .start = [](Kernel& k) { return k.StartProgramHandler(); },
     .stop = [](Kernel&) { ProgramHandler::Instance().StopAllAndClose(); },
     .heedsStopSignal = true},
};

// Compares the text of the names, so a stage renamed in kStages must be renamed at the callers as
// well; an unknown name just gives false.
bool Kernel::IsUp(const char* stageName) const {
  for (const Stage* stage : up_)
    if (std::strcmp(stage->name, stageName) == 0) return true;
  return false;
}

// The table, the root directory, the clock, the module list and the kernel's setup entries.
bool Kernel::StartServices() {
  core::InitKernelTable(nullptr, nullptr);
  // Saved before the slot is overwritten; read afterwards it would hold WakingShutdown, which
  // would then call itself without end.
  coreShutdown = Master()->Shutdown;
  Master()->Shutdown = WakingShutdown;
  core::ClearShutdown();
  Refresh();
  return true;
}

bool Kernel::StartConsole() {
  if (!CreateConsole()) return false;
  Say(Master(), "<kernel> Starting up...\n");
  Refresh();
  WriteRunFile();
  return true;
}

void Kernel::StopConsole() {
  if (consoleView_) consoleView_->Destroy();
  Console::Instance().Destroy();
}

bool Kernel::CreateConsole() {
  Console& console = Console::Instance();
  bool created = console.Create(Copy(), Master());
  if (created && consoleView_) {
    created = consoleView_->Create();
    if (created) {
      console.SetView(consoleView_);
    } else {
      // A stage whose start fails never enters up_, so its stop does not run. The console that was
      // already created has to be taken down here.
      console.Destroy();
    }
  }
  if (!created) {
    Master()->Print = nullptr;
    Refresh();
    console.Print("<kernel> Could not spawn Log-Window!\n");  // Reaches the user as a message box.
    return false;
  }
  return true;
}

// Writes eight bytes, the thread id and then the window handle, each with its lowest byte first:
// thread 0x1234 becomes 34 12 00 00. Without a console window the last four bytes are 0. If the
// file cannot be opened, the start-up goes on without it.
void Kernel::WriteRunFile() {
  unsigned char bytes[8];
  uint32_t thread = platform::CurrentThreadId();
  uint32_t window = consoleView_ ? consoleView_->MainWindowHandle() : 0;
  for (int i = 0; i < 4; i++) {
    bytes[i] = static_cast<unsigned char>(thread >> (8 * i));
    bytes[4 + i] = static_cast<unsigned char>(window >> (8 * i));
  }
  platform::FileStream file;
  if (file.Open("run.dat", platform::FileMode::Overwrite)) file.Write(bytes, sizeof bytes);
}

void Kernel::BuildConfigDir() {
  const char* configured = nvxIni_.Get("General", "ConfigPath");
  std::string dir = std::string(Master()->GetRootDir()) + platform::kPathSeparator +
                    (configured ? configured : "System\\Config");
  // Configured paths and the default use backslashes. Where the separator is '/', the whole string
  // is converted, root included: root "/srv/nvx" with no ConfigPath gives
  // "/srv/nvx/System/Config".
  if (platform::kPathSeparator == '/')
    for (char& c : dir)
      if (c == '\\') c = '/';
  core::SetConfigDir(dir.c_str());
}

bool Kernel::StartFileSystem() {
  if (core::StartFileSystem()) return true;
  Say(Master(), "<kernel> Error while initializing filesystem!\n");
  return false;
}

// Fails with the configuration file's own message only.
bool Kernel::OpenNvxIni() {
  if (!nvxIni_.Open(Copy(), "NVX.ini")) return false;
  // The window has existed since the console stage, but its settings can be read only now that the
  // file is open.
  if (consoleView_) consoleView_->Place(&nvxIni_);
  BuildConfigDir();
  return true;
}

bool Kernel::StartDeviceLevel(int level) {
  if (!DeviceManager::Instance().StartLevel(level, Copy())) {
    Say(Master(), "<kernel> Error while initializing level %i devices!\n", level);
    return false;
  }
  // The device list is read at level 0, so the table gets its device manager only after that level
  // succeeded. Levels 1 to 4 find the slot already set.
  if (level == 0) {
    Master()->GetDeviceManager = SlotDeviceManager;
    Refresh();
  }
  return true;
}

bool Kernel::StartArchivers() {
  if (ArchiverManager::Instance().StartAll(Copy())) return true;
  Say(Master(), "<kernel> Error while initializing NVX-Archivers!\n");
  return false;
}

bool Kernel::StartProgramHandler() {
  ProgramHandler& handler = ProgramHandler::Instance();
  // Both hooks are set before Start, so whatever it does with the start command finds them in
  // place.
  handler.SetPostQuit(LoopWaiter::PostQuit);
  handler.SetDispatchOne(LoopWaiter::DispatchOne);
  if (!handler.Start(Copy(), hasStartCommand_ ? startCommand_.c_str() : nullptr, programView_)) {
    Say(Master(), "<kernel> Error while initializing NVX program handler!\n");
    return false;
  }
  Master()->GetProgramHandler = SlotProgramHandler;
  Refresh();
  return true;
}

bool Kernel::StartUp(const char* startCommand) {
  // Null and an empty string both mean no start command. The flag also decides in MainLoop whether
  // the kernel ends once no program is loaded.
  hasStartCommand_ = startCommand && startCommand[0];
  startCommand_ = hasStartCommand_ ? startCommand : "";
  // Must run on the thread that later runs MainLoop, because Init records the calling thread as
  // the one to wake. It comes before the stages, as the first of them installs the Shutdown entry
  // that wakes the loop.
  LoopWaiter::Init();
  SetMainLoopWaker(LoopWaiter::Wake);
  for (const Stage& stage : kStages) {
    if (stage.heedsStopSignal && StoppedDuringStartUp()) return false;
    if (!stage.start(*this)) return false;
    // Reached only after a successful start, so a stage that fails must clean up after itself.
    up_.push_back(&stage);
  }
  // Drops a shut-down requested through the table during the start-up. Stop signals are counted
  // apart from it and still end the loop.
  core::ClearShutdown();
  return true;
}

void Kernel::MainLoop() {
  IKernel* master = Master();
  if (pipe_) {
    // Kernel, reply data and callbacks are all set before StartListening, since waiting starts may
    // be served from then on.
    pipe_->SetKernel(Copy());
    pipe_->SetReply(platform::CurrentThreadId(), consoleView_ ? consoleView_->MainWindowHandle() : 0);
    pipe_->SetStartRoutine(StartFromPipe);
    pipe_->SetBringToFront(RaiseConsole);
    // Starts that came during the start-up waited for this moment.
    if (!pipe_->StartListening())
      Say(master, "<kernel> Kernel pipe '%s' does not listen (%s): later starts cannot hand over!\n",
          pipe_->Path().c_str(), pipe_->Failure().c_str());
  }
  ProgramHandler& handler = ProgramHandler::Instance();
  while (!core::ShutdownRequested() && !StopSignalled()) {
    int fd = pipe_ ? pipe_->WaitFd() : -1;
    int timeout = pipe_ ? pipe_->WaitTimeoutMs() : -1;
    WaitOutcome outcome = LoopWaiter::Wait(fd, timeout);
    // A timeout counts as work for the pipe only if the pipe asked for one; a timeout of -1 means
    // that it did not. Messages, commands and the check for loaded programs follow in the same
    // round.
    if (pipe_ && (outcome == WaitOutcome::Handle || (outcome == WaitOutcome::Timeout && timeout >= 0))) pipe_->Serve();
    if (outcome == WaitOutcome::Message) LoopWaiter::DispatchAll();
    if (master->ProcessCommands) master->ProcessCommands();
    // A kernel launched with a start command lives as long as some program is loaded; without one
    // it stays until told to stop. Shutdown only files the request, and the loop condition acts on
    // it.
    if (hasStartCommand_ && !handler.AnyLoaded()) master->Shutdown();
  }
  if (StopSignalled() && !stopAnnounced_)
    Say(master, "<kernel> %s received, shutting down...\n", platform::LatestStopSignalName());
  // A start from now on waits for this process to end and may become the next kernel.
  if (pipe_) pipe_->StopListening();
}

void Kernel::ShutDown() {
  IKernel* master = Master();
  gSignalsBeforeShutDown.store(platform::StopSignalCount());
  ProgramHandler::Instance().SetWaitCut(SignalledDuringShutDown);
  // Before anything stops, the current folder is the root again.
  if (IsUp("file system") && master->GetFileSystem) master->GetFileSystem()->ChangeDir(master->GetRootDir());
  // If "archivers" fails to start, up_ holds six stages: the level-0 devices stop first, then the
  // modules are unloaded, and the services table goes last. An entry is popped after its stop has
  // run, so IsUp still reports a stage while it is stopping.
  for (; !up_.empty(); up_.pop_back()) up_.back()->stop(*this);
  // The pipe and the log outlast every stage: they are used until the process ends.
  if (pipe_) pipe_->Close();
  Console::Instance().CloseLog();
}

}  // namespace nvx
