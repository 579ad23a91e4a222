#pragma once
// The sound device's table (the special interface of the device of kind 9).
// The GUI relies on slots 7, 8, 10 and 12 to start the theme tune; the
// slots marked "ours" are this system's sound device's own, "null" slots
// stay empty.

#include "Types.h"

typedef struct IComponent IComponent;
typedef struct MusicDir MusicDir;  // Opaque; owned by the sound device until CloseMusicDir.

// A tune found by FindMusic; -1 when there is none.
typedef int32_t MusicId;
NVX_CONSTANT(MusicId, kNoMusic, -1);

typedef struct ISound ISound;
struct ISound {
  // Slot 0, ours: the sound device's IComponent.
  IComponent* (*GetDevice)(void);
  // Slots 1 and 2, ours: the music volume, 0..1 (kept in the device's ini file).
  void (*SetVolume)(float volume);
  float (*GetVolume)(void);
  void (*Slot3)(void);  // null
  void (*Slot4)(void);  // null
  void (*Slot5)(void);  // null
  void (*Slot6)(void);  // null
  // A folder of tunes under the music folder; null on failure.
  MusicDir* (*OpenMusicDir)(const char* folder);
  void (*CloseMusicDir)(MusicDir* folder);
  // Slot 9, ours: how many tunes the folder holds.
  int (*GetMusicCount)(MusicDir* folder);
  // A tune by its name without extension, ignoring case; the id stays valid
  // after the folder is closed.
  MusicId (*FindMusic)(MusicDir* folder, const char* name);
  void (*Slot11)(void);  // null
  // Starts the tune, replacing the one playing; loops until stopped.
  NvxFlag (*PlayMusic)(MusicId tune);
  // Slots 13 and 14, ours.
  void (*StopMusic)(void);
  NvxFlag (*IsMusicPlaying)(void);
};
NVX_STATIC_ASSERT(NVX_SLOT_COUNT(ISound) == 15);
NVX_STATIC_ASSERT(offsetof(ISound, OpenMusicDir) == 7 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(ISound, CloseMusicDir) == 8 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(ISound, FindMusic) == 10 * sizeof(void*));
NVX_STATIC_ASSERT(offsetof(ISound, PlayMusic) == 12 * sizeof(void*));
