// Every built-in class, in the order the classes initialise:
// NVX_CLASS(type number, the BuiltInClass its file defines). A new class is
// one line here; BuiltInClasses.cpp builds the table by type from it.
NVX_CLASS(GUI_PANEL, kPanelClass)
NVX_CLASS(GUI_BUTTON, kButtonClass)
NVX_CLASS(GUI_SCROLL_PANE, kScrollPaneClass)
NVX_CLASS(GUI_LABEL, kLabelClass)
NVX_CLASS(GUI_EDIT, kEditClass)
NVX_CLASS(GUI_LIST, kListBoxClass)
NVX_CLASS(GUI_COMBO, kComboClass)
NVX_CLASS(GUI_WINDOW, kWindowClass)
NVX_CLASS(GUI_PICTURE, kPictureClass)
NVX_CLASS(GUI_RANGE, kRangeClass)
