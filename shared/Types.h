#pragma once
// Basic types every interface table of the system uses.
#include <cstdint>

// Results: a 16-bit flag, non-zero is success or true.
using NvxFlag = int16_t;

// A loaded module, as returned by LoadModule; null on failure.
using ModuleHandle = void*;

// Thread start routine of StartThread.
using ThreadRoutine = unsigned (*)(void* argument);

// A console command handler: returns non-zero when it took the command.
using CommandHandler = NvxFlag (*)(const char* command);

// Every table of the system opens with these four slots.
#define NVX_TABLE_HEAD         \
  const char* (*GetName)();    \
  const char* (*GetVersion)(); \
  const char* (*GetAuthor)();  \
  void (*Reserved)()

// Counts the pointer slots of a table, for the static_asserts next to each one.
#define NVX_SLOT_COUNT(table) (sizeof(table) / sizeof(void (*)()))
