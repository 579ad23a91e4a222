#pragma once
// Settings every component publishes, and the entry record they travel in.
#include "Types.h"

typedef struct ItemList ItemList;

typedef enum NVX_ENUM(SetupEntryKind, int32_t) {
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
} SetupEntryKind;

typedef struct SetupEntry SetupEntry;
struct SetupEntry {
  const char* name;  // May be null for groups, descriptions and titles.
  char* value;       // Owned by the component; the setup program writes into it.
  int32_t type;      // Low byte: the kind; high 16 bits: the variant.
  int16_t hidden;
};

// Bits 8 to 15 of the type: marks beside the kind and the variant.
#define SE_AT_NEXT_START 0x100  // the value is taken at the component's next start

#ifdef __cplusplus
inline int SetupEntryKindOf(const SetupEntry& entry) { return entry.type & 0xFF; }
inline int SetupEntryVariantOf(const SetupEntry& entry) { return (entry.type >> 16) & 0xFFFF; }
inline bool SetupEntryAtNextStart(const SetupEntry& entry) { return (entry.type & SE_AT_NEXT_START) != 0; }
#endif
// The kind and the variant of an entry's type, in either language.
#define NVX_SETUP_KIND(type) ((int)((type)&0xFF))
#define NVX_SETUP_VARIANT(type) ((int)(((type) >> 16) & 0xFFFF))

typedef struct ISetup ISetup;
struct ISetup {
  ItemList* (*GetEntries)(void);
  ItemList* (*ApplyEntries)(ItemList* changed);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(ISetup) == 2);

typedef ISetup* (*GetSetupIProc)(void);
