/*
 * Runs the browser's main window and turns button clicks and list changes into archive operations.
 * Messages come through the static Proc to the one window object, then to Handle and Command,
 * which picks the handler; the handlers ask for files or folders, let the session do the work and
 * bring the controls up to date. Start must succeed before Run, since it creates the window and
 * gives the session its first archiver. Long operations put up a wait window and dispatch messages
 * between files, and the busy flag keeps a second command from starting meanwhile.
 */
#include "ArcBrowser/BrowserWindow.h"

#include "ArcBrowser/BrowserControls.h"
#include "ArcBrowser/WaitWindow.h"
#include "ArcBrowser/logic/ArchiverFilter.h"
#include "ArcBrowser/logic/ExtractPaths.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/SystemColors.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/FolderDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/Controls.h"

namespace nvx::arcbrowser {

using namespace nvx::platform;

namespace {

BrowserWindow* gWindow = nullptr;  // one browser per loaded module: its class exists once

constexpr int kSelectionFieldHeight = 17;

// Shows problems in boxes owned by the main window and keeps the windows
// painting between two files. A problem ends the operation, so its box
// comes without the wait window over it.
class WindowReporter : public SessionReporter {
 public:
  // Holds a reference to the wait window, so it has to be declared after it and destroyed before
  // it, as the handlers here do.
  WindowReporter(WindowHandle owner, WaitWindow& wait, const program::ProgramModule& module)
      : owner_(owner), wait_(wait), module_(module) {}
  void ShowError(const std::string& text) override {
    // Closing is final for the operation: a later KeepAlive still dispatches messages but does not
    // bring the pop-up back.
    wait_.Close();
    ShowMessageBox(owner_, text.c_str(), "ERROR", mbox::kOk | mbox::kIconError);
  }
  bool KeepGoing() override {
    wait_.KeepAlive();
    // A quit request that arrived among the messages just dispatched makes this false, and the
    // session then stops before the next file.
    return !module_.QuitRequested();
  }

 private:
  WindowHandle owner_;
  WaitWindow& wait_;
  const program::ProgramModule& module_;
};

// Boxes only, for the short operations that show no wait window.
class BoxReporter : public SessionReporter {
 public:
  explicit BoxReporter(WindowHandle owner) : owner_(owner) {}
  void ShowError(const std::string& text) override {
    ShowMessageBox(owner_, text.c_str(), "ERROR", mbox::kOk | mbox::kIconError);
  }

 private:
  WindowHandle owner_;
};

// Reads one list entry of unknown length by asking for the length first. The length leaves out the
// terminating zero, so "a.wad" reports 5, gets a buffer of 6 and is cut back to 5. A negative
// length means the index was refused and gives an empty string.
std::string ListText(WindowHandle list, int index) {
  LResult length = SendMessage(list, lb::kGetTextLen, WParam(index));
  if (length < 0) return "";
  std::string text(size_t(length) + 1, '\0');
  SendMessage(list, lb::kGetText, WParam(index), LParam(text.data()));
  text.resize(size_t(length));
  return text;
}

}  // namespace

BrowserWindow::BrowserWindow(program::ProgramModule& module)
    : module_(module), session_(module.Kernel(), module.FileSystem()), folders_(module.FileSystem()) {
  // Set here rather than in Start, so that messages sent while the window is being created already
  // reach Handle.
  gWindow = this;
}

LResult BrowserWindow::Proc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  // Without a browser object, before construction or after Stop, messages get the system's default
  // treatment.
  return gWindow ? gWindow->Handle(window, code, wparam, lparam) : DefWindowProc(window, code, wparam, lparam);
}

WindowHandle BrowserWindow::Item(int id) const { return GetDlgItem(frame_.Main(), id); }

bool BrowserWindow::Start() {
  const program::MainWindowLayout layout{.className = kClassName,
                                         .title = kTitle,
                                         .width = kWindowWidth,
                                         .height = kWindowHeight,
                                         .styles = style::kCaption | style::kSystemMenu,
                                         .exStyles = 0,
                                         .background = GetSystemColor(SystemColor::ButtonFace),
                                         .proc = &BrowserWindow::Proc,
                                         .prefix = kPrefix};
  // A missing file system is checked first because the archiver list is read from it.
  if (!module_.FileSystem() || !frame_.Open(module_, layout)) return false;
  CreateControls();
  EnableArchiveButtons(false);
  // This comes after the controls exist, for it fills one of them, and before the window is shown,
  // so a browser without archivers closes again without having appeared.
  if (!FillArchiverList()) {
    frame_.Close();
    return false;
  }
  // Needs the archiver that FillArchiverList has just given to the session.
  ApplyButtonRule();
  ShowWindow(frame_.Main(), ShowCommand::Show);
  return true;
}

void BrowserWindow::Run() {
  frame_.RunLoop(module_);
  // The loop has ended by now, but the archiver still has to be told to close an archive that was
  // left open.
  CloseArchive();
}

void BrowserWindow::Stop() {
  // The frame closes while gWindow is still set, so messages sent during the closing still find
  // their handler.
  frame_.Close();
  gWindow = nullptr;
}

void BrowserWindow::CreateControls() {
  // The font is a member because the window and its controls go on using it after this call. The
  // main window gets it as well, and the wait window takes its text font from there.
  font_ = Font("Arial", 15);
  SetWindowFont(frame_.Main(), font_, false);
  platform::CreateControls(frame_.Main(), BrowserControls(), module_.Self(), font_);
}

bool BrowserWindow::FillArchiverList() {
  WindowHandle list = Item(kArchiverList);
  // Index -1 addresses the closed selection field instead of an entry of the drop-down list.
  SendMessage(list, cb::kSetItemHeight, WParam(-1), kSelectionFieldHeight);
  IFileSystem* fs = module_.FileSystem();
  // Archivers are numbered from 0 without gaps; the first null ends the list.
  for (int n = 0; fs->GetArchiver; ++n) {
    IArchiver* archiver = fs->GetArchiver(n);
    if (!archiver) break;
    const char* name = archiver->GetName ? archiver->GetName() : nullptr;
    LResult index = SendMessage(list, cb::kAddString, 0, LParam(name ? name : ""));
    // The list sorts by name, so an entry's place says nothing about the archiver's number. The
    // pointer is stored with the entry at the index the insertion returned, and later lookups go
    // through it.
    SendMessage(list, cb::kSetItemData, WParam(index), LParam(archiver));
  }
  if (SendMessage(list, cb::kGetCount) <= 0) {
    ShowError("No active NVX-Archivers were found!\nProgram can't continue!");
    return false;
  }
  SendMessage(list, cb::kSetCurSel, 0);
  // Entry 0 is the first by name, not necessarily archiver 0, so the pointer is read back from the
  // list.
  LResult data = SendMessage(list, cb::kGetItemData, 0);
  if (data == 0 || data == kListError) {
    ShowError("INTERNAL ERROR!\nProgram can't continue!");
    return false;
  }
  session_.SetArchiver(reinterpret_cast<IArchiver*>(data));
  return true;
}

// Hides the buttons for operations the chosen archiver does not support. Visibility follows the
// archiver, while EnableArchiveButtons follows whether an archive is open; the two are
// independent, and a change of archiver needs this rule applied again.
void BrowserWindow::ApplyButtonRule() {
  const std::pair<int, int> rule[] = {{kCreateButton, ARCHIVER_CREATE_ARCHIVES},
                                      {kAddButton, ARCHIVER_CREATE_CONTENTS},
                                      {kRemoveButton, ARCHIVER_REMOVE_CONTENTS},
                                      {kDefragButton, ARCHIVER_DEFRAGMENT}};
  for (auto [id, operation] : rule)
    ShowWindow(Item(id), session_.Supports(operation) ? ShowCommand::Show : ShowCommand::Hide);
}

void BrowserWindow::EnableArchiveButtons(bool enable) {
  for (int id : kArchiveButtons) EnableWindow(Item(id), enable);
}

LResult BrowserWindow::Handle(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kClose:
      // The wait window shares this window class, so its messages arrive here too. A close sent to
      // it is swallowed and leaves it standing; one sent to the main window just raises the quit
      // request, and the loop's end does the rest.
      if (window == frame_.Main()) module_.RequestQuit();
      return 0;
    case msg::kCommand:
      // The low word carries the control's id, the high word what happened to it.
      if (window == frame_.Main()) Command(LowWord(intptr_t(wparam)), HighWord(intptr_t(wparam)));
      return 0;
    default: return DefWindowProc(window, code, wparam, lparam);
  }
}

void BrowserWindow::Command(int id, int notification) {
  // Messages are dispatched during a long operation, so a click could otherwise start a second one
  // on the same session. The Quit button is ignored too, but closing the window still works, as
  // that goes through Handle.
  if (busy_) return;
  if (id == kArchiverList) {
    if (notification == notify::kComboSelectionChange) ArchiverChanged();
    return;
  }
  if (notification != notify::kButtonClicked) return;
  switch (id) {
    case kQuitButton: module_.RequestQuit(); break;
    case kOpenButton: OpenArchive(); break;
    case kCreateButton: CreateArchive(); break;
    case kCloseButton: CloseArchive(); break;
    case kAddButton: AddFiles(); break;
    case kRemoveButton: RemoveFiles(); break;
    case kExtractButton: Extract(); break;
    case kDefragButton: Defragment(); break;
    // Index -1 means the whole list, and 1 means select.
    case kSelectAllButton: SendMessage(Item(kContentsList), lb::kSetSel, 1, -1); break;
    default: break;
  }
}

// The combo box already shows the new entry when this runs, so each way of turning the change down
// has to put the old entry back.
void BrowserWindow::ArchiverChanged() {
  WindowHandle list = Item(kArchiverList);
  LResult index = SendMessage(list, cb::kGetCurSel);
  LResult data = index < 0 ? 0 : SendMessage(list, cb::kGetItemData, WParam(index));
  if (data == 0 || data == kListError) return SelectArchiverEntry(session_.Archiver());
  auto* archiver = reinterpret_cast<IArchiver*>(data);
  // Choosing the current archiver again must not close its archive.
  if (archiver == session_.Archiver()) return;
  if (session_.IsOpen()) {
    int answer = ShowMessageBox(frame_.Main(),
                                "The currently open archive will be closed if you change the NVX-Archiver!\n"
                                "Continue this operation?\n",
                                "Change Archiver", mbox::kYesNo | mbox::kIconQuestion);
    if (answer != kIdYes) return SelectArchiverEntry(session_.Archiver());
    // Has to come before SetArchiver: the session closes its handle through the archiver it holds
    // at that moment, and the handle belongs to the old one.
    CloseArchive();
  }
  session_.SetArchiver(archiver);
  ApplyButtonRule();
}

// Searches from the top for the archiver's name and selects what it finds; an archiver without a
// name leaves the selection as it is.
void BrowserWindow::SelectArchiverEntry(IArchiver* archiver) {
  const char* name = archiver && archiver->GetName ? archiver->GetName() : nullptr;
  if (name) SendMessage(Item(kArchiverList), cb::kSelectString, WParam(-1), LParam(name));
}

// Shared by opening and creating; the title also serves as the key under which the last folder is
// looked up and noted, so the two keep separate folders. Leaves path untouched and returns false
// when the dialog gives no file.
bool BrowserWindow::AskFileName(const char* title, bool mustExist, std::string& path) {
  FileDialogOptions options;
  options.owner = frame_.Main();
  options.title = title;
  // Relies on an archiver being set, which Start guarantees before a button can be clicked.
  options.filters = ArchiverFilter(*session_.Archiver());
  options.startFolder = folders_.StartFor(title);
  options.pathMustExist = true;
  // Creating passes false here, since its file need not exist yet; the folder must exist in both
  // cases.
  options.fileMustExist = mustExist;
  options.refuseReadOnly = true;
  FileDialogResult result;
  if (!ShowOpenFileDialog(options, result)) return false;
  path = result.path;
  // When the dialog names no folder, it is taken from the chosen path.
  folders_.Chose(title, result.folder.empty() ? FolderOf(result.path) : result.folder);
  return true;
}

void BrowserWindow::OpenArchive() {
  // The current archive closes before the dialog opens, so cancelling leaves the browser with none
  // open.
  CloseArchive();
  std::string path;
  if (!AskFileName("Open Archive", true, path)) return;
  if (!session_.Open(path))
    return ShowError("An error occured while opening the NVX-Archive!\nLook at the console for details!\n");
  TakeIntoUse(path);
}

void BrowserWindow::CreateArchive() {
  // As with opening, a cancelled dialog or a failed creation ends with no archive open.
  CloseArchive();
  std::string path;
  if (!AskFileName("Create Archive", false, path)) return;
  if (!session_.Create(path))
    return ShowError("An error occured while creating the NVX-Archive!\nLook at the console for details!\n");
  TakeIntoUse(path);
}

// The path shows last: once it does, the buttons and the list are ready.
void BrowserWindow::TakeIntoUse(const std::string& path) {
  {
    // The inner block ends the wait window's life before the path is set and before the damage
    // warning can open.
    WaitWindow wait(frame_.Main(), module_.Self());
    EnableArchiveButtons(true);
    RefillContents();
  }
  SetWindowText(Item(kArchiveField), path.c_str());
  folders_.ArchiveUsed(session_.ArchivePath());
  if (!session_.Damage().empty()) {
    std::string text = "The archive is damaged: " + session_.Damage() +
                       ".\nIt is opened read-only: its contents are listed and those that are whole can be "
                       "extracted; nothing is written to it.";
    ShowMessageBox(frame_.Main(), text.c_str(), "WARNING", mbox::kOk | mbox::kIconWarning);
  }
}

void BrowserWindow::RefillContents() {
  WindowHandle list = Item(kContentsList);
  // Clearing the list also drops the selection, so after a refill nothing is selected.
  SendMessage(list, lb::kResetContent);
  // Hidden while it fills, so that a long list is not redrawn for each added name.
  ShowWindow(list, ShowCommand::Hide);
  for (const std::string& name : session_.ContentNames()) SendMessage(list, lb::kAddString, 0, LParam(name.c_str()));
  ShowWindow(list, ShowCommand::Show);
}

void BrowserWindow::CloseArchive() {
  // Makes a call without an open archive harmless, which the open, create and run paths rely on.
  if (!session_.IsOpen()) return;
  SendMessage(Item(kContentsList), lb::kResetContent);
  EnableArchiveButtons(false);
  SetWindowText(Item(kArchiveField), "");
  session_.Close();
}

void BrowserWindow::AddFiles() {
  // A refusal comes before the dialog: there is nothing to choose for.
  BoxReporter boxes(frame_.Main());
  if (session_.RefusesWrites(boxes)) return;
  FileDialogOptions options;
  options.owner = frame_.Main();
  options.title = "Add Files";
  options.filters = "All Files|*.*";
  options.startFolder = folders_.StartFor(options.title);
  options.pathMustExist = true;
  options.fileMustExist = true;
  options.refuseReadOnly = true;
  options.allowMultiple = true;
  options.changeDirectory = true;
  FileDialogResult chosen;
  if (!ShowOpenFileDialog(options, chosen)) return;
  folders_.Chose(options.title, chosen.folder);
  // Set before the wait window is built, because its constructor already dispatches messages.
  busy_ = true;
  WaitWindow wait(frame_.Main(), module_.Self());
  WindowReporter reporter(frame_.Main(), wait, module_);
  // A stopped run may still have added earlier files, so the list is read again then as well as
  // after a complete run.
  if (session_.AddFiles(chosen.folder, chosen.names, reporter) != ArchiveSession::AddResult::Broken) RefillContents();
  busy_ = false;
}

void BrowserWindow::RemoveFiles() {
  BoxReporter boxes(frame_.Main());
  // The list is refilled after a removal because the session, not the list box, knows what is
  // left.
  if (session_.Remove(SelectedNames(), boxes)) RefillContents();
}

void BrowserWindow::Defragment() {
  // Starts as Failed and lives outside the block, so the result can be shown after the wait window
  // has gone.
  ArchiveSession::DefragResult result{ArchiveSession::DefragResult::Failed, 0, 0};
  busy_ = true;
  {
    // Compaction copies every content that moves: long for a big archive.
    WaitWindow wait(frame_.Main(), module_.Self());
    WindowReporter reporter(frame_.Main(), wait, module_);
    result = session_.Defragment(reporter);
  }
  busy_ = false;
  // Needs no box here: the session has passed refusals and failed compactions to the reporter.
  if (result.kind == ArchiveSession::DefragResult::Failed) return;
  std::string text = "There is nothing to gain: the archive has no unused bytes.";
  if (result.kind == ArchiveSession::DefragResult::Compacted) {
    text = "The archive was defragmented: it went from " + std::to_string(result.sizeBefore) + " to " +
           std::to_string(result.sizeAfter) + " bytes.";
  }
  ShowMessageBox(frame_.Main(), text.c_str(), "READY", mbox::kOk);
}

void BrowserWindow::Extract() {
  std::vector<std::string> names = SelectedNames();
  if (names.empty()) return ShowError("You have not selected any file to extract!");
  FolderDialogResult chosen;
  const std::string title = "Select folder to extract files to";
  if (!ShowFolderDialog(frame_.Main(), title, folders_.StartFor(title), chosen)) return;
  folders_.Chose(title, chosen.path);
  // The dialog's path and display name together decide the real target; an empty result means the
  // choice cannot be used as a folder.
  std::string folder = ExtractFolder(chosen.path, chosen.displayName);
  if (folder.empty()) return ShowError("Can't extract to that folder");
  busy_ = true;
  bool extracted = false;
  {
    WaitWindow wait(frame_.Main(), module_.Self());
    WindowReporter reporter(frame_.Main(), wait, module_);
    // False covers a failure, a quit request and damaged contents left out, so the success box
    // appears just when the whole selection was written.
    extracted = session_.Extract(names, folder, reporter);
  }
  // The wait window is gone before the box opens, so it covers nothing.
  if (extracted) ShowMessageBox(frame_.Main(), "Files successfully extracted!", "READY", mbox::kOk);
  busy_ = false;
}

// Asks for the number of selected entries, then for their indexes, and turns these into names in
// list order. A count of zero or an error value gives an empty result.
std::vector<std::string> BrowserWindow::SelectedNames() const {
  WindowHandle list = Item(kContentsList);
  LResult count = SendMessage(list, lb::kGetSelCount);
  if (count <= 0) return {};
  std::vector<int> indexes(static_cast<size_t>(count));
  LResult got = SendMessage(list, lb::kGetSelItems, WParam(count), LParam(indexes.data()));
  std::vector<std::string> names;
  // The loop runs to the number of indexes really delivered; an error value, being negative, adds
  // no names.
  for (LResult i = 0; i < got; ++i) names.push_back(ListText(list, indexes[size_t(i)]));
  return names;
}

void BrowserWindow::ShowError(const char* text) const {
  ShowMessageBox(frame_.Main(), text, "ERROR", mbox::kOk | mbox::kIconError);
}

}  // namespace nvx::arcbrowser
