// The GUI demo in the real kernel on a copy of the installation tree,
// headless, driven by automation scripts through the engine window's raw
// input: a window dragged by its client area moves by the pointer's offset
// and comes to the front, a click on the inner window brings it and the
// outer one to the front, ESC ends the demo and with it the kernel (started
// with the program's name) with 0, and so does the system stopping. The
// demo prints where its windows lie after every drag; the tests read that.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/KernelProcess.h"
#include "testing/TestTree.h"

namespace {

namespace fsys = std::filesystem;
using nvx::test::KernelProcess;
using nvx::test::TestTree;

// One "front to back" line: the named objects in their order with places.
struct Placed {
  std::string name;
  int x, y;
};
using Order = std::vector<Placed>;

Order ParseOrder(const std::string& line) {
  Order order;
  std::istringstream in(line.substr(line.find(':') + 1));
  std::string entry;
  while (std::getline(in, entry, ';')) {
    const size_t at = entry.find(" at ");
    if (at == std::string::npos) continue;
    Placed p{entry.substr(entry.find_first_not_of(' '), at - entry.find_first_not_of(' ')), 0, 0};
    if (std::sscanf(entry.c_str() + at + 4, "%d, %d", &p.x, &p.y) == 2) order.push_back(p);
  }
  return order;
}

// Every line of the output that starts with the prefix, in order.
std::vector<Order> OrdersOf(const std::string& output, const std::string& prefix) {
  std::vector<Order> orders;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) orders.push_back(ParseOrder(line.substr(prefix.size() - 1)));
  return orders;
}

const Placed* Find(const Order& order, const std::string& name) {
  for (const Placed& p : order)
    if (p.name == name) return &p;
  return nullptr;
}

constexpr const char* kDesktop = "GuiDemo: Desktop front to back:";
constexpr const char* kOuter = "GuiDemo: Outer front to back:";

// Steps that hand the demo its first frames: the engine shows at most two
// frames of its own before the demo draws.
const char* kStart = "wait-window Drex-Engine 20000\nwait-frames Drex-Engine 4 20000\n";
const char* kEsc = "key-down Drex-Engine ESC\nkey-up Drex-Engine ESC\n";

class GuiDemoRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("NVX_ROOT");
    fsys::copy(fsys::path(root ? root : "root") / "Data", tree.Path("Data"), fsys::copy_options::recursive);
  }
  std::vector<std::string> Environment() const {
    return {"NVX_AUTOMATION=" + tree.Path("script.txt"), "NVX_AUTOMATION_LOG=" + tree.Path("log.txt"),
            "NVX_AUDIO=none"};
  }
  std::string Log() const {
    std::ifstream log(tree.Path("log.txt"));
    return std::string(std::istreambuf_iterator<char>(log), {});
  }
  // Runs the demo with the script to its end; the exit code.
  int Run(const std::string& script) {
    std::ofstream(tree.Path("script.txt")) << script;
    KernelProcess kernel(tree, {"GuiDemo"}, Environment());
    const int code = kernel.WaitExit(60000);
    kernel.JoinReaders();
    output = kernel.Output();
    return code;
  }

  TestTree tree;
  std::string output;
};

TEST_F(GuiDemoRun, AWindowDraggedByItsClientAreaMovesByThePointerOffsetAndComesToTheFront) {
  // 300, 240 is on the outer window's client area, below its hint and right
  // of the inner window; the pointer then moves by 40, 30.
  const int code = Run(std::string(kStart) +
                       "mouse-down Drex-Engine 300 240\nwait-frames Drex-Engine 2 20000\n"
                       "mouse-move Drex-Engine 320 250\nwait-frames Drex-Engine 2 20000\n"
                       "mouse-move Drex-Engine 340 270\nwait-frames Drex-Engine 2 20000\n"
                       "mouse-up Drex-Engine 340 270\nwait-frames Drex-Engine 3 20000\n" +
                       kEsc);
  ASSERT_EQ(code, 0) << output << Log();
  EXPECT_EQ(Log().find("failed"), std::string::npos) << Log();
  const std::vector<Order> desktop = OrdersOf(output, kDesktop);
  // One line at the start and one when the drag ended, none while the button was held.
  ASSERT_EQ(desktop.size(), 2u) << output;
  const Placed* before = Find(desktop.front(), "Outer");
  ASSERT_NE(before, nullptr) << output;
  EXPECT_NE(desktop.front().front().name, "Outer") << "the widget windows lie in front at the start\n" << output;
  ASSERT_FALSE(desktop.back().empty()) << output;
  const Placed& after = desktop.back().front();
  EXPECT_EQ(after.name, "Outer") << output;
  EXPECT_EQ(after.x - before->x, 40) << output;
  EXPECT_EQ(after.y - before->y, 30) << output;
  EXPECT_EQ(desktop.back().size(), desktop.front().size()) << output;
  EXPECT_NE(output.find("GuiDemo: Ended by ESC."), std::string::npos) << output;
}

TEST_F(GuiDemoRun, AClickOnTheInnerWindowBringsItAndTheOuterWindowToTheFront) {
  // 150, 215 is on the inner window's client area, below its label.
  const int code = Run(std::string(kStart) + "click-at Drex-Engine 150 215\nwait-frames Drex-Engine 3 20000\n" + kEsc);
  ASSERT_EQ(code, 0) << output << Log();
  const std::vector<Order> desktop = OrdersOf(output, kDesktop), outer = OrdersOf(output, kOuter);
  ASSERT_EQ(desktop.size(), 2u) << output;
  ASSERT_EQ(outer.size(), 2u) << output;
  ASSERT_FALSE(desktop.back().empty() || outer.back().empty()) << output;
  EXPECT_NE(desktop.front().front().name, "Outer") << output;
  EXPECT_EQ(desktop.back().front().name, "Outer") << output;
  EXPECT_EQ(outer.back().front().name, "Inner") << output;
  // A click without a move drags nothing.
  const Placed *innerBefore = Find(outer.front(), "Inner"), *innerAfter = Find(outer.back(), "Inner");
  ASSERT_TRUE(innerBefore && innerAfter) << output;
  EXPECT_EQ(innerAfter->x, innerBefore->x);
  EXPECT_EQ(innerAfter->y, innerBefore->y);
  EXPECT_NE(output.find("GuiDemo: Ended by ESC."), std::string::npos) << output;
}

TEST_F(GuiDemoRun, F2PrintsTheLayoutAgain) {
  const int code = Run(std::string(kStart) +
                       "key-down Drex-Engine F2\nkey-up Drex-Engine F2\n"
                       "wait-frames Drex-Engine 3 20000\n" +
                       kEsc);
  ASSERT_EQ(code, 0) << output << Log();
  const std::vector<Order> desktop = OrdersOf(output, kDesktop);
  ASSERT_EQ(desktop.size(), 2u) << output;
  ASSERT_EQ(desktop[0].size(), desktop[1].size());
  for (size_t i = 0; i < desktop[0].size(); ++i) EXPECT_EQ(desktop[0][i].name, desktop[1][i].name);
}

TEST_F(GuiDemoRun, TheDemoEndsWhenTheSystemStops) {
  std::ofstream(tree.Path("script.txt")) << kStart;
  KernelProcess kernel(tree, {"GuiDemo"}, Environment());
  ASSERT_TRUE(kernel.WaitForOutput(kDesktop, 20000)) << kernel.Output();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Log().find("script finished") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  ASSERT_NE(Log().find("script finished"), std::string::npos) << Log();
  kernel.Send("shutdown");
  EXPECT_EQ(kernel.WaitExit(30000), 0);
  kernel.JoinReaders();
  EXPECT_NE(kernel.Output().find("GuiDemo: Ended because the system stops."), std::string::npos) << kernel.Output();
}

// Widget journeys: raw input on the widgets where the demo lays them out on
// the 800 x 600 screen, and the lines the demo prints for what they report,
// which must come in this order.
struct Journey {
  const char* name;
  const char* steps;
  std::vector<const char*> lines;
};

// Each step is followed by frames, so every widget has taken it.
std::string Steps(const char* steps) {
  std::string script = kStart;
  std::istringstream in(steps);
  for (std::string step; std::getline(in, step);) script += step + "\nwait-frames Drex-Engine 2 20000\n";
  return script + kEsc;
}

class GuiDemoJourney : public GuiDemoRun, public ::testing::WithParamInterface<Journey> {};

TEST_P(GuiDemoJourney, TheWidgetReportsWhatWasDone) {
  const Journey& journey = GetParam();
  ASSERT_EQ(Run(Steps(journey.steps)), 0) << output << Log();
  EXPECT_EQ(Log().find("failed"), std::string::npos) << Log();
  size_t from = 0;
  for (const char* line : journey.lines) {
    const size_t at = output.find(std::string("GuiDemo: ") + line + "\n", from);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << output;
    from = at + 1;
  }
  EXPECT_NE(output.find("GuiDemo: Ended by ESC.", from), std::string::npos) << output;
}

const Journey kJourneys[] = {
    {"PushButtonAndItsHotKey",
     "click-at Drex-Engine 479 185\nkey-down Drex-Engine LALT\nkey-down Drex-Engine P\nkey-up Drex-Engine P\n"
     "key-up Drex-Engine LALT\nkey-down Drex-Engine P\nkey-up Drex-Engine P",
     {"Button \"Push me (Alt+P)\" clicked.", "Button \"Push me (Alt+P)\" clicked."}},
    {"CheckBoxTickedAndCleared",
     "click-at Drex-Engine 593 181\nclick-at Drex-Engine 630 181",
     {"Button \"Check box\" on.", "Button \"Check box\" off."}},
    // The click puts the cursor after "Type here"; the keys type lower case.
    {"TypingIntoAnEdit",
     "click-at Drex-Engine 150 294\nkey-down Drex-Engine X\nkey-up Drex-Engine X\nkey-down Drex-Engine Y\n"
     "key-up Drex-Engine Y\nkey-down Drex-Engine BACKSPACE\nkey-up Drex-Engine BACKSPACE\n"
     "key-down Drex-Engine RETURN\nkey-up Drex-Engine RETURN",
     {"Edit \"Name\" holds \"Type herex\".", "Edit \"Name\" holds \"Type herexy\".",
      "Edit \"Name\" holds \"Type herex\".", "Edit \"Name\" entered \"Type herex\"."}},
    // The arrow opens the drop-down list below the field; Blue is its third row.
    {"PickingAComboItem",
     "click-at Drex-Engine 755 470\nclick-at Drex-Engine 625 524",
     {"Combo chose row 2, \"Blue\"."}},
    // The thumb starts at 30 of 0..100; at x the value is
    // trunc(100 x (x - 34 - 11 / 2) / (199 - 11)): 42 at 120, 58 at 150.
    {"DraggingARangeControl",
     "mouse-down Drex-Engine 95 452\nmouse-move Drex-Engine 120 452\nmouse-move Drex-Engine 150 452\n"
     "mouse-up Drex-Engine 150 452",
     {"Range \"Horizontal\" at 42.", "Range \"Horizontal\" at 58."}},
    {"ChoosingAListRow",
     "click-at Drex-Engine 420 390",
     {"List selected row 3, \"Cherry\".", "List chose row 3, \"Cherry\"."}},
    {"DraggingThePicture",
     "mouse-down Drex-Engine 75 497\nmouse-move Drex-Engine 105 507\nmouse-up Drex-Engine 105 507",
     {"Picture at 38, 60."}},
    // The box is centred on the screen, Yes on the left, No on the right.
    {"AnsweringAMessageBox",
     "click-at Drex-Engine 685 435\nclick-at Drex-Engine 351 328\nclick-at Drex-Engine 685 435\n"
     "click-at Drex-Engine 444 328",
     {"Message box \"QUESTION\" shown.", "Message box \"QUESTION\" answered Yes.", "Message box \"QUESTION\" shown.",
      "Message box \"QUESTION\" answered No."}},
    // From the push button TAB visits the buttons window in reading order
    // (the disabled button and the one without a mode skipped) and round;
    // RETURN and SPACE press the focused button.
    {"TabThroughTheButtonsWindow",
     "click-at Drex-Engine 479 185\n"
     "key-down Drex-Engine TAB\nkey-up Drex-Engine TAB\nkey-down Drex-Engine RETURN\nkey-up Drex-Engine RETURN\n"
     "key-down Drex-Engine TAB\nkey-up Drex-Engine TAB\nkey-down Drex-Engine SPACE\nkey-up Drex-Engine SPACE\n"
     "key-down Drex-Engine TAB\nkey-up Drex-Engine TAB\nkey-down Drex-Engine RETURN\nkey-up Drex-Engine RETURN\n"
     "key-down Drex-Engine TAB\nkey-up Drex-Engine TAB\nkey-down Drex-Engine RETURN\nkey-up Drex-Engine RETURN\n"
     "key-down Drex-Engine TAB\nkey-up Drex-Engine TAB\nkey-down Drex-Engine RETURN\nkey-up Drex-Engine RETURN\n"
     "key-down Drex-Engine LSHIFT\nkey-down Drex-Engine TAB\nkey-up Drex-Engine TAB\nkey-up Drex-Engine LSHIFT\n"
     "key-down Drex-Engine SPACE\nkey-up Drex-Engine SPACE",
     {"Button \"Push me (Alt+P)\" clicked.", "Button \"Check box\" on.", "Button \"Box on the right\" on.",
      "Button \"Toggle\" on.", "Button \"Done\" clicked.", "Button \"Push me (Alt+P)\" clicked.",
      "Button \"Done\" clicked."}},
    // The box is modal: TAB goes from the button that opened it to Yes, then
    // No, and round to Yes.
    {"TabInsideAMessageBox",
     "click-at Drex-Engine 685 435\n"
     "key-down Drex-Engine TAB\nkey-up Drex-Engine TAB\nkey-down Drex-Engine TAB\nkey-up Drex-Engine TAB\n"
     "key-down Drex-Engine RETURN\nkey-up Drex-Engine RETURN\nclick-at Drex-Engine 685 435\n"
     "key-down Drex-Engine TAB\nkey-up Drex-Engine TAB\nkey-down Drex-Engine TAB\nkey-up Drex-Engine TAB\n"
     "key-down Drex-Engine TAB\nkey-up Drex-Engine TAB\nkey-down Drex-Engine RETURN\nkey-up Drex-Engine RETURN",
     {"Message box \"QUESTION\" shown.", "Message box \"QUESTION\" answered No.", "Message box \"QUESTION\" shown.",
      "Message box \"QUESTION\" answered Yes."}},
};

INSTANTIATE_TEST_SUITE_P(Widgets, GuiDemoJourney, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<Journey>& info) { return std::string(info.param.name); });

}  // namespace
