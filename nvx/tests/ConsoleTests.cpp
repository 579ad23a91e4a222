/*
 * Drives the console singleton directly and through the kernel's function table, and checks its
 * lines, its log file, its mirror stream and its command handlers. Text printed without a window
 * goes to an emergency callback, which SetUp provokes on purpose before it creates the console.
 * Commands are queued by ExecuteCommand and reach the handlers when ProcessCommands runs. Handlers
 * and their counters are global, so a test resets the counters it uses and removes the handlers it
 * added.
 */
#include "nvx/console/Console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "nvx/core/KernelServices.h"
#include "testing/TestTree.h"

namespace nvx::test {
namespace {

std::string emergencyText;
// Appends, so that several prints can be checked in their order; SetUp clears the text.
void CaptureEmergency(const char* text) { emergencyText += text; }

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::InitKernelTable(tree.Root().c_str(), tree.Config().c_str());
    emergencyText.clear();
    console.SetEmergency(CaptureEmergency);
    // Has to come before Create: PrintBeforeTheConsoleGoesToTheEmergencyBox expects this line in
    // the emergency text.
    console.Print("before\n");
    ASSERT_TRUE(core::StartFileSystem());
    core::FileSystemTable()->ChangeDir(tree.Root().c_str());
    ASSERT_TRUE(console.Create(core::NextTableCopy(), core::MasterTable()));
    core::RefreshRing();
    mirror = std::tmpfile();
    console.SetMirror(mirror);
    console.RestartLog();
  }
  void TearDown() override {
    // The mirror is unhooked before fclose at the end, or a later print could write to a closed
    // stream.
    console.SetMirror(nullptr);
    console.CloseLog();
    console.Destroy();
    core::StopFileSystem();
    std::fclose(mirror);
  }
  std::string Log() {
    console.RestartLog();  // Writes the log out.
    return tree.Read("NVXKernel.log");
  }
  std::string Mirrored() {
    // A stream that was written to must be flushed or repositioned before it is read; the rewind
    // also makes the text start with the first line.
    std::fflush(mirror);
    std::rewind(mirror);
    std::string text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, mirror)) > 0;) text.append(buffer, got);
    return text;
  }

  TestTree tree;
  Console& console = Console::Instance();
  FILE* mirror = nullptr;
};

TEST_F(ConsoleTest, PrintBeforeTheConsoleGoesToTheEmergencyBox) {
  EXPECT_EQ(emergencyText, "before\n");
  console.Destroy();
  console.Print("after\n");
  EXPECT_EQ(emergencyText, "before\nafter\n");
  // TearDown destroys the console once more, so it gets a new one here.
  ASSERT_TRUE(console.Create(core::NextTableCopy(), core::MasterTable()));
}

TEST_F(ConsoleTest, PiecesMakeOneLine) {
  core::MasterTable()->Print("abc");
  // Without its line break the text is no complete line; the next print supplies "def" and the
  // break.
  EXPECT_TRUE(console.CompleteLines().empty());
  core::MasterTable()->Print("def\nghi\n");
  EXPECT_EQ(console.CompleteLines(), (std::vector<std::string>{"abcdef", "ghi"}));
  EXPECT_EQ(Log(), "-> abcdef\r\n-> ghi\r\n");
  // The mirror gets the bare text, without the log's "-> " and carriage returns.
  EXPECT_EQ(Mirrored(), "abcdef\nghi\n");
}

TEST_F(ConsoleTest, KeepsFortyLinesAndLogsAll) {
  for (int i = 0; i < 45; i++) console.Print(("line " + std::to_string(i) + "\n").c_str());
  std::vector<std::string> lines = console.CompleteLines();
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines.front(), "line 5");
  EXPECT_EQ(lines.back(), "line 44");
  std::vector<std::string> logged = SplitLines(Log());
  ASSERT_EQ(logged.size(), 45u);
  EXPECT_EQ(logged[0], "-> line 0");
}

// The log is read while the console still holds it open: what a "tail -f"
// or a killed process leaves behind.
TEST_F(ConsoleTest, LogHoldsEveryLineWhenPrintReturns) {
  struct Case {
    const char* print;    // printed, or null
    const char* command;  // executed, or null
    std::string logSoFar;
  };
  const std::vector<Case> cases = {
      {"first\n", nullptr, "-> first\r\n"},
      {"half ", nullptr, "-> first\r\n"},  // An incomplete line is not logged yet.
      {"and half\nnext\n", nullptr, "-> first\r\n-> half and half\r\n-> next\r\n"},
      {nullptr, "typed", "-> first\r\n-> half and half\r\n-> next\r\n<- typed\r\n"},
  };
  // The steps share one log, so an expected text contains everything logged by the steps before
  // it.
  for (const Case& step : cases) {
    if (step.print) core::MasterTable()->Print(step.print);
    if (step.command) core::MasterTable()->ExecuteCommand(step.command);
    EXPECT_EQ(tree.Read("NVXKernel.log"), step.logSoFar) << (step.print ? step.print : step.command);
  }
  core::MasterTable()->ProcessCommands();  // Leaves the queue empty for the next test.
}

TEST_F(ConsoleTest, LongTextsAreCutAndKeepTheirLineBreak) {
  std::string longText(5000, 'x');
  console.Print((longText + "\n").c_str());
  console.Print("next\n");
  std::vector<std::string> lines = console.CompleteLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(Console::kLineSize - 1, 'x'));
  // If the cut had swallowed the line break, "next" would stand at the end of the line of x.
  EXPECT_EQ(lines[1], "next");
}

// Handlers are plain functions without an object, so they count their calls in globals.
int firstCalls = 0, secondCalls = 0;
// A non-zero result means the command was understood; when all handlers return 0 the console
// reports an unknown command.
NvxFlag First(const char* command) {
  firstCalls++;
  return std::string(command) == "both";
}
NvxFlag Second(const char* command) {
  secondCalls++;
  return std::string(command) == "both" || std::string(command) == "second";
}
// Changes the handler list from inside a run, for HandlerMayAddHandlersWhileCommandsRun.
NvxFlag Adder(const char* command) {
  if (std::string(command) == "add") core::MasterTable()->AddCommandHandler(Second);
  return std::string(command) == "add";
}

TEST_F(ConsoleTest, CommandsReachEveryHandler) {
  IKernel* k = core::MasterTable();
  firstCalls = secondCalls = 0;
  EXPECT_GT(k->AddCommandHandler(First), 0);
  k->AddCommandHandler(Second);
  k->ExecuteCommand("both");
  k->ExecuteCommand("nobody");
  k->ProcessCommands();
  // Two commands make two calls for either handler: First accepts "both", and Second is still
  // asked.
  EXPECT_EQ(firstCalls, 2);
  EXPECT_EQ(secondCalls, 2);
  std::string log = Log();
  EXPECT_TRUE(
      InOrder(log, {"<- both\r\n", "<- nobody\r\n", "-> <console> 'nobody' ...unknown or unsupported command.\r\n"}))
      << log;
  EXPECT_EQ(log.find("'both'"), std::string::npos);
  k->RemoveCommandHandler(Second);
  k->ExecuteCommand("second");
  k->ProcessCommands();
  // Still 2, since Second is gone; First is asked but returns 0, so the command counts as unknown.
  EXPECT_EQ(secondCalls, 2);
  EXPECT_NE(console.CompleteLines().back().find("'second' ...unknown"), std::string::npos);
  k->RemoveCommandHandler(First);
}

TEST_F(ConsoleTest, HandlerMayAddHandlersWhileCommandsRun) {
  IKernel* k = core::MasterTable();
  secondCalls = 0;
  k->AddCommandHandler(Adder);
  k->ExecuteCommand("add");
  k->ExecuteCommand("second");
  k->ProcessCommands();
  // One call, for "second". Had the handler added during "add" been asked about "add" as well,
  // this would be 2.
  EXPECT_EQ(secondCalls, 1);
  k->RemoveCommandHandler(Adder);
  k->RemoveCommandHandler(Second);
}

NvxFlag Remover(const char* command) {
  core::MasterTable()->RemoveCommandHandler(Second);
  return 1;
}

// Unloading a program from a command (KICK) takes its handler away; it must
// not be called afterwards in the same run.
TEST_F(ConsoleTest, HandlerRemovedDuringARunIsNotCalled) {
  IKernel* k = core::MasterTable();
  secondCalls = 0;
  // Remover is added ahead of Second, so it can take Second away before its turn for the same
  // command.
  k->AddCommandHandler(Remover);
  k->AddCommandHandler(Second);
  k->ExecuteCommand("second");
  k->ProcessCommands();
  EXPECT_EQ(secondCalls, 0);
  k->RemoveCommandHandler(Remover);
}

// A program thread that ends holds the program handler's lock while its
// module goes, and the module may remove its command handler then; a command
// run on the main thread must not keep that thread waiting.
TEST_F(ConsoleTest, HandlersChangeWhileAHandlerRuns) {
  IKernel* k = core::MasterTable();
  // The handler is a lambda without captures, as a function pointer requires, so the flags it
  // shares with the test are static; they are reset for a repeated run.
  static std::atomic<bool> inside{false}, release{false};
  inside = release = false;
  CommandHandler blocking = [](const char*) -> NvxFlag {
    inside = true;
    while (!release) std::this_thread::yield();
    return 1;
  };
  k->AddCommandHandler(blocking);
  k->ExecuteCommand("wait");
  std::thread runner([k] { k->ProcessCommands(); });
  while (!inside) std::this_thread::yield();
  k->AddCommandHandler(Second);  // Would wait for the run to end if the run held the list.
  k->RemoveCommandHandler(Second);
  // Must come before the join: the handler spins until this is set, and the runner thread would
  // not end.
  release = true;
  runner.join();
  k->RemoveCommandHandler(blocking);
}

TEST_F(ConsoleTest, EightThreadsPrintEveryLineOnceAndWhole) {
  constexpr int kThreads = 8, kLines = 10000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([t] {
      IKernel* k = core::NextTableCopy();
      for (int i = 0; i < kLines; i++) {
        std::string line = "thread " + std::to_string(t) + " line " + std::to_string(i) + " end\n";
        k->Print(line.c_str());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Counts whole lines. A torn or mixed line would appear as a key of its own, a lost one would
  // leave fewer than 8 * 10000 = 80000 keys.
  std::map<std::string, int> seen;
  for (const std::string& line : SplitLines(Log())) seen[line]++;
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
  for (int t = 0; t < kThreads; t++) {
    // A sample of 11 lines per thread, 0, 997 up to 9970. Looking up an absent line inserts it
    // with count 0, which the loop below reports too.
    for (int i = 0; i < kLines; i += 997) {
      std::string line = "-> thread " + std::to_string(t) + " line " + std::to_string(i) + " end";
      EXPECT_EQ(seen[line], 1) << line;
    }
  }
  for (auto& [line, count] : seen) {
    ASSERT_EQ(count, 1) << line;
    // With start position 0, rfind can match at the beginning only, so this is a "starts with"
    // test.
    ASSERT_EQ(line.rfind("-> thread ", 0), 0u) << line;
  }
}

}  // namespace
}  // namespace nvx::test
