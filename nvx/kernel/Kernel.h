#pragma once
// The kernel's life: the start-up, stage by stage, the main loop, and the
// shut-down of exactly the stages that came up, in the reverse order.
#include <string>
#include <vector>

#include "nvx/pipe/KernelPipe.h"
#include "shared/ConfigFile.h"
#include "shared/IKernel.h"

namespace nvx {

class ConsoleView;
class ProgramHandlerView;

class Kernel {
 public:
  static Kernel& Instance();

  // The windows are optional; without them the kernel runs on its terminal.
  void SetWindows(ConsoleView* console, ProgramHandlerView* programHandler);
  void SetPipe(KernelPipe* pipe) { pipe_ = pipe; }

  // Also false when a stop signal ended the start-up early (StopSignalled).
  bool StartUp(const char* startCommand);
  void MainLoop();
  // Stops what came up, then closes the kernel pipe and the log.
  void ShutDown();
  // Interrupt, terminate or hang-up arrived: the kernel shuts down in order.
  static bool StopSignalled();
  ConsoleView* ConsoleWindow() const { return consoleView_; }

 private:
  // One stage of the kernel's life; the table of them lies in Kernel.cpp.
  struct Stage {
    const char* name;
    bool (*start)(Kernel& kernel);  // prints its failure
    void (*stop)(Kernel& kernel);
    bool heedsStopSignal;  // a stop signal that came before ends the start-up here
  };
  static const Stage kStages[];

  Kernel() = default;
  bool IsUp(const char* stageName) const;
  bool StartServices();
  bool StartConsole();
  bool CreateConsole();
  void StopConsole();
  void WriteRunFile();
  bool StartFileSystem();
  bool OpenNvxIni();
  void BuildConfigDir();
  bool StartDeviceLevel(int level);
  bool StartArchivers();
  bool StartProgramHandler();
  bool StoppedDuringStartUp();
  static void WakingShutdown();
  static bool StartFromPipe(const char* text);
  static void RaiseConsole();

  std::vector<const Stage*> up_;  // the stages that came up, in order
  std::string startCommand_;
  bool hasStartCommand_ = false;
  bool stopAnnounced_ = false;
  ConfigFile nvxIni_;
  ConsoleView* consoleView_ = nullptr;
  ProgramHandlerView* programView_ = nullptr;
  KernelPipe* pipe_ = nullptr;
};

}  // namespace nvx
