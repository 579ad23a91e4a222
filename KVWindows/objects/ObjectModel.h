#pragma once
// The object model behind IGui: the tree of GuiObjects, the focus, the
// hover object, the modal queue, and its start and stop.
#include "shared/gui/IGui.h"

namespace nvx::kvwindows {

// Fills IGui, lists the schemes, starts the cursor and the classes.
NvxFlag StartObjects();
void StopObjects();

IGui* Gui();

// The object under the point, starting at the modal root or the desktop.
GuiObject* HitTest(float x, float y);

// Kept by the input pass.
GuiObject* HoverObject();
void SetHoverObject(GuiObject* object);

// The first object of the modal queue, or null.
GuiObject* ModalRoot();

// The display-buffer count that changes write into redraw counts.
int32_t RedrawCount();

// Sends an event to the object's class; 0 for null or a class without a handler.
int32_t SendEvent(GuiObject* object, int32_t code, void* argument);

// Brings the object's rects up to date (parent first) when it is dirty.
void Layout(GuiObject* object);

// The engine's notification: 4 refits the desktop, 5 reloads the background.
int OnEngineEvent(int code);

}  // namespace nvx::kvwindows
