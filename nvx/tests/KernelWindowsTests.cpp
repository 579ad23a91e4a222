// The kernel with its windows in this process, on a thread of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "nvx/console/Console.h"
#include "nvx/console/ConsoleWindow.h"
#include "nvx/core/KernelServices.h"
#include "nvx/kernel/Kernel.h"
#include "nvx/kernel/LoopWaiter.h"
#include "nvx/pipe/KernelPipe.h"
#include "nvx/programs/ProgramHandlerWindow.h"
#include "nvx/programs/ProgramListScroll.h"
#include "platform/Clipboard.h"
#include "platform/automation/Automation.h"
#include "platform/automation/WindowPicture.h"
#include "platform/canvas/SystemColors.h"
#include "platform/display/FrameStore.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MessageCodes.h"
#include "platform/ui/WindowSystem.h"
#include "testing/TestTree.h"

namespace nvx::test {
namespace {

using platform::automation::Automation;

// The last two arguments are the page (200) and the content (500), so the furthest position is 500
// - 200 = 300. A page up from 300 gives 300 - 200 = 100. The thumb codes take the third argument
// as the new position, the others leave it at 0. Content of 75 is shorter than the page, so its
// limit is 0 and not -125, even for a thumb at 900.
TEST(ProgramListScrollTest, StaysWithinTheList) {
  int position = 0;
  // Twelve steps would reach or pass 300 and must end exactly there.
  for (int i = 0; i < 12; i++) position = ProgramListScroll::Apply(platform::kScrollLineDown, position, 0, 200, 500);
  EXPECT_EQ(position, 300);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollPageUp, 300, 0, 200, 500), 100);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollPageDown, 100, 0, 200, 500), 300);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollThumbTrack, 0, 120, 200, 500), 120);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollLineUp, 10, 0, 200, 500), 0);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollLineDown, 0, 0, 200, 75), 0);
  EXPECT_EQ(ProgramListScroll::Apply(platform::kScrollThumbPosition, 0, 900, 200, 75), 0);
}

TEST(KernelWindowsTest, MovedWindowsAreWrittenBack) {
  TestTree tree;
  // The working directory and the environment belong to the whole process, so both are set before
  // the kernel thread starts.
  ASSERT_EQ(chdir(tree.Root().c_str()), 0);
  setenv("XDG_RUNTIME_DIR", tree.RuntimeDir().c_str(), 1);
  std::atomic<bool> started{false}, ended{false};
  // Pipe and windows live on this thread's stack, the pipe declared first so that it outlives the
  // windows. An ASSERT in here leaves only the lambda, which is why the test thread checks started
  // and ended itself.
  std::thread kernelThread([&] {
    KernelPipe pipe;
    ASSERT_EQ(pipe.CreateServer(), KernelPipe::CreateResult::Created);
    ConsoleWindow console(core::MasterTable());
    ProgramHandlerWindow programs(core::MasterTable(), &console);
    Kernel& kernel = Kernel::Instance();
    kernel.SetWindows(&console, &programs);
    kernel.SetPipe(&pipe);
    // After a failed start the main loop is skipped and started stays false, but ShutDown and
    // Close still run.
    if (kernel.StartUp(nullptr)) {
      started = true;
      kernel.MainLoop();
    }
    kernel.ShutDown();
    pipe.Close();
    ended = true;
  });
  platform::WindowHandle console = Automation::FindWindow("NVX-Console", 5000);
  platform::WindowHandle programs = Automation::FindWindow("NVX Program Handler", 5000);
  ASSERT_NE(console, platform::kNoWindow);
  ASSERT_NE(programs, platform::kNoWindow);
  // The windows are made before StartUp is called, so finding them does not mean the kernel is up.
  // This waits at most 500 times 10 ms, about 5 seconds.
  for (int i = 0; i < 500 && !started; i++) usleep(10000);
  ASSERT_TRUE(started);
  // All eight numbers differ, so a value written under the wrong key or to the other window's file
  // fails the checks below.
  EXPECT_TRUE(platform::MoveWindow(console, 33, 44, 520, 410, true));
  EXPECT_TRUE(platform::MoveWindow(programs, 55, 66, 310, 320, true));
  // Called from the test thread, this makes MainLoop return on the kernel thread. The INI files
  // are read only after the join, when ShutDown has finished.
  core::MasterTable()->Shutdown();
  kernelThread.join();
  ASSERT_TRUE(ended);
  std::string nvxIni = tree.Read("NVX.ini");
  for (const char* line :
       {"WindowPosX = \"33\"", "WindowPosY = \"44\"", "WindowWidth = \"520\"", "WindowHeight = \"410\""})
    EXPECT_NE(nvxIni.find(line), std::string::npos) << line << "\n" << nvxIni;
  std::string programsIni = tree.Read("System/Config/Programs.ini");
  for (const char* line :
       {"WindowPosX = \"55\"", "WindowPosY = \"66\"", "WindowWidth = \"310\"", "WindowHeight = \"320\""})
    EXPECT_NE(programsIni.find(line), std::string::npos) << line << "\n" << programsIni;
}

// ExecuteCommand is a plain function pointer and cannot carry a capture, so the commands are kept
// in a global. The tests share it and clear it before they count.
std::vector<std::string> executed;
void KeepCommand(const char* text) { executed.emplace_back(text); }

// The entry takes at most 199 characters as they are typed: what comes after
// them is refused at once (never half a character), so the user sees what
// will run, and an edit near the end is what runs.
TEST(KernelWindowsTest, TheConsoleEntryStopsAtItsLimitWhileTyping) {
  // Every other entry of the table is null; ExecuteCommand is the only one these steps give the
  // window.
  IKernel table{};
  table.ExecuteCommand = KeepCommand;
  ConsoleWindow console(&table);
  ASSERT_TRUE(console.Create());
  executed.clear();
  // The steps build on each other: each one types into what the step before left in the entry.
  struct Step {
    std::u32string typed;
    std::string shown;    // the entry afterwards, UTF-8
    std::string command;  // the command run by this step, if any
  };
  const std::string a194 = std::string(194, 'a');
  // The limit counts UTF-8 bytes, not letters. Of 210 letters 11 are refused; five backspaces
  // leave 194, and xyz makes 197. Enter still works in a full entry and empties it. After 198
  // letters the two-byte one would make 200 and is refused; one backspace leaves 197, and then it
  // fits at exactly 199.
  const std::vector<Step> steps = {
      {std::u32string(210, U'a'), std::string(199, 'a'), ""},
      {U"\b\b\b\b\bxyz", a194 + "xyz", ""},
      {U"\r", "", a194 + "xyz"},
      {std::u32string(199, U'b') + U"\r", "", std::string(199, 'b')},
      {std::u32string(198, U'c') + U"\u00e9", std::string(198, 'c'), ""},  // A two-byte letter does not fit.
      {U"\b\u00e9", std::string(197, 'c') + "\xc3\xa9", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shown.size());
    size_t before = executed.size();
    for (char32_t letter : step.typed) platform::SendMessage(console.Entry(), platform::msg::kChar, letter);
    EXPECT_EQ(platform::GetWindowText(console.Entry()), step.shown);
    if (step.command.empty()) {
      EXPECT_EQ(executed.size(), before);
    } else {
      // This has to be an ASSERT, since back() on an empty vector is undefined.
      ASSERT_EQ(executed.size(), before + 1);
      EXPECT_EQ(executed.back(), step.command);
    }
  }
  console.Destroy();
}

// A text pasted into the entry runs line by line; its last line, which no
// break ends, waits in the entry for Enter.
TEST(KernelWindowsTest, TheConsoleEntryRunsEachLineOfAPastedText) {
  IKernel table{};
  table.ExecuteCommand = KeepCommand;
  ConsoleWindow console(&table);
  ASSERT_TRUE(console.Create());
  // The text in typed goes in letter by letter before the paste, commands lists what must run, in
  // order, and shown is what stays in the entry.
  struct Case {
    const char* typed;
    const char* pasted;
    std::vector<std::string> commands;
    const char* shown;
  };
  // Ctrl+V arrives as a control character: V is the 22nd letter.
  constexpr uint32_t kCtrlV = 22;
  // A CR LF pair is one break, so the second case runs two commands and not three. Typed text
  // joins the first pasted line. Empty lines are not skipped: two breaks run two empty commands.
  const Case cases[] = {
      {"", "kernel.plist\n", {"kernel.plist"}, ""},
      {"", "one\ntwo\r\nthree", {"one", "two"}, "three"},
      {"start ", "ArcBrowser\n", {"start ArcBrowser"}, ""},
      {"", "no break", {}, "no break"},
      {"", "\n\n", {"", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    // An earlier case can leave text behind, such as "three", which would otherwise become the
    // start of the next command.
    platform::SetWindowText(console.Entry(), "");
    executed.clear();
    for (const char* p = c.typed; *p; ++p) platform::SendMessage(console.Entry(), platform::msg::kChar, *p);
    platform::SetClipboardText(c.pasted);
    platform::SendMessage(console.Entry(), platform::msg::kChar, kCtrlV);
    EXPECT_EQ(executed, c.commands);
    EXPECT_EQ(platform::GetWindowText(console.Entry()), c.shown);
  }
  console.Destroy();
}

}  // namespace
// The console window scrolls back through the last 1,000 lines with PgUp
// and PgDn (the focus in the entry), the wheel and its scroll bar; scrolled
// back it stays on its lines while new ones come, at the bottom it follows.
TEST(KernelWindowsTest, ConsoleScrollsBackAThousandLines) {
  TestTree tree;
  core::InitKernelTable(tree.Root().c_str(), tree.Config().c_str());
  Console& console = Console::Instance();
  ASSERT_TRUE(console.Create(core::NextTableCopy(), core::MasterTable()));
  core::RefreshRing();
  ConsoleWindow window(core::MasterTable());
  ASSERT_TRUE(window.Create());
  // The console is a single instance that outlives this window, so the view is taken away again
  // before the window is destroyed.
  console.SetView(&window);
  const uint64_t start = console.ScrollBack().total;
  // 1,100 lines are 100 more than the console keeps, so the oldest ones must drop out.
  for (int i = 0; i < 1100; i++) console.Print(("line " + std::to_string(i) + "\n").c_str());
  LoopWaiter::DispatchAll();
  Console::History history = console.ScrollBack();
  ASSERT_EQ(history.lines.size(), Console::kScrollBack);
  EXPECT_EQ(history.lines.front(), "line " + std::to_string(1100 - 1000 + start));
  EXPECT_EQ(console.CompleteLines().size(), size_t(Console::kLines)) << "the 40-line buffer stays as it is";
  // The total goes on counting lines that have been dropped, and ViewEnd uses the same count, so
  // the two are equal when the view is at the bottom.
  const uint64_t total = history.total;
  EXPECT_EQ(window.ViewEnd(), total);
  const int visible = int(platform::GetClientRect(window.Pane()).Height() / 12);
  ASSERT_GT(visible, 5);

  // The key is posted and then dispatched, so it passes through the message loop instead of going
  // straight to the entry's handler.
  auto keyDown = [&](int key) {
    platform::PostMessage(window.Entry(), platform::msg::kKeyDown, platform::WParam(key), 0);
    LoopWaiter::DispatchAll();
  };
  keyDown(platform::key::kPageUp);
  const uint64_t pageBack = window.ViewEnd();
  EXPECT_LT(pageBack, total);
  EXPECT_GE(pageBack, total - uint64_t(visible) - 2);
  EXPECT_EQ(platform::GetWindowText(window.Entry()), "") << "PgUp scrolls, it does not reach the entry";
  for (int i = 0; i < 5; i++) console.Print("more\n");
  EXPECT_EQ(window.ViewEnd(), pageBack) << "scrolled back, the view keeps its lines";

  // The high word holds the wheel's turn; 120 is one notch away from the user, which scrolls back.
  platform::PostMessage(window.Pane(), platform::msg::kMouseWheel, platform::WParam(platform::MakeParam(0, 120)), 0);
  LoopWaiter::DispatchAll();
  EXPECT_EQ(window.ViewEnd(), pageBack - 3) << "one notch of the wheel, three lines";

  platform::ScrollInfo info;
  platform::SendMessage(window.ScrollBar(), platform::sbm::kGetInfo, 0, platform::LParam(&info));
  // The number of the oldest line kept. It is read anew because the five lines printed since have
  // pushed out five more.
  const uint64_t oldest = console.ScrollBack().total - Console::kScrollBack;
  EXPECT_EQ(info.max, int(Console::kScrollBack) - 1);
  // The bar's position is the top line of the view, counted from the oldest line kept. With a page
  // of 20, an oldest line of 105 and a view end of 1000 it would be 1000 - 105 - 20 = 875.
  EXPECT_EQ(uint64_t(info.pos), window.ViewEnd() - oldest - uint64_t(info.page));

  // A scroll bar reports to its parent, so the message goes there, with the bar's handle in the
  // last parameter and the thumb position 0 in the high word.
  platform::SendMessage(window.ScrollBar() ? platform::GetParent(window.ScrollBar()) : 0, platform::msg::kVScroll,
                        platform::WParam(platform::MakeParam(platform::kScrollThumbPosition, 0)),
                        platform::LParam(window.ScrollBar()));
  EXPECT_EQ(window.ViewEnd(), oldest + uint64_t(info.page)) << "the thumb at the top shows the oldest line kept";

  // More presses than 1,000 lines need: with 20 visible lines it makes 102. The surplus ones must
  // stop at the bottom.
  for (int i = 0; i < 2000 / visible + 2; i++) keyDown(platform::key::kPageDown);
  EXPECT_EQ(window.ViewEnd(), console.ScrollBack().total);
  console.Print("follows\n");
  EXPECT_EQ(window.ViewEnd(), console.ScrollBack().total) << "at the bottom it follows the output";

  console.SetView(nullptr);
  window.Destroy();
  console.Destroy();
}

// Where nobody sees it the console paints nothing while lines come, and a
// read of its picture (as a snapshot makes it) shows every line then, the
// same picture as a console that painted all along.
TEST(KernelWindowsTest, AConsoleNobodySeesIsPaintedWhenItIsRead) {
  // The test holds only where no display shows the windows.
  ASSERT_FALSE(platform::DisplayShowsWindows());
  TestTree tree;
  core::InitKernelTable(tree.Root().c_str(), tree.Config().c_str());
  Console& console = Console::Instance();
  ASSERT_TRUE(console.Create(core::NextTableCopy(), core::MasterTable()));
  core::RefreshRing();
  ConsoleWindow window(core::MasterTable());
  ASSERT_TRUE(window.Create());
  console.SetView(&window);
  const platform::WindowHandle main = window.MainWindowHandle();
  for (int i = 0; i < 3; i++) console.Print(("first " + std::to_string(i) + "\n").c_str());
  LoopWaiter::DispatchAll();
  EXPECT_EQ(platform::FrameStore::Instance().Serial(main), 0u) << "nothing painted for nobody";

  // UpdateWindow comes first so that a pending paint is done before the picture is taken. The
  // lambda returns a value, so it can use EXPECT but not ASSERT.
  auto read = [&] {
    platform::UpdateWindow(main);
    platform::Bitmap picture;
    EXPECT_TRUE(platform::automation::WindowPicture(main, picture));
    return picture;
  };
  // The rows of the pane with text in them, 12 pixels a line.
  const uint32_t paper = platform::GetSystemColor(platform::SystemColor::Window);
  // A line counts as soon as one of its pixels differs from the paper colour. Only whole lines are
  // looked at: a pane 100 pixels high has 8, and the last 4 pixels are left out.
  auto linesWithText = [&](const platform::Bitmap& picture) {
    const platform::Bitmap pane = platform::automation::ControlPart(picture, main, window.Pane());
    int lines = 0;
    for (int line = 0; (line + 1) * 12 <= pane.height; line++) {
      bool text = false;
      for (int y = line * 12; y < (line + 1) * 12 && !text; y++)
        for (int x = 0; x < pane.width && !text; x++) text = pane.GetPixel(x, y) != paper;
      lines += text;
    }
    return lines;
  };
  const platform::Bitmap first = read();
  const int shownFirst = linesWithText(first);
  EXPECT_GE(shownFirst, 3);
  // The serial after the read is the mark for the next step: printing and dispatching more lines
  // must leave it unchanged.
  const unsigned afterRead = platform::FrameStore::Instance().Serial(main);
  EXPECT_GT(afterRead, 0u);

  for (int i = 0; i < 2; i++) console.Print(("second " + std::to_string(i) + "\n").c_str());
  LoopWaiter::DispatchAll();
  EXPECT_EQ(platform::FrameStore::Instance().Serial(main), afterRead);
  const platform::Bitmap second = read();
  const int room = platform::GetClientRect(window.Pane()).Height() / 12;
  // A full pane scrolls instead of gaining lines, so the count is capped at the lines that fit.
  // The pixels must differ even then.
  EXPECT_EQ(linesWithText(second), std::min(shownFirst + 2, room)) << "the lines printed since are shown";
  EXPECT_NE(second.pixels, first.pixels);

  // With painting on demand off, the invalidated window is painted by the loop, and Copy takes
  // that frame from the store without a read that could cause the painting.
  ASSERT_TRUE(platform::SetPaintOnDemand(main, false));
  platform::InvalidateRect(main, nullptr, true);
  LoopWaiter::DispatchAll();
  platform::Bitmap painted;
  ASSERT_TRUE(platform::FrameStore::Instance().Copy(main, painted));
  EXPECT_EQ(painted.pixels, second.pixels) << "the same as painted by the message loop";

  console.SetView(nullptr);
  window.Destroy();
  console.Destroy();
}

}  // namespace nvx::test
