/*
 * Shows the standard controls and dialogs in one window and reports what is done with them as
 * lines on standard output. Create registers the class and template, makes and fills the controls,
 * and only then begins to watch the edits. Run then pumps messages, which reach the object through
 * Proc and Handle; Handle passes commands to Command and scroll requests to Scroll. Button clicks
 * open dialogs whose answers are printed when they return. Destroying the window posts the quit
 * message that ends Run, which then removes both registrations.
 */
#include "tools/nvx-gallery/GalleryWindow.h"

#include <cstdio>

#include "platform/canvas/Font.h"
#include "platform/canvas/SystemColors.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/FolderDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/Controls.h"
#include "tools/nvx-gallery/GalleryIds.h"
#include "tools/nvx-gallery/GalleryLayout.h"

namespace nvx::gallery {

using namespace nvx::platform;

namespace {

constexpr const char* kClassName = "NvxGallery";
// Only its address is used. The class and the template are registered under it, so creating,
// showing and unregistering have to pass the same one.
char gInstance;  // the gallery's instance handle for its class and template

struct DialogValues {
  std::string name;
  int number = 0;
  bool checked = false;
};
// Carries the entries out of DialogProc, a plain function without an object. It is written only on
// OK, so after a cancel it still holds the entries of an earlier OK.
DialogValues gDialogValues;

// Returns 1 for what it has dealt with and 0 to leave the message to the dialog's default
// handling.
intptr_t DialogProc(WindowHandle d, uint32_t code, WParam wparam, LParam) {
  if (code == msg::kInitDialog) {
    SendMessage(GetDlgItem(d, kDialogUpDown), udm::kSetRange, 0, 99);
    SetDialogItemInt(d, kDialogNumber, 7);
    return 1;
  }
  if (code != msg::kCommand) return 0;
  int id = LowWord(intptr_t(wparam));
  if (id == kIdOk) {
    // The fields are read before EndDialog, while the dialog's controls still exist.
    gDialogValues = {GetDialogItemText(d, kDialogName), GetDialogItemInt(d, kDialogNumber),
                     IsDialogButtonChecked(d, kDialogCheck)};
    EndDialog(d, kIdOk);
    return 1;
  }
  if (id == kIdCancel) {
    EndDialog(d, kIdCancel);
    return 1;
  }
  return 0;
}

// An answer other than these four, such as a message box that could not be shown, is printed as
// "nothing".
const char* ButtonName(int id) {
  switch (id) {
    case kIdOk: return "OK";
    case kIdCancel: return "CANCEL";
    case kIdYes: return "YES";
    case kIdNo: return "NO";
    default: return "nothing";
  }
}

// Asks for the length first, since the control copies into a buffer it cannot measure. "Charlie"
// has length 7, so 8 bytes are set aside for the text and its end mark, then cut back to 7. A
// negative length, as for the index of an absent selection, gives an empty text.
std::string ListText(WindowHandle list, LResult index, bool combo) {
  LResult length = SendMessage(list, combo ? cb::kGetLbTextLen : lb::kGetTextLen, WParam(index));
  if (length < 0) return "";
  std::string text(size_t(length) + 1, '\0');
  SendMessage(list, combo ? cb::kGetLbText : lb::kGetText, WParam(index), LParam(text.data()));
  text.resize(size_t(length));
  return text;
}

}  // namespace

void Say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

WindowHandle GalleryWindow::Item(int id) const { return GetDlgItem(window_, id); }

// Returns false if the class cannot be registered or the window cannot be created; the template is
// registered between these two steps.
bool GalleryWindow::Create() {
  WindowClassInfo info;
  info.name = kClassName;
  info.proc = &GalleryWindow::Proc;
  info.instance = &gInstance;
  info.background = GetSystemColor(SystemColor::ButtonFace);
  if (!RegisterWindowClass(info)) return false;
  RegisterDialogTemplate(&gInstance, kDialogResource, GalleryDialogTemplate());
  uint32_t styles = style::kCaption | style::kSystemMenu | style::kMinimizeBox;
  // Grows the wanted client area by caption and borders, so the controls get their full 560 by
  // 372. The outer size is then centred: a frame 566 wide on a desktop 1024 wide starts at (1024 -
  // 566) / 2 = 229.
  Rect frame = AdjustWindowRect(Rect{0, 0, kClientWidth, kClientHeight}, styles, 0);
  Rect desk = GetDesktopRect();
  int x = desk.left + (desk.Width() - frame.Width()) / 2;
  int y = desk.top + (desk.Height() - frame.Height()) / 2;
  window_ = CreateWindow(kClassName, kTitle, styles, exstyle::kControlParent, x, y, frame.Width(), frame.Height(),
                         kNoWindow, 0, &gInstance, this);
  if (!window_) return false;
  CreateControls();
  FillLists();
  // Has to come after the controls are set up, because Command ignores an edit with no entry here.
  // A further watched edit needs its id both in this list and in the test at the top of Command.
  for (int id : {kEditPlain, kEditUpper, kEditDigits}) editTexts_[id] = GetWindowText(Item(id));
  ShowWindow(window_, ShowCommand::Show);
  SetFocus(Item(kOkButton));
  return true;
}

int GalleryWindow::Run() {
  Message m;
  // Zero means the quit message and a negative value an error; both end the loop.
  while (GetMessage(m) > 0) {
    TranslateMessage(m);
    DispatchMessage(m);
  }
  // The window is gone by now, so its class is no longer in use.
  UnregisterDialogTemplate(&gInstance, kDialogResource);
  UnregisterWindowClass(kClassName, &gInstance);
  return 0;
}

void GalleryWindow::CreateControls() {
  Font font = Font::DefaultGui();
  // A control that cannot be created is reported by class and text, and Create carries on.
  platform::CreateControls(window_, GalleryControls(), &gInstance, font, [](const ControlSpec& c) {
    Say(std::string("cannot create the control ") + c.className + " \"" + c.text + "\"");
  });
  // The range is set before the position so that 5 lies within it. The position matches the text
  // "5" that the table gives the edit.
  SendMessage(Item(kUpDown), udm::kSetRange, 0, 99);
  SendMessage(Item(kUpDown), udm::kSetPos, 0, 5);
  ScrollInfo si;
  si.min = 0;
  si.max = 100;
  si.page = 10;
  SendMessage(Item(kScrollBar), sbm::kSetInfo, sif::kRange | sif::kPage | sif::kPos, LParam(&si));
}

void GalleryWindow::FillLists() {
  for (const char* const* s = ListItems(); *s; ++s) SendMessage(Item(kListBox), lb::kAddString, 0, LParam(*s));
  for (const char* const* s = ComboItems(); *s; ++s) SendMessage(Item(kComboBox), cb::kAddString, 0, LParam(*s));
  SendMessage(Item(kComboBox), cb::kSetCurSel, 0);
}

// The creation message arrives while CreateWindow is still running, so the object is tied to the
// window here and window_ is set before Handle needs it. Messages that come before that find no
// object and get the default handling.
LResult GalleryWindow::Proc(WindowHandle w, uint32_t code, WParam wparam, LParam lparam) {
  if (code == msg::kCreate) {
    auto* params = reinterpret_cast<const CreateParams*>(lparam);
    SetWindowUserData(w, reinterpret_cast<intptr_t>(params->createParam));
    static_cast<GalleryWindow*>(params->createParam)->window_ = w;
  }
  auto* self = reinterpret_cast<GalleryWindow*>(GetWindowUserData(w));
  return self ? self->Handle(code, wparam, lparam) : DefWindowProc(w, code, wparam, lparam);
}

LResult GalleryWindow::Handle(uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    // The low word holds the control's id and the high word its notification.
    case msg::kCommand: Command(LowWord(intptr_t(wparam)), HighWord(intptr_t(wparam))); return 0;
    // The low word holds the kind of request and the high word the thumb's position, read as
    // signed.
    case msg::kHScroll: Scroll(LowWord(intptr_t(wparam)), HighSigned(intptr_t(wparam))); return 0;
    case msg::kUpDownDelta: {
      auto* d = reinterpret_cast<const UpDownDelta*>(lparam);
      // The message comes before the change and carries the old position, so the sum is the one
      // asked for: 5 with a delta of 1 prints "up-down 6". Returning 0 lets the change go ahead.
      if (d) Say("up-down " + std::to_string(d->pos + d->delta));
      return 0;
    }
    // The Quit button calls DestroyWindow directly, so it prints "clicked Quit" without "closed".
    // Both ways lead to kDestroy, which ends the message loop.
    case msg::kClose:
      Say("closed");
      DestroyWindow(window_);
      return 0;
    case msg::kDestroy: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window_, code, wparam, lparam);
  }
}

// The id is sorted out first because each kind of control has its own notification that counts: a
// changed text, a changed selection or a click. Others are dropped without a line.
void GalleryWindow::Command(int id, int notification) {
  if (id == kEditPlain || id == kEditUpper || id == kEditDigits) {
    if (notification != notify::kEditChange) return;
    // Unknown until set up: the change came from setting up.
    auto known = editTexts_.find(id);
    std::string text = GetWindowText(Item(id));
    if (known == editTexts_.end() || known->second == text) return;
    // Stored before reporting, so a repeated notification for the same text prints nothing.
    known->second = text;
    Say("text " + std::to_string(id) + ": " + text);
    return;
  }
  if (id == kListBox || id == kComboBox) {
    if (notification == notify::kListSelectionChange) SelectionChanged(id);
    return;
  }
  if (notification != notify::kButtonClicked) return;
  switch (id) {
    case kOkButton: Say("clicked OK"); break;
    case kCancelButton: Say("clicked Cancel"); break;
    // An automatic check box switches itself before it notifies, so this reads the new state.
    case kCheckBox: Say(SendMessage(Item(kCheckBox), bm::kGetCheck) ? "check box on" : "check box off"); break;
    case kMessageBoxButton: ShowMessage(); break;
    case kQuestionButton: AskQuestion(); break;
    case kOpenFileButton: OpenFile(); break;
    case kSaveFileButton: SaveFile(); break;
    case kFolderButton: ChooseFolder(); break;
    case kDialogButton: OpenDialog(); break;
    case kQuitButton:
      Say("clicked Quit");
      DestroyWindow(window_);
      break;
    default: break;
  }
}

// The bar only asks for a move. The new position is worked out here, kept within the range, and
// written back to the bar and its label.
void GalleryWindow::Scroll(int request, int position) {
  WindowHandle bar = Item(kScrollBar);
  ScrollInfo si;
  SendMessage(bar, sbm::kGetInfo, sif::kAll, LParam(&si));
  int pos = si.pos;
  switch (request) {
    case kScrollLineUp: pos -= 1; break;
    case kScrollLineDown: pos += 1; break;
    case kScrollPageUp: pos -= si.page; break;
    case kScrollPageDown: pos += si.page; break;
    case kScrollThumbTrack:
    // Only the thumb requests use the position sent with the message; the others start from the
    // bar's own.
    case kScrollThumbPosition: pos = position; break;
    case kScrollTop: pos = si.min; break;
    case kScrollBottom: pos = si.max; break;
    default: return;
  }
  // The last position leaves a whole page in view: with a maximum of 100 and a page of 10 it is
  // 100 - 9 = 91. A page down from 88 gives 98 and is cut to 91, as is kScrollBottom. A page of 0
  // takes nothing off the maximum.
  pos = std::max(si.min, std::min(pos, si.max - std::max(si.page - 1, 0)));
  // At either end a further request changes nothing and prints no line.
  if (pos == si.pos) return;
  SendMessage(bar, sbm::kSetPos, WParam(pos), 1);
  std::string text = "Scroll bar position: " + std::to_string(pos);
  SetWindowText(Item(kScrollLabel), text.c_str());
  Say("scrolled to " + std::to_string(pos));
}

// The combo box has one selection, but the list box allows several, so each of its rows is asked.
// With Echo and Golf chosen the line is "selected Echo, Golf"; with none chosen no name follows
// "selected".
void GalleryWindow::SelectionChanged(int id) {
  WindowHandle list = Item(id);
  if (id == kComboBox) {
    Say("combo selected " + ListText(list, SendMessage(list, cb::kGetCurSel), true));
    return;
  }
  std::string names;
  LResult count = SendMessage(list, lb::kGetCount);
  for (LResult i = 0; i < count; ++i) {
    if (SendMessage(list, lb::kGetSel, WParam(i)) > 0) names += (names.empty() ? "" : ", ") + ListText(list, i, false);
  }
  Say("selected " + names);
}

void GalleryWindow::ShowMessage() {
  int r = ShowMessageBox(window_, "Font file successfully written!\nThis message box has two lines.", "READY",
                         mbox::kOk | mbox::kIconInformation);
  Say(std::string("message box answered ") + ButtonName(r));
}

void GalleryWindow::AskQuestion() {
  int r = ShowMessageBox(window_, "Would you like to save the open KVS Archive?", "QUESTION",
                         mbox::kYesNo | mbox::kIconQuestion);
  Say(std::string("question answered ") + ButtonName(r));
}

void GalleryWindow::OpenFile() {
  FileDialogOptions o;
  o.owner = window_;
  o.title = "Open Bitmaps";
  o.filters = "Bitmaps (*.bmp)|*.bmp|All Files|*.*";
  o.defaultExtension = "bmp";
  o.pathMustExist = o.fileMustExist = o.refuseReadOnly = o.allowMultiple = true;
  FileDialogResult r;
  if (!ShowOpenFileDialog(o, r)) {
    Say("open cancelled");
    return;
  }
  std::string names;
  // Several files may be chosen, so the folder is printed once and the names follow, separated by
  // commas.
  for (const std::string& n : r.names) names += (names.empty() ? "" : ", ") + n;
  Say("opened " + r.folder + ": " + names);
}

void GalleryWindow::SaveFile() {
  FileDialogOptions o;
  o.owner = window_;
  o.title = "Save KV Bitmap-Font";
  o.filters = "KV-Font-Files|*.kvf|All Files|*.*";
  o.defaultExtension = "KVF";
  o.pathMustExist = o.overwritePrompt = o.refuseReadOnly = true;
  FileDialogResult r;
  // The condition runs the dialog first, so r.path is read only after it has been filled in.
  Say(ShowSaveFileDialog(o, r) ? "saved " + r.path : std::string("save cancelled"));
}

void GalleryWindow::ChooseFolder() {
  // Filled in by the dialog and read only when a folder was chosen.
  FolderDialogResult r;
  if (ShowFolderDialog(window_, "Select folder to extract files to", "", r))
    Say("folder " + r.path + " (" + r.displayName + ")");
  else Say("folder cancelled");
}

void GalleryWindow::OpenDialog() {
  intptr_t r = ShowDialogBox(&gInstance, kDialogResource, window_, &DialogProc, 0);
  // Anything but kIdOk counts as cancelled, including a dialog that could not be shown, so entries
  // left from an earlier OK are not printed again.
  if (r != kIdOk) {
    Say("dialog cancelled");
    return;
  }
  Say("dialog answered OK name=" + gDialogValues.name + " number=" + std::to_string(gDialogValues.number) +
      " checked=" + (gDialogValues.checked ? "1" : "0"));
}

}  // namespace nvx::gallery
