/*
 * Keeps dialog templates in a map keyed by instance and number, and runs a chosen one as a modal
 * window driven by the caller's procedure. ShowDialogBox copies the template into a host object on
 * its own stack; the host creates the window and controls, sends the init message and enters the
 * modal loop. Messages pass through Handle to the procedure, which closes the dialog with
 * EndDialog. That function finds the host again from the window handle, as do SetDialogResult and
 * MapDialogRect, while the item helpers look up a child window by its id.
 */
#include "platform/dialogs/DialogTemplate.h"

#include <cctype>
#include <map>
#include <mutex>

#include "platform/canvas/Font.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogReport.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {
namespace {

using automation::DialogAnswer;
using automation::DialogKind;

// The lock protects the registered templates.
std::mutex gTemplatesLock;
std::map<std::pair<void*, int>, DialogTemplate> gTemplates;

bool IsButtonClass(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return upper == kButtonClass;
}

Font TemplateFont(const DialogTemplate& t) {
  // Points become pixels at 96 per inch, and the 36 rounds to nearest: 8 points give (768 + 36) /
  // 72 = 11.
  int pixels = (std::max(t.fontPoints, 1) * 96 + 36) / 72;
  return Font(t.fontName, -pixels);
}

class TemplateDialogHost final : public DialogHost {
 public:
  // font_ is built from template_, not from the moved-from parameter, so template_ must stay
  // declared before font_.
  TemplateDialogHost(void* instance, DialogTemplate t, DialogProc proc, LParam param)
      : instance_(instance), template_(std::move(t)), proc_(proc), param_(param), font_(TemplateFont(template_)) {
    baseX_ = std::max(font_.AverageCharWidth(), 1);
    baseY_ = std::max(font_.LineHeight(), 1);
  }

  // Scales edges rather than sizes, so items that share an edge in units share it in pixels too.
  // With a base of 6 by 13, a right edge of 50 maps to 75 and a bottom of 14 to 22, rounded down.
  Rect Map(const Rect& u) const {
    return Rect{u.left * baseX_ / 4, u.top * baseY_ / 8, u.right * baseX_ / 4, u.bottom * baseY_ / 8};
  }

  intptr_t Show(WindowHandle owner) {
    Rect size = Map(Rect{0, 0, template_.width, template_.height});
    if (!CreateWindowFor(template_.caption, style::kSystemMenu | template_.styles, size.Width(), size.Height(),
                         owner)) {
      return -1;
    }
    SetWindowFont(Window(), font_, false);
    WindowHandle firstStop = CreateItems();
    // Handle keeps messages from the procedure until this is set, so kInitDialog is the first one
    // it sees, after the controls exist.
    initialized_ = true;
    if (proc_(Window(), msg::kInitDialog, WParam(firstStop), param_) && firstStop) SetFocus(firstStop);
    if (NobodyToAnswer()) TakeDefault(true);
    // The procedure may have ended the dialog during kInitDialog, or TakeDefault just did; the
    // modal loop is then skipped.
    if (!Finished()) RunModal(DialogKind::Custom);
    return result_;
  }

  void End(intptr_t result) {
    // The first result stands: a later call neither changes it nor reports the dialog again.
    if (Finished()) return;
    result_ = result;
    ReportDialog(DialogKind::Custom, template_.caption, "", std::to_string(result), stderrReport_);
    Finish();
  }

  LResult messageResult_ = 0;

 protected:
  LResult Handle(uint32_t code, WParam wparam, LParam lparam, bool& handled) override {
    if (!initialized_ || code == msg::kCreate) return 0;
    // Cleared before each call, so a value set for an earlier message is not returned for this
    // one.
    messageResult_ = 0;
    if (proc_(Window(), code, wparam, lparam)) {
      handled = true;
      return messageResult_;
    }
    if (code == msg::kClose) {
      // The close counts as handled whatever the procedure returns for the cancel command, so the
      // procedure decides whether the dialog ends.
      proc_(Window(), msg::kCommand, WParam(MakeParam(kIdCancel, notify::kButtonClicked)), 0);
      handled = true;
    }
    return 0;
  }
  void Answered(const DialogAnswer&) override { TakeDefault(false); }
  void Abandoned() override { End(kIdCancel); }

 private:
  WindowHandle CreateItems() {
    WindowHandle firstStop = kNoWindow;
    for (const DialogItemTemplate& item : template_.items) {
      Rect r = Map(item.rect);
      WindowHandle w = CreateWindow(item.className.c_str(), item.text.c_str(),
                                    style::kChild | style::kVisible | item.styles, item.exStyles, r.left, r.top,
                                    r.Width(), r.Height(), Window(), item.id, instance_, nullptr);
      // A control that could not be created is left out and the dialog still opens; its id then
      // finds no window.
      if (!w) continue;
      SetWindowFont(w, font_, false);
      if (!firstStop && (item.styles & style::kTabStop) && !(item.styles & style::kDisabled)) firstStop = w;
    }
    return firstStop;
  }

  int DefaultButtonId() const {
    for (const DialogItemTemplate& item : template_.items) {
      // The button type is a value within the style word, not a single flag, so it is masked out
      // before the comparison.
      if (IsButtonClass(item.className) && (item.styles & bs::kTypeMask) == bs::kDefPushButton) {
        return item.id;
      }
    }
    return kIdOk;
  }

  // What Enter and then Escape would do; a dialog that still stays ends with cancel.
  void TakeDefault(bool toStderr) {
    // Set before the procedure runs, because End reads it when the procedure calls EndDialog.
    stderrReport_ = toStderr;
    for (int id : {DefaultButtonId(), kIdCancel}) {
      // Tested before each command, so a dialog that ended on its default button gets no cancel
      // afterwards.
      if (Finished()) return;
      proc_(Window(), msg::kCommand, WParam(MakeParam(id, notify::kButtonClicked)), LParam(GetDlgItem(Window(), id)));
    }
    End(kIdCancel);
  }

  void* instance_;
  DialogTemplate template_;
  DialogProc proc_;
  LParam param_;
  Font font_;
  int baseX_ = 6, baseY_ = 13;
  bool initialized_ = false;
  bool stderrReport_ = false;
  intptr_t result_ = kIdCancel;
};

// Null also for a dialog of another host class, so EndDialog returns false for it.
TemplateDialogHost* HostOf(WindowHandle dialog) {
  return dynamic_cast<TemplateDialogHost*>(DialogHost::FromWindow(dialog));
}

}  // namespace

bool RegisterDialogTemplate(void* instance, int resourceId, const DialogTemplate& dialogTemplate) {
  std::lock_guard<std::mutex> guard(gTemplatesLock);
  return gTemplates.emplace(std::make_pair(instance, resourceId), dialogTemplate).second;
}

bool UnregisterDialogTemplate(void* instance, int resourceId) {
  std::lock_guard<std::mutex> guard(gTemplatesLock);
  return gTemplates.erase(std::make_pair(instance, resourceId)) > 0;
}

intptr_t ShowDialogBox(void* instance, int resourceId, WindowHandle owner, DialogProc proc, LParam param) {
  if (!proc) return -1;
  DialogTemplate found;
  {
    // The lock covers only the lookup and the copy. Held during Show, it would block a procedure
    // that opens another dialog or registers a template, as the mutex is not recursive.
    std::lock_guard<std::mutex> guard(gTemplatesLock);
    auto it = gTemplates.find(std::make_pair(instance, resourceId));
    if (it == gTemplates.end()) return -1;
    found = it->second;
  }
  TemplateDialogHost host(instance, std::move(found), proc, param);
  return host.Show(owner);
}

bool EndDialog(WindowHandle dialog, intptr_t result) {
  TemplateDialogHost* host = HostOf(dialog);
  if (!host) return false;
  host->End(result);
  return true;
}

void SetDialogResult(WindowHandle dialog, LResult result) {
  if (TemplateDialogHost* host = HostOf(dialog)) host->messageResult_ = result;
}

Rect MapDialogRect(WindowHandle dialog, const Rect& units) {
  if (TemplateDialogHost* host = HostOf(dialog)) return host->Map(units);
  // A window without a template host is measured with the default GUI font.
  Font font = Font::DefaultGui();
  int bx = std::max(font.AverageCharWidth(), 1), by = std::max(font.LineHeight(), 1);
  return Rect{units.left * bx / 4, units.top * by / 8, units.right * bx / 4, units.bottom * by / 8};
}

bool SetDialogItemText(WindowHandle dialog, int id, const char* text) {
  WindowHandle item = GetDlgItem(dialog, id);
  return item && SetWindowText(item, text ? text : "");
}

std::string GetDialogItemText(WindowHandle dialog, int id) {
  WindowHandle item = GetDlgItem(dialog, id);
  return item ? GetWindowText(item) : std::string();
}

bool SetDialogItemInt(WindowHandle dialog, int id, int value, bool isSigned) {
  // The unsigned form shows the same 32 bits, so -1 becomes 4294967295.
  std::string text = isSigned ? std::to_string(value) : std::to_string(unsigned(value));
  return SetDialogItemText(dialog, id, text.c_str());
}

int GetDialogItemInt(WindowHandle dialog, int id, bool* ok, bool isSigned) {
  std::string text = GetDialogItemText(dialog, id);
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  size_t digits = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
    // Capped at 2^32, which is above both limits below, so a long row of digits cannot overflow
    // and still fails the range check.
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
  }
  while (i < text.size() && text[i] == ' ') ++i;
  // Trailing blanks are accepted, other text after the digits is not. The negative limit is one
  // larger, so -2147483648 passes and 2147483648 does not.
  bool good = digits > 0 && i == text.size() && value <= (isSigned ? INT32_MAX + (negative ? 1LL : 0LL) : UINT32_MAX);
  if (ok) *ok = good;
  if (!good) return 0;
  // A large unsigned value comes back in the same bits: 4294967295 is returned as -1, with *ok
  // true.
  return int(negative ? -value : value);
}

bool CheckDialogButton(WindowHandle dialog, int id, bool checked) {
  WindowHandle item = GetDlgItem(dialog, id);
  if (!item) return false;
  SendMessage(item, bm::kSetCheck, checked ? 1 : 0);
  return true;
}

bool IsDialogButtonChecked(WindowHandle dialog, int id) {
  WindowHandle item = GetDlgItem(dialog, id);
  return item && SendMessage(item, bm::kGetCheck) == 1;
}

}  // namespace nvx::platform
