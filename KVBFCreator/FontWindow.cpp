/*
 * Runs the font creator's main window: the user loads a bitmap of letters, enters the font
 * parameters, picks an output path and gets a font file. Start opens the frame and builds the
 * controls, Run pumps messages and Stop takes everything down. Window messages enter through a
 * static procedure that forwards them to the single live object, where button clicks lead to
 * loading or creating. The loaded sheet and its flag are shared by painting and font creation, and
 * the parameters stay in the object, so the dialog reopens with the last values.
 */
#include "KVBFCreator/FontWindow.h"

#include "KVBFCreator/FontParamsDialog.h"
#include "formats/kvbf/FontMeasurer.h"
#include "formats/kvbf/KvbfWriter.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/SystemColors.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/Controls.h"

namespace nvx::kvbf {

using namespace nvx::platform;

namespace {

FontWindow* gWindow = nullptr;  // the class exists once per loaded module

constexpr const char* kClassName = "KVBF_CLASS";
constexpr uint32_t kStyles = style::kCaption | style::kSystemMenu;
constexpr uint32_t kExStyles = exstyle::kControlParent;
enum ItemId : int { kQuitButton = 101, kLoadButton, kCreateButton, kSheetGroup, kSheetPane };

// Wide enough for "Load Bitmap" in the window's font inside a button's edges
// and focus frame; the frame and the sheet take the rest of the width.
constexpr int kButtonWidth = 100;
// The three distances nest with gaps of 5. In a client area 300 wide the buttons start at 190, the
// group box runs from 7 to 185 and the sheet pane from 15 to 180.
constexpr int kButtonsX = kButtonWidth + 10;   // from the right edge
constexpr int kGroupRoom = kButtonWidth + 22;  // what the group box leaves free
constexpr int kSheetRoom = kButtonWidth + 35;  // what the sheet pane leaves free

// A missing file system or folder gives an empty string, since a std::string must not be built
// from a null pointer.
std::string StartFolder(IFileSystem* fs) {
  const char* folder = fs ? fs->GetCurrentDir() : nullptr;
  return folder ? folder : "";
}

}  // namespace

// Set here, before Start opens the window, so that messages sent during creation already reach
// Handle.
FontWindow::FontWindow(program::ProgramModule& module, void (*print)(const char*)) : module_(module), print_(print) {
  gWindow = this;
}

// Without a live object, as after Stop, messages still get their default handling.
LResult FontWindow::Proc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  return gWindow ? gWindow->Handle(window, code, wparam, lparam) : DefWindowProc(window, code, wparam, lparam);
}

WindowHandle FontWindow::Item(int id) const { return GetDlgItem(frame_.Main(), id); }

bool FontWindow::Start() {
  const program::MainWindowLayout layout{.className = kClassName,
                                         .title = "KV Bitmap Font Creator 1.0",
                                         .width = 320,
                                         .height = 200,
                                         .styles = kStyles,
                                         .exStyles = kExStyles,
                                         .background = GetSystemColor(SystemColor::ButtonFace),
                                         .proc = &FontWindow::Proc,
                                         .prefix = "KVBF Creator: "};
  // The file system is required up front because CreateFont dereferences it without a check. The
  // dialog is registered only once the frame is open, so a failed start has no template to remove.
  if (!module_.FileSystem() || !frame_.Open(module_, layout)) return false;
  RegisterFontParamsDialog(module_.Self());
  CreateControls();
  ShowWindow(frame_.Main(), ShowCommand::Show);
  SetFocus(Item(kLoadButton));
  return true;
}

void FontWindow::CreateControls() {
  WindowHandle main = frame_.Main();
  Rect client = GetClientRect(main);
  int cw = client.Width(), ch = client.Height();
  const uint32_t child = style::kChild | style::kVisible;
  CreateWindow(kButtonClass, "Quit", child | style::kTabStop, 0, cw - kButtonsX, ch - 30, kButtonWidth, 25, main,
               kQuitButton, module_.Self(), nullptr);
  CreateWindow(kButtonClass, "Load Bitmap", child | style::kTabStop | bs::kDefPushButton, 0, cw - kButtonsX, ch - 60,
               kButtonWidth, 25, main, kLoadButton, module_.Self(), nullptr);
  // Disabled until LoadBitmap has succeeded for the first time.
  CreateWindow(kButtonClass, "Create Font", child | style::kTabStop | style::kDisabled, 0, cw - kButtonsX, ch - 90,
               kButtonWidth, 25, main, kCreateButton, module_.Self(), nullptr);
  CreateWindow(kButtonClass, "Font Bitmap", child | bs::kGroupBox, 0, 7, 3, cw - kGroupRoom, ch - 7, main, kSheetGroup,
               module_.Self(), nullptr);
  // The pane uses the main window's own class, so its paint messages also arrive in Handle, which
  // tells the two apart by handle.
  pane_ = CreateWindow(kClassName, "", child, 0, 15, 20, cw - kSheetRoom, ch - 30, main, kSheetPane, module_.Self(),
                       nullptr);
  font_ = Font("Arial", 15);
  SetWindowFont(main, font_, false);
  for (int id : {kQuitButton, kLoadButton, kCreateButton, kSheetGroup}) SetWindowFont(Item(id), font_, false);
}

void FontWindow::Layout(int cw, int ch) {
  // A size message can come before CreateControls has run. The pane is created last, so once it is
  // set the other controls exist too.
  if (pane_ == kNoWindow) return;
  MoveWindow(Item(kQuitButton), cw - kButtonsX, ch - 30, kButtonWidth, 25, true);
  MoveWindow(Item(kLoadButton), cw - kButtonsX, ch - 60, kButtonWidth, 25, true);
  MoveWindow(Item(kCreateButton), cw - kButtonsX, ch - 90, kButtonWidth, 25, true);
  MoveWindow(pane_, 15, 20, cw - kSheetRoom, ch - 30, true);
  MoveWindow(Item(kSheetGroup), 7, 3, cw - kGroupRoom, ch - 7, true);
}

void FontWindow::Run() { frame_.RunLoop(module_); }

// gWindow is cleared after the frame closes, so messages sent while closing still find the object.
void FontWindow::Stop() {
  sheet_ = Bitmap();
  UnregisterFontParamsDialog(module_.Self());
  frame_.Close();
  gWindow = nullptr;
}

LResult FontWindow::Handle(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  // Painting is the one message handled for the pane; its others fall through to the default
  // procedure below.
  if (window == pane_ && code == msg::kPaint) {
    PaintSheet(window);
    return 0;
  }
  if (window != frame_.Main()) return DefWindowProc(window, code, wparam, lparam);
  switch (code) {
    // Closing only asks the module to quit; the window itself is closed in Stop.
    case msg::kClose: module_.RequestQuit(); return 0;
    case msg::kSize: Layout(LowWord(lparam), HighWord(lparam)); return 0;
    case msg::kCommand: break;
    default: return DefWindowProc(window, code, wparam, lparam);
  }
  if (HighWord(intptr_t(wparam)) != notify::kButtonClicked) return 0;
  switch (LowWord(intptr_t(wparam))) {
    case kQuitButton: module_.RequestQuit(); break;
    case kLoadButton: LoadBitmap(); break;
    case kCreateButton: CreateFont(); break;
    default: break;
  }
  return 0;
}

void FontWindow::PaintSheet(WindowHandle pane) {
  PaintInfo paint;
  // BeginPaint may give no canvas, in which case nothing is drawn, but EndPaint is still called to
  // match it.
  if (Canvas* c = BeginPaint(pane, paint)) {
    c->FillRect(paint.paintRect, GetSystemColor(SystemColor::ButtonFace));
    if (loaded_) c->Blit(0, 0, sheet_);
  }
  EndPaint(pane, paint);
}

void FontWindow::LoadBitmap() {
  FileDialogOptions options;
  options.owner = frame_.Main();
  options.title = "Load Font Bitmap";
  options.filters = "Bitmap Files|*.bmp|All Files|*.*";
  options.defaultExtension = "BMP";
  options.startFolder = StartFolder(module_.FileSystem());
  options.pathMustExist = true;
  options.fileMustExist = true;
  FileDialogResult chosen;
  // Cancelling leaves the sheet loaded before in place. Once a file is chosen the old sheet is
  // dropped, so a failed load leaves an empty pane.
  if (!ShowOpenFileDialog(options, chosen)) return;
  sheet_ = Bitmap();
  std::string why;
  loaded_ = LoadBmpFile(chosen.path, sheet_, &why);
  InvalidateRect(pane_, nullptr, true);
  if (!loaded_) {
    // The same words as nvx-kvbf: the reason names the file.
    module_.Print(("KVBF Creator: Could not load bitmap! " + why + "\n").c_str());
    return ShowError("Could not load bitmap!\n" + why);
  }
  module_.Print(("KVBF Creator: Loaded image " + chosen.path + ".\n").c_str());
  // Reverses the pane's size in CreateControls: a 256 x 128 sheet needs a client area of 391 x
  // 158, which leaves the pane exactly 256 x 128. AdjustWindowRect then adds the caption and
  // borders.
  Rect frame = AdjustWindowRect(Rect::FromSize(0, 0, sheet_.width + kSheetRoom, sheet_.height + 30), kStyles,
                                kExStyles);
  Rect at = GetWindowRect(frame_.Main());
  MoveWindow(frame_.Main(), at.left, at.top, frame.Width(), frame.Height(), true);
  EnableWindow(Item(kCreateButton), true);
}

// Sets path only when a file was chosen; on cancel it is left alone and CreateFont stops without a
// message.
bool FontWindow::ChooseOutput(std::string& path) {
  FileDialogOptions options;
  options.owner = frame_.Main();
  options.title = "Save KV Bitmap-Font";
  options.filters = "KV-Font-Files|*.kvf|All Files|*.*";
  options.defaultExtension = "KVF";
  options.startFolder = StartFolder(module_.FileSystem());
  options.overwritePrompt = true;
  options.pathMustExist = true;
  FileDialogResult chosen;
  if (!ShowSaveFileDialog(options, chosen)) return false;
  path = chosen.path;
  return true;
}

void FontWindow::CreateFont() {
  // The flag is checked although the button starts disabled, because the button stays enabled when
  // a later load fails.
  if (!loaded_ || !AskFontParams(module_.Self(), frame_.Main(), params_)) return;
  std::string path;
  if (!ChooseOutput(path)) return;
  FontLayout layout;
  std::string error;
  // The fit check needs the measured layout, so it runs only after measuring succeeds. Both come
  // before WriteFont, so a sheet that fails either one writes no file.
  if (!MeasureFont(sheet_, params_, layout, &error) || !LettersFitSheet(sheet_, params_, layout, &error)) {
    module_.Print(("KVBF Creator: " + error + "\n").c_str());
    return ShowError(error);
  }
  // WriteFont is given the print function itself; here its error is only shown in a box.
  if (!WriteFont(*module_.FileSystem(), print_, path.c_str(), params_, layout, &error)) return ShowError(error);
  ShowMessageBox(frame_.Main(), "Font file successfully written!", "READY", mbox::kOk);
}

void FontWindow::ShowError(const std::string& text) const {
  ShowMessageBox(frame_.Main(), text.c_str(), "ERROR", mbox::kOk | mbox::kIconError);
}

}  // namespace nvx::kvbf
