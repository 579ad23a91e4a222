// Tab, Enter and Escape in windows holding controls.
#include <strings.h>

#include <cctype>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"

namespace nvx::platform {
namespace {

// The type is a number in the low four bits, not a set of flags, so it is masked and compared
// whole: kDefPushButton with kCenter is 0x301, and the mask leaves 1.
bool IsButtonOfType(const Window& w, uint32_t type) {
  return strcasecmp(w.cls->Name().c_str(), kButtonClass) == 0 && (w.styles & bs::kTypeMask) == type;
}

// The first visible, enabled button below root matching the test.
WindowHandle FindButton(Window& root, bool (*test)(const Window&)) {
  for (WindowHandle h : root.children) {
    Window* c = WindowTable::Get(h);
    // Skipping a hidden or disabled window skips everything inside it too. The caller must hold
    // the window table's lock, as the pointers are used throughout the search.
    if (!c || !c->Visible() || !c->Enabled()) continue;
    if (test(*c)) return h;
    if (WindowHandle found = FindButton(*c, test)) return found;
  }
  return kNoWindow;
}

WindowHandle DefaultButton(WindowHandle dialog) {
  std::lock_guard lock(WindowTable::Lock());
  Window* d = WindowTable::Get(dialog);
  if (!d || !(d->exStyles & (exstyle::kControlParent | exstyle::kDialogModalFrame))) return kNoWindow;
  WindowHandle def = FindButton(*d, [](const Window& w) { return IsButtonOfType(w, bs::kDefPushButton); });
  // Only when no button has the default type does a plain push button with the OK id take its
  // place.
  if (!def) def = FindButton(*d, [](const Window& w) { return w.id == kIdOk && IsButtonOfType(w, bs::kPushButton); });
  return def;
}

WindowHandle CancelButton(WindowHandle dialog) {
  std::lock_guard lock(WindowTable::Lock());
  Window* d = WindowTable::Get(dialog);
  if (!d) return kNoWindow;
  return FindButton(
      *d, [](const Window& w) { return w.id == kIdCancel && strcasecmp(w.cls->Name().c_str(), kButtonClass) == 0; });
}

// The mnemonic letter of a text ("&Shutdown" gives 'S'), or 0.
int MnemonicOf(const std::string& text) {
  // A doubled ampersand is a literal one and is stepped over as a pair, so "Save && &Exit" gives
  // 'E'. An ampersand at the very end marks nothing, and the form of the loop test keeps an empty
  // text from wrapping around.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::toupper(static_cast<unsigned char>(text[i + 1]));
  }
  return 0;
}

// Alt+letter: clicks the button whose text underlines the letter, or moves
// to the control after a label that does.
bool HandleMnemonic(WindowHandle dialog, int letter) {
  WindowHandle target = kNoWindow;
  bool isButton = false;
  {
    std::lock_guard lock(WindowTable::Lock());
    Window* d = WindowTable::Get(dialog);
    if (!d) return false;
    std::vector<Window*> all;
    // A stack walks the tree without recursion. Children are pushed last to first, so they come
    // off in table order, each followed by its own children: A holding A1, then B, gives A, A1, B.
    std::vector<Window*> stack{d};
    while (!stack.empty()) {
      Window* w = stack.back();
      stack.pop_back();
      for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* c = WindowTable::Get(*it); c && c->Visible() && c->Enabled()) stack.push_back(c);
      if (w != d) all.push_back(w);
    }
    for (size_t i = 0; i < all.size() && !target; ++i) {
      if (MnemonicOf(all[i]->text) != letter) continue;
      // A group box has the button class but acts as a label here, so its letter leads to the next
      // control in the list, which may be its first child.
      bool button = strcasecmp(all[i]->cls->Name().c_str(), kButtonClass) == 0 &&
                    (all[i]->styles & bs::kTypeMask) != bs::kGroupBox;
      if (button) {
        target = all[i]->handle;
        isButton = true;
      } else if (i + 1 < all.size()) {
        target = all[i + 1]->handle;
      }
    }
  }
  // The lock is released by now, so focus and click work on the handle and not on the window
  // pointers gathered above.
  if (!target) return false;
  SetFocus(target);
  if (isButton) SendMessage(target, bm::kClick);
  return true;
}

}  // namespace

// True means the message was used up here; false leaves it to the normal handling.
bool IsDialogMessage(WindowHandle dialog, const Message& m) {
  if (!dialog || !m.window) return false;
  if (m.code == msg::kSysKeyDown) {
    int letter = int(m.wparam);
    bool alnum = (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9');
    // Other system keys, such as F4, are refused so that the window procedure still gets them.
    return alnum && HandleMnemonic(dialog, letter);
  }
  bool keyDown = m.code == msg::kKeyDown;
  bool isChar = m.code == msg::kChar;
  if (!keyDown && !isChar) return false;
  int k = int(m.wparam);
  if (k != key::kTab && k != key::kReturn && k != key::kEscape) return false;
  // The control that has the key is asked first, so it can keep Tab or all keys for itself.
  int code = int(SendMessage(m.window, msg::kGetDialogCode, WParam(k), 0));
  if (k == key::kTab) {
    if (code & dlgcode::kWantTab) return false;
    // The action happens on the key press alone; the character message for the same key is
    // swallowed without a second action.
    if (keyDown) MoveFocusToNextTabStop(m.window, (int(m.lparam) & keymod::kShift) != 0);
    return true;
  }
  if (code & dlgcode::kWantAllKeys) return false;
  if (k == key::kReturn) {
    // Enter on a focused button clicks that button, even when another one is the default.
    if (code & (dlgcode::kPushButton | dlgcode::kDefaultButton)) {
      if (keyDown) SendMessage(m.window, bm::kClick);
      return true;
    }
    WindowHandle def = DefaultButton(dialog);
    if (!def) return false;
    if (keyDown) SendMessage(def, bm::kClick);
    return true;
  }
  WindowHandle cancel = CancelButton(dialog);
  if (!cancel) return false;
  if (keyDown) SendMessage(cancel, bm::kClick);
  return true;
}

}  // namespace nvx::platform
