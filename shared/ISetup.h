#pragma once
// Settings every component publishes, and the entry record they travel in.
#include "shared/Types.h"

struct ItemList;

enum SetupEntryKind : int32_t {
  SE_GROUP = 1,
  SE_DESCRIPTION = 2,
  SE_TITLE = 3,
  SE_CHOICE = 4,
  SE_NUMBER = 5,
  SE_PAIR = 6,
  SE_CHECK = 8,
  SE_BUTTON_BINDING = 9,
  SE_INFO = 10,
  SE_ACTION = 13,
  SE_AXIS_BINDING = 15,
};

struct SetupEntry {
  const char* name;  // May be null for groups, descriptions and titles.
  char* value;       // Owned by the component; the setup program writes into it.
  int32_t type;      // Low byte: the kind; high 16 bits: the variant.
  int16_t hidden;
};

// Bits 8 to 15 of the type: marks beside the kind and the variant.
constexpr int32_t SE_AT_NEXT_START = 0x100;  // the value is taken at the component's next start

inline int SetupEntryKindOf(const SetupEntry& entry) { return entry.type & 0xFF; }
inline int SetupEntryVariantOf(const SetupEntry& entry) { return (entry.type >> 16) & 0xFFFF; }
inline bool SetupEntryAtNextStart(const SetupEntry& entry) { return (entry.type & SE_AT_NEXT_START) != 0; }

struct ISetup {
  ItemList* (*GetEntries)();
  ItemList* (*ApplyEntries)(ItemList* changed);
};
static_assert(NVX_SLOT_COUNT(ISetup) == 2);

using GetSetupIProc = ISetup* (*)();
