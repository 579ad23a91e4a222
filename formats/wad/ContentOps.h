#pragma once
// Operations on the contents of an open archive by name.
#include <cstdint>

#include "formats/wad/WadArchive.h"

namespace nvx::wad {

WadContent* OpenContent(WadArchive* archive, const char* name);
WadContent* CreateContent(WadArchive* archive, const char* name);
// Creates a content holding the given bytes, positioned behind them; the file
// ends up as after CreateContent and WriteContent. *written gets the bytes written.
WadContent* AddContent(WadArchive* archive, const char* name, const void* bytes, uint32_t count, uint32_t* written);
bool RemoveContent(WadArchive* archive, const char* name);
bool RenameContent(WadArchive* archive, const char* oldName, const char* newName);
// A content made by CreateContent or AddContent joins the chain when its
// last handle closes.
void CloseContent(WadContent* content);
void LinkContent(WadArchive* archive, FatEntry* entry);
const char* ContentName(WadArchive* archive, uint32_t index);
bool IsContentOpen(WadArchive* archive, const FatEntry* entry);

}  // namespace nvx::wad
