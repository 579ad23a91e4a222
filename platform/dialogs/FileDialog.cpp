/*
 * Runs the open and save dialogs on one host class, told apart by a flag. A waiting automation
 * answer is applied without creating the window, and so is a cancel when nobody can answer;
 * otherwise the window runs modally and its controls report to Command. Typed names and automation
 * paths meet in Accept, which lets CheckFileChoice judge them, asks about overwriting and stores
 * the result before ending. Refill keeps the folder field, the list and entries_ in step whenever
 * the folder or filter changes.
 */
#include "platform/dialogs/FileDialog.h"

#include <unistd.h>

#include <filesystem>

#include "platform/dialogs/ChoiceDialog.h"
#include "platform/dialogs/FileChoice.h"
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

constexpr int kFolderField = 1101;
constexpr int kFileList = 1102;
constexpr int kNameField = 1103;
constexpr int kTypeList = 1104;
constexpr uint32_t kChildStyles = style::kChild | style::kVisible;

// Gives full paths separated by a blank: folder /d with names a and b yields "/d/a /d/b".
std::string Joined(const FileDialogResult& r) {
  std::string out;
  for (const std::string& n : r.names) out += (out.empty() ? "" : " ") + (fs::path(r.folder) / n).string();
  return out;
}

class FileDialogHost final : public ChoiceDialogHost {
 public:
  FileDialogHost(const FileDialogOptions& options, bool save)
      : options_(options), save_(save), filters_(ParseFileFilters(options.filters)) {
    // Refill indexes filters_ with this value, so it has to be in range: with three filters, 7
    // becomes 2. The clamp needs at least one parsed filter, as its upper bound is the size minus
    // one.
    filter_ = std::clamp(options.filterIndex, 0, int(filters_.size()) - 1);
    folder_ = NormalFolder(options.startFolder);
    std::error_code ec;
    // A start folder that is not a directory is replaced by the one NormalFolder gives for an
    // empty name.
    if (!fs::is_directory(folder_, ec)) folder_ = NormalFolder("");
  }

  DialogKind Kind() const override { return save_ ? DialogKind::SaveFile : DialogKind::OpenFile; }
  std::string Title() const override { return options_.title.empty() ? (save_ ? "Save As" : "Open") : options_.title; }

  bool Show(FileDialogResult& result) {
    // When the window cannot be created, result is left untouched. After a cancel it is
    // overwritten with an empty one, since only Accept fills result_.
    if (!CreateWindowFor(Title(), style::kSystemMenu, 440, 306, options_.owner)) return false;
    CreateChildren();
    Refill();
    RunModal(Kind());
    result = result_;
    return chosen_;
  }

  // An automation answer: accepted when the checks pass (after the
  // overwrite question, which is a dialog of its own).
  bool Apply(const DialogAnswer& answer, WindowHandle questionOwner) {
    // A request for the default answer and an answer without paths both count as a cancel.
    if (answer.cancel || answer.useDefault || answer.paths.empty()) return End(false, "cancel");
    std::vector<std::string> names;
    std::string folder = NormalFolder(fs::path(answer.paths.front()).parent_path().string());
    // Each path is passed on whole; CheckFileChoice joins folder only to names that are still
    // relative.
    for (const std::string& p : answer.paths) names.push_back(NormalFolder(p));
    return Accept(folder, names, questionOwner, true);
  }

  FileDialogResult result_;

 protected:
  // An answer that arrives while the window is open takes the same way, with this window owning
  // the overwrite question.
  void Answered(const DialogAnswer& answer) override { Apply(answer, Window()); }

 private:
  WindowHandle Item(int id) const { return GetDlgItem(Window(), id); }

  void CreateChildren() {
    WindowHandle w = Window();
    auto make = [w](const char* cls, const char* text, uint32_t styles, uint32_t ex, Rect r, int id) {
      return CreateWindow(cls, text, kChildStyles | styles, ex, r.left, r.top, r.Width(), r.Height(), w, id, nullptr,
                          nullptr);
    };
    make(kStaticClass, "Look in:", 0, 0, Rect::FromSize(10, 12, 80, 18), -1);
    make(kEditClass, "", es::kReadOnly | es::kAutoHScroll, exstyle::kClientEdge, Rect::FromSize(95, 8, 335, 24),
         kFolderField);
    uint32_t listStyles = lbs::kNotify | style::kVScroll | style::kTabStop | lbs::kNoIntegralHeight;
    // Several files can be marked only when opening; SelectedEntries reads this style back to know
    // how to query the list.
    if (options_.allowMultiple && !save_) listStyles |= lbs::kExtendedSel;
    make(kListBoxClass, "", listStyles, exstyle::kClientEdge, Rect::FromSize(10, 40, 420, 180), kFileList);
    make(kStaticClass, "File name:", 0, 0, Rect::FromSize(10, 236, 80, 18), -1);
    WindowHandle name = make(kEditClass, options_.fileName.c_str(), es::kAutoHScroll | style::kTabStop,
                             exstyle::kClientEdge, Rect::FromSize(95, 232, 240, 24), kNameField);
    make(kStaticClass, "Files of type:", 0, 0, Rect::FromSize(10, 270, 84, 18), -1);
    WindowHandle types = make(kComboBoxClass, "", cbs::kDropDownList | style::kTabStop | style::kVScroll, 0,
                              Rect::FromSize(95, 266, 240, 160), kTypeList);
    make(kButtonClass, save_ ? "&Save" : "&Open", bs::kDefPushButton | style::kTabStop, 0,
         Rect::FromSize(350, 232, 80, 25), kIdOk);
    make(kButtonClass, "Cancel", style::kTabStop, 0, Rect::FromSize(350, 266, 80, 25), kIdCancel);
    // Added in the order of filters_, so a combo index is also an index into filters_; the
    // selection below and Command depend on that.
    for (const FileFilter& f : filters_) SendMessage(types, cb::kAddString, 0, LParam(f.description.c_str()));
    SendMessage(types, cb::kSetCurSel, WParam(filter_));
    SetFocus(name);
  }

  void Refill() {
    SetWindowText(Item(kFolderField), folder_.c_str());
    WindowHandle list = Item(kFileList);
    SendMessage(list, lb::kResetContent);
    // Replaces the entries, so pointers obtained from EntryAt or SelectedEntries before this call
    // are no longer valid.
    entries_ = ListFolder(folder_, &filters_[size_t(filter_)]);
    for (size_t i = 0; i < entries_.size(); ++i) {
      LResult at = SendMessage(list, lb::kAddString, 0, LParam(entries_[i].label.c_str()));
      // The item keeps the index of its entry, stored at the position the list returned, so a list
      // position need not equal an entry index.
      SendMessage(list, lb::kSetItemData, WParam(at), LParam(i));
    }
  }

  const FolderEntry* EntryAt(LResult index) {
    LResult data = SendMessage(Item(kFileList), lb::kGetItemData, WParam(index));
    // A negative answer or an index past the end gives null, which SelectedEntries leaves out.
    return data >= 0 && size_t(data) < entries_.size() ? &entries_[size_t(data)] : nullptr;
  }

  std::vector<const FolderEntry*> SelectedEntries() {
    std::vector<const FolderEntry*> out;
    WindowHandle list = Item(kFileList);
    LResult count = SendMessage(list, lb::kGetCount);
    bool multi = GetWindowStyle(list) & lbs::kExtendedSel;
    for (LResult i = 0; i < count; ++i) {
      // An extended list is asked about each item, a single-selection list only for its current
      // one.
      bool selected = multi ? SendMessage(list, lb::kGetSel, WParam(i)) > 0 : SendMessage(list, lb::kGetCurSel) == i;
      if (const FolderEntry* e = selected ? EntryAt(i) : nullptr) out.push_back(e);
    }
    return out;
  }

  void Enter(const std::string& folder) {
    folder_ = NormalFolder(folder);
    // The old name belonged to the previous folder. With the field empty, OK opens a selected
    // folder instead of trying that name again.
    SetWindowText(Item(kNameField), "");
    Refill();
  }

  void Command(int id, int code) override {
    if (id == kIdCancel) End(false, "cancel");
    else if (id == kIdOk) OkPressed();
    else if (id == kTypeList && code == notify::kComboSelectionChange) {
      // No selection is reported as a negative index; the first filter is used then.
      filter_ = std::max(0, int(SendMessage(Item(kTypeList), cb::kGetCurSel)));
      Refill();
    } else if (id == kFileList && code == notify::kListSelectionChange) {
      ShowSelectedNames();
    } else if (id == kFileList && code == notify::kListDoubleClick) {
      std::vector<const FolderEntry*> picked = SelectedEntries();
      // A single folder is entered. Otherwise OkPressed runs, which takes its names from the name
      // field, not from the list, and so relies on ShowSelectedNames having filled it.
      if (picked.size() == 1 && picked[0]->kind != EntryKind::File) OpenEntry(*picked[0]);
      else if (!picked.empty()) OkPressed();
    }
  }

  void OpenEntry(const FolderEntry& e) {
    // The path is built before Enter runs, because Refill there replaces entries_, which e refers
    // to.
    Enter(e.kind == EntryKind::Parent ? fs::path(folder_).parent_path().string()
                                      : (fs::path(folder_) / e.name).string());
  }

  void ShowSelectedNames() {
    std::vector<std::string> names;
    for (const FolderEntry* e : SelectedEntries()) {
      if (e->kind == EntryKind::File) names.push_back(e->name);
    }
    // Marking only folders leaves the field alone, so a name already typed survives.
    if (names.empty()) return;
    std::string text = names.size() == 1 ? names[0] : "";
    if (names.size() > 1) {
      // Several names are written in the quoted form that SplitNameField takes apart, as in
      // "a.txt" "b.txt"; a single name needs no quotes even with blanks in it.
      for (const std::string& n : names) text += (text.empty() ? "\"" : " \"") + n + "\"";
    }
    SetWindowText(Item(kNameField), text.c_str());
  }

  void OkPressed() {
    std::vector<std::string> names = SplitNameField(GetWindowText(Item(kNameField)));
    if (names.empty()) {
      std::vector<const FolderEntry*> picked = SelectedEntries();
      // With nothing typed, OK opens the one selected folder; in other cases it does nothing and
      // the dialog stays.
      if (picked.size() == 1 && picked[0]->kind != EntryKind::File) OpenEntry(*picked[0]);
      return;
    }
    std::error_code ec;
    fs::path first = fs::path(names[0]).is_relative() ? fs::path(folder_) / names[0] : fs::path(names[0]);
    // A typed folder, such as "..", is entered rather than chosen. This comes before Accept, where
    // CheckFileChoice would refuse it as not being a file.
    if (names.size() == 1 && fs::is_directory(first, ec)) {
      Enter(first.string());
      return;
    }
    Accept(folder_, names, Window(), false);
  }

  bool Accept(const std::string& folder, const std::vector<std::string>& names, WindowHandle questionOwner,
              bool fromAutomation) {
    FileChoiceOutcome outcome = CheckFileChoice(options_, save_, folder, names);
    if (!outcome.ok) {
      // A script cannot correct its answer, so a refusal ends the dialog with the reason as its
      // answer. A user gets a message and the window stays open.
      if (fromAutomation) return End(false, "refused (" + outcome.error + ")");
      ShowMessageBox(Window(), outcome.error.c_str(), Title().c_str(), mbox::kIconWarning);
      return false;
    }
    if (!outcome.overwriteQuestion.empty() &&
        ShowMessageBox(questionOwner, outcome.overwriteQuestion.c_str(), Title().c_str(),
                       mbox::kYesNo | mbox::kIconWarning) != kIdYes) {
      // Any reply but Yes returns the user to the dialog with the name still in the field, but
      // ends an automated one.
      return fromAutomation ? End(false, "cancel") : false;
    }
    result_ = outcome.result;
    // Set after the copy, because CheckFileChoice knows nothing of the filter and leaves the index
    // at 0.
    result_.filterIndex = filter_;
    if (options_.changeDirectory && ::chdir(result_.folder.c_str()) != 0) {
      // The choice stands; names are still given with their folder.
    }
    return End(true, Joined(result_));
  }

  FileDialogOptions options_;
  bool save_;
  std::vector<FileFilter> filters_;
  int filter_ = 0;
  std::string folder_;
  std::vector<FolderEntry> entries_;
};

bool ShowFileDialog(const FileDialogOptions& options, bool save, FileDialogResult& result) {
  FileDialogHost host(options, save);
  // Asked before NobodyToAnswer, so a waiting answer is used on a headless display too. No window
  // exists here, so the caller's owner window is passed for the overwrite question.
  if (std::optional<DialogAnswer> answer = DialogAnswers::Take(host.Kind())) {
    host.Apply(*answer, options.owner);
    result = host.result_;
    return host.chosen_;
  }
  if (NobodyToAnswer()) {
    // Has to be set before Apply, which ends the dialog at once.
    host.stderrReport_ = true;
    DialogAnswer cancel;
    cancel.cancel = true;
    host.Apply(cancel, options.owner);
    return false;
  }
  return host.Show(result);
}

}  // namespace

bool ShowOpenFileDialog(const FileDialogOptions& options, FileDialogResult& result) {
  return ShowFileDialog(options, false, result);
}

bool ShowSaveFileDialog(const FileDialogOptions& options, FileDialogResult& result) {
  return ShowFileDialog(options, true, result);
}

}  // namespace nvx::platform
