/*
 * Lets a person, or an answer given through automation, pick one existing folder. ShowFolderDialog
 * takes a waiting answer first, cancels at once when nobody can answer, and otherwise opens the
 * window. A path from outside is normalised and must be a directory before Choose fills result_
 * and ends the dialog. While the window is open, folder_ is the folder shown and entries_ holds
 * the rows under it; Refill must run after folder_ changes to bring both controls back in step.
 */
#include "platform/dialogs/FolderDialog.h"

#include <filesystem>

#include "platform/dialogs/ChoiceDialog.h"
#include "platform/dialogs/FolderListing.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {
namespace {

namespace fs = std::filesystem;
using automation::DialogAnswer;
using automation::DialogAnswers;
using automation::DialogKind;

// Automation reaches these controls by number, as "#1201" and "#1202", so a change here breaks
// scripts and tests.
constexpr int kPathField = 1201;
constexpr int kFolderList = 1202;
constexpr uint32_t kChildStyles = style::kChild | style::kVisible;

// The root has no last component, so "/" is its own display name.
std::string DisplayNameOf(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  return name.empty() ? path : name;
}

class FolderDialogHost final : public ChoiceDialogHost {
 public:
  FolderDialogHost(std::string title, const std::string& start) : title_(std::move(title)) {
    folder_ = NormalFolder(start);
    std::error_code ec;
    // A start folder that is missing or is a plain file gives way to the current folder.
    if (!fs::is_directory(folder_, ec)) folder_ = NormalFolder("");
    if (title_.empty()) title_ = "Browse for Folder";
  }

  DialogKind Kind() const override { return DialogKind::Folder; }
  std::string Title() const override { return title_; }

  bool Show(WindowHandle owner) {
    // A window that cannot be created looks to the caller like a cancelled dialog.
    if (!CreateWindowFor(title_, style::kSystemMenu, 340, 330, owner)) return false;
    CreateChildren();
    Refill();
    RunModal(DialogKind::Folder);
    return chosen_;
  }

  // The default answer counts as a cancel here, as does an answer without a path. Of several paths
  // the first one is used.
  bool Apply(const DialogAnswer& answer) {
    if (answer.cancel || answer.useDefault || answer.paths.empty()) return End(false, "cancel");
    std::string path = NormalFolder(answer.paths.front());
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return End(false, "refused (" + path + " is no folder)");
    return Choose(path);
  }

  FolderDialogResult result_;

 protected:
  // An answer that arrives while the window is open passes the same checks as one that was waiting
  // beforehand.
  void Answered(const DialogAnswer& answer) override { Apply(answer); }

 private:
  WindowHandle Item(int id) const { return GetDlgItem(Window(), id); }

  void CreateChildren() {
    WindowHandle w = Window();
    // The path field takes a typed folder (absolute, or relative to the one shown); OK goes there.
    WindowHandle field = CreateWindow(kEditClass, "", kChildStyles | style::kTabStop | es::kAutoHScroll,
                                      exstyle::kClientEdge, 10, 10, 320, 24, w, kPathField, nullptr, nullptr);
    WindowHandle list = CreateWindow(
        kListBoxClass, "", kChildStyles | lbs::kNotify | style::kVScroll | style::kTabStop | lbs::kNoIntegralHeight,
        exstyle::kClientEdge, 10, 42, 320, 240, w, kFolderList, nullptr, nullptr);
    CreateWindow(kButtonClass, "OK", kChildStyles | bs::kDefPushButton | style::kTabStop, 0, 160, 294, 80, 25, w, kIdOk,
                 nullptr, nullptr);
    CreateWindow(kButtonClass, "Cancel", kChildStyles | style::kTabStop, 0, 250, 294, 80, 25, w, kIdCancel, nullptr,
                 nullptr);
    (void)list;
    SetFocus(field);
  }

  void Refill() {
    // The field must hold exactly folder_, because Command tells typed text from untouched text by
    // comparing the two.
    SetWindowText(Item(kPathField), folder_.c_str());
    // With the whole path selected, the first key typed replaces it.
    SendMessage(Item(kPathField), em::kSetSel, 0, -1);
    WindowHandle list = Item(kFolderList);
    SendMessage(list, lb::kResetContent);
    entries_ = ListFolder(folder_, nullptr);
    for (size_t i = 0; i < entries_.size(); ++i) {
      LResult at = SendMessage(list, lb::kAddString, 0, LParam(entries_[i].label.c_str()));
      // The row carries its index in entries_, so Selected finds the right entry whatever position
      // the list box gave the row.
      SendMessage(list, lb::kSetItemData, WParam(at), LParam(i));
    }
  }

  // Null when no row is selected. The pointer goes into entries_ and is dead after the next
  // Refill.
  const FolderEntry* Selected() {
    WindowHandle list = Item(kFolderList);
    LResult index = SendMessage(list, lb::kGetCurSel);
    if (index < 0) return nullptr;
    LResult data = SendMessage(list, lb::kGetItemData, WParam(index));
    return data >= 0 && size_t(data) < entries_.size() ? &entries_[size_t(data)] : nullptr;
  }

  // The way up has no name of its own, so it needs the parent path: from "/a/b" it gives "/a",
  // while the entry "c" gives "/a/b/c".
  std::string PathOf(const FolderEntry& e) const {
    return e.kind == EntryKind::Parent ? fs::path(folder_).parent_path().string()
                                       : (fs::path(folder_) / e.name).string();
  }

  void Command(int id, int code) override {
    if (id == kIdCancel) {
      End(false, "cancel");
    } else if (id == kIdOk) {
      std::string typed = GetWindowText(Item(kPathField));
      // Typed text wins over a selected row.
      if (!typed.empty() && typed != folder_) return ChooseTyped(typed);
      const FolderEntry* e = Selected();
      // A selected "[..]" is not taken as the choice; OK then returns the folder shown. The way up
      // works by double click.
      Choose(e && e->kind == EntryKind::Folder ? PathOf(*e) : folder_);
    } else if (id == kFolderList && code == notify::kListDoubleClick) {
      if (const FolderEntry* e = Selected()) {
        // The path is built before Refill replaces the entries that e points into.
        folder_ = NormalFolder(PathOf(*e));
        Refill();
      }
    }
  }

  void ChooseTyped(const std::string& typed) {
    fs::path path(typed);
    if (path.is_relative()) path = fs::path(folder_) / path;
    // With "/a/b" shown, a typed "../c" is joined to "/a/b/../c" and becomes "/a/c".
    std::string folder = NormalFolder(path.lexically_normal().string());
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
      Choose(folder);
      return;
    }
    // Names the folder as it was typed, not the resolved path. The dialog stays open and folder_
    // is unchanged, so a relative path typed next starts from the same place.
    std::string text = "The folder '" + typed + "' does not exist.";
    ShowMessageBox(Window(), text.c_str(), "ERROR", mbox::kOk | mbox::kIconError);
    // Selected whole, so that the next folder typed replaces it.
    SetFocus(Item(kPathField));
    SendMessage(Item(kPathField), em::kSetSel, 0, -1);
  }

  bool Choose(const std::string& path) {
    // The result is complete before End is called, since End finishes the dialog.
    result_.path = path;
    result_.displayName = DisplayNameOf(path);
    return End(true, path);
  }

  std::string title_;
  std::string folder_;
  std::vector<FolderEntry> entries_;
};

}  // namespace

// result is written only on success; after a cancel or a refusal it keeps what the caller had in
// it.
bool ShowFolderDialog(WindowHandle owner, const std::string& title, const std::string& startFolder,
                      FolderDialogResult& result) {
  FolderDialogHost host(title, startFolder);
  bool chosen = false;
  if (std::optional<DialogAnswer> answer = DialogAnswers::Take(DialogKind::Folder)) {
    chosen = host.Apply(*answer);
  } else if (NobodyToAnswer()) {
    // Set before Apply, because the dialog is ended and reported inside that call.
    host.stderrReport_ = true;
    DialogAnswer cancel;
    cancel.cancel = true;
    host.Apply(cancel);
  } else {
    chosen = host.Show(owner);
  }
  if (chosen) result = host.result_;
  return chosen;
}

}  // namespace nvx::platform
