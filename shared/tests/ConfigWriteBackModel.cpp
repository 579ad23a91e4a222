#include "shared/tests/ConfigWriteBackModel.h"

#include <iterator>
#include <list>
#include <map>

#include "shared/ConfigFile.h"
#include "shared/ConfigLine.h"
#include "shared/IFileSystem.h"

std::vector<ModelFolder> SnapshotFolders(ConfigFile& config) {
  std::vector<ModelFolder> folders;
  ItemList* list = config.GetFolders();
  for (ItemNode* node = list->first; node; node = node->next) {
    auto* folder = static_cast<ConfigFolder*>(node->item);
    ModelFolder copy{folder->name, folder->lineNumber, {}};
    for (ItemNode* at = folder->entries.first; at; at = at->next) {
      auto* entry = static_cast<ConfigEntry*>(at->item);
      copy.entries.push_back({entry->key, entry->value, entry->lineNumber});
    }
    folders.push_back(copy);
  }
  return folders;
}

namespace {

// A line and the line end it had in the file ("" for a new line, or a last line without one).
struct Line {
  std::string text, end;
};
using Lines = std::list<Line>;

std::string Format(const ModelEntry& entry) { return entry.key + " = \"" + entry.value + "\""; }

// First, then Next (line - 1) times; Next at the end stays on the last line.
Lines::iterator MoveTo(Lines& lines, int line) {
  auto cursor = lines.begin();
  for (int i = 1; i < line && std::next(cursor) != lines.end(); ++i) ++cursor;
  return cursor;
}

// The lines of the bytes: ended by LF or CR LF, the last one maybe by none.
Lines SplitLines(const std::string& bytes) {
  Lines lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    Line line{bytes.substr(start, end == std::string::npos ? std::string::npos : end - start), ""};
    if (end != std::string::npos) line.end = "\n";
    if (end != std::string::npos && !line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.end = "\r\n";
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// New lines end as the first line of the file that has an end; CR LF in a file without one.
std::string FileLineEnd(const Lines& lines) {
  for (const Line& line : lines)
    if (!line.end.empty()) return line.end;
  return "\r\n";
}

// An entry whose line still says the same key and value is not rewritten.
bool SaysTheSame(const Line& line, const ModelEntry& entry, bool firstLine) {
  std::string text = line.text.c_str();  // The parser reads up to a zero byte.
  if (firstLine && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  ConfigLine parsed;
  parsed.Parse(text.c_str(), true);
  return parsed.kind == ConfigLine::kEntry && entry.key == parsed.name && entry.value == parsed.value;
}

}  // namespace

std::string ExpectedWriteBack(IFileSystem* fs, const char* path, std::vector<ModelFolder> folders) {
  FileHandle* file = fs->OpenRead(path);
  if (!file) return "<unreadable>";
  std::string original;
  char block[4096];
  for (int got; (got = fs->Read(file, block, sizeof block)) > 0;) original.append(block, static_cast<size_t>(got));
  fs->Close(file);
  Lines lines = SplitLines(original);
  const std::string lineEnd = FileLineEnd(lines);
  bool changed = false;
  for (ModelFolder& folder : folders) {
    for (ModelEntry& entry : folder.entries) {
      if (entry.lineNumber == -1 || !SaysTheSame(*MoveTo(lines, entry.lineNumber), entry, entry.lineNumber == 1))
        changed = true;
    }
    if (folder.lineNumber == -1) changed = true;
  }
  if (!changed) return original;
  int n = static_cast<int>(lines.size());
  if (n > 0 && !lines.back().text.empty()) {
    lines.push_back({"", ""});
    ++n;
  }
  for (ModelFolder& folder : folders) {
    for (ModelEntry& entry : folder.entries) {
      if (entry.lineNumber == -1 || SaysTheSame(*MoveTo(lines, entry.lineNumber), entry, entry.lineNumber == 1))
        continue;
      auto at = MoveTo(lines, entry.lineNumber);
      std::string end = at->end;
      auto cursor = lines.erase(at);  // Now on the following line.
      lines.insert(cursor, {Format(entry), end});
    }
  }
  for (ModelFolder& folder : folders) {
    if (folder.lineNumber != -1) continue;
    lines.push_back({"[" + folder.name + "]", ""});
    lines.push_back({"", ""});
    folder.lineNumber = n + 1;
    n += 2;
  }
  std::map<const ModelFolder*, Lines::iterator> headers;
  for (ModelFolder& folder : folders) headers[&folder] = MoveTo(lines, folder.lineNumber);
  for (ModelFolder& folder : folders) {
    for (ModelEntry& entry : folder.entries) {
      if (entry.lineNumber == -1) lines.insert(std::next(headers[&folder]), {Format(entry), ""});
    }
  }
  std::string bytes;
  for (const Line& line : lines) bytes += line.text + (line.end.empty() ? lineEnd : line.end);
  return bytes;
}
