/*
 * Keeps the fixed group records, gives them sprites and buttons, and sorts registered components
 * into them. Groups that were built are linked into the dialog's group list, and lookups go
 * through that list, so a group that was left out is never found. Components naming such a group
 * fall to the default group, which is picked once all buttons are made.
 */
#include "Setup/SetupGroups.h"

#include <string>

#include "Setup/SetupDesktop.h"
#include "Setup/SetupGui.h"
#include "shared/Say.h"
#include "shared/TextCompare.h"

namespace nvx::setup {
namespace {

// A sprite handle of -1 means none is loaded. The records are static, so the group list and the
// button listeners can hold their addresses.
SetupGroup groups[kGroupCount] = {
    {"System", nullptr, -1, -1, -1},   {"Graphic", nullptr, -1, -1, -1},  {"Sound", nullptr, -1, -1, -1},
    {"Controls", nullptr, -1, -1, -1}, {"Programs", nullptr, -1, -1, -1}, {"Network", nullptr, -1, -1, -1},
    {"Other", nullptr, -1, -1, -1},    {"Game", nullptr, -1, -1, -1},
};

// Zero counts as a valid handle. Resetting to -1 keeps a second call from freeing a sprite twice.
void FreeSprites(SetupGroup& group) {
  IEngine* engine = Dialog().engine;
  for (EngineHandle* sprite : {&group.up, &group.down, &group.over}) {
    if (*sprite >= 0) engine->FreeSprite(*sprite);
    *sprite = -1;
  }
}

// The three sprites in the order _UP, _DOWN, _OVER; on the first missing
// one those already loaded are freed.
bool LoadGroupSprites(SetupGroup& group) {
  DialogState& dialog = Dialog();
  EngineHandle* targets[] = {&group.up, &group.down, &group.over};
  const char* suffixes[] = {"_UP", "_DOWN", "_OVER"};
  for (int i = 0; i < 3; ++i) {
    // For "System" the names are System_UP, System_DOWN and System_OVER. If the last is missing,
    // the first two are freed and the group has no sprites again.
    const std::string name = std::string(group.name) + suffixes[i];
    *targets[i] = dialog.engine->LoadSprite(dialog.archive, name.c_str());
    if (*targets[i] < 0) {
      FreeSprites(group);
      return false;
    }
  }
  return true;
}

bool CreateGroupButton(SetupGroup& group) {
  DialogState& dialog = Dialog();
  ButtonParams params{};
  params.mode = BUTTON_SPRITE_TOGGLE;
  params.sprites = {.normal = int16_t(group.up), .hover = int16_t(group.over), .pressed = int16_t(group.down)};
  const GuiRect rect{5, 5, 6, 6};
  group.button = dialog.gui->CreateObject(GUI_BUTTON, dialog.desktop, &rect, &params);
  if (!group.button) return false;
  // GroupListener gets the record's address as its user value and casts it back to find the group.
  dialog.gui->AddListener(group.button, GroupListener, &group);
  return true;
}

void AddGroup(SetupGroup& group) {
  if (!LoadGroupSprites(group)) {
    Say(Kernel(), "%sCan't load sprite for group button: %s!\n", kTag, group.name);
    return;
  }
  if (!CreateGroupButton(group)) {
    FreeSprites(group);
    return;
  }
  // Moves to the end of the list before adding, to keep the groups in the order of their records.
  Dialog().groups.Last();
  if (!Dialog().groups.Add(&group)) {
    Dialog().gui->DestroyObject(group.button);
    group.button = nullptr;
    FreeSprites(group);
  }
}

SetupGroup* FindBuiltGroup(const char* name) {
  ItemList& list = Dialog().groups;
  // A null name ends the loop at once and finds nothing. The search moves the group list's cursor,
  // so it must not run inside another walk of that list.
  for (void* item = list.First(); item && name; item = list.Next())
    if (SameIgnoringCase(static_cast<SetupGroup*>(item)->name, name)) return static_cast<SetupGroup*>(item);
  return nullptr;
}

void PickDefaultGroup() {
  ConfigFile* config = SetupConfig();
  const char* name = config ? config->Get("General", "GeneralGroup") : nullptr;
  SetupGroup* group = FindBuiltGroup(name);
  // A missing or unknown configured name falls back to the first built group; the default stays
  // null only when no group was built.
  Dialog().defaultGroup = group ? group : static_cast<SetupGroup*>(Dialog().groups.First());
}

// The first entry of that kind, or null.
SetupEntry* FirstOfKind(ItemList* entries, int kind) {
  for (void* item = entries->First(); item; item = entries->Next()) {
    auto* entry = static_cast<SetupEntry*>(item);
    // An entry without a value is passed over, so a later one of the same kind can still be taken.
    if (entry && SetupEntryKindOf(*entry) == kind && entry->value) return entry;
  }
  return nullptr;
}

}  // namespace

SetupGroup* GroupRecords() { return groups; }

bool BuildGroupButtons() {
  DialogState& dialog = Dialog();
  dialog.groups.Init(Kernel(), kGroupCount);
  for (SetupGroup& group : groups) AddGroup(group);
  PickDefaultGroup();
  return true;
}

void DestroyGroupButtons() {
  DialogState& dialog = Dialog();
  // Only built groups are walked; those left out had their sprites freed when they failed.
  for (void* item = dialog.groups.First(); item; item = dialog.groups.Next()) {
    auto* group = static_cast<SetupGroup*>(item);
    dialog.gui->DestroyObject(group->button);
    group->button = nullptr;
    FreeSprites(*group);
  }
  dialog.groups.Destroy();
  dialog.defaultGroup = dialog.selectedGroup = nullptr;
}

SetupGroup* GroupNamed(const char* name) {
  SetupGroup* group = FindBuiltGroup(name);
  return group ? group : Dialog().defaultGroup;
}

// The one check of the component's table: later calls take both slots as
// filled.
void RegisterComponent(ISetup* setup) {
  ItemList* entries = setup && setup->GetEntries && setup->ApplyEntries ? setup->GetEntries() : nullptr;
  if (!entries) return;
  SetupEntry* group = FirstOfKind(entries, SE_GROUP);
  SetupEntry* title = FirstOfKind(entries, SE_TITLE);
  SetupEntry* description = FirstOfKind(entries, SE_DESCRIPTION);
  if (!group || !title || !description) return;
  // The group name need not match in case: "sound" finds Sound, while an unknown name gets the
  // default group.
  auto* component = new SetupComponent{GroupNamed(group->value), setup, title->value, description->value, 0};
  Components().Last();
  component->id = Components().Add(component);
  // An id of 0 means the list did not take the record, so it is still owned here and has to be
  // deleted.
  if (!component->id) {
    delete component;
    return;
  }
  // The null test matters when no group was built: both sides would then be null and compare
  // equal.
  if (component->group && component->group == Dialog().selectedGroup) ListComponent(*component);
}

void ClearComponents() {
  ItemList& list = Components();
  // The list holds the only owning pointers, so the records are deleted before it is emptied.
  for (void* item = list.First(); item; item = list.Next()) delete static_cast<SetupComponent*>(item);
  list.Clear();
}

}  // namespace nvx::setup
