/*
 * Checks the automation script parser on single lines and on whole scripts. Two tables feed
 * ParseStep: one compares the step kind, words and timeout of good lines, the other the exact
 * error text of bad ones. ParseScript is then checked for skipped lines, line numbers and the line
 * prefix on errors. A last test feeds it random text to see that it copes with any mix of quotes,
 * escapes and control bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/automation/ScriptParser.h"

namespace nvx::platform::automation {
namespace {

// A line and the step it must become. args holds the words after the step name with quotes and
// escapes resolved; a trailing wait time is not among them but goes to timeoutMs.
struct GoodLine {
  const char* line;
  StepKind kind;
  std::vector<std::string> args;
  int timeoutMs;
};

TEST(ScriptParser, ParsesEveryStepWithItsWords) {
  // Wait steps without a number get kDefaultWaitMs. Sleep also stores its number in timeoutMs and
  // has no args, and the remaining steps have a timeout of 0. Pad axis values stay text in args,
  // although their range is checked on parsing.
  const GoodLine cases[] = {
      {"wait-window \"NVX Gallery\"", StepKind::WaitWindow, {"NVX Gallery"}, kDefaultWaitMs},
      {"wait-window Gallery 250", StepKind::WaitWindow, {"Gallery"}, 250},
      {"wait-text \"NVX Gallery\" \"clicked OK\" 100", StepKind::WaitText, {"NVX Gallery", "clicked OK"}, 100},
      {"wait-no-text \"\" \"Please wait...\"", StepKind::WaitNoText, {"", "Please wait..."}, kDefaultWaitMs},
      {"wait-no-text G gone 30", StepKind::WaitNoText, {"G", "gone"}, 30},
      {"click \"NVX Gallery\" &OK", StepKind::Click, {"NVX Gallery", "&OK"}, 0},
      {"click Gallery #1001", StepKind::Click, {"Gallery", "#1001"}, 0},
      {"select G \"List\" \"Item two\"", StepKind::Select, {"G", "List", "Item two"}, 0},
      {"type hello world", StepKind::Type, {"hello", "world"}, 0},
      {"key SHIFT+TAB", StepKind::Key, {"SHIFT+TAB"}, 0},
      {"answer messagebox YES", StepKind::Answer, {"messagebox", "YES"}, 0},
      {"answer open-file /a/x.bmp /a/y.bmp", StepKind::Answer, {"open-file", "/a/x.bmp", "/a/y.bmp"}, 0},
      {"answer save-file out.kvs", StepKind::Answer, {"save-file", "out.kvs"}, 0},
      {"answer folder /tmp", StepKind::Answer, {"folder", "/tmp"}, 0},
      {"answer cancel", StepKind::Answer, {"cancel"}, 0},
      {"drop KVPIC a.bmp b.bmp", StepKind::Drop, {"KVPIC", "a.bmp", "b.bmp"}, 0},
      {"snapshot G \"out dir/g.png\"", StepKind::Snapshot, {"G", "out dir/g.png"}, 0},
      {"close \"NVX Gallery\"", StepKind::Close, {"NVX Gallery"}, 0},
      {"sleep 20", StepKind::Sleep, {}, 20},
      {"pad-attach", StepKind::PadAttach, {}, 0},
      {"pad-axis leftx -32768", StepKind::PadAxis, {"leftx", "-32768"}, 0},
      {"pad-button DPAD_RIGHT down", StepKind::PadButton, {"DPAD_RIGHT", "down"}, 0},
      {"  type \"say \\\"hi\\\" \\\\ there\"  ", StepKind::Type, {"say \"hi\" \\ there"}, 0},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptStep step;
    std::string error;
    ASSERT_TRUE(ParseStep(c.line, step, &error)) << error;
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.args, c.args);
    EXPECT_EQ(step.timeoutMs, c.timeoutMs);
  }
}

TEST(ScriptParser, RefusesBadLinesWithAReason) {
  // Each line is paired with its full error text. Several sit just past a limit the good lines
  // keep to, such as click with one word or three where it takes two.
  const std::pair<const char*, const char*> cases[] = {
      {"frobnicate x", "unknown step 'frobnicate'"},
      {"click OnlyTitle", "usage: click TITLE CONTROL"},
      {"click a b c", "usage: click TITLE CONTROL"},
      {"wait-window G soon", "'soon' is not a number of milliseconds"},
      {"sleep -5", "'-5' is not a number of milliseconds"},
      {"answer messagebox MAYBE", "answer messagebox takes one of OK, CANCEL, YES, NO"},
      {"answer printer x", "unknown dialog kind 'printer'"},
      {"answer save-file a b", "wrong number of values for answer save-file"},
      {"answer cancel now", "wrong number of values for answer cancel"},
      {"type \"unclosed", "missing closing quote"},
      {"drop G", "usage: drop TITLE PATH..."},
      {"wait-no-text G", "usage: wait-no-text TITLE TEXT [MS]"},
      {"wait-no-text G x later", "'later' is not a number of milliseconds"},
      {"pad-attach now", "usage: pad-attach"},
      {"pad-axis LEFTZ 0", "unknown pad axis 'LEFTZ'"},
      {"pad-axis LEFTX 40000", "'40000' is not an axis value"},
      {"pad-button C down", "unknown pad button 'C'"},
      {"pad-button A pressed", "a pad button goes down or up"},
  };
  for (const auto& [line, reason] : cases) {
    SCOPED_TRACE(line);
    ScriptStep step;
    std::string error;
    EXPECT_FALSE(ParseStep(line, step, &error));
    // An exact match, so a change to the wording of a parser message has to be made here as well.
    EXPECT_EQ(error, reason);
  }
}

TEST(ScriptParser, ScriptSkipsCommentsAndNamesTheBadLine) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("# setup\n\nwait-window G\r\n  # note\nclose G\n", steps, &error)) << error;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[1].line, 5);
  EXPECT_EQ(steps[1].source, "close G");

  // Emptied so that the failing script does not start with the steps of the one before.
  steps.clear();
  EXPECT_FALSE(ParseScript("sleep 1\nsleep\n", steps, &error));
  EXPECT_EQ(error, "line 2: usage: sleep MS");
}

TEST(ScriptParser, ArbitraryBytesNeverBreakIt) {
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  // Made of step names, quotes, escapes, line ends and digits so that random picks often hit the
  // parser's special cases. The index below uses sizeof minus 1 to leave out the closing null.
  const char alphabet[] = "wait-window click \"#&\\ \t\n\r0123456789answer messagebox OK sleep -\xff\x01";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    size_t length = random() % 120;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % (sizeof(alphabet) - 1)];
    std::vector<ScriptStep> steps;
    std::string error;
    if (!ParseScript(text, steps, &error)) {
      // rfind with position 0 can only match at the start, so this tests for the prefix without
      // searching the whole message.
      EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
    // Checked after a failure too, so steps read before the bad line must also carry a valid line
    // number.
    for (const ScriptStep& step : steps) EXPECT_GE(step.line, 1);
  }
}

}  // namespace
}  // namespace nvx::platform::automation
