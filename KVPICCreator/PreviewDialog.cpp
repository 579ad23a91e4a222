/*
 * Shows the finished levels in a resizable dialog and keeps its group box and viewer fitted to the
 * client area. ShowPreview registers the viewer's window class around the dialog's run, because
 * Opened creates a window of that class when the dialog starts. The levels are passed on by
 * pointer and reference, never copied here, so they must outlive the dialog.
 */
#include "KVPICCreator/PreviewDialog.h"

#include <algorithm>

#include "KVPICCreator/PreviewViewer.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::kvpic {

using namespace nvx::platform;

namespace {

constexpr int kGroupBox = 1024;
constexpr int kViewerId = 1100;

DialogTemplate PreviewTemplate() {
  DialogTemplate t;
  t.caption = "Created Mipmaps";
  t.width = 220;
  t.height = 249;
  t.styles = style::kSizingFrame;
  t.items = {
      {.className = kButtonClass,
       .text = "OK",
       .id = kIdOk,
       .rect = Rect::FromSize(165, 6, 50, 14),
       .styles = bs::kDefPushButton | style::kTabStop,
       .exStyles = 0},
      {.className = kButtonClass,
       .text = "KV Pic ",
       .id = kGroupBox,
       .rect = Rect::FromSize(3, 22, 214, 224),
       .styles = bs::kGroupBox,
       .exStyles = 0},
  };
  return t;
}

struct PreviewState {
  void* instance = nullptr;
  const PictureLevels* levels = nullptr;
};

void Opened(WindowHandle dialog, const PreviewState& state) {
  Rect client = GetClientRect(dialog);
  WindowHandle group = GetDlgItem(dialog, kGroupBox);
  Rect box = GetWindowRect(group);
  // The window rectangle is in screen coordinates, but MoveWindow places a child within its
  // parent, so the corner is converted to leave the box where it was.
  Point at = ScreenToClient(dialog, {box.left, box.top});
  MoveWindow(group, at.x, at.y, client.Width() - 9, client.Height() - 36, true);
  CreatePreviewViewer(dialog, kViewerId, state.instance, *state.levels,
                      Rect::FromSize(10, 50, client.Width() - 20, client.Height() - 50));
}

void Resized(WindowHandle dialog, int width, int height) {
  WindowHandle group = GetDlgItem(dialog, kGroupBox);
  Rect box = GetWindowRect(group);
  Point at = ScreenToClient(dialog, {box.left, box.top});
  MoveWindow(group, at.x, at.y, std::max(0, width - 9), std::max(0, height - 36), true);
  // Without the lower limit a small window would ask for negative sizes: a height of 40 would give
  // the viewer 40 - 57 = -17.
  MoveWindow(GetDlgItem(dialog, kViewerId), 10, 50, std::max(0, width - 19), std::max(0, height - 57), true);
}

intptr_t PreviewProc(WindowHandle dialog, uint32_t code, WParam wparam, LParam lparam) {
  switch (code) {
    case msg::kInitDialog: Opened(dialog, *reinterpret_cast<const PreviewState*>(lparam)); return 1;
    case msg::kSize: Resized(dialog, LowWord(lparam), HighWord(lparam)); return 1;
    case msg::kCommand: {
      int id = LowWord(intptr_t(wparam));
      if (id == kIdOk || id == kIdCancel) EndDialog(dialog, id);
      return 1;
    }
    default: return 0;
  }
}

}  // namespace

bool RegisterPreviewDialog(void* instance) {
  return RegisterDialogTemplate(instance, kPreviewDialog, PreviewTemplate());
}

void UnregisterPreviewDialog(void* instance) { UnregisterDialogTemplate(instance, kPreviewDialog); }

void ShowPreview(void* instance, unsigned owner, const PictureLevels& levels) {
  // Without the class there can be no viewer, so the preview is skipped; the caller still goes on
  // to its save dialog.
  if (!RegisterViewerClass(instance)) return;
  // Can live on the stack because ShowDialogBox returns only once the dialog has ended.
  PreviewState state{instance, &levels};
  ShowDialogBox(instance, kPreviewDialog, owner, PreviewProc, LParam(&state));
  UnregisterViewerClass(instance);
}

}  // namespace nvx::kvpic
