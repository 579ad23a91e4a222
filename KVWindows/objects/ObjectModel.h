#pragma once
// The object model behind IGui: the tree of GuiObjects, the focus, the
// hover object, the modal queue, and its start and stop.
#include <cstdint>

#include "shared/gui/IGui.h"

namespace nvx::kvwindows {

// Fills IGui, lists the schemes, starts the cursor, registers with the
// engine and initialises the classes; 0 when a stage failed (the earlier
// ones undone).
NvxFlag StartObjects();
// Releases the desktop tree's lists (objects are not destroyed), stops the
// cursor, frees the scheme list, unregisters from the engine.
void StopObjects();

IGui* Gui();

// The object under the point, starting at the modal root or the desktop;
// null when the point hits nothing visible.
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
// The object's answer to the query; 0 for null or a class without Query.
int32_t QueryObject(GuiObject* object, int32_t code);

// Brings the object's rects up to date (parent first) when it is dirty.
void Layout(GuiObject* object);
// How many objects had their rects recomputed since the process started
// (tests and benchmarks take differences).
uint64_t LayoutPasses();

// Brackets a frame (or any run of events whose listeners may destroy the
// objects the caller still holds): an object destroyed inside stops taking
// events at once, and its record is freed when the outermost bracket ends.
void HoldDestroyedObjects();
void ReleaseHeldObjects();
// A record held after its object was destroyed.
inline bool IsDestroyed(const GuiObject* object) { return object->guiClass == nullptr; }

// The engine's notification: 4 refits the desktop, 5 reloads the background.
int OnEngineEvent(int code);

// Everything a program made belongs to it: the objects made on its thread
// (with their subtrees, listeners, key groups and message boxes), the
// listeners it added to other objects, and every object or listener whose
// class or function lies in its module. ForgetProgram destroys and removes
// all of that, puts back the desktop the program replaced (when it still
// exists) and leaves no click, key repeat or modifier behind. codeBase is
// the load address of the program's module (null: by thread only).
void ForgetProgram(uint32_t thread, const void* codeBase);
// A program unloaded by force may still run: from then on every call of
// its thread is refused (answers 0 and changes nothing).
void RefuseThread(uint32_t thread);
void ServeThreadAgain(uint32_t thread);

}  // namespace nvx::kvwindows
