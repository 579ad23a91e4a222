// The real nvx executable on a temporary copy of the installation tree.
//
// Sections: the fixture; start-up, programs and commands (StartUpAndShutDown... to SecondStartForwards...); the
// pipe and its peers (BadPipeClients..., ClientOfAnotherUser...); failing and stubborn programs and files
// (StartUpFailsWithout... to NoPipeNoKernel); the runtime folder and its owner; the log; stop signals
// (StopSignals... to StopSignalsDuringTheStartUp...); the console window (ProgramHandlerButtons... to
// CommandsTypedIntoTheConsoleEntry).
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "testing/KernelProcess.h"
#include "testing/TestTree.h"

namespace nvx::test {
namespace {

// "My Slow" and "Slow1" are two entries for one program, the first with a blank in its name. Tests
// change the time-out by searching for the text "2500", so this must stay its first occurrence.
// The value counts in steps of 2 ms: 250 gives half a second and 30000 a minute, so 2500 gives 5
// seconds.
constexpr const char* kProgramsIni =
    "[Programs]\r\n"
    "Server = \"Server\"\r\n"
    "My Slow = \"Slow1\"\r\n"
    "Slow1 = \"Slow1\"\r\n"
    "Slow2 = \"Slow2\"\r\n"
    "Slow3 = \"Slow3\"\r\n"
    "Stubborn = \"Stubborn\"\r\n"
    "Stopper = \"Stopper\"\r\n"
    "Waiter = \"Waiter\"\r\n"
    "NoRun = \"NoRun\"\r\n"
    "InitFails = \"InitFails\"\r\n"
    "Garbage = \"Garbage\"\r\n"
    "\r\n"
    "[General]\r\n"
    "ProgTimeOut = \"2500\"\r\n";

class KernelProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Write("System/Config/Programs.ini", kProgramsIni);
    tree.Write("System/Config/Archivers.ini", "");
    for (const char* name : {"Slow1", "Slow2", "Slow3", "Stubborn", "Stopper", "Waiter", "NoRun", "InitFails"})
      tree.AddModule(name, "Programs");
    // Listed in Programs.ini like the others, but its file is plain text, so the kernel offers the
    // entry and cannot start it.
    tree.Write("Programs/Garbage.so", "not a module at all");
  }
  std::string Log() { return tree.Read("NVXKernel.log"); }
  // Starts a kernel without a program and waits until its main loop runs.
  std::unique_ptr<KernelProcess> StartKernel() {
    // Held by pointer, so the process can be returned to the test that owns it from then on.
    // EXPECT is used here because ASSERT cannot leave a function that returns a value.
    auto process = std::make_unique<KernelProcess>(tree, std::vector<std::string>{});
    EXPECT_TRUE(process->WaitForOutput("<kernel> NVX program handler started!\n")) << process->Output();
    // Commands run in the main loop only: once one is answered, the pipe is served too.
    process->Send("kernel.plist");
    EXPECT_TRUE(process->WaitForOutput("<kernel> End of process list.\n")) << process->Output();
    return process;
  }
  // Runs a command and waits for a text it prints.
  void Command(KernelProcess& process, const std::string& command, const std::string& expected) {
    // Taken before the command is sent, so that an equal answer to an earlier command is not
    // accepted for this one; kernel.plist is often sent several times in a test.
    size_t from = process.Output().size();
    process.Send(command);
    EXPECT_TRUE(process.WaitForOutput(expected, 5000, from)) << command << " gave:\n" << process.Output().substr(from);
  }

  TestTree tree;
};

TEST_F(KernelProcessTest, StartUpAndShutDownInOrder) {
  auto kernel = StartKernel();
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
  std::string missing;
  // The shut-down mirrors the start: program handler, levels 4 to 1, archivers, and level 0 last.
  // The message about waiting for programs comes even though none was started.
  std::vector<std::string> order = {
      "-> <kernel> File System started...\r\n",
      "-> <kernel> Checking devices...\r\n",
      "-> <kernel> Level-0-Devices loaded!\r\n",
      "-> <kernel> Starting NVX-Archivers...\r\n",
      "-> <kernel> Level-1-Devices loaded!\r\n",
      "-> <kernel> Level-2-Devices loaded!\r\n",
      "-> <kernel> Level-3-Devices loaded!\r\n",
      "-> <kernel> Level-4-Devices loaded!\r\n",
      "-> <kernel> NVX program handler started!\r\n",
      "<- shutdown\r\n",
      "-> <kernel> Termination signal sent to all programs. Now waiting for their threads to close.\r\n",
      "-> <kernel> Done waiting.\r\n",
      "-> <kernel> All programs unloaded.\r\n",
      "-> <kernel> NVX program handler closed!\r\n",
      "-> <kernel> Level-4-Devices unloaded!\r\n",
      "-> <kernel> Level-3-Devices unloaded!\r\n",
      "-> <kernel> Level-2-Devices unloaded!\r\n",
      "-> <kernel> Level-1-Devices unloaded!\r\n",
      "-> <kernel> Unloading NVX-Archivers...\r\n",
      "-> <kernel> Level-0-Devices unloaded!\r\n"};
  EXPECT_TRUE(InOrder(Log(), order, &missing)) << missing << "\n" << Log();
  EXPECT_TRUE(InOrder(kernel->Output(), {"<kernel> Starting up...\n", "<kernel> File System started...\n"}));
  // The direction marks belong to the log; standard output carries the bare lines.
  EXPECT_EQ(kernel->Output().find("-> "), std::string::npos);
  std::string runFile = tree.Read("run.dat");
  // The first four of the eight bytes are a number with its low byte first, so the loop reads from
  // index 3 down: 34 12 00 00 gives 0x1234. It equals the process id because on Linux the main
  // thread's id is the process id.
  ASSERT_EQ(runFile.size(), 8u);
  uint32_t thread = 0;
  for (int i = 3; i >= 0; i--) thread = (thread << 8) | static_cast<unsigned char>(runFile[i]);
  EXPECT_EQ(thread, static_cast<uint32_t>(kernel->Pid()));
}

TEST_F(KernelProcessTest, ServerProgramRunsAndTheKernelEndsByItself) {
  std::string output;
  // Nobody sends "shutdown" here; the call returns because the kernel ends without it.
  EXPECT_EQ(RunKernel(tree, {"Server"}, &output), 0);
  std::string missing;
  EXPECT_TRUE(InOrder(output,
                      {"<kernel> NVX program handler started!\n", "DrexPS: sv_init\n",
                       "<kernel> Program started: DrexProtoServer as Thread 0x", "DrexPS: sv_running\n",
                       "DrexPS: sv_dealloc\n", "<kernel> NVX program handler closed!\n"},
                      &missing))
      << missing << "\n"
      << output;
  // The program ended in time, so nothing may have been unloaded by force.
  EXPECT_EQ(output.find("Forcefully"), std::string::npos);
  EXPECT_NE(Log().find("-> DrexPS: sv_dealloc\r\n"), std::string::npos);
}

TEST_F(KernelProcessTest, KernelCommands) {
  auto kernel = StartKernel();
  Command(*kernel, "RUN Slow1", "<kernel> Program started: Slow1 as Thread 0x");
  EXPECT_TRUE(kernel->WaitForOutput("Slow1: running\n"));
  // The expected text runs from the heading to the end line without a gap, so it also proves that
  // no other program is listed.
  Command(*kernel, "kernel.plist", "<kernel> Process List:\nSlow1 (running)\n<kernel> End of process list.\n");
  Command(*kernel, "KICK nobody", "<kernel> No program with the name 'nobody' is currently running!\n");
  // Commands and program names are matched without regard to case: "RUN Slow1" started what "kick
  // slow1" ends.
  Command(*kernel, "kick slow1",
          "<kernel> The program will be forcefully terminated; please be aware of memory leakage and lost "
          "threads!!!\n<kernel> Forcefully unloading program Slow1 (running)\n");
  // The kicked program's code stays until its thread has ended.
  Command(*kernel, "kernel.plist", "<kernel> Process List:\n<kernel> End of process list.\n");
  // Both lines come from the module after it has left the list, which shows that its code was
  // still there for the thread.
  EXPECT_TRUE(kernel->WaitForOutput("Slow1: ending\nSlow1: closed\n")) << kernel->Output();
  Command(*kernel, "CD", "<kernel> Current Dir: " + tree.Root() + "\n");
  Command(*kernel, "cd System", "<kernel> Current Dir: " + tree.Path("System") + "\n");
  Command(*kernel, "CD ..", "<kernel> Current Dir: " + tree.Root() + "\n");
  Command(*kernel, "CD missing", "<kernel> Directory missing not found!\n");
  // "cd" needs no blank behind it: the rest, "rom", is taken as the folder.
  Command(*kernel, "cdrom", "<kernel> Directory rom not found!\n");
  // In contrast to CD, "shutdown" has to be the whole command; with a word behind it no handler
  // takes it.
  Command(*kernel, "shutdown now", "<console> 'shutdown now' ...unknown or unsupported command.\n");
  Command(*kernel, "RUN Nothing", "<kernel> Can't find the program Nothing!\n");
  // "exit" in mixed case ends the kernel just as "shutdown" does.
  kernel->Send("ExIt");
  EXPECT_EQ(kernel->WaitExit(), 0);
  EXPECT_NE(Log().find("<- kick slow1\r\n"), std::string::npos);
}

TEST_F(KernelProcessTest, ThreeProgramsAtOnce) {
  auto kernel = StartKernel();
  for (const char* name : {"Slow1", "Slow2", "Slow3"})
    Command(*kernel, std::string("RUN ") + name, std::string(name) + ": running\n");
  // The list follows the order of the starts, and the three lines stand together because nothing
  // else runs.
  Command(*kernel, "kernel.plist", "Slow1 (running)\nSlow2 (running)\nSlow3 (running)\n");
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
  std::string output = kernel->Output();
  // All three must have ended on their own before the kernel did; the order among them is left
  // open.
  for (const char* name : {"Slow1", "Slow2", "Slow3"})
    EXPECT_NE(output.find(std::string(name) + ": closed\n"), std::string::npos) << output;
  EXPECT_TRUE(InOrder(output, {"Termination signal sent", "Done waiting.", "All programs unloaded."}));
}

TEST_F(KernelProcessTest, SecondStartForwardsItsArgument) {
  auto kernel = StartKernel();
  std::string second;
  // A second process on the same tree finds the running kernel, passes the name on and ends with
  // 0.
  EXPECT_EQ(RunKernel(tree, {"Slow1"}, &second), 0);
  EXPECT_TRUE(kernel->WaitForOutput("<kernel> Program started: Slow1")) << kernel->Output();
  EXPECT_EQ(second.find("Starting up"), std::string::npos);
  EXPECT_EQ(second, "<kernel> Handed 'Slow1' to the running kernel in " + tree.Root() + ".\n");
  // Slow1 has to be gone before the next start, which runs the same module under its other entry
  // and would otherwise be answered with "already running".
  EXPECT_TRUE(kernel->WaitForOutput("Slow1: closed\n"));

  EXPECT_EQ(RunKernel(tree, {"\"My Slow\""}), 0);
  // Searches from the first "closed" on, since the "running" line of the first start stands before
  // it and would match at once.
  EXPECT_TRUE(kernel->WaitForOutput("Slow1: running\n", 5000, kernel->Output().find("Slow1: closed")));

  // An entry whose program runs already is what the start asked for: handed
  // over, and the kernel says it runs already.
  Command(*kernel, "RUN Waiter", "Waiter: running\n");
  // Marks the end of the present output, so that the answer is known to belong to the start that
  // follows.
  size_t running = kernel->Output().size();
  EXPECT_EQ(RunKernel(tree, {"Waiter"}, &second), 0);
  EXPECT_EQ(second, "<kernel> Handed 'Waiter' to the running kernel in " + tree.Root() + ".\n");
  EXPECT_TRUE(kernel->WaitForOutput("<kernel> The program 'Waiter' is already running!\n", 5000, running))
      << kernel->Output();

  // Entries the kernel offers but cannot start: a module without the entry
  // points, one whose Init fails, one that is no module. The kernel has
  // tried each when this start ends.
  for (const char* name : {"NoRun", "InitFails", "Garbage"}) {
    std::string errors;
    size_t from = kernel->Output().size();
    // The code is 1 although the hand-over itself worked: the start waits for the outcome, and the
    // program did not come up.
    EXPECT_EQ(RunKernel(tree, {name}, &second, &errors), 1) << name;
    EXPECT_EQ(second, "");
    EXPECT_EQ(errors, "<kernel> The running kernel in " + tree.Root() + " could not start '" + name +
                          "' (its console says why); nothing was started.\n");
    EXPECT_TRUE(kernel->WaitForOutput(std::string("<kernel> Command '") + name + "' received, but cannot resolve it!\n",
                                      5000, from))
        << kernel->Output();
  }

  // An entry the kernel's Programs.ini does not offer is refused here, with
  // the text as it would have been sent: cut to 255 bytes, never a format.
  size_t before = kernel->Output().size();
  std::string errors;
  for (const std::string& name : {std::string(300, 'x'), std::string("100%s%n%d"), std::string("\"No Such\" Entry")}) {
    // What is left of the three names: 300 letters become 255, the percent signs stay as typed,
    // and of the quoted name the part between the quotes remains while " Entry" is dropped.
    std::string shown = name.size() > 255 ? name.substr(0, 255) : name[0] == '"' ? "No Such" : name;
    EXPECT_EQ(RunKernel(tree, {name}, &second, &errors), 1) << name;
    EXPECT_EQ(second, "");
    EXPECT_EQ(errors, "<kernel> Can't find the program '" + shown + "' in folder Programs of '" + tree.Config() +
                          "/Programs.ini'; nothing was handed to the running kernel in " + tree.Root() + ".\n");
  }

  EXPECT_EQ(RunKernel(tree, {}, &second), 0);  // L = 0 starts nothing.
  EXPECT_EQ(second, "<kernel> A kernel runs already in " + tree.Root() + "; nothing to hand over.\n");
  // Serves as a marker: once this later command is answered, the output can be searched for traces
  // of the refused starts.
  kernel->Send("kernel.plist");
  EXPECT_TRUE(kernel->WaitForOutput("End of process list", 5000, before));
  EXPECT_EQ(kernel->Output().find("Can't find", before), std::string::npos);
  EXPECT_EQ(kernel->Output().find("IO-Error", before), std::string::npos) << "refused starts leave no trace there";
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
}

// Starts that race with no kernel running: exactly one becomes the kernel,
// every other one hands its entry over once that kernel listens.
TEST_F(KernelProcessTest, SimultaneousStartsElectOneKernel) {
  for (int count : {5, 20}) {
    SCOPED_TRACE(std::to_string(count) + " starts");
    std::vector<std::unique_ptr<KernelProcess>> starts;
    // The processes are started without waiting for one another, so which of them becomes the
    // kernel is open and has to be found out from their output.
    for (int i = 0; i < count; ++i)
      starts.push_back(std::make_unique<KernelProcess>(tree, std::vector<std::string>{"Waiter"}));
    KernelProcess* kernel = nullptr;
    // Asks the outputs again every 20 ms until one process has announced its start-up, for 30
    // seconds at most.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !kernel && std::chrono::steady_clock::now() < deadline;) {
      for (auto& start : starts)
        if (start->Output().find("<kernel> Starting up...") != std::string::npos) kernel = start.get();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(kernel, nullptr);
    ASSERT_TRUE(kernel->WaitForOutput("<kernel> Program started: Waiter")) << kernel->Output();
    for (auto& start : starts) {
      if (start.get() == kernel) continue;
      start->CloseInput();
      // Handed over; the kernel runs that program already, which is what was asked.
      EXPECT_EQ(start->WaitExit(20000), 0) << start->Output() << start->Errors();
      // The process has ended, but its last output may still be on the way; the exact comparisons
      // below need the readers to be done.
      start->JoinReaders();
      EXPECT_EQ(start->Output(), "<kernel> Handed 'Waiter' to the running kernel in " + tree.Root() + ".\n");
      EXPECT_EQ(start->Errors(), "");
    }
    std::string already = "<kernel> The program 'Waiter' is already running!\n";
    auto handedOver = [&] {
      int seen = 0;
      std::string output = kernel->Output();
      // Steps over a whole message after a hit, so one message is counted once.
      for (size_t at = 0; (at = output.find(already, at)) != std::string::npos; at += already.size()) ++seen;
      return seen;
    };
    // A start may end before the kernel's message has arrived in its output, so the count is
    // polled for up to 10 seconds.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         handedOver() < count - 1 && std::chrono::steady_clock::now() < deadline;)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Of 5 starts one is the kernel and 4 hand over, of 20 it is 19; a lost or doubled hand-over
    // changes the number.
    EXPECT_EQ(handedOver(), count - 1) << kernel->Output();
    kernel->Send("shutdown");
    EXPECT_EQ(kernel->WaitExit(), 0);
    kernel->JoinReaders();
    EXPECT_EQ(kernel->Errors().find("Kann Pipe"), std::string::npos) << kernel->Errors();
  }
}

// A start while the kernel shuts down is not lost: it waits, and once that
// kernel has ended it becomes the next one.
TEST_F(KernelProcessTest, StartDuringTheShutDownBecomesTheNextKernel) {
  auto kernel = StartKernel();
  Command(*kernel, "RUN Stubborn", "Stubborn: running\n");  // Keeps the shut-down waiting for its time-out.
  kernel->Send("shutdown");
  // The next start must come after the shut-down has begun; a kernel still in normal service would
  // take over Slow1 itself.
  ASSERT_TRUE(kernel->WaitForOutput("<kernel> Termination signal sent to all programs.")) << kernel->Output();
  KernelProcess next(tree, {"Slow1"});
  next.CloseInput();
  EXPECT_EQ(kernel->WaitExit(), 0);
  // Allows more time than usual, since this process first waits for the old kernel and then has a
  // whole run of its own.
  EXPECT_EQ(next.WaitExit(20000), 0) << next.Output() << next.Errors();
  EXPECT_TRUE(InOrder(next.Output(), {"<kernel> Starting up...", "Slow1: running", "Slow1: ending"})) << next.Output();
}

// The lock is taken but nobody listens: the start gives up after its wait,
// says so, and ends with code 1.
TEST_F(KernelProcessTest, StartThatNoKernelLetsInFails) {
  std::string lockPath = tree.RuntimeDir() + "/NVXKERNELPIPE.lock";
  // The test takes the kernel's lock through its own open file. An flock belongs to that open
  // file, so the started process is shut out although both run as the same user.
  int lock = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  std::string output, errors;
  // The start waits 10 seconds by itself, so the limit of 30 seconds leaves it time to give up and
  // report.
  EXPECT_EQ(RunKernel(tree, {"Slow1"}, &output, &errors, 30000), 1);
  EXPECT_EQ(output, "");
  EXPECT_EQ(errors,
            "<kernel> No kernel let this start in within 10 seconds (one is starting up or shutting down and "
            "holds '" +
                lockPath + "'); 'Slow1' was not handed over.\n");
  // Closing the file also releases the lock.
  close(lock);
}

// Opens the kernel's socket without going through the nvx executable, so that tests can send what
// a proper start would not. Returns -1 when the connection fails; otherwise the caller has to
// close the descriptor.
int ConnectRaw(const TestTree& tree) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Bounded by sizeof sun_path, the small fixed array a Unix socket address has for its name.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s/NVXKERNELPIPE", tree.RuntimeDir().c_str());
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST_F(KernelProcessTest, BadPipeClientsDoNotStopTheMainLoop) {
  auto kernel = StartKernel();
  // Stays connected during the next command: a kernel that waited for this client's bytes in its
  // main loop could not answer it.
  int silent = ConnectRaw(tree);  // Connects and sends nothing.
  ASSERT_GE(silent, 0);
  Command(*kernel, "kernel.plist", "End of process list");
  int empty = ConnectRaw(tree);
  close(empty);
  int shortRequest = ConnectRaw(tree);
  ASSERT_GE(shortRequest, 0);
  // A request is one length byte and then the text. The literal is in two parts because a, b and c
  // are hex digits and would otherwise be read as part of the escape.
  ASSERT_EQ(write(shortRequest,
                  "\x32"
                  "abc",
                  4),
            4);  // Announces 50 bytes, sends 3.
  // Hanging up here turns the 47 bytes still owed into an early end of the request.
  close(shortRequest);
  int garbage = ConnectRaw(tree);
  // The first byte announces five more; what follows those five is surplus. The client still gets
  // its eight-byte reply, read below.
  const char bytes[] = "\x05\xff\x01\x00\x7f\x80 trailing junk";
  ASSERT_EQ(write(garbage, bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
  Command(*kernel, "kernel.plist", "End of process list");
  close(silent);
  EXPECT_TRUE(kernel->WaitForOutput("<kernel> IO-Error at kernel pipe!\n"));
  char reply[8];
  // MSG_WAITALL keeps the call waiting until all eight bytes are there or the kernel hangs up.
  EXPECT_EQ(recv(garbage, reply, sizeof reply, MSG_WAITALL), 8);
  close(garbage);
  // The pipe still serves a proper request.
  EXPECT_EQ(RunKernel(tree, {"Slow2"}), 0);
  EXPECT_TRUE(kernel->WaitForOutput("Program started: Slow2")) << kernel->Output();
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
}

TEST_F(KernelProcessTest, ClientOfAnotherUserIsRefused) {
  // Changing the user id of the child takes root rights.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  auto kernel = StartKernel();
  std::string socketPath = tree.RuntimeDir() + "/NVXKERNELPIPE";
  // Let the other user reach the socket file, so that the kernel's own check decides.
  chmod(tree.RuntimeDir().c_str(), 0711);
  chmod(socketPath.c_str(), 0777);
  // The client runs in a child process because a changed user id could not be taken back in the
  // test itself. It reports through its exit code: 3 for no change of user, 4 for no connection, 6
  // for a reply, and 0 for the hang-up that is wanted.
  pid_t child = fork();
  if (child == 0) {
    // The group goes first: once the user id is given up, the right to change the group is gone.
    // _exit ends the child without running the test program's own exit handlers a second time.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    int fd = ConnectRaw(tree);
    if (fd < 0) _exit(4);
    ssize_t sent = write(fd, "\x05Slow1", 6);  // May fail: the kernel may have hung up already.
    (void)sent;
    char reply[8];
    _exit(recv(fd, reply, sizeof reply, MSG_WAITALL) == 8 ? 6 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's client got a reply or could not connect";
  EXPECT_TRUE(kernel->WaitForOutput("<kernel> Kernel pipe: refused a client of user 65534!\n")) << kernel->Output();
  // The empty list shows that the "Slow1" sent by the other user was not started.
  Command(*kernel, "kernel.plist", "<kernel> Process List:\n<kernel> End of process list.\n");
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
}

TEST_F(KernelProcessTest, StartUpFailsWithoutArchiversIni) {
  tree.Remove("System/Config/Archivers.ini");
  std::string output, errors;
  EXPECT_EQ(RunKernel(tree, {}, &output, &errors), 1);
  std::string log = Log();
  std::string missing;
  // The archivers come right after level 0, so level 0 is the one stage to take down again.
  EXPECT_TRUE(
      InOrder(log,
              {"-> <kernel> Level-0-Devices loaded!\r\n", "-> <kernel> Starting NVX-Archivers...\r\n",
               "-> Could not open INI-File '" + tree.Config() + "/Archivers.ini'!\r\n",
               "-> <kernel> Error while initializing NVX-Archivers!\r\n", "-> <kernel> Level-0-Devices unloaded!\r\n"},
              &missing))
      << missing << "\n"
      << log;
  // Stages that were not reached must appear neither as started nor as taken down. "Unloading
  // NVX-Archivers" belongs to them, because their start failed.
  for (const char* untouched : {"program handler", "Unloading NVX-Archivers", "Level-1-Devices unloaded",
                                "Level-4-Devices unloaded", "Level-1-Devices loaded"})
    EXPECT_EQ(log.find(untouched), std::string::npos) << untouched;
  EXPECT_NE(errors.find("NVX could not start up!\nLook at the log-window or read the log-file to look for reasons!"),
            std::string::npos)
      << errors;
}

TEST_F(KernelProcessTest, StubbornProgramIsUnloadedAfterTheTimeOut) {
  // Shortens the time-out from 5 seconds to half a second.
  tree.Write("System/Config/Programs.ini",
             std::string(kProgramsIni).replace(std::string(kProgramsIni).find("2500"), 4, "250"));
  auto kernel = StartKernel();
  Command(*kernel, "RUN Stubborn", "Stubborn: running\n");
  auto begin = std::chrono::steady_clock::now();
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
  // A little below the 500 ms of the time-out, for clock tolerance. It proves that the kernel
  // waited at all; there is no upper limit here.
  EXPECT_GE(took.count(), 450);
  std::string missing;
  // The program says that it ignores the request, so the wait must run out before it is named and
  // unloaded by force.
  EXPECT_TRUE(InOrder(kernel->Output(),
                      {"Stubborn: terminate ignored\n",
                       "<kernel> Termination signal sent to all programs. Now waiting for their threads to close.\n",
                       "<kernel> Done waiting.\n", "<kernel> The following program(s) failed to close:\nStubborn\n",
                       "<kernel> These program(s) will be terminated; please be aware of memory leakage and lost "
                       "threads!\n",
                       "<kernel> Forcefully unloading program Stubborn (running)\n",
                       "<kernel> All programs unloaded.\n", "<kernel> Level-0-Devices unloaded!\n"},
                      &missing))
      << missing << "\n"
      << kernel->Output();
  // One ".\n" per posting, about every 80 ms for the 0.5 s time-out.
  std::string output = kernel->Output();
  size_t waiting = output.find("Now waiting"), done = output.find("<kernel> Done waiting.");
  int dots = 0;
  // The text searched for has three characters, and its last line break may be the first of the
  // next hit. Stepping on by two keeps that break: in "\n.\n.\n" both dots are counted.
  for (size_t at = output.find("\n.\n", waiting); at != std::string::npos && at < done;
       at = output.find("\n.\n", at + 2))
    dots++;
  // 500 ms at about 80 ms each gives some 6 dots; 4 to 8 allows for a busy machine.
  EXPECT_GE(dots, 4);
  EXPECT_LE(dots, 8);
}

// Its module stays loaded for the thread; starting the program again would
// run its start-up on the globals that thread still uses, so it is refused.
TEST_F(KernelProcessTest, KickedProgramKeepsItsCodeUntilTheEndAndIsNotStartedBesideIt) {
  auto kernel = StartKernel();
  Command(*kernel, "RUN Stubborn", "Stubborn: running\n");
  // Takes the program out of the list at once while its thread runs on, so the process list below
  // is empty and yet the program cannot start again.
  Command(*kernel, "KICK Stubborn", "<kernel> Forcefully unloading program Stubborn (running)\n");
  Command(*kernel, "kernel.plist", "<kernel> Process List:\n<kernel> End of process list.\n");
  size_t from = kernel->Output().size();
  Command(*kernel, "RUN Stubborn",
          "<kernel> The program 'Stubborn' was unloaded by force and its thread still runs; it can start again when "
          "that thread has ended!\n");
  // Besides giving the message, the kernel must not have run the program's start-up a second time.
  EXPECT_EQ(kernel->Output().find("Stubborn: running\n", from), std::string::npos) << kernel->Output();
  Command(*kernel, "kernel.plist", "<kernel> Process List:\n<kernel> End of process list.\n");
  kernel->Send("shutdown");
  // The thread is still running at this point; the shut-down must neither wait for it without end
  // nor fail because of it.
  EXPECT_EQ(kernel->WaitExit(), 0) << kernel->Output();
  EXPECT_NE(kernel->Output().find("<kernel> Level-0-Devices unloaded!\n"), std::string::npos);
}

TEST_F(KernelProcessTest, StandardInputEndingDoesNotShutDown) {
  auto kernel = StartKernel();
  kernel->CloseInput();
  // Time for a kernel that took the end of its input for a request to stop; the next line would
  // then see it ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // With WNOHANG, 0 means that the child exists and has not ended.
  EXPECT_EQ(waitpid(kernel->Pid(), nullptr, WNOHANG), 0);
  // The pipe still serves after the input has closed: this start hands over the program that
  // brings the kernel to its end.
  EXPECT_EQ(RunKernel(tree, {"Stopper"}), 0);
  EXPECT_EQ(kernel->WaitExit(), 0);
}

TEST_F(KernelProcessTest, BadProgramsAndCommands) {
  auto kernel = StartKernel();
  // The reason in brackets tells the three failures apart: no module at all, a module without Run,
  // and one whose own initialization returned 0.
  Command(*kernel, "RUN Garbage",
          "<kernel> Error while starting program, can't open program DLL: " + tree.Path("Programs/Garbage.so") +
              "! (not a module: no ELF header)\n");
  Command(*kernel, "RUN NoRun",
          "<kernel> Error while starting program: DLL is no NVX-Program:" + tree.Path("Programs/NoRun.so") +
              "! (missing export Run)\n");
  Command(*kernel, "RUN InitFails",
          "can't open program DLL: " + tree.Path("Programs/InitFails.so") + "! (DLLInit returned 0)\n");
  Command(*kernel, "RUN Slow1", "Program started: Slow1");
  // A program can run once at a time; the second RUN is refused with a message and the first goes
  // on.
  Command(*kernel, "RUN Slow1", "<kernel> The program 'Slow1' is already running!\n");
  std::string huge(10000, 'q');
  // Compares the first 1000 letters of the answer and leaves open where a command of 10000 is cut.
  Command(*kernel, huge, "<console> '" + std::string(1000, 'q'));
  Command(*kernel, "RUN " + huge, "<kernel> Can't find the program qqqq");
  // An empty line is a command too, and gets the same answer as an unknown one.
  Command(*kernel, "", "<console> '' ...unknown or unsupported command.\n");
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
}

// Damaged program files are refused before the system's loader maps them;
// a file cut short would end the kernel with a bus error there.
TEST_F(KernelProcessTest, DamagedProgramFilesAreRefusedAndTheKernelRuns) {
  // Pieces of a real module, so that the damaged files begin with a proper header and are refused
  // for their length.
  std::string whole = tree.Read("Programs/Slow1.so");
  // Makes sure that 3000 and 4097 bytes are truly shorter than the module.
  ASSERT_GT(whole.size(), 6000u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // 4097 bytes are one more than a page of 4096, so the first page is whole and the rest is not.
  // 64 bytes are just the header of a 64-bit ELF file, without the program headers it points to.
  const std::vector<Case> cases = {
      {"Trunc", whole.substr(0, 3000), "cut short: the file has 3000 bytes, a loadable segment ends at byte "},
      {"OnePage", whole.substr(0, 4097), "cut short: the file has 4097 bytes, a loadable segment ends at byte "},
      {"Headed", whole.substr(0, 64), "cut short: the file has 64 bytes, its program headers end at byte "},
      {"Empty", "", "not a module: no ELF header"},
      {"Script", "#!/bin/sh\necho not a module\n", "not a module: no ELF header"},
  };
  auto kernel = StartKernel();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    tree.Write(std::string("Programs/") + test.name + ".so", test.bytes);
    // The expected text ends before the byte number, which depends on how the module was built.
    Command(*kernel, std::string("RUN ") + test.name,
            "<kernel> Error while starting program, can't open program DLL: " +
                tree.Path(std::string("Programs/") + test.name + ".so") + "! (" + test.reason);
    // An answer proves that the kernel survived the file, and the empty list that no trace of the
    // program was kept.
    Command(*kernel, "kernel.plist", "<kernel> Process List:\n<kernel> End of process list.\n");
  }
  // The undamaged module must still load after the five refusals.
  Command(*kernel, "RUN Slow1", "Slow1: running\n");
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0) << kernel->Output();
}

TEST_F(KernelProcessTest, BrokenProgramsIni) {
  // A readable file without the folder Programs fails the start with a message of its own,
  // different from the one for a file that cannot be opened.
  tree.Write("System/Config/Programs.ini", "[NotPrograms]\r\nServer = \"Server\"\r\n");
  std::string output;
  EXPECT_EQ(RunKernel(tree, {}, &output), 1);
  EXPECT_NE(output.find("<kernel> The file 'Programs.ini' in the config folder has not the right format:\n"
                        "  it does not contain a folder called 'Programs'!\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("<kernel> Error while initializing NVX program handler!\n"), std::string::npos);
  tree.Remove("System/Config/Programs.ini");
  EXPECT_EQ(RunKernel(tree, {}, &output), 1);
  EXPECT_NE(output.find("Could not open INI-File '" + tree.Config() + "/Programs.ini'!\n"), std::string::npos);
  // The length is given because the text starts with a zero byte. Unlike a missing NVX.ini, a
  // garbled one does not stop the start.
  tree.Write("NVX.ini", std::string("\0\xff[[[\n=\"\"\"\n", 11));
  // Puts the proper list back, so that the run below depends on the garbled NVX.ini alone.
  tree.Write("System/Config/Programs.ini", kProgramsIni);
  EXPECT_EQ(RunKernel(tree, {"Server"}, &output), 0);
  EXPECT_NE(output.find("DrexPS: sv_dealloc"), std::string::npos);
}

// A Programs.ini that is not text fails the start, and stays byte for byte
// what it was, though the program handler window added its keys.
TEST_F(KernelProcessTest, ProgramsIniThatIsNotTextIsLeftAlone) {
  // The byte-order mark for low byte first; the loop then writes a zero byte after each character,
  // which is UTF-16 for plain ASCII text.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string(kProgramsIni)) utf16 += std::string{c, '\0'};
  std::string binary;
  // Computed instead of random, so the bytes are the same in each run; the first is zero, which is
  // the reason expected below.
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 7919) >> 3);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"UTF-16", utf16, "it begins with a UTF-16 byte-order mark"},
      {"binary", binary, "it holds zero bytes, as UTF-16 text and binary data do"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree.Write("System/Config/Programs.ini", c.bytes);
    // The start must fail with and without a program to run, and neither way may touch the file.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"Slow1"}}) {
      std::string output;
      EXPECT_EQ(RunKernel(tree, arguments, &output), 1);
      std::string notice = "The INI-file '" + tree.Config() + "/Programs.ini' is not a text file (" + c.reason +
                           "); it is read as far as possible and left unchanged!\n";
      EXPECT_TRUE(InOrder(output, {notice, "it does not contain a folder called 'Programs'!",
                                   "<kernel> Error while initializing NVX program handler!"}))
          << output;
      // The first and the last hit are at the same place, so there is one.
      EXPECT_EQ(output.find(notice), output.rfind(notice)) << "said once";
      // Compared inside EXPECT_TRUE, so a failure does not print the raw bytes.
      EXPECT_TRUE(tree.Read("System/Config/Programs.ini") == c.bytes) << "byte for byte";
    }
  }
}

// A Programs.ini with old Macintosh line ends (a CR alone) is text: its
// entries start, and whatever is written back ends its lines with CR too.
TEST_F(KernelProcessTest, ProgramsIniWithCrLineEndsIsText) {
  std::string mac;
  for (char c : std::string(kProgramsIni))
    if (c != '\n') mac += c;
  tree.Write("System/Config/Programs.ini", mac);
  auto kernel = StartKernel();
  Command(*kernel, "RUN Slow1", "Slow1: running\n");
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
  kernel->JoinReaders();
  EXPECT_EQ(kernel->Output().find("is not a text file"), std::string::npos) << kernel->Output();
  const std::string after = tree.Read("System/Config/Programs.ini");
  // The part before [General] must be unchanged. From there on the kernel may have added keys, for
  // which the next check demands the same line ends.
  EXPECT_EQ(after.rfind(mac.substr(0, mac.find("[General]")), 0), 0u) << "foreign lines as they were";
  EXPECT_EQ(after.find('\n'), std::string::npos) << after;
}

// A log file that cannot be made (here a folder has its name, which stops
// root too) is said once, with the reason; the kernel runs on.
TEST_F(KernelProcessTest, ALogThatCannotBeWrittenIsSaid) {
  // A folder cannot be opened for writing by root either, while plain permissions would not stop
  // root.
  ASSERT_EQ(mkdir(tree.Path("NVXKernel.log").c_str(), 0755), 0);
  auto kernel = StartKernel();
  Command(*kernel, "RUN Slow1", "Slow1: running\n");
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
  kernel->JoinReaders();
  // Compares the whole error output, so the notice must come once and nothing else beside it,
  // though several lines would have been logged.
  EXPECT_EQ(kernel->Errors(), "<kernel> The log file '" + tree.Path("NVXKernel.log") +
                                  "' cannot be written (Is a directory); this run is not logged!\n");
}

TEST_F(KernelProcessTest, MissingNvxIniFailsWithItsOwnMessage) {
  tree.Remove("NVX.ini");
  std::string output;
  EXPECT_EQ(RunKernel(tree, {"Server"}, &output), 1);
  // The file system stage comes before NVX.ini is read, so its message is still there; devices and
  // programs must not be reached.
  EXPECT_TRUE(InOrder(output, {"<kernel> File System started...\n", "Could not open INI-File 'NVX.ini'!\n"})) << output;
  // This failure has its own message and must not also be reported as an error of a later stage.
  EXPECT_EQ(output.find("<kernel> Error"), std::string::npos);
  EXPECT_EQ(output.find("Level-0"), std::string::npos);
  EXPECT_EQ(output.find("DrexPS"), std::string::npos);
}

// A folder where the socket should be: the pipe cannot be made.
TEST_F(KernelProcessTest, NoPipeNoKernel) {
  std::string socketPath = tree.RuntimeDir() + "/NVXKERNELPIPE";
  // Made before the kernel starts, so its name is taken when the socket is to be created.
  mkdir(socketPath.c_str(), 0700);
  KernelProcess process(tree, {"Server"});
  process.CloseInput();
  EXPECT_EQ(process.WaitExit(), 1);
  EXPECT_NE(process.Errors().find("Kann Pipe nicht erstellen!"), std::string::npos) << process.Errors();
  EXPECT_NE(
      process.Errors().find("<kernel> Kernel pipe '" + socketPath + "': a file that is no socket is in the way\n"),
      std::string::npos)
      << process.Errors();
  // The pipe is made before the start-up begins, so a failure there leaves the output without the
  // first start-up line.
  EXPECT_EQ(process.Output().find("Starting up"), std::string::npos);
  struct stat info;
  // The kernel may clear away a stale socket, but not something else that has the name.
  EXPECT_TRUE(stat(socketPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) << "left as it was";
}

// The place the kernel falls back to: for user 1000 it is nvx-1000/NVXKERNELPIPE in the temporary
// folder. The user id keeps the folders of different users apart.
std::string FallbackSocket(const TestTree& tree) {
  return tree.TempDir() + "/nvx-" + std::to_string(getuid()) + "/NVXKERNELPIPE";
}

// A runtime folder others may enter (or that is missing) is not used; the
// kernel falls back to a private folder of its own, and a second start finds it there.
TEST_F(KernelProcessTest, RuntimeFolderThatIsNotPrivateIsNotUsed) {
  struct Case {
    const char* name;
    mode_t mode;  // 0: no folder
    bool otherOwner;
  };
  // The first two have the right owner but let others in, the third does not exist, and the last
  // has the right mode but the wrong owner.
  const std::vector<Case> cases = {{"open to all", 0777, false},
                                   {"group may enter", 0750, false},
                                   {"missing", 0, false},
                                   {"of another user", 0700, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.otherOwner && geteuid() != 0) {
      // Prints a note and goes on with the loop; GTEST_SKIP would leave the whole test.
      std::printf("[  SKIPPED ] case '%s': needs root to make a folder of another user\n", test.name);
      continue;
    }
    std::string dir = tree.Path(std::string("runtime ") + test.name);
    if (test.mode) {
      mkdir(dir.c_str(), test.mode);
      // mkdir takes the umask off the mode, so 0777 could become 0755; chmod sets exactly the bits
      // of the case.
      chmod(dir.c_str(), test.mode);
    }
    if (test.otherOwner) {
      ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
    // Both processes get the same setting; otherwise the second start would look for the kernel in
    // another folder.
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + dir};
    KernelProcess kernel(tree, {}, environment);
    kernel.Send("kernel.plist");  // Answered in the main loop, which serves the pipe too.
    ASSERT_TRUE(kernel.WaitForOutput("<kernel> End of process list.\n")) << kernel.Output() << kernel.Errors();
    struct stat info;
    EXPECT_EQ(stat(FallbackSocket(tree).c_str(), &info), 0) << FallbackSocket(tree);
    // The kernel must not have left a socket in the refused folder as well.
    EXPECT_NE(stat((dir + "/NVXKERNELPIPE").c_str(), &info), 0);
    KernelProcess second(tree, {"Slow1"}, environment);
    second.CloseInput();
    EXPECT_EQ(second.WaitExit(), 0);
    EXPECT_EQ(second.Output(), "<kernel> Handed 'Slow1' to the running kernel in " + tree.Root() + ".\n")
        << second.Output() << second.Errors();
    EXPECT_TRUE(kernel.WaitForOutput("Slow1: running\n")) << kernel.Output();
    kernel.Send("shutdown");
    EXPECT_EQ(kernel.WaitExit(), 0);
    // The next case uses the same fallback path, so a socket left over here would blur its result.
    EXPECT_NE(stat(FallbackSocket(tree).c_str(), &info), 0) << "removed at the end";
  }
}

// Bind a socket file and leave it behind, as a kernel that died does.
void MakeStaleSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  // Closing a bound Unix socket leaves its file in the file system, which is what makes it stale.
  close(fd);
}

// Files of another user are never taken over or removed: the kernel does not start.
TEST_F(KernelProcessTest, FilesOfAnotherUserStopTheStartAndStay) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
  std::string fallback = tree.TempDir() + "/nvx-" + std::to_string(getuid());
  std::string socketPath = tree.RuntimeDir() + "/NVXKERNELPIPE";
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::string owned;  // the file made another user's
    std::string box;
    std::string line;
  };
  // The empty variable of the first case sends the kernel to the fallback folder. The second keeps
  // the usual runtime folder, where the socket file is in the way.
  const std::vector<Case> cases = {
      {"fallback folder",
       {"XDG_RUNTIME_DIR="},
       fallback,
       "Unable to establish Security Attributes for Pipe!",
       "<kernel> Kernel pipe: no private folder for it (" + fallback + " belongs to user 65534)\n"},
      {"stale socket",
       {},
       socketPath,
       "Kann Pipe nicht erstellen!",
       "<kernel> Kernel pipe '" + socketPath + "': the socket file belongs to user 65534\n"},
  };
  mkdir(fallback.c_str(), 0700);
  // Both obstacles are made while they still belong to the test's own user and are handed over in
  // the loop, one for each case.
  MakeStaleSocket(socketPath);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // lchown changes the named file itself and would not follow a symbolic link.
    ASSERT_EQ(lchown(test.owned.c_str(), 65534, 65534), 0);
    KernelProcess process(tree, {"Server"}, test.environment);
    process.CloseInput();
    EXPECT_EQ(process.WaitExit(), 1);
    EXPECT_NE(process.Errors().find(test.box), std::string::npos) << process.Errors();
    EXPECT_NE(process.Errors().find(test.line), std::string::npos) << process.Errors();
    EXPECT_EQ(process.Output().find("Starting up"), std::string::npos);
    struct stat info;
    // The file must still be there under its foreign owner, neither removed nor taken over.
    ASSERT_EQ(lstat(test.owned.c_str(), &info), 0) << "left in place";
    EXPECT_EQ(info.st_uid, 65534u);
  }
}

TEST_F(KernelProcessTest, UnknownStartCommandFailsTheStartUp) {
  std::string output;
  // With no kernel running, this start becomes the kernel itself, and a program it cannot find
  // ends it with code 1.
  EXPECT_EQ(RunKernel(tree, {"Nobody"}, &output), 1);
  EXPECT_NE(output.find("<kernel> Can't find the program 'Nobody'!\n"), std::string::npos) << output;
}

TEST_F(KernelProcessTest, LogIsLiveWhileTheKernelRuns) {
  auto kernel = StartKernel();
  // Waits one second at most and without a shut-down, so the line cannot have come from closing
  // the log.
  EXPECT_TRUE(tree.WaitForText("NVXKernel.log", "-> <kernel> End of process list.\r\n", 1000)) << Log();
  EXPECT_NE(Log().find("<- kernel.plist\r\n"), std::string::npos) << Log();
  EXPECT_EQ(waitpid(kernel->Pid(), nullptr, WNOHANG), 0) << "the kernel should still run";
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
}

TEST_F(KernelProcessTest, StopSignalsShutDownInOrder) {
  // Lines that are neither a folder nor a key; they must survive the kernel's rewriting of the
  // file.
  const std::string foreign = "// kept by hand\r\nno equals sign here\r\n";
  struct Case {
    int signal;
    const char* name;
  };
  for (const Case& stop : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}, Case{SIGHUP, "SIGHUP"}}) {
    SCOPED_TRACE(stop.name);
    // Written anew for each signal, because the run before has added its own folders to the file.
    tree.Write("NVX.ini", foreign + "[General]\r\nConfigPath = \"System\\Config\"\r\n");
    auto kernel = StartKernel();
    Command(*kernel, "RUN Slow1", "Slow1: running\n");
    // Sent while Slow1 runs, so the signal must go through the full shut-down and wait for the
    // program.
    ASSERT_EQ(kill(kernel->Pid(), stop.signal), 0);
    EXPECT_EQ(kernel->WaitExit(), 0) << kernel->Output();
    std::string missing;
    EXPECT_TRUE(InOrder(kernel->Output(),
                        {std::string("<kernel> ") + stop.name + " received, shutting down...\n",
                         "<kernel> Termination signal sent to all programs.", "Slow1: closed\n",
                         "<kernel> NVX program handler closed!\n", "<kernel> Level-4-Devices unloaded!\n",
                         "<kernel> Level-1-Devices unloaded!\n", "<kernel> Unloading NVX-Archivers...\n",
                         "<kernel> Level-0-Devices unloaded!\n"},
                        &missing))
        << missing << "\n"
        << kernel->Output();
    std::string nvxIni = tree.Read("NVX.ini");
    EXPECT_EQ(nvxIni.rfind(foreign, 0), 0u) << nvxIni;
    // The file written above has no such folder, so finding it proves that the settings were saved
    // on the way out.
    EXPECT_NE(nvxIni.find("[Console]"), std::string::npos) << "written back at the shut-down:\n" << nvxIni;
  }
}

// A closed terminal or client gives a failed write; the signal itself does nothing.
TEST_F(KernelProcessTest, BrokenPipeSignalIsIgnored) {
  auto kernel = StartKernel();
  // By default this signal would end the process; an answered command and a child that has not
  // ended show that it does not.
  ASSERT_EQ(kill(kernel->Pid(), SIGPIPE), 0);
  Command(*kernel, "kernel.plist", "<kernel> End of process list.\n");
  EXPECT_EQ(waitpid(kernel->Pid(), nullptr, WNOHANG), 0) << "the kernel should still run";
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
}

TEST_F(KernelProcessTest, KilledKernelLeavesEveryPrintedLineInTheLog) {
  auto kernel = StartKernel();
  Command(*kernel, "RUN Slow2", "Slow2: running\n");
  Command(*kernel, "CD System", "<kernel> Current Dir: ");
  Command(*kernel, "kernel.plist", "Slow2 (running)\n<kernel> End of process list.\n");
  // SIGKILL cannot be caught, so no code of the kernel runs any more: what the log holds was
  // written while the lines were printed.
  ASSERT_EQ(kill(kernel->Pid(), SIGKILL), 0);
  // Death by a signal is reported as 128 plus its number, here 128 + 9 = 137.
  EXPECT_EQ(kernel->WaitExit(), 128 + SIGKILL);
  std::string log = Log();
  // The log opens once the file system has started.
  std::string output = kernel->Output();
  size_t logged = output.find("<kernel> File System started...\n");
  ASSERT_NE(logged, std::string::npos) << output;
  // Each line the console showed from that point on must stand in the log with its mark and CR LF.
  for (const std::string& line : SplitLines(output.substr(logged)))
    EXPECT_NE(log.find("-> " + line + "\r\n"), std::string::npos) << line << "\nmissing from\n" << log;
  EXPECT_NE(log.find("<- kernel.plist\r\n"), std::string::npos) << log;
}

TEST_F(KernelProcessTest, SecondInterruptEndsTheWaitForAHungProgram) {
  std::string programsIni = kProgramsIni;
  programsIni.replace(programsIni.find("2500"), 4, "30000");  // A minute.
  tree.Write("System/Config/Programs.ini", programsIni);
  auto kernel = StartKernel();
  Command(*kernel, "RUN Stubborn", "Stubborn: running\n");
  ASSERT_EQ(kill(kernel->Pid(), SIGINT), 0);
  // The second signal has to arrive during the wait. Sent earlier, it could merge with the first,
  // since a pending signal of this kind is not queued twice.
  ASSERT_TRUE(kernel->WaitForOutput("Now waiting for their threads to close.\n")) << kernel->Output();
  ASSERT_EQ(kill(kernel->Pid(), SIGINT), 0);
  // 20 seconds are well below the minute set above, so ending in time shows that the second signal
  // cut the wait short.
  EXPECT_EQ(kernel->WaitExit(20000), 0) << kernel->Output();
  std::string missing;
  EXPECT_TRUE(
      InOrder(kernel->Output(),
              {"<kernel> SIGINT received, shutting down...\n", "Now waiting for their threads to close.\n",
               "<kernel> SIGINT received again: no more waiting for the programs.\n", "<kernel> Done waiting.\n",
               "<kernel> The following program(s) failed to close:\nStubborn\n",
               "<kernel> Forcefully unloading program Stubborn (running)\n", "<kernel> Level-0-Devices unloaded!\n"},
              &missing))
      << missing << "\n"
      << kernel->Output();
}

// A level-2 device sends the process a storm of stop signals from three
// threads in its Init: the start-up stops after that level, and exactly the
// stages that came up are taken down.
TEST_F(KernelProcessTest, StopSignalsDuringTheStartUpStopWhatCameUp) {
  tree.AddModule("DevRaiser", "System/Devices");
  // Lists this device alone, so the levels before and after it have nothing of their own to start.
  tree.Write("System/Config/Devices.ini",
             "[Raiser]\r\nLoad = \"Startup\"\r\nPath = \"System/Devices/DevRaiser.so\"\r\n");
  std::string output, errors;
  // A start-up broken off by a signal counts as an ordered end, hence 0 and no "could not start
  // up" below.
  EXPECT_EQ(RunKernel(tree, {"Server"}, &output, &errors), 0) << output << errors;
  std::string missing;
  EXPECT_TRUE(InOrder(output,
                      {"TestDevice Raiser: signals sent\n", "<kernel> Level-2-Devices loaded!\n",
                       "received: start-up stopped, shutting down...\n", "TestDevice Raiser: Done\n",
                       "<kernel> Level-2-Devices unloaded!\n", "<kernel> Level-1-Devices unloaded!\n",
                       "<kernel> Unloading NVX-Archivers...\n", "<kernel> Level-0-Devices unloaded!\n"},
                      &missing))
      << missing << "\n"
      << output;
  // The last text would be found if a second signal message followed the first directly, as the
  // signal names begin with S; the storm must be announced once.
  for (const char* untouched : {"Level-3-Devices", "program handler", "DrexPS", "shutting down...\n<kernel> S"})
    EXPECT_EQ(output.find(untouched), std::string::npos) << untouched << "\n" << output;
  EXPECT_EQ(errors.find("could not start up"), std::string::npos) << errors;
  // The settings are saved on this way out too, though the start-up did not finish.
  EXPECT_NE(tree.Read("NVX.ini").find("[Console]"), std::string::npos);
}

// Runs a kernel without a program, driven by an automation script.
std::unique_ptr<KernelProcess> StartScripted(const TestTree& tree, const std::string& script) {
  // The script must be on disk before the process starts, as the process gets only its path
  // through the environment.
  tree.Write("script.txt", script);
  return std::make_unique<KernelProcess>(tree, std::vector<std::string>{},
                                         std::vector<std::string>{"NVX_AUTOMATION=" + tree.Path("script.txt"),
                                                                  "NVX_AUTOMATION_LOG=" + tree.Path("automation.log")});
}

// Expects the kernel to end with 0, its output holding the pieces in order.
void ExpectExitZeroWith(KernelProcess& kernel, const TestTree& tree, const std::vector<std::string>& pieces) {
  // On a failure the automation log is shown beside the kernel's output, since the cause may be a
  // step of the script that found no window or button.
  EXPECT_EQ(kernel.WaitExit(), 0) << kernel.Output() << tree.Read("automation.log");
  std::string missing;
  EXPECT_TRUE(InOrder(kernel.Output(), pieces, &missing)) << missing << "\n"
                                                          << kernel.Output() << tree.Read("automation.log");
}

TEST_F(KernelProcessTest, ProgramHandlerButtonsStartProgramsAndShutDown) {
  // The buttons are found by their captions: "Slow2" is the entry's name in Programs.ini, and
  // "Shutdown" is written without the "&" of its caption. The pause gives the program time to run
  // before the second click.
  auto kernel = StartScripted(tree,
                              "wait-window \"NVX Program Handler\"\n"
                              "click \"NVX Program Handler\" \"Slow2\"\n"
                              "wait-window \"NVX-Console\"\n"
                              "sleep 100\n"
                              "click \"NVX Program Handler\" \"Shutdown\"\n");
  ExpectExitZeroWith(*kernel, tree,
                     {"<kernel> Program started: Slow2", "Slow2: running\n", "<kernel> Termination signal sent",
                      "Slow2: closed\n", "<kernel> Level-0-Devices unloaded!\n"});
}

TEST_F(KernelProcessTest, ClosingTheConsoleShutsDownAfterThePrograms) {
  auto kernel = StartScripted(tree,
                              "wait-window \"NVX-Console\"\n"
                              "click \"NVX Program Handler\" \"Slow3\"\n"
                              "sleep 100\n"
                              "close \"NVX-Console\"\n");
  // Closing the console window acts like the shutdown command: Slow3 is asked to end and closes
  // before the levels are taken down.
  ExpectExitZeroWith(*kernel, tree,
                     {"Slow3: running\n", "<console> ALT+F4 pressed\n", "<kernel> Termination signal sent",
                      "Slow3: closed\n", "<kernel> Level-4-Devices unloaded!\n"});
}

TEST_F(KernelProcessTest, CommandsTypedIntoTheConsoleEntry) {
  // Types "ernel.plist", goes to the start of the line and puts the "k" in front, so the caret
  // stands after the first letter when Return comes.
  auto kernel = StartScripted(tree,
                              "wait-window \"NVX-Console\"\n"
                              "click \"NVX-Console\" \"#2\"\n"
                              "type ernel.plist\n"
                              "key Home\n"
                              "type k\n"
                              "key Return\n");
  // Enter with the caret inside the line runs the whole line.
  EXPECT_TRUE(kernel->WaitForOutput("<kernel> End of process list."))
      << kernel->Output() << tree.Read("automation.log");
  kernel->Send("shutdown");
  EXPECT_EQ(kernel->WaitExit(), 0);
  // The log shows the command as it was run: the complete line, not just the part before or behind
  // the caret.
  EXPECT_NE(Log().find("<- kernel.plist\r\n"), std::string::npos) << Log();
}

}  // namespace
}  // namespace nvx::test
