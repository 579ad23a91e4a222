// Loading a scheme by name into the one Scheme record, and giving every
// engine resource of it back.
#include <algorithm>
#include <cstring>
#include <string>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/render/Damage.h"
#include "KVWindows/scheme/SchemeState.h"
#include "KVWindows/scheme/SchemeValues.h"
#include "platform/Os.h"
#include "shared/ConfigFile.h"
#include "shared/IEngine.h"
#include "shared/ItemList.h"
#include "shared/Say.h"
#include "shared/TextCompare.h"
#include "shared/TextCut.h"

namespace nvx::kvwindows {
namespace {

// No scheme: every handle -1, so that an unload frees nothing.
Scheme EmptyScheme() {
  // The cursor frames stay 0 here. With frameCount 0 no freeing loop reaches them, and
  // FreeCursorFrames sets them to -1 before the first frame is loaded.
  Scheme empty{};
  empty.background = kNoEngineHandle;
  empty.font = kNoEngineHandle;
  for (SchemeSpriteInfo& sprite : empty.sprites) sprite.handle = kNoEngineHandle;
  return empty;
}

// The one record behind LoadedScheme(). It is overwritten in place, so references to it stay valid
// while their contents change with each load.
Scheme scheme = EmptyScheme();

IEngine* Engine() { return Device().engine; }
void Tell(const std::string& text) { Say(Device().kernel, text); }

// Tells only the first missing piece. It runs before LoadSchemeResources, which passes the Font,
// Background and Sprites texts on without a null check. [Colors] is not required, because
// LoadColors has defaults.
bool RequireSchemeKeys(const std::string& path) {
  ConfigFile* file = scheme.file;
  const char* missing = nullptr;
  if (!file->GetFolder("Cursors")) {
    missing = " does not contain the folder [Cursors]!\n";
  } else if (!file->GetFolder("PredefButtons")) {
    missing = " does not contain the folder [PredefButtons]!\n";
  } else if (!file->Get("General", "Background")) {
    missing = " does not contain [General]->Background!\n";
  } else if (!file->Get("General", "Font")) {
    missing = " does not contain [General]->Font!\n";
  } else if (!file->Get("General", "Sprites")) {
    missing = " does not contain [General]->Sprites!\n";
  }
  if (missing) Tell(std::string(kTag) + "Sheme ini " + path + missing);
  return !missing;
}

// The ConfigFile stays in scheme.file even when Open fails; UnloadScheme closes and deletes it in
// both cases.
bool OpenSchemeFile(const std::string& path) {
  scheme.file = new ConfigFile();
  if (scheme.file->Open(Device().kernel, path.c_str())) return true;
  Tell(std::string(kTag) + "Sheme ini " + path + " could not be loaded\n");
  return false;
}

// The name is read again because the file may have changed since ListSchemes. The list entry takes
// the new name too, so that BuildSchemeChoiceText can match it with scheme.name.
bool ReadSchemeName(SchemeEntry* entry, const std::string& path) {
  const char* name = scheme.file->Get("General", "Name");
  if (!name) {
    Tell(std::string(kTag) + "Sheme ini " + path + " does not contain [General]->Name!\n");
    return false;
  }
  Tell(std::string(kTag) + "Loading sheme: " + name + "...\n");
  CopyCut(entry->name, sizeof entry->name, name);
  CopyCut(scheme.name, sizeof scheme.name, name);
  return true;
}

// A missing sprite is told and keeps handle -1 with width and height 0; it does not fail the load.
void LoadSchemeSprites(EngineHandle archive) {
  for (int i = 0; i < kSchemeSpriteCount; ++i) {
    SchemeSpriteInfo& sprite = scheme.sprites[i];
    sprite.handle = static_cast<int16_t>(Engine()->LoadSprite(archive, kSchemeSpriteNames[i]));
    if (sprite.handle == kNoEngineHandle) {
      Tell(std::string(kTag) + "Could not load sheme sprite '" + kSchemeSpriteNames[i] + "'!\n");
      continue;
    }
    sprite.width = Engine()->GetSpriteWidth(sprite.handle);
    sprite.height = Engine()->GetSpriteHeight(sprite.handle);
  }
}

void LoadColors() {
  scheme.textColor = ReadColor(scheme.file->Get("Colors", "Text"), {1.0f, 1.0f, 1.0f, 1.0f});
  scheme.paneColor = ReadColor(scheme.file->Get("Colors", "Panes"), {0.0f, 0.0f, 0.0f, 1.0f});
  // Optional: without a usable value the focus is outlined in the text colour.
  const char* focus = scheme.file->Get("Colors", "Focus");
  // Uses the same three-comma rule as ReadColor, so flag and colour agree: "0.1,0.9,0.2" has two
  // commas, which gives flag 0 and the text colour.
  scheme.focusColorSet = focus && std::count(focus, focus + std::strlen(focus), ',') >= 3 ? 1 : 0;
  // The text colour has to be read before this line. As a fallback its alpha becomes 1, whatever
  // the text's own alpha is.
  scheme.focusColor = ReadColor(focus, scheme.textColor);
}

bool AddPredefButton(EngineHandle archive, const ConfigEntry& entry) {
  ButtonSpriteNames names;
  if (!ReadButtonSprites(entry.value, names)) {
    Tell(std::string(kTag) + "Error in Button-Definition of loading sheme!\n");
    return false;
  }
  // The slot is taken only after the value was read, so a bad definition leaves no gap in the
  // array.
  PredefButton& button = scheme.buttons[scheme.buttonCount++];
  CopyCut(button.name, sizeof button.name, entry.key);
  char sprite[kButtonNameSize];
  auto load = [&](const std::string& name) {
    CopyCut(sprite, sizeof sprite, name.c_str());
    return static_cast<int16_t>(Engine()->LoadSprite(archive, sprite));
  };
  // The file gives hover before pressed while PredefButton declares pressed first, so each handle
  // is assigned by its field name. A sprite that fails leaves -1 without a message.
  button.normal = load(names.normal);
  button.hover = load(names.hover);
  button.pressed = load(names.pressed);
  return true;
}

void LoadPredefButtons(EngineHandle archive) {
  ItemList* entries = scheme.file->GetFolder("PredefButtons");
  const int count = entries ? entries->Count() : 0;
  if (count == 0) return;
  // One slot for each entry is the upper limit. With three entries of which one is bad, three
  // slots are allocated and buttonCount ends at 2.
  scheme.buttons = static_cast<PredefButton*>(Device().kernel->Alloc(count * int(sizeof(PredefButton))));
  if (!scheme.buttons) return;
  for (int i = 0; i < count; ++i) scheme.buttons[i] = {.normal = -1, .pressed = -1, .hover = -1, .name = {}};
  for (void* item = entries->First(); item; item = entries->Next())
    AddPredefButton(archive, *static_cast<ConfigEntry*>(item));
}

// Font, background, sprites, cursors, colours and buttons of the open file.
bool LoadSchemeResources() {
  ConfigFile* file = scheme.file;
  scheme.font = static_cast<int16_t>(Engine()->LoadFont(file->Get("General", "Font")));
  CopyCut(scheme.backgroundName, sizeof scheme.backgroundName, file->Get("General", "Background"));
  // Loaded by the stored copy of the name, the same text that ReloadBackground uses later.
  scheme.background = static_cast<int16_t>(Engine()->LoadPicture(scheme.backgroundName));
  const char* sprites = file->Get("General", "Sprites");
  const EngineHandle archive = Engine()->OpenSpriteArchive(sprites);
  if (archive == kNoSpriteArchive) {
    Tell(std::string(kTag) + "Sheme sprite archive '" + sprites + "' could not be loaded!\n");
    // Font and background are already loaded at this point; LoadScheme answers the false with
    // UnloadScheme, which frees them.
    return false;
  }
  LoadSchemeSprites(archive);
  LoadSchemeCursors(archive);
  LoadColors();
  // Needs scheme.name, which ReadSchemeName has set by now.
  BuildSchemeChoiceText();
  LoadPredefButtons(archive);
  // The archive is needed only while sprites are being loaded; their handles stay in use until
  // UnloadScheme.
  Engine()->CloseSpriteArchive(archive);
  return true;
}

void FreeSprite(int16_t handle) {
  if (handle != kNoEngineHandle) Engine()->FreeSprite(handle);
}

// The handles stay in the record after they are freed, so ResetSchemeRecord has to follow before
// this may run again. UnloadScheme keeps that order.
void FreeEngineResources() {
  for (const SchemeSpriteInfo& sprite : scheme.sprites) FreeSprite(sprite.handle);
  for (const SchemeCursor& cursor : scheme.cursors)
    for (int i = 0; i < cursor.frameCount; ++i) FreeSprite(cursor.frames[i]);
  for (int i = 0; i < scheme.buttonCount; ++i) {
    FreeSprite(scheme.buttons[i].normal);
    FreeSprite(scheme.buttons[i].hover);
    FreeSprite(scheme.buttons[i].pressed);
  }
  if (scheme.background != kNoEngineHandle) Engine()->FreePicture(scheme.background);
  if (scheme.font != kNoEngineHandle) Engine()->FreeFont(scheme.font);
}

}  // namespace

Scheme& LoadedScheme() { return scheme; }

// Overwriting the record drops its handles and pointers, so UnloadScheme frees them before it
// calls this.
void ResetSchemeRecord() {
  scheme = EmptyScheme();
  SetCurrentCursor(nullptr);
  DamageAll();  // every sprite, colour and font may look different now
}

NvxFlag LoadScheme(const char* name) {
  // Looked up before the unload, so an unknown name leaves the loaded scheme as it is.
  SchemeEntry* entry = FindSchemeEntry(name);
  if (!entry) {
    Tell(std::string(kTag) + "The sheme '" + (name ? name : "") + "' could not be found!\n");
    return 0;
  }
  // The name is not used after this line, so a caller may pass LoadedScheme().name, which the
  // unload clears. The entry belongs to the list and survives.
  UnloadScheme();
  if (!Engine()) return 0;
  const std::string path = Device().dataFolder + platform::kPathSeparator + entry->fileName;
  // The order matters: each step reads what the one before it set up, and the first failure stops
  // the chain.
  const bool loaded = OpenSchemeFile(path) && ReadSchemeName(entry, path) && RequireSchemeKeys(path) &&
                      LoadSchemeResources();
  if (!loaded) UnloadScheme();
  return loaded ? 1 : 0;
}

// Also takes back what a load that failed half-way holds.
void UnloadScheme() {
  if (Engine()) FreeEngineResources();
  // The array is freed after FreeEngineResources, which still reads the button handles from it.
  if (scheme.buttons) Device().kernel->Free(scheme.buttons);
  if (scheme.file) {
    scheme.file->Close();
    delete scheme.file;
  }
  ResetSchemeRecord();
}

void ReloadBackground() {
  if (scheme.name[0] && Engine())
    scheme.background = static_cast<int16_t>(Engine()->LoadPicture(scheme.backgroundName));
}

// Compares with the stored name, which may have been cut. The result points into the scheme's
// button array and is valid until the unload.
const PredefButton* FindPredefButton(const char* name) {
  if (!name) return nullptr;
  for (int i = 0; i < scheme.buttonCount; ++i)
    if (SameIgnoringCase(scheme.buttons[i].name, name)) return &scheme.buttons[i];
  return nullptr;
}

}  // namespace nvx::kvwindows
