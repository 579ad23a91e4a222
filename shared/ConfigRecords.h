#pragma once
// The records a ConfigFile keeps for each folder and entry of its file.
#include "ItemList.h"

// Line number of a folder or entry added while the file was open.
constexpr int kConfigAddedLine = -1;

struct ConfigFolder {
  char name[64];
  ItemList entries;  // ConfigEntry pointers in file order, then added ones.
  int lineNumber;    // 1-based line of the header, or kConfigAddedLine.
};

struct ConfigEntry {
  char key[64];
  char value[256];
  int lineNumber;  // 1-based line in the file, or kConfigAddedLine.
};
