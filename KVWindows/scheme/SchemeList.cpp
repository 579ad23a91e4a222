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
namespace {

// Counts the terminating zero, so the text holds at most 255 characters.
constexpr int kChoiceTextSize = 256;

ItemList schemes;
// True between Init and Destroy of the list; the other functions test it before they touch
// schemes.
bool listed = false;
char choiceText[kChoiceTextSize];

// Every file of the data folder, through the kernel's file system.
std::vector<std::string> DataFolderFiles(IFileSystem* fs) {
  std::vector<std::string> names;
  if (!fs->ChangeDir || !fs->FindNextFile) return names;  // a file system without folders
  const char* current = fs->GetCurrentDir ? fs->GetCurrentDir() : nullptr;
  // Copied before ChangeDir, so the way back does not depend on the file system's own buffer.
  const std::string saved = current ? current : "";
  if (!fs->ChangeDir(Device().dataFolder.c_str())) return names;
  // Argument 0 starts the search and 1 continues it. All names are collected before AddSchemeEntry
  // opens the first file.
  for (const char* name = fs->FindNextFile(0); name; name = fs->FindNextFile(1)) names.emplace_back(name);
  if (!saved.empty()) fs->ChangeDir(saved.c_str());
  return names;
}

void AddSchemeEntry(const std::string& fileName) {
  IKernel* kernel = Device().kernel;
  const std::string path = Device().dataFolder + platform::kPathSeparator + fileName;
  ConfigFile file;
  if (!file.Open(kernel, path.c_str())) return;
  // A file without a Name adds no entry. The texts are copied into the entry while the file is
  // still open.
  if (const char* name = file.Get("General", "Name")) {
    if (auto* entry = static_cast<SchemeEntry*>(kernel->Alloc(sizeof(SchemeEntry)))) {
      CopyCut(entry->name, sizeof entry->name, name);
      CopyCut(entry->fileName, sizeof entry->fileName, fileName.c_str());
      // Moving to the last entry first puts the new one behind it, which keeps the order of the
      // directory listing.
      schemes.Last();
      schemes.Add(entry);
    }
  }
  file.Close();
}

// The entries come from the kernel's Alloc and go back to its Free, before Destroy takes away the
// list that leads to them.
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

// Without a file system it returns 0 and SchemeList() stays null; a folder without schemes still
// gives 1 and an empty list.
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

// With two schemes of one name the first listed wins. The entry belongs to the list and ends with
// it.
SchemeEntry* FindSchemeEntry(const char* name) {
  if (!listed || !name) return nullptr;
  for (void* item = schemes.First(); item; item = schemes.Next()) {
    auto* entry = static_cast<SchemeEntry*>(item);
    if (SameIgnoringCase(entry->name, name)) return entry;
  }
  return nullptr;
}

// The leading number is the place of the loaded scheme among the options: with Good and Other
// listed and Other loaded, the text is "1|Good|Other|".
void BuildSchemeChoiceText() {
  std::string text = "0|";
  if (listed) {
    for (void* item = schemes.First(); item; item = schemes.Next()) {
      const std::string option = std::string(static_cast<SchemeEntry*>(item)->name) + "|";
      // Only whole options are added, and >= keeps one character free for the terminating zero.
      if (text.size() + option.size() >= kChoiceTextSize) break;
      text += option;
    }
  }
  CopyCut(choiceText, sizeof choiceText, text.c_str());
  SetupValues::SelectChoice(choiceText, sizeof choiceText, LoadedScheme().name);
}

const char* SchemeChoiceText() { return choiceText; }

}  // namespace nvx::kvwindows
