#pragma once
// The text edit (GUI_EDIT): a one-line field with a blinking text cursor,
// mouse and Shift selection, cursor keys, deletion, typing over a
// selection, left or centred text scrolled in steps of 70 % of the width,
// and a read-only form. Its own buffer holds the typed text (IEdit); the
// listeners hear EDIT_CHANGED and EDIT_ENTER. A multi-line edit sizes
// itself to the object's text and draws only its background and cursor.
#include "KVWindows/classes/BuiltInClasses.h"

namespace nvx::kvwindows {

// The class data block; tests read it to check the buffer and the scroll.
struct EditData {
  char* buffer;      // the typed text, zero-terminated
  int32_t length;    // characters in the buffer
  int32_t capacity;  // bytes allocated for it
  GuiObject* owner;
  int32_t alignment;  // ALIGN_LEFT or ALIGN_CENTRE
  int16_t redraw;     // answered and cleared by QueryRedraw
  float lineHeight;
  float lineSpacing;
  int16_t multiLine;
  int16_t readOnly;
  int32_t selectionStart, selectionEnd;  // equal: no selection; -1 after the focus went
  int32_t anchor;                        // where the mouse press began a selection
  int16_t dragging;
  float scroll;  // pixels of text out at the left; negative for narrow centred text
  uint32_t blinkTime;
  int16_t cursorShown;
  float cursorX;  // width of the text before the cursor
  float textY;    // offset of the line inside the object
  int32_t cursor;
};

extern const BuiltInClass kEditClass;

}  // namespace nvx::kvwindows
