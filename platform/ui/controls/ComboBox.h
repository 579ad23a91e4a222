#pragma once
// The drop-down-list combo box: a selection field with a button that
// opens a pop-up list of the items.
#include "platform/canvas/Font.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/ListItems.h"

namespace nvx::platform {

class ComboBox : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  // Window messages.
  LResult OnCreate(WindowHandle w);
  LResult OnLeftDown(WindowHandle w);
  LResult OnKeyDown(WindowHandle w, int k, int mods);
  LResult OnSysKeyDown(WindowHandle w, WParam wparam, LParam lparam);
  LResult OnChar(WindowHandle w, uint32_t ch);
  LResult OnFocus(WindowHandle w, bool focused);
  LResult OnChoose(WindowHandle w, int index);
  LResult OnDestroy();
  LResult OnPaint(WindowHandle w);
  // Combo box messages.
  LResult Inserted(int index);
  LResult Delete(WindowHandle w, int index);
  LResult Reset(WindowHandle w);
  LResult SetCurrent(WindowHandle w, int index);
  LResult SelectText(WindowHandle w, int after, const char* prefix);
  LResult ShowDropDown(WindowHandle w, bool open);
  LResult SetItemHeight(WindowHandle w, int which, int height);

  void Select(WindowHandle w, int index, bool notify);
  void Step(WindowHandle w, int k);
  void Open(WindowHandle w);
  void Close(WindowHandle w, bool accept);
  void FitField(WindowHandle w);
  int FieldHeight() const;
  int ListHeight() const;
  int ItemHeight() const { return font_.LineHeight() + 1; }
  Rect ButtonRect(WindowHandle w) const;
  void PaintButton(Canvas& c, const Rect& button, bool enabled) const;

  ListItems items_;
  Font font_;
  int selection_ = -1;
  int fieldHeight_ = 0;    // 0: from the font
  int droppedHeight_ = 0;  // the height given at creation: field and list
  bool focused_ = false;
  WindowHandle popup_ = kNoWindow;
};

}  // namespace nvx::platform
