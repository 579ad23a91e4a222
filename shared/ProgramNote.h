#pragma once
/* What the kernel tells the running devices about the programs that use
   them. A device that keeps something per program (the GUI keeps objects,
   listeners and boxes; the engine keeps the program that has its screen)
   exports, beside Init and Done,

     NVX_EXPORT void ProgramNote(const ProgramNoteInfo* note);

   The kernel calls it on every running device that has it, lowest level
   first, never while it holds a lock of its own:
   - PROGRAM_NOTE_SCREEN on the program's thread when it first opens the
     engine or the GUI: from now on it has the screen. The screen serves one
     program at a time; while one has it, opening the engine or the GUI from
     another program fails with one "<kernel> " line naming the program that
     has it.
   - PROGRAM_NOTE_LEAVES when the program was unloaded by force while its
     thread still runs: from now on a device serves that thread nothing.
   - PROGRAM_NOTE_ENDS after Run returned (or for a program that never ran),
     on the program's thread when it has one, before the module is
     unloaded: a device forgets every pointer into the module's code.
   The texts and pointers belong to the kernel and to the program; they are
   valid only during the call. */
#include <stdint.h>

enum {
  PROGRAM_NOTE_SCREEN = 1,
  PROGRAM_NOTE_LEAVES = 2,
  PROGRAM_NOTE_ENDS = 3,
};

typedef struct ProgramNoteInfo {
  int32_t event;
  uint32_t threadId;       /* the program's thread */
  const char* name;        /* the name the program reports */
  const void* code;        /* an address in the program's module (its Run) */
  void (*terminate)(void); /* the program's Terminate, or null */
  int32_t heldScreen;      /* LEAVES, ENDS: non-zero when it had the screen */
} ProgramNoteInfo;

typedef void (*ProgramNoteProc)(const ProgramNoteInfo* note);

#define NVX_PROGRAM_NOTE_EXPORT "ProgramNote"
