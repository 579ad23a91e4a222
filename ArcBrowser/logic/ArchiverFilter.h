#pragma once
// The file-dialog filter of an archiver: "NVX-Archive" with "*." plus each
// of its extensions, joined by ";".
#include <string>

struct IArchiver;

namespace nvx::arcbrowser {

// In the platform dialogs' "description|patterns" form; an archiver without
// extensions gives a filter that lets every file through.
std::string ArchiverFilter(const IArchiver& archiver);

}  // namespace nvx::arcbrowser
