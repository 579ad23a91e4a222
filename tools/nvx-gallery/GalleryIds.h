/*
 * Gives the layout table, the window code and the dialog procedure one set of numbers by which to
 * find a control and recognise its notifications.
 */
#pragma once
// Control ids of the gallery window and its dialog.
namespace nvx::gallery {

// Ids must stay distinct, since controls are looked up by them. Those of the watched edits also
// appear in the output, as in "text 1020: abc".
enum Id : int {
  kOkButton = 1001,
  kCancelButton = 1002,
  kCheckBox = 1003,
  kButtonsGroup = 1004,
  kStaticLeft = 1010,
  kStaticCentre = 1011,
  kStaticRight = 1012,
  kEtchedFrame = 1013,
  kStaticsGroup = 1014,
  kEditPlain = 1020,
  kEditReadOnly = 1021,
  kEditUpper = 1022,
  kEditDigits = 1023,
  kUpDown = 1024,
  kEditCentred = 1025,
  kEditMultiLine = 1026,
  kEditsGroup = 1027,
  kListBox = 1030,
  kComboBox = 1031,
  kScrollBar = 1032,
  kListsGroup = 1033,
  kScrollLabel = 1034,
  kMessageBoxButton = 1040,
  kQuestionButton = 1041,
  kOpenFileButton = 1042,
  kSaveFileButton = 1043,
  kFolderButton = 1044,
  kDialogButton = 1045,
  kQuitButton = 1046,
  kDialogsGroup = 1047,
};

// The template dialog and its items.
constexpr int kDialogResource = 106;
// The dialog's OK and Cancel buttons use kIdOk and kIdCancel instead.
enum DialogId : int { kDialogName = 2001, kDialogNumber = 2002, kDialogUpDown = 2003, kDialogCheck = 2004 };

}  // namespace nvx::gallery
