// The animated mouse cursors of a scheme: [Cursors] entries "n = count,x,y,delay"
// with frames "CURSORn_1" .. "CURSORn_count" in the sprite archive.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/scheme/SchemeState.h"
#include "KVWindows/scheme/SchemeValues.h"
#include "shared/ConfigFile.h"
#include "shared/IEngine.h"
#include "shared/ItemList.h"
#include "shared/Say.h"

namespace nvx::kvwindows {
namespace {

// Points into LoadedScheme().cursors and owns nothing. It is null until a frame loads or
// SelectCursor runs, and again after ResetSchemeRecord.
SchemeCursor* current = nullptr;

// The range is tested on the long, so a key too large for int is refused and cannot wrap round to
// a valid number.
bool ReadCursorNumber(const char* key, int& number) {
  char* end = nullptr;
  const long value = std::strtol(key, &end, 10);
  number = static_cast<int>(value);
  return value >= 0 && value < kSchemeCursorCount;
}

// Relies on the old frameCount, so it has to run before LoadCursor stores the new one.
void FreeCursorFrames(SchemeCursor& cursor) {
  for (int i = 0; i < cursor.frameCount; ++i)
    if (cursor.frames[i] != kNoEngineHandle) Device().engine->FreeSprite(cursor.frames[i]);
  for (int16_t& frame : cursor.frames) frame = kNoEngineHandle;
}

// Sprite names count from 1 and the array from 0, so "CURSOR0_2" goes to frames[1]. A frame that
// fails leaves -1 in its slot without lowering frameCount, so users of the frames must expect
// gaps. Width and height end up as those of the last frame that loaded.
void LoadCursorFrames(EngineHandle archive, int number, SchemeCursor& cursor) {
  IEngine* engine = Device().engine;
  for (int frame = 1; frame <= cursor.frameCount; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "CURSOR%i_%i", number, frame);
    const EngineHandle handle = engine->LoadSprite(archive, name);
    cursor.frames[frame - 1] = static_cast<int16_t>(handle);
    if (handle == kNoEngineHandle) {
      Say(Device().kernel, "%sCan't load cursor sprite: %s from Sheme-Sprite-Archive!\n", kTag, name);
      continue;
    }
    cursor.width = engine->GetSpriteWidth(handle);
    cursor.height = engine->GetSpriteHeight(handle);
    // The first frame that loads while no cursor is current makes its cursor the current one.
    if (!current) current = &cursor;
  }
}

void LoadCursor(EngineHandle archive, int number, const CursorValue& value) {
  SchemeCursor& cursor = LoadedScheme().cursors[number];
  FreeCursorFrames(cursor);  // a number given twice: the later entry counts
  // The record holds 16 frames; a longer cursor is cut to them.
  cursor.frameCount = static_cast<uint16_t>(value.frameCount < 0                   ? 0
                                            : value.frameCount > kCursorFrameCount ? kCursorFrameCount
                                                                                   : value.frameCount);
  cursor.hotX = value.hotX;
  cursor.hotY = value.hotY;
  cursor.delay = value.delay;
  cursor.currentFrame = 0;
  LoadCursorFrames(archive, number, cursor);
}

}  // namespace

void SetCurrentCursor(SchemeCursor* cursor) { current = cursor; }

void LoadSchemeCursors(EngineHandle archive) {
  ItemList* entries = LoadedScheme().file->GetFolder("Cursors");
  if (!entries) return;
  for (void* item = entries->First(); item; item = entries->Next()) {
    const auto* entry = static_cast<const ConfigEntry*>(item);
    int number = 0;
    if (!ReadCursorNumber(entry->key, number)) continue;
    const CursorValue value = ReadCursorValue(entry->value);
    // An entry without frames is passed over, so it does not replace an earlier entry of the same
    // number.
    if (value.frameCount > 0) LoadCursor(archive, number, value);
  }
}

// A number out of range or without frames selects cursor 0, even when cursor 0 has no frames
// itself.
void SelectCursor(int n) {
  Scheme& scheme = LoadedScheme();
  const bool usable = n >= 0 && n < kSchemeCursorCount && scheme.cursors[n].frameCount > 0;
  current = &scheme.cursors[usable ? n : 0];
}

SchemeCursor* CurrentCursor() { return current; }

}  // namespace nvx::kvwindows
