/*
 * Runs the sprite archive editor: window messages arrive at Proc, go on to Handle and Command, and
 * end in an action on the sprite list held in memory. The list box and fields mirror that list,
 * and editing_ ties the fields to one record. Edits reach the record at once but the file only
 * through Save. Start must succeed before Run, since the actions use the file system it checks
 * for; Stop comes last.
 */
#include "KVSCreator/EditorWindow.h"

#include <cstdlib>

#include "KVSCreator/EditorControls.h"
#include "formats/kvs/KvsReader.h"
#include "formats/kvs/KvsWriter.h"
#include "platform/canvas/SystemColors.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/Controls.h"

namespace nvx::kvs {

using namespace nvx::platform;

namespace {

EditorWindow* gWindow = nullptr;  // the class exists once per loaded module

constexpr int kTypedLimit = 32;       // characters a name or texture field takes
constexpr size_t kNumberLength = 15;  // characters of a rectangle field converted

// An emptied field reads as 0, because atoi returns 0 when it finds no digits.
int16_t FieldNumber(WindowHandle field) {
  std::string text = GetWindowText(field).substr(0, kNumberLength);
  return int16_t(std::atoi(text.c_str()));
}

// Shared by Load and Create, which add their own options. Without a file system or current folder
// the start folder is empty text, not a null pointer.
FileDialogOptions ArchiveDialog(WindowHandle owner, const char* title, IFileSystem* fs) {
  FileDialogOptions options;
  options.owner = owner;
  options.title = title;
  options.filters = "KVS Archive|*.KVS";
  options.defaultExtension = "KVS";
  const char* folder = fs ? fs->GetCurrentDir() : nullptr;
  options.startFolder = folder ? folder : "";
  return options;
}

}  // namespace

// Set before Start makes the window, so that Proc finds the object when the first messages arrive.
EditorWindow::EditorWindow(program::ProgramModule& module, PrintFunction print) : module_(module), print_(print) {
  gWindow = this;
}

// A window procedure gets no object pointer, hence the global. Once Stop has cleared it, late
// messages fall through to the default handling.
LResult EditorWindow::Proc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  return gWindow ? gWindow->Handle(window, code, wparam, lparam) : DefWindowProc(window, code, wparam, lparam);
}

WindowHandle EditorWindow::Item(int id) const { return GetDlgItem(frame_.Main(), id); }

bool EditorWindow::Start() {
  const program::MainWindowLayout layout{.className = "KVS_CLASS",
                                         .title = "KVS Creator 1.0",
                                         .width = 309,
                                         .height = 410,
                                         .styles = style::kCaption | style::kSystemMenu | style::kSizingFrame,
                                         .exStyles = exstyle::kAcceptFiles,
                                         .background = GetSystemColor(SystemColor::ButtonFace),
                                         .proc = &EditorWindow::Proc,
                                         .prefix = "KVS Creator: "};
  // Load, Create, Open and Save dereference the file system without a test of their own; this
  // check is what lets them.
  if (!module_.FileSystem() || !frame_.Open(module_, layout)) return false;
  CreateControls();
  // The empty state is set before the window is shown, so it first appears with the archive
  // buttons and sprite fields disabled.
  EnableArchiveButtons(false);
  ShowSprite(-1);
  ShowWindow(frame_.Main(), ShowCommand::Show);
  return true;
}

void EditorWindow::CreateControls() {
  font_ = Font("MS Sans Serif", 8);
  SetWindowFont(frame_.Main(), font_, false);
  platform::CreateControls(frame_.Main(), EditorControls(), module_.Self(), font_);
  for (int id : {kNameField, kTextureField}) SendMessage(Item(id), em::kLimitText, kTypedLimit);
}

// Close comes after the loop, while the window still exists, because it asks its question over
// that window and resets the controls.
void EditorWindow::Run() {
  frame_.RunLoop(module_, true);
  Close();
}

void EditorWindow::Stop() {
  // The frame goes first, while messages sent during its closing can still reach Handle.
  frame_.Close();
  gWindow = nullptr;
}

LResult EditorWindow::Handle(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kClose:
      // The default handling would destroy the window here. Asking for the quit and returning 0
      // keeps it alive until Run has called Close.
      if (window == frame_.Main()) module_.RequestQuit();
      return 0;
    case msg::kDropFiles: return 0;  // the window takes dropped files and does nothing with them
    case msg::kCommand:
      if (window == frame_.Main()) Command(LowWord(intptr_t(wparam)), HighWord(intptr_t(wparam)));
      return 0;
    default: return DefWindowProc(window, code, wparam, lparam);
  }
}

void EditorWindow::Command(int id, int notification) {
  // Notification codes have meaning per control class, so the list is told apart by its id before
  // any code is compared with those of fields and buttons.
  if (id == kSpriteList) {
    if (notification == notify::kListSelectionChange) SelectionChanged();
    return;
  }
  if (notification == notify::kEditChange) return FieldChanged(id);
  if (notification != notify::kButtonClicked) return;
  switch (id) {
    case kQuitButton: module_.RequestQuit(); break;
    case kLoadButton: Load(); break;
    case kCreateButton: Create(); break;
    case kSaveButton: Save(); break;
    case kCloseButton: Close(); break;
    case kAddButton: AddSprite(); break;
    case kRemoveButton: RemoveSprite(); break;
    case kAlphaCheck:
      if (editing_ >= 0)
        sprites_.At(size_t(editing_)).SetAlphaBlending(SendMessage(Item(kAlphaCheck), bm::kGetCheck) == 1);
      break;
    default: break;
  }
}

// Cancelling the dialog leaves the open archive as it is. A failed read does not: Open has closed
// the old archive by then.
void EditorWindow::Load() {
  FileDialogOptions options = ArchiveDialog(frame_.Main(), "Select KVS Archive", module_.FileSystem());
  FileDialogResult chosen;
  if (!ShowOpenFileDialog(options, chosen)) return;
  if (!Open(chosen.path)) ShowError("Error while opening the KVS Archive!");
}

void EditorWindow::Create() {
  FileDialogOptions options = ArchiveDialog(frame_.Main(), "Select new KVS Archive name", module_.FileSystem());
  options.overwritePrompt = true;
  options.refuseReadOnly = true;
  FileDialogResult chosen;
  if (!ShowSaveFileDialog(options, chosen)) return;
  // The empty archive is on disk before the old one is closed; Open then reads it back the same
  // way as a loaded one.
  if (!CreateKvs(*module_.FileSystem(), print_, chosen.path.c_str()))
    return ShowError("Error while creating KVS Archive!");
  Open(chosen.path);
}

bool EditorWindow::Open(const std::string& path) {
  // Closing first may save the old archive, which needs its path and sprites still in place. The
  // new sprites are read into a separate vector, so a failed read leaves the editor empty and
  // closed.
  Close();
  std::vector<SpriteEntry> read;
  if (!ReadKvs(*module_.FileSystem(), print_, path.c_str(), read)) return false;
  for (const SpriteEntry& sprite : read) sprites_.Add(sprite);
  RefillList(-1);
  path_ = path;
  SetWindowText(Item(kArchiveField), path.c_str());
  EnableArchiveButtons(true);
  return true;
}

void EditorWindow::Save() {
  if (!path_.empty()) SaveKvs(*module_.FileSystem(), print_, path_.c_str(), sprites_.Entries());
}

// Asks whenever there are sprites, changed or not. Save and the printed line need path_, so it is
// cleared after both. It also runs with nothing open, as before the first Load, and then prints
// nothing.
void EditorWindow::Close() {
  if (sprites_.Count() > 0 && ShowMessageBox(frame_.Main(), "Would you like to save the open KVS Archive?", "QUESTION",
                                             mbox::kYesNo | mbox::kIconQuestion) == kIdYes)
    Save();
  sprites_.Clear();
  SendMessage(Item(kSpriteList), lb::kResetContent);
  if (!path_.empty()) module_.Print(("KVS Creator: KVS Archive " + path_ + " closed!\n").c_str());
  path_.clear();
  EnableArchiveButtons(false);
  SetWindowText(Item(kArchiveField), "");
  ShowSprite(-1);
}

void EditorWindow::AddSprite() {
  if (sprites_.Count() >= kMaxSpriteCount) return;  // the editor counts sprites in 16 bits
  // Add returns the place the sprite got in the list, which need not be the end.
  int index = int(sprites_.Add(SpriteEntry()));
  RefillList(index);
  ShowSprite(index);
  SetFocus(Item(kNameField));
}

void EditorWindow::RemoveSprite() {
  if (editing_ < 0) return;
  sprites_.RemoveAt(size_t(editing_));
  // Removal shifts the later sprites down by one, so the indexes stored in the list box must be
  // rebuilt.
  RefillList(-1);
  ShowSprite(-1);
}

void EditorWindow::SelectionChanged() {
  WindowHandle list = Item(kSpriteList);
  LResult selected = SendMessage(list, lb::kGetCurSel);
  ShowSprite(selected < 0 ? -1 : int(SendMessage(list, lb::kGetItemData, WParam(selected))));
}

// Every change of a field's text goes straight into the sprite's record.
void EditorWindow::FieldChanged(int id) {
  // ShowSprite's own filling also raises change notifications. Without filling_, setting X1 would
  // store a rectangle still made of the previous sprite's Y1, X2 and Y2.
  if (filling_ || editing_ < 0) return;
  SpriteEntry& sprite = sprites_.At(size_t(editing_));
  if (id == kNameField) {
    // A new name can move the sprite to another place, so editing_ takes the returned index, and
    // the reference above must not be used afterwards. Only the list is refilled; rewriting the
    // field would disturb the typing.
    editing_ = int(sprites_.Rename(size_t(editing_), GetWindowText(Item(kNameField))));
    RefillList(editing_);
  } else if (id == kTextureField) {
    sprite.SetTexture(GetWindowText(Item(kTextureField)));
  } else if (id == kX1Field || id == kY1Field || id == kX2Field || id == kY2Field) {
    sprite.SetRect(FieldNumber(Item(kX1Field)), FieldNumber(Item(kY1Field)), FieldNumber(Item(kX2Field)),
                   FieldNumber(Item(kY2Field)));
  }
}

// The list shows the sprites by name; each item keeps its sprite's index.
void EditorWindow::RefillList(int select) {
  WindowHandle list = Item(kSpriteList);
  SendMessage(list, lb::kResetContent);
  for (size_t i = 0; i < sprites_.Count(); ++i) {
    // The sorted list box answers with the row the name landed in, and the index is attached to
    // that row.
    LResult at = SendMessage(list, lb::kAddString, 0, LParam(sprites_.At(i).Name().c_str()));
    SendMessage(list, lb::kSetItemData, WParam(at), LParam(i));
  }
  // Rows move while names are added, so the one to select is searched for by its stored index once
  // all are in. With -1 the loop does not start.
  for (LResult at = 0; select >= 0 && at < LResult(sprites_.Count()); ++at) {
    if (SendMessage(list, lb::kGetItemData, WParam(at)) == select) SendMessage(list, lb::kSetCurSel, WParam(at));
  }
}

// index -1: no sprite; the fields are emptied and disabled.
void EditorWindow::ShowSprite(int index) {
  editing_ = index;
  filling_ = true;
  const SpriteEntry* sprite = index >= 0 ? &sprites_.At(size_t(index)) : nullptr;
  SetWindowText(Item(kNameField), sprite ? sprite->Name().c_str() : "");
  SetWindowText(Item(kTextureField), sprite ? sprite->Texture().c_str() : "");
  const int values[] = {sprite ? sprite->X1() : 0, sprite ? sprite->Y1() : 0, sprite ? sprite->X2() : 0,
                        sprite ? sprite->Y2() : 0};
  // values and kRectFields must keep the same order: X1, Y1, X2, Y2.
  for (size_t i = 0; i < 4; ++i) SetWindowText(Item(kRectFields[i]), sprite ? std::to_string(values[i]).c_str() : "");
  SendMessage(Item(kAlphaCheck), bm::kSetCheck, sprite && sprite->AlphaBlending() == 1 ? 1 : 0);
  for (int id : kSpriteFields) EnableWindow(Item(id), sprite != nullptr);
  if (!sprite) SendMessage(Item(kSpriteList), lb::kSetCurSel, WParam(-1));
  filling_ = false;
}

void EditorWindow::EnableArchiveButtons(bool enable) {
  for (int id : kArchiveButtons) EnableWindow(Item(id), enable);
}

void EditorWindow::ShowError(const char* text) const {
  ShowMessageBox(frame_.Main(), text, "ERROR", mbox::kOk | mbox::kIconError);
}

}  // namespace nvx::kvs
