#pragma once
// Basic types every interface table of the system uses. The interface
// headers compile as C11 and as C++ with the same layout; C++ conveniences
// sit behind __cplusplus.
#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#else
#include <stddef.h>
#include <stdint.h>
#endif

// Results: a 16-bit flag, non-zero is success or true.
typedef int16_t NvxFlag;

// A loaded module, as returned by LoadModule; null on failure.
typedef void* ModuleHandle;

// Thread start routine of StartThread.
typedef unsigned (*ThreadRoutine)(void* argument);

// A console command handler: returns non-zero when it took the command.
typedef NvxFlag (*CommandHandler)(const char* command);

// Every table of the system opens with these four slots.
#define NVX_TABLE_HEAD             \
  const char* (*GetName)(void);    \
  const char* (*GetVersion)(void); \
  const char* (*GetAuthor)(void);  \
  void (*Reserved)(void)

// Counts the pointer slots of a table, for the layout checks next to each one.
#define NVX_SLOT_COUNT(table) (sizeof(table) / sizeof(void (*)(void)))

// A layout check that holds in both languages.
#ifdef __cplusplus
#define NVX_STATIC_ASSERT(condition) static_assert(condition, #condition)
#else
#define NVX_STATIC_ASSERT(condition) _Static_assert(condition, #condition)
#endif

// typedef enum NVX_ENUM(name, type) { ... } name;
// The enum with its underlying type where the language has one to give
// (C++); C enums are int-sized. No record holds an enum field, so layouts
// do not depend on it.
#ifdef __cplusplus
// clang-format off
#define NVX_ENUM(name, type) name : type
// clang-format on
#else
#define NVX_ENUM(name, type) name
#endif

// NVX_CONSTANT(type, name, value): a typed constant in C++, an enumerator
// (an int constant expression) in C.
#ifdef __cplusplus
#define NVX_CONSTANT(type, name, value) constexpr type name = value
#else
#define NVX_CONSTANT(type, name, value) enum { name = (value) }
#endif

// C linkage for declarations of functions a module links from the SDK library.
#ifdef __cplusplus
#define NVX_C_BEGIN extern "C" {
#define NVX_C_END }
#else
#define NVX_C_BEGIN
#define NVX_C_END
#endif
