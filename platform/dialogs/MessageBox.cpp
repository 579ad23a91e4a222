/*
 * Shows a message with one or two buttons and returns the id of the button that answered.
 * ShowMessageBox tries a waiting automation answer, then the first button when nobody is there,
 * and opens a window only after both. The order from ButtonsFor drives the rest: the first button
 * is the default, the last one cancels. In the window, clicks, closing and late answers meet in
 * End, which stores and reports the result once.
 */
#include "platform/dialogs/MessageBox.h"

#include <algorithm>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogIcon.h"
#include "platform/dialogs/DialogReport.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {
namespace {

using automation::DialogAnswer;
using automation::DialogAnswers;
using automation::DialogKind;

constexpr int kMargin = 14;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kMaxTextWidth = 420;

struct ButtonSpec {
  int id;
  const char* text;
  const char* name;  // as automation and the log write it
};

// Keep the default button first and the cancelling one last, since other functions pick them by
// position. Unknown button bits give a lone OK.
std::vector<ButtonSpec> ButtonsFor(unsigned flags) {
  switch (flags & mbox::kButtonMask) {
    case mbox::kOkCancel: return {{kIdOk, "OK", "OK"}, {kIdCancel, "Cancel", "CANCEL"}};
    case mbox::kYesNo: return {{kIdYes, "&Yes", "YES"}, {kIdNo, "&No", "NO"}};
    default: return {{kIdOk, "OK", "OK"}};
  }
}

const char* NameOf(int id) {
  switch (id) {
    case kIdOk: return "OK";
    case kIdCancel: return "CANCEL";
    case kIdYes: return "YES";
    case kIdNo: return "NO";
    default: return "NONE";
  }
}

// The button that cancels: Cancel, No, or the only OK.
int CancelButton(const std::vector<ButtonSpec>& buttons) { return buttons.back().id; }

// A button that the box does not have counts as a cancel: "YES" given to an OK and Cancel box
// answers CANCEL, and given to a lone OK it answers OK.
int ButtonFromAnswer(const DialogAnswer& answer, const std::vector<ButtonSpec>& buttons) {
  if (answer.useDefault) return buttons.front().id;
  if (answer.cancel) return CancelButton(buttons);
  for (const ButtonSpec& b : buttons) {
    if (answer.button == b.name) return b.id;
  }
  return CancelButton(buttons);
}

class MessageBoxHost final : public DialogHost {
 public:
  MessageBoxHost(std::string text, std::string caption, unsigned flags)
      : text_(std::move(text)), caption_(std::move(caption)), flags_(flags), buttons_(ButtonsFor(flags)) {}

  int Show(WindowHandle owner) {
    Layout();
    // A question with Yes and No gets no system menu, in keeping with kClose below, which it
    // ignores.
    uint32_t styles = (flags_ & mbox::kButtonMask) == mbox::kYesNo ? 0 : style::kSystemMenu;
    if (!CreateWindowFor(caption_, styles, width_, height_, owner)) {
      // Still say what was to be said, where someone may read it.
      ReportDialog(DialogKind::MessageBox, caption_, text_, NameOf(buttons_.front().id), true);
      // The caller gets the same answer as when nobody is there, so it carries on as if the
      // default had been pressed.
      return buttons_.front().id;
    }
    CreateChildren();
    RunModal(DialogKind::MessageBox);
    return result_;
  }

 protected:
  // Codes not listed leave handled as it was, so the caller can still deal with them.
  LResult Handle(uint32_t code, WParam wparam, LParam lparam, bool& handled) override {
    switch (code) {
      case msg::kPaint:
        Paint();
        handled = true;
        return 0;
      case msg::kCommand:
        Command(LowWord(intptr_t(wparam)));
        handled = true;
        return 0;
      case msg::kClose:
        // Yes or No must be chosen by a button or key. The message is still marked as handled, so
        // nothing else acts on it.
        if ((flags_ & mbox::kButtonMask) != mbox::kYesNo) End(CancelButton(buttons_));
        handled = true;
        return 0;
      default: return 0;
    }
  }

  void Answered(const DialogAnswer& answer) override { End(ButtonFromAnswer(answer, buttons_)); }
  // A box given up without an answer ends with its cancelling button.
  void Abandoned() override { End(CancelButton(buttons_)); }

 private:
  // Sizes the window from its text, so it must run before the window and its children are created.
  void Layout() {
    // The one pixel canvas is there just to measure with the font; nothing is drawn on it.
    Canvas measure(1, 1);
    measure.SetFont(Font::DefaultGui());
    textRect_ = measure.MeasureTextRect(Rect{0, 0, kMaxTextWidth, 4000}, text_, kTextWordBreak | kTextExpandTabs);
    int iconRoom = (flags_ & mbox::kIconMask) ? kDialogIconSize + kMargin : 0;
    int buttonsWidth = int(buttons_.size()) * kButtonWidth + (int(buttons_.size()) - 1) * kButtonGap;
    textLeft_ = kMargin + iconRoom;
    // The widest need wins. Two buttons take 2 * 75 + 8 = 158, with margins 186; one button needs
    // 103, so the minimum of 180 applies and the button starts at (180 - 75) / 2 = 52.
    width_ = std::max({textLeft_ + textRect_.Width() + kMargin, buttonsWidth + 2 * kMargin, 180});
    int body = std::max(textRect_.Height(), iconRoom ? kDialogIconSize : 0);
    // Text lower than the icon is centred beside it; taller text starts at the margin.
    textTop_ = kMargin + std::max(0, (body - textRect_.Height()) / 2);
    buttonTop_ = kMargin + body + kMargin + 4;
    height_ = buttonTop_ + kButtonHeight + 10;
    buttonsLeft_ = (width_ - buttonsWidth) / 2;
  }

  void CreateChildren() {
    WindowHandle w = Window();
    // No prefix handling, so that an "&" in a message or file name shows as written.
    CreateWindow(kStaticClass, text_.c_str(), style::kChild | style::kVisible | ss::kLeft | ss::kNoPrefix, 0, textLeft_,
                 textTop_, textRect_.Width() + 2, textRect_.Height(), w, -1, nullptr, nullptr);
    int x = buttonsLeft_;
    for (size_t i = 0; i < buttons_.size(); ++i) {
      uint32_t kind = i == 0 ? bs::kDefPushButton : bs::kPushButton;
      WindowHandle b = CreateWindow(kButtonClass, buttons_[i].text,
                                    style::kChild | style::kVisible | style::kTabStop | kind, 0, x, buttonTop_,
                                    kButtonWidth, kButtonHeight, w, buttons_[i].id, nullptr, nullptr);
      // Focus goes to the default button, so the keyboard can answer at once.
      if (i == 0) SetFocus(b);
      x += kButtonWidth + kButtonGap;
    }
  }

  void Paint() {
    PaintInfo info;
    Canvas* canvas = BeginPaint(Window(), info);
    if (canvas) DrawDialogIcon(*canvas, kMargin, kMargin, flags_);
    // Runs even without a canvas, so that each BeginPaint has its EndPaint.
    EndPaint(Window(), info);
  }

  void Command(int id) {
    // Escape in a box without Cancel gives its cancelling button.
    if (id == kIdCancel) id = CancelButton(buttons_);
    // Commands from anything but a button of this box are dropped.
    for (const ButtonSpec& b : buttons_) {
      if (b.id == id) End(id);
    }
  }

  void End(int id) {
    // The first answer stands; a later one would change the result and be reported a second time.
    if (Finished()) return;
    result_ = id;
    ReportDialog(DialogKind::MessageBox, caption_, text_, NameOf(id), false);
    Finish();
  }

  std::string text_, caption_;
  unsigned flags_;
  std::vector<ButtonSpec> buttons_;
  Rect textRect_;
  int textLeft_ = 0, textTop_ = 0, buttonTop_ = 0, buttonsLeft_ = 0, width_ = 0, height_ = 0;
  int result_ = 0;
};

}  // namespace

// A null text becomes an empty message and a null caption becomes "Error".
int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) {
  std::string body = text ? text : "";
  std::string title = caption ? caption : "Error";
  std::vector<ButtonSpec> buttons = ButtonsFor(flags);
  // The host is not needed here: no window opens, but the log gets the same kind of entry as for a
  // clicked button.
  if (std::optional<DialogAnswer> answer = DialogAnswers::Take(DialogKind::MessageBox)) {
    int id = ButtonFromAnswer(*answer, buttons);
    ReportDialog(DialogKind::MessageBox, title, body, NameOf(id), false);
    return id;
  }
  if (NobodyToAnswer()) {
    int id = buttons.front().id;
    ReportDialog(DialogKind::MessageBox, title, body, NameOf(id), true);
    return id;
  }
  MessageBoxHost host(body, title, flags);
  return host.Show(owner);
}

}  // namespace nvx::platform
