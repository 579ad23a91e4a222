#pragma once
// The kernel's life: start-up stages S1 to S17, the main loop, and the
// shut-down D1 to D11 of exactly the stages that came up.
#include <string>

#include "nvx/pipe/KernelPipe.h"
#include "shared/ConfigFile.h"
#include "shared/IKernel.h"

namespace nvx {

class ConsoleView;
class ProgramHandlerView;

struct StageFlags {
  bool console = false;
  bool fileSystem = false;
  bool levelZero = false;
  bool otherFileSystems = false;
  bool archivers = false;
  bool levels[5] = {false, false, false, false, false};  // index 1 to 4 used
  bool programHandler = false;
};

class Kernel {
 public:
  static Kernel& Instance();

  // The windows are optional; without them the kernel runs on its terminal.
  void SetWindows(ConsoleView* console, ProgramHandlerView* programHandler);
  void SetPipe(KernelPipe* pipe) { pipe_ = pipe; }

  // Also false when a stop signal ended the start-up early (StopSignalled).
  bool StartUp(const char* startCommand);
  void MainLoop();
  void ShutDown();
  // Interrupt, terminate or hang-up arrived: the kernel shuts down in order.
  static bool StopSignalled();
  const StageFlags& Stages() const { return stages_; }
  ConsoleView* ConsoleWindow() const { return consoleView_; }

 private:
  Kernel() = default;
  bool StartConsole();
  void WriteRunFile();
  bool StartFileSystem();
  void BuildConfigDir();
  bool StartDeviceLevels();
  bool StartProgramHandler();
  bool StoppedDuringStartUp();
  static void WakingShutdown();
  static bool StartFromPipe(const char* text);
  static void RaiseConsole();

  StageFlags stages_;
  std::string startCommand_;
  bool hasStartCommand_ = false;
  bool stopAnnounced_ = false;
  ConfigFile nvxIni_;
  ConsoleView* consoleView_ = nullptr;
  ProgramHandlerView* programView_ = nullptr;
  KernelPipe* pipe_ = nullptr;
};

}  // namespace nvx
