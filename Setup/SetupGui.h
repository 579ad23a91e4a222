#pragma once
// The own tables of the GUI's classes, reached through IGui's GetClassI,
// and the label parameters every text of the setup desktop uses.
#include "Setup/SetupState.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::setup {

template <typename Table>
Table* ClassTable(GuiObject* object) {
  IGui* gui = Dialog().gui;
  return object && gui ? static_cast<Table*>(gui->GetClassI(object)) : nullptr;
}
inline IButton* ButtonOf(GuiObject* object) { return ClassTable<IButton>(object); }
inline IListBox* ListOf(GuiObject* object) { return ClassTable<IListBox>(object); }
inline IComboBox* ComboOf(GuiObject* object) { return ClassTable<IComboBox>(object); }
inline IScrollPane* PaneOf(GuiObject* object) { return ClassTable<IScrollPane>(object); }
inline IEdit* EditOf(GuiObject* object) { return ClassTable<IEdit>(object); }
inline IRange* RangeOf(GuiObject* object) { return ClassTable<IRange>(object); }

// Auto-sized, left-aligned, 1.0 line spacing, no fill.
inline LabelParams HeadingParams(const char* text) {
  return {.text = text, .alignment = ALIGN_LEFT, .autoSize = 1, .lineSpacing = 1.0f, .fill = 0};
}

inline GuiObject* CreateLabel(GuiObject* parent, const GuiRect& rect, const char* text) {
  const LabelParams params = HeadingParams(text);
  return Dialog().gui->CreateObject(GUI_LABEL, parent, &rect, &params);
}

inline GuiRect RectOf(GuiObject* object) {
  GuiRect rect{0, 0, 0, 0};
  if (object) Dialog().gui->GetRect(object, &rect);
  return rect;
}

inline void SetVisible(GuiObject* object, bool visible) {
  if (object) Dialog().gui->SetFlags(object, visible ? GF_VISIBLE : 0, GF_VISIBLE);
}

}  // namespace nvx::setup
