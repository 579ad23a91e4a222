/*
 * Shows a small window whose drop field passes dropped files on to HandleDroppedFiles. Start opens
 * the frame, registers the two dialogs and creates the controls; Run then loops until a quit is
 * requested, and Stop undoes the setup. Main window and drop field share one window class, so both
 * send their messages through the static Proc to Handle by way of gWindow. Handle therefore
 * compares the window before it acts.
 */
#include "KVPICCreator/ConverterWindow.h"

#include "KVPICCreator/MipmapDialog.h"
#include "KVPICCreator/PictureConversion.h"
#include "KVPICCreator/PreviewDialog.h"
#include "platform/canvas/SystemColors.h"
#include "platform/ui/Controls.h"

namespace nvx::kvpic {

using namespace nvx::platform;

namespace {

ConverterWindow* gWindow = nullptr;  // the class exists once per loaded module

constexpr const char* kClassName = "KVP_CLASS";
enum Item : int { kQuitButton = 101, kDropGroup, kDropText };

}  // namespace

// Sets gWindow before Start opens the frame, so that messages sent while the window is being
// created already reach Handle.
ConverterWindow::ConverterWindow(program::ProgramModule& module) : module_(module) { gWindow = this; }

LResult ConverterWindow::Proc(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  return gWindow ? gWindow->Handle(window, code, wparam, lparam) : DefWindowProc(window, code, wparam, lparam);
}

bool ConverterWindow::Start() {
  font_ = Font("Arial", 15);
  const program::MainWindowLayout layout{.className = kClassName,
                                         .title = "KVPIC Creator 1.0",
                                         .width = 250,
                                         .height = 180,
                                         .styles = style::kCaption | style::kSystemMenu | style::kSizingFrame,
                                         .exStyles = 0,
                                         .background = GetSystemColor(SystemColor::ButtonFace),
                                         .proc = &ConverterWindow::Proc,
                                         .prefix = "KVPIC Creator: "};
  // Has to come first: the dialogs and controls below are set up only for a window that exists,
  // and the controls are created as its children.
  if (!frame_.Open(module_, layout)) return false;
  RegisterMipmapDialog(module_.Self());
  RegisterPreviewDialog(module_.Self());
  CreateControls();
  ShowWindow(frame_.Main(), ShowCommand::Show);
  return true;
}

// The sizes and positions here are repeated in Layout and must change together. A client area of
// 250 x 150 gives a drop field of 170 x 140 at (5, 5) and "Quit" at (180, 120), 5 pixels from the
// right and bottom edges.
void ConverterWindow::CreateControls() {
  WindowHandle main = frame_.Main();
  Rect client = GetClientRect(main);
  int cw = client.Width(), ch = client.Height();
  dropField_ = CreateWindow(kClassName, "", style::kChild | style::kVisible, exstyle::kAcceptFiles, 5, 5, cw - 80,
                            ch - 10, main, 0, module_.Self(), nullptr);
  CreateWindow(kButtonClass, "Drop-Field ", style::kChild | style::kVisible | bs::kGroupBox, 0, 0, 0, cw - 80, ch - 10,
               dropField_, kDropGroup, module_.Self(), nullptr);
  CreateWindow(kStaticClass, "Drop files here to convert/show them", style::kChild | style::kVisible | ss::kCenter, 0,
               5, 50, cw - 90, 40, dropField_, kDropText, module_.Self(), nullptr);
  CreateWindow(kButtonClass, "Quit", style::kChild | style::kVisible | style::kTabStop | bs::kDefPushButton, 0, cw - 70,
               ch - 30, 65, 25, main, kQuitButton, module_.Self(), nullptr);
  SetWindowFont(main, font_, false);
  // The group box and the text are children of the drop field, so they are looked up there and not
  // in the main window.
  for (WindowHandle w :
       {GetDlgItem(main, kQuitButton), GetDlgItem(dropField_, kDropGroup), GetDlgItem(dropField_, kDropText)})
    SetWindowFont(w, font_, false);
}

void ConverterWindow::Layout(int cw, int ch) {
  // A size message can arrive before CreateControls has run, when there is nothing to move yet.
  if (dropField_ == kNoWindow) return;
  MoveWindow(dropField_, 5, 5, cw - 80, ch - 10, true);
  MoveWindow(GetDlgItem(dropField_, kDropGroup), 0, 0, cw - 80, ch - 10, true);
  MoveWindow(GetDlgItem(dropField_, kDropText), 5, 50, cw - 90, 40, true);
  MoveWindow(GetDlgItem(frame_.Main(), kQuitButton), cw - 70, ch - 30, 65, 25, true);
}

void ConverterWindow::Run() { frame_.RunLoop(module_); }

// Clears gWindow last, so that messages sent while the frame closes still reach Handle; later ones
// get the default handling.
void ConverterWindow::Stop() {
  UnregisterPreviewDialog(module_.Self());
  UnregisterMipmapDialog(module_.Self());
  frame_.Close();
  gWindow = nullptr;
}

void ConverterWindow::Dropped(const DroppedFiles& files) {
  SetFocus(frame_.Main());
  BringWindowToFront(frame_.Main());
  HandleDroppedFiles({module_, frame_.Main()}, files.paths);
}

LResult ConverterWindow::Handle(WindowHandle window, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kClose:
      // Only asks the module to quit. The window itself goes when Stop closes the frame.
      if (window == frame_.Main()) module_.RequestQuit();
      return 0;
    case msg::kSize:
      // The field's own size messages must not get here: its 170 x 140 would be taken for the main
      // window's client area and shrink the layout.
      if (window == frame_.Main()) Layout(LowWord(lparam), HighWord(lparam));
      return 0;
    case msg::kDropFiles:
      if (window == dropField_) Dropped(*reinterpret_cast<const DroppedFiles*>(lparam));
      return 0;
    case msg::kCommand:
      // The low word is the control's id and the high word the notification, so other
      // notifications from the button do not quit.
      if (window == frame_.Main() && LowWord(intptr_t(wparam)) == kQuitButton &&
          HighWord(intptr_t(wparam)) == notify::kButtonClicked)
        module_.RequestQuit();
      return 0;
    default: return DefWindowProc(window, code, wparam, lparam);
  }
}

}  // namespace nvx::kvpic
