#pragma once
// The own tables of the GUI's classes, reached through IGui's GetClassI,
// and the label parameters every text of the setup desktop uses.
#include "Setup/SetupState.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::setup {

// The slots of each class table that the dialog calls, checked here, where
// an object's table is taken, so that no call tests its slot.
inline bool HasSetupSlots(const IButton& t) { return t.SetChecked && t.SetHotKey; }
inline bool HasSetupSlots(const IListBox& t) {
  return t.AddItem && t.ClearItems && t.GetItemData && t.SetItemData && t.SetSelection;
}
inline bool HasSetupSlots(const IComboBox& t) {
  return t.AddComboItem && t.ClearComboItems && t.FindComboItem && t.GetComboItemText && t.SetComboSelection;
}
inline bool HasSetupSlots(const IScrollPane& t) { return t.UpdateScrollPane && t.SetContent; }
inline bool HasSetupSlots(const IEdit& t) { return t.GetEditText != nullptr; }
inline bool HasSetupSlots(const IRange& t) { return t.GetValue && t.SetValue; }

// The object's class table; null for no object, an object of another class
// or a table without the slots the dialog calls.
template <typename Table>
Table* ClassTable(GuiObject* object) {
  IGui* gui = Dialog().gui;
  auto* table = object && gui ? static_cast<Table*>(gui->GetClassI(object)) : nullptr;
  return table && HasSetupSlots(*table) ? table : nullptr;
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
