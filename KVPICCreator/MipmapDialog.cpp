/*
 * Asks for the number of mipmaps and the filter settings in a modal dialog and returns them as
 * ConvertOptions. AskMipmapSettings passes the address of its local options to MipmapProc, which
 * resets them, fills the fields and writes the user's choices back. Arrow steps and the "Apply
 * Filter" box are stored at once; OK reads the wrap box and both number fields again. The template
 * has to be registered under the same instance before the dialog is asked for.
 */
#include "KVPICCreator/MipmapDialog.h"

#include <algorithm>

#include "platform/dialogs/DialogTemplate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::kvpic {

using namespace nvx::platform;

namespace {

enum Item : int {
  kCountField = 1010,
  kSoftnessField = 1011,
  kCountArrows = 1012,
  kSoftnessArrows = 1013,
  kApplyFilter = 1018,
  kWrapFilter = 1019,
};

constexpr uint32_t kNumberField = es::kNumber | es::kCenter | style::kTabStop;

DialogTemplate MipmapTemplate() {
  DialogTemplate t;
  t.caption = "Create Mipmaps ";
  t.width = 157;
  t.height = 77;
  t.items = {
      DialogItem(kStaticClass, "Number of Mipmaps:", -1, Rect::FromSize(7, 9, 70, 8)),
      DialogItem(kEditClass, "", kCountField, Rect::FromSize(80, 7, 28, 12), kNumberField, exstyle::kClientEdge),
      DialogItem(kUpDownClass, "", kCountArrows, Rect::FromSize(108, 7, 10, 12)),
      DialogItem(kButtonClass, "Filter", -1, Rect::FromSize(7, 24, 143, 34), bs::kGroupBox),
      DialogItem(kButtonClass, "Apply Filter", kApplyFilter, Rect::FromSize(13, 34, 60, 10),
                 bs::kAutoCheckBox | style::kTabStop),
      DialogItem(kButtonClass, "Wrap Filter", kWrapFilter, Rect::FromSize(13, 45, 60, 10),
                 bs::kAutoCheckBox | style::kTabStop),
      DialogItem(kStaticClass, "Softness:", -1, Rect::FromSize(78, 36, 32, 8)),
      DialogItem(kEditClass, "", kSoftnessField, Rect::FromSize(110, 34, 24, 12), kNumberField, exstyle::kClientEdge),
      DialogItem(kUpDownClass, "", kSoftnessArrows, Rect::FromSize(134, 34, 10, 12)),
      DialogItem(kButtonClass, "OK", kIdOk, Rect::FromSize(53, 61, 50, 13), bs::kDefPushButton | style::kTabStop),
  };
  return t;
}

// Ties a number field to its limits, both of which are allowed values.
struct Range {
  int field;
  int low;
  int high;
};

// Reads the field afresh, so a number typed by hand counts as well. With limits of 1 and 9, for
// example, a 9 stepped by +1 stays 9, and a typed 50 with change 0 becomes 9.
int Clamped(WindowHandle dialog, const Range& range, int change) {
  return std::clamp(GetDialogItemInt(dialog, range.field) + change, range.low, range.high);
}

constexpr Range kCount{kCountField, kMinImageCount, kMaxImageCount};
constexpr Range kSoftness{kSoftnessField, kMinSoftness, kMaxSoftness};

// Wrap and softness have an effect only with the filter on, so their controls are greyed together
// with it. Their values are kept.
void FilterChanged(WindowHandle dialog, ConvertOptions& options) {
  options.filter.filter = IsDialogButtonChecked(dialog, kApplyFilter);
  for (int id : {kWrapFilter, kSoftnessField, kSoftnessArrows})
    EnableWindow(GetDlgItem(dialog, id), options.filter.filter);
}

// An arrow steps the number now in its field and writes the clamped value back.
intptr_t Stepped(WindowHandle dialog, const UpDownDelta& step, ConvertOptions& options) {
  // An id other than kCountArrows is taken for the softness arrows, so a third pair of arrows
  // would need its own case here.
  const Range& range = step.id == kCountArrows ? kCount : kSoftness;
  int value = Clamped(dialog, range, step.delta);
  SetDialogItemInt(dialog, range.field, value);
  (step.id == kCountArrows ? options.imageCount : options.filter.softness) = value;
  // The return value of a dialog procedure only says that the message was handled; the answer to
  // the control goes through SetDialogResult.
  SetDialogResult(dialog, 1);  // the control leaves its own position alone
  return 1;
}

intptr_t MipmapProc(WindowHandle dialog, uint32_t code, WParam wparam, LParam lparam) {
  // Set by kInitDialog and used by the later messages, which carry no pointer to the options
  // themselves.
  static ConvertOptions* options = nullptr;  // the dialog is modal: one at a time per module
  switch (code) {
    case msg::kInitDialog:
      options = reinterpret_cast<ConvertOptions*>(lparam);
      *options = ConvertOptions{};
      SetDialogItemInt(dialog, kCountField, options->imageCount);
      SetDialogItemInt(dialog, kSoftnessField, options->filter.softness);
      // Checks the box without going through FilterChanged, so the default of filter.filter in
      // ConvertOptions has to agree with this state.
      CheckDialogButton(dialog, kApplyFilter, true);
      CheckDialogButton(dialog, kWrapFilter, true);
      return 1;
    case msg::kUpDownDelta: return Stepped(dialog, *reinterpret_cast<const UpDownDelta*>(lparam), *options);
    case msg::kClose: return 1;  // the dialog has no way out but OK
    case msg::kCommand: break;
    default: return 0;
  }
  int id = LowWord(intptr_t(wparam));
  if (id == kApplyFilter && HighWord(intptr_t(wparam)) == notify::kButtonClicked) FilterChanged(dialog, *options);
  if (id == kIdOk) {
    options->filter.wrap = IsDialogButtonChecked(dialog, kWrapFilter);
    // Typed numbers have not passed through Stepped, so they are brought into range here, with a
    // change of 0.
    options->imageCount = Clamped(dialog, kCount, 0);
    options->filter.softness = Clamped(dialog, kSoftness, 0);
    // Comes after the last write, because ending the dialog lets AskMipmapSettings return its
    // options.
    EndDialog(dialog, kIdOk);
  }
  return 1;  // Cancel (Escape) does nothing either
}

}  // namespace

bool RegisterMipmapDialog(void* instance) { return RegisterDialogTemplate(instance, kMipmapDialog, MipmapTemplate()); }

void UnregisterMipmapDialog(void* instance) { UnregisterDialogTemplate(instance, kMipmapDialog); }

ConvertOptions AskMipmapSettings(void* instance, unsigned owner) {
  ConvertOptions options;
  // Blocks until OK ends the dialog. If MipmapProc never runs, the options keep their defaults.
  ShowDialogBox(instance, kMipmapDialog, owner, MipmapProc, LParam(&options));
  return options;
}

}  // namespace nvx::kvpic
