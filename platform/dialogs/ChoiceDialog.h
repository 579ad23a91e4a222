#pragma once
// The part the file and folder dialogs share: a dialog that ends with a
// choice or a cancel. The close box and the quit message cancel it, its
// controls' commands go to Command, and the answer is reported once.
#include <string>

#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogReport.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {

class ChoiceDialogHost : public DialogHost {
 public:
  virtual automation::DialogKind Kind() const = 0;
  virtual std::string Title() const = 0;

  bool chosen_ = false;
  bool stderrReport_ = false;  // a dialog that answers itself says so on stderr

 protected:
  LResult Handle(uint32_t code, WParam wparam, LParam, bool& handled) override {
    if (code == msg::kClose) {
      End(false, "cancel");
      handled = true;
    } else if (code == msg::kCommand) {
      Command(LowWord(intptr_t(wparam)), HighWord(intptr_t(wparam)));
      handled = true;
    }
    return 0;
  }
  void Abandoned() override { End(false, "cancel"); }
  virtual void Command(int id, int code) = 0;

  // Reports the answer and ends the dialog; later calls change nothing.
  // Gives whether a choice was made.
  bool End(bool chosen, const std::string& answer) {
    if (Finished()) return chosen_;
    chosen_ = chosen;
    ReportDialog(Kind(), Title(), "", answer, stderrReport_);
    Finish();
    return chosen;
  }
};

}  // namespace nvx::platform
