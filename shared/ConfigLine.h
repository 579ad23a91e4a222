#pragma once
// What one line of a configuration file holds.

class ConfigLine {
 public:
  enum Kind { kOther, kFolder, kEntry };

  // Reads a line without its line end. Entries are recognised only inside a
  // folder. Names and values are cut to their field sizes.
  void Parse(const char* line, bool insideFolder);

  Kind kind = kOther;
  char name[64] = {};  // Folder name or entry key.
  char value[256] = {};

 private:
  bool ParseFolder(const char* text);
  bool ParseEntry(const char* text);
};
