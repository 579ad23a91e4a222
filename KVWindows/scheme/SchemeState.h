#pragma once
// What the scheme files share inside this folder.
#include "KVWindows/scheme/Scheme.h"

namespace nvx::kvwindows {

// The record of "no scheme": zeros, every engine handle -1, no cursor.
void ResetSchemeRecord();
// The current cursor, kept by the cursor loading and SelectCursor.
void SetCurrentCursor(SchemeCursor* cursor);
// Loads the frames of every [Cursors] entry of the open scheme file.
void LoadSchemeCursors(EngineHandle archive);
// Rebuilds the choice text from the list and the loaded scheme's name.
void BuildSchemeChoiceText();

}  // namespace nvx::kvwindows
