/*
 * Checks how scripted dialog answers find their dialogs. An answer handed to Give goes straight to
 * a waiting callback of its kind if there is one; otherwise it is queued until Take asks for that
 * kind. The queue, the waiters and the script-running flag are shared through static functions, so
 * the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/automation/DialogAnswers.h"

namespace nvx::platform::automation {
namespace {

class DialogAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override { DialogAnswers::Reset(); }
  void TearDown() override { DialogAnswers::Reset(); }

  static DialogAnswer Of(DialogKind kind, std::string value) {
    DialogAnswer a;
    a.kind = kind;
    // A message box answer is read back through button, the other kinds through paths[0], so the
    // value goes into just one of the two fields.
    if (kind == DialogKind::MessageBox) a.button = value;
    else a.paths = {value};
    return a;
  }
};

TEST_F(DialogAnswersTest, EachKindTakesItsOwnAnswersInOrder) {
  DialogAnswers::Give(Of(DialogKind::OpenFile, "/a"));
  DialogAnswers::Give(Of(DialogKind::MessageBox, "YES"));
  DialogAnswers::Give(Of(DialogKind::OpenFile, "/b"));
  EXPECT_FALSE(DialogAnswers::Take(DialogKind::Folder));
  // The message box answer comes out although "/a" was given before it: order counts only within
  // one kind.
  EXPECT_EQ(DialogAnswers::Take(DialogKind::MessageBox)->button, "YES");
  EXPECT_EQ(DialogAnswers::Take(DialogKind::OpenFile)->paths[0], "/a");
  EXPECT_EQ(DialogAnswers::Take(DialogKind::OpenFile)->paths[0], "/b");
  EXPECT_FALSE(DialogAnswers::Take(DialogKind::OpenFile));
}

TEST_F(DialogAnswersTest, CancelFitsTheNextDialogOfAnyKind) {
  // The kind is left unset, so the cancel flag alone has to make this answer fit the SaveFile
  // request below.
  DialogAnswer cancel;
  cancel.cancel = true;
  DialogAnswers::Give(cancel);
  std::optional<DialogAnswer> got = DialogAnswers::Take(DialogKind::SaveFile);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->cancel);
  EXPECT_FALSE(DialogAnswers::Take(DialogKind::MessageBox));
}

TEST_F(DialogAnswersTest, AnAnswerGoesToAWaitingDialogFirst) {
  std::vector<std::string> delivered;
  int folder = DialogAnswers::AddWaiter(DialogKind::Folder,
                                        [&](const DialogAnswer& a) { delivered.push_back("folder " + a.paths[0]); });
  DialogAnswers::Give(Of(DialogKind::MessageBox, "OK"));  // no waiter of that kind: queued
  DialogAnswers::Give(Of(DialogKind::Folder, "/x"));
  DialogAnswers::Give(Of(DialogKind::Folder, "/y"));  // the waiter was served once: queued
  EXPECT_EQ(delivered, std::vector<std::string>{"folder /x"});
  EXPECT_EQ(DialogAnswers::Take(DialogKind::Folder)->paths[0], "/y");
  EXPECT_EQ(DialogAnswers::Take(DialogKind::MessageBox)->button, "OK");
  DialogAnswers::RemoveWaiter(folder);
}

TEST_F(DialogAnswersTest, EndOfScriptGivesWaitingDialogsTheirDefault) {
  DialogAnswers::SetScriptRunning(true);
  EXPECT_TRUE(DialogAnswers::ScriptRunning());
  int calls = 0;
  bool useDefault = false;
  DialogAnswers::AddWaiter(DialogKind::MessageBox, [&](const DialogAnswer& a) {
    ++calls;
    useDefault = a.useDefault;
  });
  // This callback raises the same counter, so calls would reach 2 if a removed waiter were still
  // served when the script ends.
  int removed = DialogAnswers::AddWaiter(DialogKind::OpenFile, [&](const DialogAnswer&) { ++calls; });
  DialogAnswers::RemoveWaiter(removed);
  DialogAnswers::SetScriptRunning(false);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(useDefault);
  EXPECT_FALSE(DialogAnswers::ScriptRunning());
}

}  // namespace
}  // namespace nvx::platform::automation
