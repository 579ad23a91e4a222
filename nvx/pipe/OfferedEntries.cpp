/*
 * Works out from the running kernel's files whether a start request names an entry it offers.
 * Check takes the configuration folder from NVX.ini by way of ConfigDir, reads Programs.ini there
 * and compares the keys of its first Programs folder with the name from EntryName. Both files go
 * through ReadEntries, which splits them into lines for ConfigLine. A Programs.ini that cannot be
 * read, or has no such folder, gives Unknown rather than NotOffered.
 */
#include "nvx/pipe/OfferedEntries.h"

#include <vector>

#include "platform/Os.h"
#include "shared/ConfigLine.h"
#include "shared/TextCompare.h"

namespace nvx {
namespace {

constexpr size_t kLargestIni = 16 << 20;

bool ReadWhole(const std::string& path, std::string* bytes) {
  platform::FileStream file;
  if (!file.Open(path.c_str(), platform::FileMode::Read)) return false;
  char block[16384];
  for (size_t got; (got = file.Read(block, sizeof block)) > 0;) {
    bytes->append(block, got);
    // A file past 16 MiB counts as unreadable, which bounds the memory used; for Programs.ini the
    // verdict is then Unknown.
    if (bytes->size() > kLargestIni) return false;
  }
  return true;
}

// The entries of a file as ConfigFile reads them: the folder (index into
// the folder names, in file order), key and value.
struct Entry {
  size_t folder;
  std::string key, value;
};

bool ReadEntries(const std::string& path, std::vector<Entry>* entries, std::vector<std::string>* folders) {
  std::string bytes;
  if (!ReadWhole(path, &bytes)) return false;
  // A UTF-8 byte order mark would otherwise become part of the first line.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  ConfigLine line;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    // Drops the carriage return of a CR LF ending: for ab, CR, LF at the start, end is 3 and stop
    // is 2. A last line without a line feed keeps its carriage return.
    size_t stop = end > start && bytes[end - 1] == '\r' && end < bytes.size() ? end - 1 : end;
    line.Parse(bytes.substr(start, stop - start).c_str(), !folders->empty());
    if (line.kind == ConfigLine::kFolder) {
      folders->push_back(line.name);
    } else if (line.kind == ConfigLine::kEntry) {
      entries->push_back({folders->size() - 1, line.name, line.value});
    }
    start = end + 1;
  }
  return true;
}

// The configuration folder as the kernel builds it from its NVX.ini.
std::string ConfigDir(const std::string& root) {
  std::vector<Entry> entries;
  std::vector<std::string> folders;
  // Stays in force when NVX.ini cannot be read or has no ConfigPath under General.
  std::string configured = "System\\Config";
  if (ReadEntries(root + "/NVX.ini", &entries, &folders)) {
    for (const Entry& entry : entries) {
      if (SameIgnoringCase(folders[entry.folder].c_str(), "General") &&
          SameIgnoringCase(entry.key.c_str(), "ConfigPath")) {
        configured = entry.value;
        // The first match wins; later ones are ignored.
        break;
      }
    }
  }
  std::string dir = root + platform::kPathSeparator + configured;
  if (platform::kPathSeparator == '/')
    for (char& c : dir)
      if (c == '\\') c = '/';
  return dir;
}

}  // namespace

std::string OfferedEntries::EntryName(const std::string& text) {
  std::string name = text.c_str();  // A text ends at a zero byte.
  if (!name.empty() && name[0] == '"') {
    name.erase(0, 1);
    size_t quote = name.find('"');
    // "Foo" -x gives Foo; without a closing quote, the rest of the text stays whole.
    if (quote != std::string::npos) name.resize(quote);
  }
  return name;
}

OfferedEntries::Verdict OfferedEntries::Check(const std::string& root, const std::string& text, std::string* iniPath) {
  std::string path = ConfigDir(root) + "/Programs.ini";
  if (iniPath) *iniPath = path;
  std::vector<Entry> entries;
  std::vector<std::string> folders;
  if (!ReadEntries(path, &entries, &folders)) return Verdict::Unknown;
  // The kernel offers the entries of the first folder called Programs only.
  size_t programs = 0;
  while (programs < folders.size() && !SameIgnoringCase(folders[programs].c_str(), "Programs")) ++programs;
  if (programs == folders.size()) return Verdict::Unknown;
  std::string name = EntryName(text);
  for (const Entry& entry : entries)
    if (entry.folder == programs && SameIgnoringCase(entry.key.c_str(), name.c_str())) return Verdict::Offered;
  return Verdict::NotOffered;
}

}  // namespace nvx
