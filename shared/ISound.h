#pragma once
// The sound device's table (the special interface of the device of kind 9).
// The GUI relies on slots 7, 8, 10 and 12 to start the theme tune; the
// slots marked "ours" are this system's sound device's own, "null" slots
// stay empty.
#include <cstddef>

#include "shared/Types.h"

struct IComponent;
struct MusicDir;  // Opaque; owned by the sound device until CloseMusicDir.

// A tune found by FindMusic; -1 when there is none.
using MusicId = int32_t;
constexpr MusicId kNoMusic = -1;

struct ISound {
  // Slot 0, ours: the sound device's IComponent.
  IComponent* (*GetDevice)();
  // Slots 1 and 2, ours: the music volume, 0..1 (kept in the device's ini file).
  void (*SetVolume)(float volume);
  float (*GetVolume)();
  void (*Slot3)();  // null
  void (*Slot4)();  // null
  void (*Slot5)();  // null
  void (*Slot6)();  // null
  // A folder of tunes under the music folder; null on failure.
  MusicDir* (*OpenMusicDir)(const char* folder);
  void (*CloseMusicDir)(MusicDir* folder);
  // Slot 9, ours: how many tunes the folder holds.
  int (*GetMusicCount)(MusicDir* folder);
  // A tune by its name without extension, ignoring case; the id stays valid
  // after the folder is closed.
  MusicId (*FindMusic)(MusicDir* folder, const char* name);
  void (*Slot11)();  // null
  // Starts the tune, replacing the one playing; loops until stopped.
  NvxFlag (*PlayMusic)(MusicId tune);
  // Slots 13 and 14, ours.
  void (*StopMusic)();
  NvxFlag (*IsMusicPlaying)();
};
static_assert(NVX_SLOT_COUNT(ISound) == 15);
static_assert(offsetof(ISound, OpenMusicDir) == 7 * sizeof(void*));
static_assert(offsetof(ISound, CloseMusicDir) == 8 * sizeof(void*));
static_assert(offsetof(ISound, FindMusic) == 10 * sizeof(void*));
static_assert(offsetof(ISound, PlayMusic) == 12 * sizeof(void*));
