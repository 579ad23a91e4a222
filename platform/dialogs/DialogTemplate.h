#pragma once
// Dialog boxes built from templates that a module registers under a
// resource number, shown modally with a dialog procedure.
//
// Sizes and positions in a template are dialog units: x units are a
// quarter of the template font's average character width, y units an
// eighth of its line height.
//
// The dialog procedure gets msg::kInitDialog (wparam: the first tab stop,
// lparam: the parameter given to ShowDialogBox; return nonzero to let the
// focus go to that control), msg::kCommand from the controls and Enter
// (kIdOk, or the default button) and Escape (kIdCancel), msg::kClose from
// the close box, and every other message of the window. It returns nonzero
// for a message it handled; the window then answers the message with the
// value set by SetDialogResult (0 when none). An unhandled msg::kClose
// becomes a kCommand of kIdCancel.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas/Rect.h"
#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

struct DialogItemTemplate {
  std::string className;  // "BUTTON", "EDIT", "STATIC", ... or a registered class
  std::string text;
  int id = -1;
  Rect rect;            // dialog units, relative to the client area
  uint32_t styles = 0;  // style::kChild and style::kVisible are added
  uint32_t exStyles = 0;
};

// An item of a template in one line: `DialogItem(kButtonClass, "OK", kIdOk, rect, bs::kDefPushButton)`.
inline DialogItemTemplate DialogItem(const char* className, const char* text, int id, Rect rect, uint32_t styles = 0,
                                     uint32_t exStyles = 0) {
  return {.className = className, .text = text, .id = id, .rect = rect, .styles = styles, .exStyles = exStyles};
}

struct DialogTemplate {
  std::string caption;
  int width = 0;  // client size in dialog units
  int height = 0;
  uint32_t styles = 0;  // added to caption and system menu (e.g. style::kSizingFrame)
  std::string fontName = "MS Sans Serif";
  int fontPoints = 8;
  std::vector<DialogItemTemplate> items;
};

using DialogProc = intptr_t (*)(WindowHandle dialog, uint32_t code, WParam wparam, LParam lparam);

// Fails when a template is registered already under that instance and number.
bool RegisterDialogTemplate(void* instance, int resourceId, const DialogTemplate& dialogTemplate);
bool UnregisterDialogTemplate(void* instance, int resourceId);

// Shows the dialog and returns the value given to EndDialog, or -1 when no
// such template exists or the window could not be made.
intptr_t ShowDialogBox(void* instance, int resourceId, WindowHandle owner, DialogProc proc, LParam param);
// Ends the dialog after the current message; false for a window that is no dialog.
bool EndDialog(WindowHandle dialog, intptr_t result);
void SetDialogResult(WindowHandle dialog, LResult result);

// Pixels of a rectangle in the dialog's units.
Rect MapDialogRect(WindowHandle dialog, const Rect& units);

// Item helpers (id of a direct child of the dialog).
bool SetDialogItemText(WindowHandle dialog, int id, const char* text);
std::string GetDialogItemText(WindowHandle dialog, int id);
bool SetDialogItemInt(WindowHandle dialog, int id, int value, bool isSigned = true);
// Decimal value of the item's text (leading blanks skipped); *ok tells
// whether the text was a number (0 is returned when not).
int GetDialogItemInt(WindowHandle dialog, int id, bool* ok = nullptr, bool isSigned = true);
bool CheckDialogButton(WindowHandle dialog, int id, bool checked);
bool IsDialogButtonChecked(WindowHandle dialog, int id);

}  // namespace nvx::platform
