/*
 * Tests dialogs built from registered templates, using a font settings dialog as the sample. Its
 * procedure copies the controls into gParams, which the tests read once the dialog has ended. One
 * test leaves the dialog unanswered, one drives it from a second thread, and one parses numbers
 * while it is being initialised. The fixture registers the template before each test and resets
 * the shared state.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/automation/Automation.h"
#include "platform/automation/DialogAnswers.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {
namespace {

using automation::Automation;
using automation::DialogAnswers;

// Only its address matters: together with a number it is the key of a template.
char gModule;  // stands for a module's instance handle
constexpr int kFontParams = 106;

// What FontParamsProc saw. The starting values differ from what a successful OK stores, so a field
// that was not filled shows up.
struct Params {
  std::string name;
  int spaceWidth = -1;
  bool sameWidthOff = false;
  int warnings = 0;
  Rect client;
};
Params gParams;

// Returns 1 for what it has dealt with and 0 for the rest. OK with an empty name warns and leaves
// the dialog open, which the unanswered test depends on.
intptr_t FontParamsProc(WindowHandle d, uint32_t code, WParam wparam, LParam) {
  if (code == msg::kInitDialog) {
    // This 3 comes back as spaceWidth when OK is pressed without touching the field.
    SetDialogItemInt(d, 1003, 3);
    // Taken while the dialog exists; after it ends there is no window left to measure.
    gParams.client = GetClientRect(d);
    return 1;
  }
  if (code != msg::kCommand) return 0;
  int id = LowWord(intptr_t(wparam));
  if (id == kIdOk) {
    gParams.name = GetDialogItemText(d, 1002);
    if (gParams.name.empty()) {
      ++gParams.warnings;
      ShowMessageBox(d, "You must enter the name of the KVPIC in the Texture.WAD!", "WARNING", mbox::kIconWarning);
      return 1;
    }
    gParams.spaceWidth = GetDialogItemInt(d, 1003);
    gParams.sameWidthOff = IsDialogButtonChecked(d, 1013);
    EndDialog(d, kIdOk);
    return 1;
  }
  if (id == kIdCancel) {
    EndDialog(d, kIdCancel);
    return 1;
  }
  return 0;
}

// The item numbers must agree with those in FontParamsProc and ParseProc, and the caption with the
// one the typing test waits for.
DialogTemplate FontParamsTemplate() {
  DialogTemplate t;
  t.caption = "Enter Font Params";
  t.width = 217;
  t.height = 154;
  t.items = {
      {kStaticClass, "KVPIC Name (max. 32 Zeichen):", -1, Rect{7, 7, 120, 15}, 0, 0},
      {kEditClass, "", 1002, Rect{7, 17, 200, 29}, style::kTabStop | es::kAutoHScroll, exstyle::kClientEdge},
      {kEditClass, "", 1003, Rect{7, 40, 40, 52}, style::kTabStop | es::kNumber | es::kCenter, exstyle::kClientEdge},
      {kButtonClass, "Letters not same width", 1013, Rect{7, 60, 120, 72}, style::kTabStop | bs::kAutoCheckBox, 0},
      {kButtonClass, "OK", kIdOk, Rect{100, 130, 150, 144}, style::kTabStop | bs::kDefPushButton, 0},
      {kButtonClass, "Cancel", kIdCancel, Rect{160, 130, 210, 144}, style::kTabStop, 0},
  };
  return t;
}

class DialogTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Answers are shared by the whole process, so leftovers of another test must go before this
    // one starts.
    DialogAnswers::Reset();
    gParams = Params{};
    ASSERT_TRUE(RegisterDialogTemplate(&gModule, kFontParams, FontParamsTemplate()));
  }
  void TearDown() override {
    UnregisterDialogTemplate(&gModule, kFontParams);
    DialogAnswers::Reset();
  }
};

TEST_F(DialogTemplateTest, TemplatesAreKeptPerModuleAndNumber) {
  // SetUp has already registered this pair, so a second registration is refused.
  EXPECT_FALSE(RegisterDialogTemplate(&gModule, kFontParams, FontParamsTemplate()));
  // The same number under another address is a different template, hence -1 below.
  char other;
  EXPECT_EQ(ShowDialogBox(&other, kFontParams, kNoWindow, &FontParamsProc, 0), -1);
  EXPECT_EQ(ShowDialogBox(&gModule, 999, kNoWindow, &FontParamsProc, 0), -1);
  EXPECT_TRUE(UnregisterDialogTemplate(&gModule, kFontParams));
  EXPECT_FALSE(UnregisterDialogTemplate(&gModule, kFontParams));
  // Registered again after the removal, which shows that the key is free once more.
  EXPECT_TRUE(RegisterDialogTemplate(&gModule, kFontParams, FontParamsTemplate()));
}

// Nobody to answer: the default button is pressed; when the dialog refuses
// to end (empty name), it is cancelled.
TEST_F(DialogTemplateTest, UnansweredHeadlessDialogPressesItsDefaultThenCancels) {
  // Both the warning box and the dialog itself write to stderr here, as neither has anyone to
  // answer it.
  testing::internal::CaptureStderr();
  intptr_t result = ShowDialogBox(&gModule, kFontParams, kNoWindow, &FontParamsProc, 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, kIdCancel);
  // One warning means that the default button was pressed once and not over and over.
  EXPECT_EQ(gParams.warnings, 1);
  EXPECT_NE(err.find("WARNING: You must enter the name"), std::string::npos) << err;
  EXPECT_NE(err.find("[dialog] Enter Font Params (answer 2)"), std::string::npos) << err;
  // Dialog units follow the font: 217 units are 217/4 average characters.
  EXPECT_GT(gParams.client.Width(), 217);
  EXPECT_LT(gParams.client.Width(), 217 * 3);
}

TEST_F(DialogTemplateTest, TypedTextCheckBoxAndOkReachTheDialogProcedure) {
  // Without this the dialog would count as unanswered and cancel before the other thread could
  // type.
  DialogAnswers::SetScriptRunning(true);
  std::string error;
  // ShowDialogBox blocks until the dialog ends, so the user's part needs its own thread.
  std::thread user([&] {
    if (!Automation::WaitWindow("Enter Font Params", 3000, &error)) return;
    // No control is named, so this also checks that the focus starts in the name field, 1002.
    Automation::Type("FONTPIC", &error);
    Automation::Click("Enter Font Params", "#1013", &error);
    Automation::Click("Enter Font Params", "OK", &error);
  });
  intptr_t result = ShowDialogBox(&gModule, kFontParams, kNoWindow, &FontParamsProc, 0);
  // Join before looking at error, which the other thread writes.
  user.join();
  EXPECT_EQ(result, kIdOk) << error;
  EXPECT_EQ(gParams.name, "FONTPIC");
  EXPECT_EQ(gParams.spaceWidth, 3);
  EXPECT_TRUE(gParams.sameWidthOff);
  EXPECT_EQ(gParams.warnings, 0);
}

// A text put into the edit field, how to read it, and the number and success flag expected.
struct IntCase {
  const char* text;
  bool isSigned;
  int value;
  bool ok;
};
std::vector<std::pair<int, bool>> gParsed;

// Does its work during initialisation and ends the dialog from there, so no user is needed.
intptr_t ParseProc(WindowHandle d, uint32_t code, WParam, LParam) {
  static const IntCase cases[] = {
      {"42", true, 42, true},          {"  -7 ", true, -7, true}, {"-7", false, 0, false},
      {"12a", true, 0, false},         {"", true, 0, false},      {"2147483647", true, 2147483647, true},
      {"99999999999", true, 0, false}, {"+5", true, 5, true},
  };
  if (code != msg::kInitDialog) return 0;
  for (const IntCase& c : cases) {
    SetDialogItemText(d, 1003, c.text);
    bool ok = false;
    int v = GetDialogItemInt(d, 1003, &ok, c.isSigned);
    gParsed.push_back({v, ok});
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  EXPECT_TRUE(CheckDialogButton(d, 1013, true));
  EXPECT_TRUE(IsDialogButtonChecked(d, 1013));
  // The template has no item 4242, so the call must report failure.
  EXPECT_FALSE(CheckDialogButton(d, 4242, true));
  // The 77 must come back from ShowDialogBox, which proves that ending during initialisation keeps
  // the result.
  EndDialog(d, 77);
  return 1;
}

TEST_F(DialogTemplateTest, ItemNumbersParseLikeTypedDecimalText) {
  EXPECT_EQ(ShowDialogBox(&gModule, kFontParams, kNoWindow, &ParseProc, 0), 77);
  // One result for each row of the table, so no case was skipped.
  EXPECT_EQ(gParsed.size(), 8u);
}

}  // namespace
}  // namespace nvx::platform
