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

void (*coreShutdown)() = nullptr;
// Stop signals counted when the shut-down began; one more ends its wait for programs.
std::atomic<int> gSignalsBeforeShutDown{0};

IDeviceManager* SlotDeviceManager() { return DeviceManager::Instance().NextTableCopy(); }
IProgramHandler* SlotProgramHandler() { return ProgramHandler::Instance().NextTableCopy(); }
IKernel* Master() { return kernel::MasterTable(); }
IKernel* Copy() { return kernel::NextTableCopy(); }

void Refresh() { kernel::RefreshRing(); }

bool SignalledDuringShutDown() {
  static std::atomic<bool> announced{false};
  if (platform::StopSignalCount() <= gSignalsBeforeShutDown.load()) return false;
  if (!announced.exchange(true))
    Say(Master(), "<kernel> %s received again: no more waiting for the programs.\n",
        platform::LatestStopSignalName());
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

bool Kernel::StartConsole() {
  Console& console = Console::Instance();
  bool created = console.Create(Copy(), Master());
  if (created && consoleView_) {
    created = consoleView_->Create();
    if (created) {
      console.SetView(consoleView_);
    } else {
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

void Kernel::WriteRunFile() {
  unsigned char bytes[8];
  uint32_t thread = platform::CurrentThreadId();
  uint32_t window = consoleView_ ? consoleView_->MainWindowHandle() : 0;
  for (int i = 0; i < 4; i++) {
    bytes[i] = static_cast<unsigned char>(thread >> (8 * i));
    bytes[4 + i] = static_cast<unsigned char>(window >> (8 * i));
  }
  platform::FileStream file;
  if (file.Open("run.dat", platform::FileMode::Write)) file.Write(bytes, sizeof bytes);
}

void Kernel::BuildConfigDir() {
  const char* configured = nvxIni_.Get("General", "ConfigPath");
  std::string dir = std::string(Master()->GetRootDir()) + platform::kPathSeparator +
                    (configured ? configured : "System\\Config");
  if (platform::kPathSeparator == '/')
    for (char& c : dir)
      if (c == '\\') c = '/';
  kernel::SetConfigDir(dir.c_str());
}

bool Kernel::StartDeviceLevels() {
  if (!DeviceManager::Instance().StartLevel(0, Copy())) {
    Say(Master(), "<kernel> Error while initializing level 0 devices!\n");
    return false;
  }
  Master()->GetDeviceManager = SlotDeviceManager;
  Refresh();
  stages_.levelZero = true;
  stages_.otherFileSystems = true;
  if (StoppedDuringStartUp()) return false;
  if (!ArchiverManager::Instance().StartAll(Copy())) {
    Say(Master(), "<kernel> Error while initializing NVX-Archivers!\n");
    return false;
  }
  stages_.archivers = true;
  for (int level = 1; level <= 4; level++) {
    if (StoppedDuringStartUp()) return false;
    if (!DeviceManager::Instance().StartLevel(level, Copy())) {
      Say(Master(), "<kernel> Error while initializing level %i devices!\n", level);
      return false;
    }
    stages_.levels[level] = true;
  }
  return true;
}

bool Kernel::StartProgramHandler() {
  ProgramHandler& handler = ProgramHandler::Instance();
  handler.SetPostQuit(LoopWaiter::PostQuit);
  handler.SetDispatchOne(LoopWaiter::DispatchOne);
  if (!handler.Start(Copy(), hasStartCommand_ ? startCommand_.c_str() : nullptr, programView_)) {
    Say(Master(), "<kernel> Error while initializing NVX program handler!\n");
    return false;
  }
  Master()->GetProgramHandler = SlotProgramHandler;
  Refresh();
  stages_.programHandler = true;
  return true;
}

bool Kernel::StartUp(const char* startCommand) {
  hasStartCommand_ = startCommand && startCommand[0];
  startCommand_ = hasStartCommand_ ? startCommand : "";
  LoopWaiter::Init();
  SetMainLoopWaker(LoopWaiter::Wake);
  // S1 to S5: the table, the root directory, the clock, the module list and the setup entries.
  kernel::InitKernelTable(nullptr, nullptr);
  coreShutdown = Master()->Shutdown;
  Master()->Shutdown = WakingShutdown;
  kernel::ClearShutdown();
  Refresh();
  if (!StartConsole()) return false;  // S6
  Say(Master(), "<kernel> Starting up...\n");
  Refresh();
  WriteRunFile();  // S8
  stages_.console = true;
  if (StoppedDuringStartUp()) return false;
  if (!kernel::StartFileSystem()) {  // S9
    Say(Master(), "<kernel> Error while initializing filesystem!\n");
    return false;
  }
  stages_.fileSystem = true;
  if (StoppedDuringStartUp()) return false;
  if (!nvxIni_.Open(Copy(), "NVX.ini")) return false;  // S10
  if (consoleView_) consoleView_->Place(&nvxIni_);     // S11
  BuildConfigDir();                                    // S12
  if (StoppedDuringStartUp()) return false;
  if (!StartDeviceLevels()) return false;              // S13 to S16
  if (StoppedDuringStartUp()) return false;
  if (!StartProgramHandler()) return false;            // S17
  kernel::ClearShutdown();
  return true;
}

void Kernel::MainLoop() {
  IKernel* master = Master();
  if (pipe_) {
    pipe_->SetKernel(Copy());
    pipe_->SetReply(platform::CurrentThreadId(), consoleView_ ? consoleView_->MainWindowHandle() : 0);
    pipe_->SetStartRoutine(StartFromPipe);
    pipe_->SetBringToFront(RaiseConsole);
    pipe_->DropWaiting();
  }
  ProgramHandler& handler = ProgramHandler::Instance();
  while (!kernel::ShutdownRequested() && !StopSignalled()) {
    int fd = pipe_ ? pipe_->WaitFd() : -1;
    int timeout = pipe_ ? pipe_->WaitTimeoutMs() : -1;
    WaitOutcome outcome = LoopWaiter::Wait(fd, timeout);
    if (pipe_ && (outcome == WaitOutcome::Handle || (outcome == WaitOutcome::Timeout && timeout >= 0)))
      pipe_->Serve();
    if (outcome == WaitOutcome::Message) LoopWaiter::DispatchAll();
    if (master->ProcessCommands) master->ProcessCommands();
    if (hasStartCommand_ && !handler.AnyLoaded()) master->Shutdown();
  }
  if (StopSignalled() && !stopAnnounced_)
    Say(master, "<kernel> %s received, shutting down...\n", platform::LatestStopSignalName());
}

void Kernel::ShutDown() {
  IKernel* master = Master();
  gSignalsBeforeShutDown.store(platform::StopSignalCount());
  ProgramHandler::Instance().SetWaitCut(SignalledDuringShutDown);
  if (stages_.fileSystem && master->GetFileSystem) master->GetFileSystem()->ChangeDir(master->GetRootDir());  // D1
  if (stages_.programHandler) ProgramHandler::Instance().StopAllAndClose();  // D2
  for (int level = 4; level >= 1; level--)  // D3
    if (stages_.levels[level]) DeviceManager::Instance().StopLevel(level);
  if (stages_.archivers) ArchiverManager::Instance().StopAll();  // D4
  if (stages_.levelZero) DeviceManager::Instance().StopLevel(0);  // D6
  kernel::UnloadAllModules();  // D7
  nvxIni_.Close();              // D8
  if (stages_.fileSystem) kernel::StopFileSystem();  // D9
  if (stages_.console) {  // D10
    if (consoleView_) consoleView_->Destroy();
    Console::Instance().Destroy();
  }
  kernel::ReleaseKernelSetup();  // D11
}

}  // namespace nvx
