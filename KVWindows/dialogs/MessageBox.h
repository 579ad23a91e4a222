#pragma once
// Modal message boxes built from GUI objects: a draggable window with a
// caption, the word-wrapped message and one or two predefined buttons. A
// box that a button closed is destroyed at the end of the frame, since the
// close happens inside that button's own event; a box whose window its
// program destroyed is forgotten.
#include "shared/gui/IGui.h"

namespace nvx::kvwindows {

// IDialogs.ShowMessageBox.
void ShowMessageBox(const char* text, const char* caption, int32_t buttons, int32_t unused,
                    GuiListenerFunction listener);

// ESC on a shown box: when the front modal object is a box, answers it as
// its last button does (OK alone, else Cancel or No) and returns true.
bool AnswerFrontMessageBox();

// Destroys the boxes closed since the last call; the frame calls it last.
void DestroyClosedMessageBoxes();
// Destroys every box, open or closed (the object model stops).
void DestroyAllMessageBoxes();

}  // namespace nvx::kvwindows
