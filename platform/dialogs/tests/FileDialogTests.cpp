/*
 * Tests the file and folder dialogs and the message boxes from call to result, including their log
 * and stderr output. Some tests queue answers, so no window opens; others open the real window on
 * the main thread while a second thread types and clicks. The script flag joins the two: while it
 * is set a dialog waits, and once it is cleared an open dialog takes its default. The fixture
 * gives each test its own files, log and options.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <thread>

#include "platform/automation/Automation.h"
#include "platform/automation/AutomationLog.h"
#include "platform/automation/DialogAnswers.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/FolderDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {
namespace {

namespace fs = std::filesystem;
using automation::Automation;
using automation::AutomationLog;
using automation::DialogAnswers;

// A file that cannot be opened gives an empty string, so a search in it fails as a normal test
// failure.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DialogAnswers::Reset();
    dir_ = fs::path(testing::TempDir()) / ("file_dialog_test_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    // Each file holds its own name. Two fit the first filter despite the case of "*.KVS"; pic.bmp
    // fits just the second.
    for (const char* name : {"a.kvs", "b.kvs", "pic.bmp"}) std::ofstream(dir_ / name) << name;
    log_ = dir_ / "dialogs.log";
    // Opened before any dialog runs, so that the first report is already in it.
    AutomationLog::Open(log_.string());
    options_.title = "Select KVS Archive";
    options_.filters = "KVS Archive|*.KVS|All Files|*.*";
    options_.defaultExtension = "KVS";
    options_.startFolder = dir_.string();
    options_.fileMustExist = options_.pathMustExist = true;
  }
  void TearDown() override {
    // Let go of the log before its folder is removed below.
    AutomationLog::Open("");
    DialogAnswers::Reset();
    fs::remove_all(dir_);
  }
  std::string At(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_, log_;
  FileDialogOptions options_;
};

TEST_F(FileDialogTest, OpenAnsweredThroughAutomationReturnsTheFile) {
  // Queued before the call, which takes it instead of opening a window.
  Automation::AnswerOpenFile({At("a.kvs")});
  FileDialogResult r;
  ASSERT_TRUE(ShowOpenFileDialog(options_, r));
  EXPECT_EQ(r.path, At("a.kvs"));
  EXPECT_EQ(r.folder, dir_.string());
  EXPECT_EQ(r.names, std::vector<std::string>{"a.kvs"});
  // Checks the log line as a whole, with caption, empty text and the full path as the answer.
  EXPECT_NE(ReadAll(log_).find("dialog open-file caption=\"Select KVS Archive\" text=\"\" answer=" + At("a.kvs")),
            std::string::npos);
}

TEST_F(FileDialogTest, MultipleSelectionGivesTheFolderAndEachName) {
  options_.allowMultiple = true;
  // pic.bmp is outside the active filter and is still accepted, as the filter limits the listing
  // and not the answer.
  Automation::AnswerOpenFile({At("a.kvs"), At("pic.bmp")});
  FileDialogResult r;
  ASSERT_TRUE(ShowOpenFileDialog(options_, r));
  EXPECT_EQ(r.folder, dir_.string());
  EXPECT_EQ(r.names, (std::vector<std::string>{"a.kvs", "pic.bmp"}));
}

// With automation there is nobody to correct the name, so a refused file ends the dialog as not
// chosen.
TEST_F(FileDialogTest, AMissingFileIsRefusedAndLogged) {
  Automation::AnswerOpenFile({At("gone.kvs")});
  FileDialogResult r;
  EXPECT_FALSE(ShowOpenFileDialog(options_, r));
  // The reason in the answer part keeps its real line break, unlike the message text, whose break
  // is logged as "\n" in two characters.
  EXPECT_NE(ReadAll(log_).find("answer=refused (gone.kvs\nFile not found."), std::string::npos) << ReadAll(log_);
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAFile) {
  // Saving has to allow names that do not exist yet, such as "fresh" below.
  options_.fileMustExist = false;
  options_.overwritePrompt = true;
  FileDialogResult r;
  Automation::AnswerSaveFile(At("a.kvs"));
  // Answers are taken by kind of dialog, so this one waits for the question that follows the save
  // dialog. NO makes the save fail.
  Automation::AnswerMessageBox("NO");
  EXPECT_FALSE(ShowSaveFileDialog(options_, r));
  Automation::AnswerSaveFile(At("a.kvs"));
  Automation::AnswerMessageBox("YES");
  ASSERT_TRUE(ShowSaveFileDialog(options_, r));
  EXPECT_EQ(r.path, At("a.kvs"));
  // No answer for a message box is queued this time: fresh.KVS does not exist, so nothing is
  // asked.
  Automation::AnswerSaveFile(At("fresh"));  // the default extension is added
  ASSERT_TRUE(ShowSaveFileDialog(options_, r));
  EXPECT_EQ(r.path, At("fresh.KVS"));
  // The question carries the title of the save dialog as its caption.
  EXPECT_NE(ReadAll(log_).find("dialog messagebox caption=\"Select KVS Archive\" text=\"a.kvs already exists.\\nDo you "
                               "want to replace it?\" answer=NO"),
            std::string::npos)
      << ReadAll(log_);
}

TEST_F(FileDialogTest, UnansweredHeadlessDialogsCancelAndSaySo) {
  // Stderr is captured around both calls and read before the checks, so the checks can print
  // normally.
  testing::internal::CaptureStderr();
  FileDialogResult r;
  bool opened = ShowOpenFileDialog(options_, r);
  FolderDialogResult f;
  bool folder = ShowFolderDialog(kNoWindow, "Select folder to extract files to", dir_.string(), f);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(opened);
  EXPECT_FALSE(folder);
  EXPECT_NE(err.find("[open-file] Select KVS Archive (answer cancel)"), std::string::npos) << err;
  EXPECT_NE(err.find("[folder] Select folder to extract files to (answer cancel)"), std::string::npos) << err;
}

TEST_F(FileDialogTest, FolderAnsweredGivesPathAndDisplayName) {
  // The trailing slash must be gone from the path, or the display name would come out empty.
  Automation::AnswerFolder((dir_ / "sub").string() + "/");
  FolderDialogResult f;
  ASSERT_TRUE(ShowFolderDialog(kNoWindow, "Pick", "", f));
  EXPECT_EQ(f.path, (dir_ / "sub").string());
  EXPECT_EQ(f.displayName, "sub");
  // A file is not a folder and is refused.
  Automation::AnswerFolder(At("a.kvs"));
  EXPECT_FALSE(ShowFolderDialog(kNoWindow, "Pick", "", f));
  Automation::AnswerCancel();
  EXPECT_FALSE(ShowFolderDialog(kNoWindow, "Pick", "", f));
  // The root has no last component, so its name is the path itself.
  Automation::AnswerFolder("/");
  ASSERT_TRUE(ShowFolderDialog(kNoWindow, "Pick", "", f));
  EXPECT_EQ(f.displayName, "/");
}

// The open dialog is a real window: a name typed into its field and a
// click on Open choose the file; the default extension completes it.
TEST_F(FileDialogTest, TypedNameAndOpenButtonChooseTheFile) {
  DialogAnswers::SetScriptRunning(true);
  std::string error;
  // Types "b" without an extension; the checks after the join expect b.kvs, found through the
  // default extension "KVS" only if case is no obstacle.
  std::thread user([&] {
    if (!Automation::WaitWindow("Select KVS Archive", 3000, &error)) return;
    Automation::Type("b", &error);
    Automation::Click("Select KVS Archive", "&Open", &error);
    // Whatever happened, the dialog must not wait for ever.
    for (int i = 0; i < 200 && Automation::FindWindow("Select KVS Archive") != kNoWindow; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A dialog still open after two seconds adds the content of its name field to the error, which
    // tells what went wrong.
    WindowHandle left = Automation::FindWindow("Select KVS Archive");
    if (left) error += " name field: " + GetWindowText(Automation::FindControl(left, "#1103"));
    // Ends the script, so a dialog that is still open takes its default and the main thread gets
    // free.
    DialogAnswers::SetScriptRunning(false);
  });
  FileDialogResult r;
  bool chosen = ShowOpenFileDialog(options_, r);
  user.join();
  ASSERT_TRUE(chosen) << error;
  EXPECT_EQ(r.path, At("b.kvs"));
}

// Runs fn on a helper thread as the user of an open dialog; when fn is
// done the script "ends", so a dialog left open takes its default.
class User {
 public:
  // The flag is set before the thread starts and before the caller opens a dialog, so the dialog
  // finds a script running and waits for it.
  explicit User(std::function<void(std::string&)> fn) {
    DialogAnswers::SetScriptRunning(true);
    // Started in the body, not in the initialiser list: error_ is declared after thread_ and must
    // exist before fn writes to it.
    thread_ = std::thread([this, fn = std::move(fn)] {
      fn(error_);
      // Gives the dialog up to 300 * 10 ms, three seconds, to close by itself before the script
      // counts as ended.
      for (int i = 0; i < 300 && HasDialog(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      DialogAnswers::SetScriptRunning(false);
    });
  }
  // A test that leaves early still waits here; destroying a thread that can be joined would end
  // the program.
  ~User() { Join(); }
  // May be called again, as the destructor does. error_ is read after the thread has ended, so no
  // lock is needed.
  std::string Join() {
    if (thread_.joinable()) thread_.join();
    return error_;
  }

 private:
  // Any visible top-level window counts, so a nested message box keeps the script alive too.
  static bool HasDialog() {
    for (WindowHandle w : GetTopLevelWindows()) {
      if (IsWindowVisible(w)) return true;
    }
    return false;
  }
  std::thread thread_;
  std::string error_;
};

TEST_F(FileDialogTest, ListedFileChosenWithTheMouseIsOpened) {
  User user([](std::string& error) {
    // Item "#1102" is the list of files. Selecting a row must be enough for Open, with nothing
    // typed.
    Automation::Select("Select KVS Archive", "#1102", "b.kvs", &error);
    Automation::Click("Select KVS Archive", "&Open", &error);
  });
  FileDialogResult r;
  bool chosen = ShowOpenFileDialog(options_, r);
  std::string error = user.Join();
  ASSERT_TRUE(chosen) << error;
  EXPECT_EQ(r.path, At("b.kvs"));
}

TEST_F(FileDialogTest, ReplacingAFileAsksInANestedBox) {
  options_.fileMustExist = false;
  options_.overwritePrompt = true;
  User user([](std::string& error) {
    if (!Automation::WaitWindow("Select KVS Archive", 3000, &error)) return;
    Automation::Type("a.kvs", &error);
    Automation::Click("Select KVS Archive", "&Save", &error);
    // The nested box has the same caption as the dialog under it, so waiting for the title would
    // succeed too early; its text tells them apart.
    if (!Automation::WaitText("Select KVS Archive", "Do you want to replace it?", 3000, &error)) return;
    Automation::Click("Select KVS Archive", "&Yes", &error);
  });
  FileDialogResult r;
  bool chosen = ShowSaveFileDialog(options_, r);
  std::string error = user.Join();
  ASSERT_TRUE(chosen) << error;
  EXPECT_EQ(r.path, At("a.kvs"));
}

TEST_F(FileDialogTest, FolderPickedFromTheListIsReturned) {
  User user([](std::string& error) {
    // The label has brackets, but the result must carry the plain folder name. The path field
    // stays untouched, so OK takes the selected row.
    Automation::Select("Extract to", "#1202", "[sub]", &error);
    Automation::Click("Extract to", "OK", &error);
  });
  FolderDialogResult f;
  bool chosen = ShowFolderDialog(kNoWindow, "Extract to", dir_.string(), f);
  std::string error = user.Join();
  ASSERT_TRUE(chosen) << error;
  EXPECT_EQ(f.path, (dir_ / "sub").string());
  EXPECT_EQ(f.displayName, "sub");
}

// The path field takes a folder typed in: a missing one gets a box and the
// dialog stays; a relative one is found from the folder shown.
TEST_F(FileDialogTest, FolderTypedIntoThePathFieldIsReturned) {
  fs::create_directories(dir_ / "sub" / "deeper");
  User user([this](std::string& error) {
    if (!Automation::WaitWindow("Extract to", 3000, &error)) return;
    // The path field has the focus and is selected whole when the dialog opens, so this replaces
    // the start folder.
    Automation::Type((dir_ / "nowhere").string(), &error);
    Automation::Click("Extract to", "OK", &error);
    if (!Automation::WaitWindow("ERROR", 3000, &error)) return;
    Automation::Click("ERROR", "OK", &error);
    // The folder dialog is disabled while the box is open, so the click that follows has to wait
    // until the box is gone.
    for (int i = 0; i < 300 && Automation::FindWindow("ERROR") != kNoWindow; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Automation::Click("Extract to", "#1201", &error);
    Automation::Key("HOME", &error);
    // Home and then Shift+End select the whole field after the click, so that the new text
    // replaces the old.
    Automation::Key("SHIFT+END", &error);
    // The failed attempt must not have moved the folder shown, or this relative path would lead
    // elsewhere.
    Automation::Type("sub/deeper", &error);
    Automation::Click("Extract to", "OK", &error);
  });
  FolderDialogResult f;
  bool chosen = ShowFolderDialog(kNoWindow, "Extract to", dir_.string(), f);
  std::string error = user.Join();
  ASSERT_TRUE(chosen) << error << ReadAll(log_);
  EXPECT_EQ(f.path, (dir_ / "sub" / "deeper").string());
  EXPECT_EQ(f.displayName, "deeper");
  // The box names the path as typed, and its click was logged like a queued answer.
  EXPECT_NE(ReadAll(log_).find("dialog messagebox caption=\"ERROR\" text=\"The folder '" + (dir_ / "nowhere").string() +
                               "' does not exist.\""),
            std::string::npos)
      << ReadAll(log_);
}

// Every dialog of the platform, as it opens, leaves room for its captions
// at the installed font: the open, save and folder dialogs and the message
// boxes with each set of buttons.
TEST_F(FileDialogTest, EveryPlatformDialogHasRoomForItsCaptions) {
  // The title finds the window from the second thread, so it must equal the caption that show
  // gives the dialog.
  struct Case {
    const char* title;
    std::function<void()> show;
  };
  FileDialogResult r;
  FolderDialogResult f;
  const Case cases[] = {
      {"Select KVS Archive", [&] { ShowOpenFileDialog(options_, r); }},
      {"Save KV Bitmap-Font",
       [&] {
         FileDialogOptions save = options_;
         save.title = "Save KV Bitmap-Font";
         ShowSaveFileDialog(save, r);
       }},
      {"Select folder to extract files to",
       [&] { ShowFolderDialog(kNoWindow, "Select folder to extract files to", dir_.string(), f); }},
      {"QUESTION",
       [] { ShowMessageBox(kNoWindow, "Continue this operation?", "QUESTION", mbox::kYesNo | mbox::kIconQuestion); }},
      {"ERROR",
       [] { ShowMessageBox(kNoWindow, "Could not load bitmap!", "ERROR", mbox::kOkCancel | mbox::kIconError); }},
      {"READY", [] { ShowMessageBox(kNoWindow, "Files successfully extracted!", "READY", mbox::kOk); }},
  };
  // A new User for each case: the script starts and ends with each dialog, and none is left open
  // for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<TextOverflow> found;
    bool seen = false;
    User user([&](std::string& error) {
      if (!Automation::WaitWindow(c.title, 3000, &error)) return;
      WindowHandle dialog = Automation::FindWindow(c.title);
      seen = dialog != kNoWindow;
      // Measured while the dialog is open, as the controls are gone once it ends.
      found = FindTextOverflows(dialog);
      automation::DialogAnswer cancel;
      cancel.cancel = true;
      // Closes the dialog whatever its kind. If the window never came up this is not reached, and
      // the end of the script closes it.
      DialogAnswers::Give(cancel);
    });
    c.show();
    // Join comes before seen and found are read, since the second thread writes them.
    std::string error = user.Join();
    EXPECT_TRUE(seen) << error;
    // Reports each caption that does not fit, instead of stopping at the first.
    for (const TextOverflow& o : found) ADD_FAILURE() << DescribeOverflow(o);
  }
}

}  // namespace
}  // namespace nvx::platform
