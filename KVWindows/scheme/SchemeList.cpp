// The scheme files of the data folder: every "*.ini" (any case) with a
// [General] Name, in the order the file system lists them.
#include <cstring>
#include <string>
#include <vector>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/scheme/SchemeState.h"
#include "platform/Os.h"
#include "shared/ConfigFile.h"
#include "shared/IFileSystem.h"
#include "shared/ItemList.h"
#include "shared/SetupValues.h"
#include "shared/TextCompare.h"
#include "shared/TextCut.h"

namespace nvx::kvwindows {

const char* const kSchemeSpriteNames[kSchemeSpriteCount] = {
    "ARROW_DOWN_UP",      "ARROW_DOWN_OVER",      "ARROW_DOWN_DOWN",    "ARROW_UP_UP",        "ARROW_UP_OVER",
    "ARROW_UP_DOWN",      "ARROW_LEFT_UP",        "ARROW_LEFT_OVER",    "ARROW_LEFT_DOWN",    "ARROW_RIGHT_UP",
    "ARROW_RIGHT_OVER",   "ARROW_RIGHT_DOWN",     "CHECKBOX_CHECKED",   "CHECKBOX_UNCHECKED", "SCROLLBARHOR_START",
    "SCROLLBARHOR_MID",   "SCROLLBARHOR_END",     "SCROLLBARVER_START", "SCROLLBARVER_MID",   "SCROLLBARVER_END",
    "SLIDERHOR_UP_START", "SLIDERHOR_UP_MID",     "SLIDERHOR_UP_END",   "SLIDERVER_UP_START", "SLIDERVER_UP_MID",
    "SLIDERVER_UP_END",   "SLIDERHOR_DOWN_START", "SLIDERHOR_DOWN_MID", "SLIDERHOR_DOWN_END", "SLIDERVER_DOWN_START",
    "SLIDERVER_DOWN_MID", "SLIDERVER_DOWN_END",   "BUTTON_UP_START",    "BUTTON_UP_MID",      "BUTTON_UP_END",
    "BUTTON_DOWN_START",  "BUTTON_DOWN_MID",      "BUTTON_DOWN_END",    "FRAME_LEFT_TOP",     "FRAME_TOP",
    "FRAME_RIGHT_TOP",    "FRAME_RIGHT",          "FRAME_RIGHT_BOTTOM", "FRAME_BOTTOM",       "FRAME_LEFT_BOTTOM",
    "FRAME_LEFT",         "SLIDER_HOR",           "SLIDER_VER",
};

namespace {

constexpr int kChoiceTextSize = 256;

ItemList schemes;
bool listed = false;
char choiceText[kChoiceTextSize];

// Every file of the data folder, through the kernel's file system.
std::vector<std::string> DataFolderFiles(IFileSystem* fs) {
  std::vector<std::string> names;
  if (!fs->ChangeDir || !fs->FindNextFile) return names;  // a file system without folders
  const char* current = fs->GetCurrentDir ? fs->GetCurrentDir() : nullptr;
  const std::string saved = current ? current : "";
  if (!fs->ChangeDir(Device().dataFolder.c_str())) return names;
  for (const char* name = fs->FindNextFile(0); name; name = fs->FindNextFile(1)) names.emplace_back(name);
  if (!saved.empty()) fs->ChangeDir(saved.c_str());
  return names;
}

void AddSchemeEntry(const std::string& fileName) {
  IKernel* kernel = Device().kernel;
  const std::string path = Device().dataFolder + platform::kPathSeparator + fileName;
  ConfigFile file;
  if (!file.Open(kernel, path.c_str())) return;
  if (const char* name = file.Get("General", "Name")) {
    if (auto* entry = static_cast<SchemeEntry*>(kernel->Alloc(sizeof(SchemeEntry)))) {
      CopyCut(entry->name, sizeof entry->name, name);
      CopyCut(entry->fileName, sizeof entry->fileName, fileName.c_str());
      schemes.Last();
      schemes.Add(entry);
    }
  }
  file.Close();
}

void FreeSchemeEntries() {
  if (!listed) return;
  for (void* entry = schemes.First(); entry; entry = schemes.Next()) Device().kernel->Free(entry);
  schemes.Destroy();
  listed = false;
}

}  // namespace

bool IsSchemeFileName(const char* fileName) {
  const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
  return dot && SameIgnoringCase(dot + 1, "INI");
}

NvxFlag ListSchemes() {
  FreeSchemeEntries();
  ResetSchemeRecord();
  IKernel* kernel = Device().kernel;
  if (!kernel || !kernel->GetFileSystem || !kernel->GetFileSystem()) return 0;
  schemes.Init(kernel, 0);
  listed = true;
  for (const std::string& name : DataFolderFiles(kernel->GetFileSystem()))
    if (IsSchemeFileName(name.c_str())) AddSchemeEntry(name);
  return 1;
}

ItemList* SchemeList() { return listed ? &schemes : nullptr; }

void FreeSchemes() {
  UnloadScheme();
  FreeSchemeEntries();
  choiceText[0] = '\0';
}

SchemeEntry* FindSchemeEntry(const char* name) {
  if (!listed || !name) return nullptr;
  for (void* item = schemes.First(); item; item = schemes.Next()) {
    auto* entry = static_cast<SchemeEntry*>(item);
    if (SameIgnoringCase(entry->name, name)) return entry;
  }
  return nullptr;
}

void BuildSchemeChoiceText() {
  std::string text = "0|";
  if (listed) {
    for (void* item = schemes.First(); item; item = schemes.Next()) {
      const std::string option = std::string(static_cast<SchemeEntry*>(item)->name) + "|";
      if (text.size() + option.size() >= kChoiceTextSize) break;
      text += option;
    }
  }
  CopyCut(choiceText, sizeof choiceText, text.c_str());
  SetupValues::SelectChoice(choiceText, sizeof choiceText, LoadedScheme().name);
}

const char* SchemeChoiceText() { return choiceText; }

}  // namespace nvx::kvwindows
