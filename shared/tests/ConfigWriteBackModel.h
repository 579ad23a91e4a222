#pragma once
// A direct rendering of the write-back steps on a list of lines, with the
// cursor walks they describe, used to check the linear write-back of
// ConfigFile against: entries that still say what their line says keep the
// line, and a file without any change keeps its bytes; lines read keep
// their line ends, new lines take the file's. It assumes the file did not
// change while open and is text.
#include <string>
#include <vector>

class ConfigFile;
struct IFileSystem;

struct ModelEntry {
  std::string key, value;
  int lineNumber;
};

struct ModelFolder {
  std::string name;
  int lineNumber;
  std::vector<ModelEntry> entries;
};

// The folders and entries of an open file, as Close will see them.
std::vector<ModelFolder> SnapshotFolders(ConfigFile& config);

// The bytes the write-back gives for the file at path (read line by line
// through fileSystem) and the given folders.
std::string ExpectedWriteBack(IFileSystem* fileSystem, const char* path, std::vector<ModelFolder> folders);
