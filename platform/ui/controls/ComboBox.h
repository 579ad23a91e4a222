#pragma once
// The drop-down-list combo box: a selection field with a button that
// opens a pop-up list of the items.
#include <string>
#include <vector>

#include "platform/canvas/Font.h"
#include "platform/ui/Window.h"

namespace nvx::platform {

class ComboBox : public ControlState {
 public:
  LResult Handle(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);

 private:
  struct Item {
    std::string text;
    intptr_t data = 0;
  };

  LResult HandleComboMessage(WindowHandle w, uint32_t code, WParam wparam, LParam lparam);
  void OnCreate(WindowHandle w);
  int Insert(WindowHandle w, int index, const char* text);
  int Find(const char* prefix, int after, bool exact) const;
  void Select(WindowHandle w, int index, bool notify);
  void OnKey(WindowHandle w, int k, int mods);
  void OnChar(WindowHandle w, uint32_t ch);
  void Open(WindowHandle w);
  void Close(WindowHandle w, bool accept);
  int FieldHeight() const;
  Rect ButtonRect(WindowHandle w) const;
  void Paint(WindowHandle w);

  std::vector<Item> items_;
  Font font_;
  int selection_ = -1;
  int fieldHeight_ = 0;    // 0: from the font
  int droppedHeight_ = 0;  // the height given at creation: field and list
  bool focused_ = false;
  bool buttonDown_ = false;
  WindowHandle popup_ = kNoWindow;
};

}  // namespace nvx::platform
