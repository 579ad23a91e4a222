/*
 * Lays out the font parameter dialog in code and moves values between its fields and the caller's
 * FontParams. The template is registered once per module instance; AskFontParams then runs it
 * modally and passes the address of the params through the init message. Number fields and the
 * check box write to the params while the user edits, whereas the picture name is read only on OK.
 * A file-wide pointer links the dialog procedure to the params and also serves as the switch that
 * lets commands through.
 */
#include "KVBFCreator/FontParamsDialog.h"

#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::kvbf {

using namespace nvx::platform;

namespace {

enum Item : int {
  kNameField = 1002,
  kSpaceField = 1003,
  kSpacingField = 1004,
  kStartXField = 1008,
  kStartYField = 1009,
  kWidthField = 1010,
  kHeightField = 1011,
  kFramedCheck = 1013,
};

constexpr uint32_t kNumber = es::kNumber | es::kCenter | style::kTabStop;
// The single '&' shows as typed because this item uses kNoPrefix; the "Width && Height" label has
// no such style and doubles it.
constexpr const char* kLetterText =
    "Letter order: a-z A-Z ^ 1-9 0 \xB0 ! \" \xA7 $ % & / ( ) = ? < > + * # ' , ; . : - _ @ | \\ \xB2 "
    "\xE4 \xF6 \xFC \xC4 \xD6 \xDC \xDF";

// Fields take digits only unless other styles are passed; the name field passes just the tab stop
// and so accepts text.
DialogItemTemplate Field(int id, Rect rect, uint32_t styles = kNumber) {
  return DialogItem(kEditClass, "", id, rect, styles | es::kAutoHScroll, exstyle::kClientEdge);
}

DialogTemplate ParamsTemplate() {
  DialogTemplate t;
  t.caption = "Enter Font Params";
  t.width = 217;
  t.height = 154;
  t.items = {
      DialogItem(kButtonClass, "Font Parameter ", -1, Rect::FromSize(5, 3, 207, 62), bs::kGroupBox),
      DialogItem(kStaticClass, "KVPIC Name (max. 32 Zeichen):", -1, Rect::FromSize(11, 15, 104, 8)),
      Field(kNameField, Rect::FromSize(118, 13, 88, 12), style::kTabStop),
      DialogItem(kStaticClass, "Space Width:", -1, Rect::FromSize(11, 31, 104, 8)),
      Field(kSpaceField, Rect::FromSize(118, 29, 30, 12)),
      DialogItem(kStaticClass, "Space between Letters:", -1, Rect::FromSize(11, 47, 104, 8)),
      Field(kSpacingField, Rect::FromSize(118, 45, 30, 12)),
      DialogItem(kButtonClass, "Creation Parameter ", -1, Rect::FromSize(5, 68, 207, 50), bs::kGroupBox),
      DialogItem(kStaticClass, "Start Point:", -1, Rect::FromSize(11, 80, 104, 8)),
      Field(kStartXField, Rect::FromSize(118, 78, 30, 12)),
      Field(kStartYField, Rect::FromSize(152, 78, 30, 12)),
      DialogItem(kStaticClass, "Width && Height (Pixel)", -1, Rect::FromSize(11, 96, 104, 8)),
      Field(kWidthField, Rect::FromSize(118, 94, 30, 12)),
      Field(kHeightField, Rect::FromSize(152, 94, 30, 12)),
      DialogItem(kButtonClass, "Letters not same width", kFramedCheck, Rect::FromSize(11, 106, 120, 10),
                 bs::kAutoCheckBox | style::kTabStop),
      DialogItem(kStaticClass, kLetterText, -1, Rect::FromSize(5, 120, 150, 30), ss::kNoPrefix),
      DialogItem(kButtonClass, "OK", kIdOk, Rect::FromSize(160, 122, 50, 13), bs::kDefPushButton | style::kTabStop),
      DialogItem(kButtonClass, "Cancel", kIdCancel, Rect::FromSize(160, 137, 50, 13), style::kTabStop),
  };
  return t;
}

FontParams* gParams = nullptr;  // the dialog is modal: one at a time per module

// Framed letters have no common size, so width and height are locked while the box is checked.
// Their texts and stored values stay and count again once it is unchecked.
void ShowFramed(WindowHandle dialog, bool framed) {
  CheckDialogButton(dialog, kFramedCheck, framed);
  EnableWindow(GetDlgItem(dialog, kWidthField), !framed);
  EnableWindow(GetDlgItem(dialog, kHeightField), !framed);
}

void Opened(WindowHandle dialog, const FontParams& p) {
  SetDialogItemText(dialog, kNameField, p.pictureName.c_str());
  SetDialogItemInt(dialog, kSpaceField, p.spaceWidth);
  SetDialogItemInt(dialog, kSpacingField, p.letterSpacing);
  SetDialogItemInt(dialog, kStartXField, p.startX);
  SetDialogItemInt(dialog, kStartYField, p.startY);
  // A letter size of 0 is shown as a blank field, while 12 shows "12"; the fields above show their
  // zeros.
  SetDialogItemText(dialog, kWidthField, p.letterWidth ? std::to_string(p.letterWidth).c_str() : "");
  SetDialogItemText(dialog, kHeightField, p.letterHeight ? std::to_string(p.letterHeight).c_str() : "");
  ShowFramed(dialog, p.framed);
}

// The pointer leads into p, so writing through it changes the caller's params at once. The name
// field has no number and gives null, which makes NumberChanged ignore its edits.
int* NumberOf(FontParams& p, int id) {
  switch (id) {
    case kSpaceField: return &p.spaceWidth;
    case kSpacingField: return &p.letterSpacing;
    case kStartXField: return &p.startX;
    case kStartYField: return &p.startY;
    case kWidthField: return &p.letterWidth;
    case kHeightField: return &p.letterHeight;
    default: return nullptr;
  }
}

// Each change of a number field stores its value; an emptied field shows 0.
void NumberChanged(WindowHandle dialog, int id, FontParams& p) {
  int* value = NumberOf(p, id);
  if (!value) return;
  // Nothing is stored in this branch; it only replaces the empty text.
  if (GetDialogItemText(dialog, id).empty()) {
    SetDialogItemText(dialog, id, "0");
    return;
  }
  *value = GetDialogItemInt(dialog, id, nullptr, false);
}

void Confirmed(WindowHandle dialog, FontParams& p) {
  // The name is cut to the limit and stored before the check. An empty one brings the warning and
  // leaves the dialog open for another try.
  p.pictureName = GetDialogItemText(dialog, kNameField).substr(0, kMaxPictureNameLength);
  if (p.pictureName.empty()) {
    ShowMessageBox(dialog, kEmptyNameWarning, "WARNING", mbox::kOk | mbox::kIconWarning);
    return;
  }
  EndDialog(dialog, kIdOk);
}

intptr_t ParamsProc(WindowHandle dialog, uint32_t code, WParam wparam, LParam lparam) {
  if (code == msg::kInitDialog) {
    gParams = nullptr;  // filling the fields is no change by the user
    Opened(dialog, *reinterpret_cast<FontParams*>(lparam));
    gParams = reinterpret_cast<FontParams*>(lparam);
    return 1;
  }
  // While gParams is null, changes caused by Opened are dropped. Otherwise blanking the width
  // field for a size of 0 could run NumberChanged, which would put "0" into it.
  if (code != msg::kCommand || !gParams) return 0;
  int id = LowWord(intptr_t(wparam)), notification = HighWord(intptr_t(wparam));
  // Edit changes are tested first because the branches below look at the id alone.
  if (notification == notify::kEditChange) NumberChanged(dialog, id, *gParams);
  else if (id == kFramedCheck) ShowFramed(dialog, gParams->framed = IsDialogButtonChecked(dialog, kFramedCheck));
  else if (id == kIdOk) Confirmed(dialog, *gParams);
  else if (id == kIdCancel) EndDialog(dialog, kIdCancel);
  return 1;
}

}  // namespace

bool RegisterFontParamsDialog(void* instance) {
  return RegisterDialogTemplate(instance, kFontParamsDialog, ParamsTemplate());
}

void UnregisterFontParamsDialog(void* instance) { UnregisterDialogTemplate(instance, kFontParamsDialog); }

// ParamsProc keeps the address of params for as long as the dialog runs; that works because the
// call returns only after the dialog has ended.
bool AskFontParams(void* instance, unsigned owner, FontParams& params) {
  return ShowDialogBox(instance, kFontParamsDialog, owner, ParamsProc, LParam(&params)) == kIdOk;
}

}  // namespace nvx::kvbf
