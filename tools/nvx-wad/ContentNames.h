#pragma once
// Which content names a file name can carry, and how names appear in lines.
#include <string>

namespace nvx::wadtool {

// Why the name could not be given to a file safely, or empty: it names no
// file ("", ".", ".."), holds a path separator or a control character
// (a tab or a line break would also break the lines of list).
std::string NameProblem(const std::string& name);
bool HoldsControlCharacter(const std::string& name);
// The name with control characters written as escapes such as \t and \n.
std::string Shown(const std::string& name);
// Shown between single quotes.
std::string Quoted(const std::string& name);
// The last path component of a name, or empty when it is "", "." or "..".
std::string SafeLastComponent(const std::string& name);

}  // namespace nvx::wadtool
