#include "demos/GuiDemo/DemoWidgets.h"

#include <iterator>

namespace nvx::guidemo {

const WindowPlace kWidgetWindows[5] = {
    {"Labels", {380, 20, 779, 149}}, {"Buttons", {380, 160, 779, 309}}, {"Texts", {20, 270, 359, 419}},
    {"Lists", {380, 320, 779, 579}}, {"Ranges", {20, 430, 359, 579}},
};

namespace {

GuiRect At(float x, float y, float width, float height) { return {x, y, x + width - 1, y + height - 1}; }

template <typename Table>
Table* OwnTable(IGui* gui, GuiObject* object) {
  return static_cast<Table*>(gui->GetClassI(object));
}

std::string Quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

// --- what each kind of widget reports -------------------------------------

std::string ButtonLine(const WidgetNote& n, int32_t code) {
  if (code == BUTTON_CLICKED) return "Button " + Quoted(n.name.c_str()) + " clicked.";
  if (code == BUTTON_ON) return "Button " + Quoted(n.name.c_str()) + " on.";
  if (code == BUTTON_OFF) return "Button " + Quoted(n.name.c_str()) + " off.";
  return "";
}

std::string RangeLine(const WidgetNote& n, GuiObject* object, int32_t code) {
  if (code != kRangeMoved) return "";
  const IRange* range = OwnTable<IRange>(n.demo->Services().gui, object);
  const int32_t value = range ? range->GetValue(object) : -1;
  return "Range " + Quoted(n.name.c_str()) + " at " + std::to_string(value) + ".";
}

std::string EditLine(const WidgetNote& n, GuiObject* object, int32_t code) {
  IGui* gui = n.demo->Services().gui;
  const IEdit* edit = OwnTable<IEdit>(gui, object);
  const char* text = edit ? edit->GetEditText(object) : nullptr;
  if (!text) text = gui->GetText(object);
  if (code == EDIT_CHANGED) return "Edit " + Quoted(n.name.c_str()) + " holds " + Quoted(text) + ".";
  if (code == EDIT_ENTER) return "Edit " + Quoted(n.name.c_str()) + " entered " + Quoted(text) + ".";
  return "";
}

std::string ListLine(const WidgetNote& n, GuiObject* object, int32_t code, int32_t value) {
  const IListBox* list = OwnTable<IListBox>(n.demo->Services().gui, object);
  if (!list) return "";
  const char* what = code == LIST_SELECTION_CHANGED ? "selected"
                     : code == LIST_CHOSEN          ? "chose"
                     : code == LIST_DOUBLE_CLICKED  ? "double-clicked"
                     : code == LIST_ENTER           ? "took Enter on"
                                                    : nullptr;
  if (!what) return "";
  const int32_t row = code == LIST_CHOSEN ? list->GetSelection(object) : value;
  return "List " + std::string(what) + " row " + std::to_string(row) + ", " + Quoted(list->GetItemText(object, row)) +
         ".";
}

std::string ComboLine(const WidgetNote& n, GuiObject* object, int32_t code, int32_t value) {
  const IComboBox* combo = OwnTable<IComboBox>(n.demo->Services().gui, object);
  if (code != kComboChosen || !combo) return "";
  return "Combo chose row " + std::to_string(value) + ", " + Quoted(combo->GetComboItemText(object, value)) + ".";
}

// --- the message boxes ----------------------------------------------------

struct BoxKind {
  int32_t buttons;
  const char* caption;
  const char* text;
  const char* first;
  const char* second;
};
constexpr BoxKind kBoxes[] = {
    {MB_OK, "READY", "This box has one button; it closes the box without an answer.", "OK", nullptr},
    {MB_OK_CANCEL, "QUESTION", "Go on with the demo?", "OK", "Cancel"},
    {MB_RETRY_CANCEL, "ERROR", "The demo could not do what it never tried.\nTry again?", "Retry", "Cancel"},
    {MB_YES_NO, "QUESTION", "Do you like this desktop?", "Yes", "No"},
};

const BoxKind& BoxOf(int32_t buttons) {
  for (const BoxKind& box : kBoxes)
    if (box.buttons == buttons) return box;
  return kBoxes[0];
}

template <int32_t Buttons>
int32_t OnAnswer(GuiObject*, int32_t code, int32_t, void*) {
  const BoxKind& box = BoxOf(Buttons);
  const char* answer = code == MB_FIRST_BUTTON ? box.first : code == MB_SECOND_BUTTON ? box.second : nullptr;
  if (answer && AnsweringDemo())
    AnsweringDemo()->Print("Message box " + Quoted(box.caption) + " answered " + answer + ".");
  return 1;
}

GuiListenerFunction AnswerListener(int32_t buttons) {
  switch (buttons) {
    case MB_OK_CANCEL: return OnAnswer<MB_OK_CANCEL>;
    case MB_RETRY_CANCEL: return OnAnswer<MB_RETRY_CANCEL>;
    case MB_YES_NO: return OnAnswer<MB_YES_NO>;
    default: return OnAnswer<MB_OK>;
  }
}

std::string ShowBox(const WidgetNote& n, int32_t code) {
  const IDialogs* dialogs = n.demo->Services().dialogs;
  if (code != BUTTON_CLICKED || !dialogs) return "";
  const BoxKind& box = BoxOf(n.detail);
  dialogs->ShowMessageBox(box.text, box.caption, box.buttons, 0, AnswerListener(box.buttons));
  return "Message box " + Quoted(box.caption) + " shown.";
}

int32_t OnWidget(GuiObject* object, int32_t code, int32_t value, void* user) {
  const auto* note = static_cast<const WidgetNote*>(user);
  const std::string line = WidgetLine(*note, object, code, value);
  if (!line.empty()) note->demo->Print(line);
  return 0;
}

// --- building ---------------------------------------------------------------

class Builder {
 public:
  explicit Builder(DemoDesktop& demo) : demo_(demo), gui_(demo.Services().gui) {
    IEngine* engine = demo.Services().engine;
    const float font = engine ? engine->GetFontHeight(gui_->GetFont(nullptr)) : 14;
    line_ = font > 0 ? font + 6 : 20;
  }
  float Line() const { return line_; }

  GuiObject* Window(const WindowPlace& place) {
    const WindowParams params{.style = kWindowDraggable, .background = 0};
    GuiObject* window = gui_->CreateObject(GUI_WINDOW, demo_.Desktop(), &place.rect, &params);
    demo_.Name(window, place.name);
    return window;
  }

  GuiObject* Listened(GuiObject* object, const std::string& name, NoteKind kind, int32_t detail = 0) {
    if (!object) return nullptr;
    gui_->AddListener(object, OnWidget, demo_.Note(name, kind, detail));
    demo_.Name(object, name);
    return object;
  }

  GuiObject* TextButton(GuiObject* parent, const char* caption, const GuiRect& rect, NoteKind kind = NoteKind::Button,
                        int32_t detail = 0) {
    ButtonParams params{.mode = BUTTON_TEXT, .text = {.caption = caption, .boxOnRight = 0}};
    return Listened(gui_->CreateObject(GUI_BUTTON, parent, &rect, &params), caption, kind, detail);
  }

  GuiObject* CheckBox(GuiObject* parent, const char* caption, float x, float y, bool boxOnRight) {
    ButtonParams params{.mode = BUTTON_CHECK, .text = {.caption = caption, .boxOnRight = int16_t(boxOnRight)}};
    const GuiRect rect = At(x, y, 150, line_);
    return Listened(gui_->CreateObject(GUI_BUTTON, parent, &rect, &params), caption, NoteKind::Button);
  }

  GuiObject* SpriteButton(GuiObject* parent, int32_t mode, const char* name, const char* sprites, float x, float y) {
    const std::string base = sprites;
    ButtonParams params{};
    params.mode = mode;
    params.sprites = {demo_.Sprite((base + "_UP").c_str()), demo_.Sprite((base + "_OVER").c_str()),
                      demo_.Sprite((base + "_DOWN").c_str())};
    if (params.sprites.normal < 0) return nullptr;
    const GuiRect rect = At(x, y, 1, 1);  // takes the size of its sprite
    return Listened(gui_->CreateObject(GUI_BUTTON, parent, &rect, &params), name, NoteKind::Button);
  }

  GuiObject* Edit(GuiObject* parent, const char* name, const char* text, const GuiRect& rect, int32_t alignment,
                  bool multiLine, bool readOnly) {
    const EditParams params{.text = text,
                            .alignment = alignment,
                            .multiLine = int16_t(multiLine),
                            .reserved1 = 0,
                            .reserved2 = 0,
                            .readOnly = int16_t(readOnly),
                            .lineSpacing = 1.0f};
    return Listened(gui_->CreateObject(GUI_EDIT, parent, &rect, &params), name, NoteKind::Edit);
  }

  GuiObject* Range(GuiObject* parent, const char* name, const GuiRect& rect, int32_t flags, int32_t b, int32_t value) {
    const RangeParams params{.flags = flags, .a = 0, .b = b, .value = value};
    return Listened(gui_->CreateObject(GUI_RANGE, parent, &rect, &params), name, NoteKind::Range);
  }

 private:
  DemoDesktop& demo_;
  IGui* gui_;
  float line_ = 20;
};

void BuildLabels(DemoDesktop& demo, GuiObject* window) {
  AddLabel(demo, window, "Aligned to the left", ALIGN_LEFT, At(8, 8, 372, 18), "", true);
  AddLabel(demo, window, "Centred", ALIGN_CENTRE, At(8, 30, 372, 18), "", true);
  AddLabel(demo, window, "Aligned to the right", ALIGN_RIGHT, At(8, 52, 372, 18), "", true);
  const LabelParams sized{.text = "This label takes the size of its text,\nline by line.",
                          .alignment = ALIGN_LEFT,
                          .autoSize = 1,
                          .lineSpacing = 1.0f,
                          .fill = 0};
  const GuiRect rect = At(8, 76, 10, 10);
  demo.Name(demo.Services().gui->CreateObject(GUI_LABEL, window, &rect, &sized), "Sized label");
}

void BuildButtons(Builder& b, DemoDesktop& demo, GuiObject* window) {
  IGui* gui = demo.Services().gui;
  gui->SetFlags(window, GF_KEYGROUP, GF_KEYGROUP);  // its buttons take their hot keys
  GuiObject* push = b.TextButton(window, "Push me (Alt+P)", At(8, 8, 170, b.Line()));
  const IButton* button = OwnTable<IButton>(gui, push);
  IController* keyboard = demo.Services().keyboard;
  if (button && keyboard) {
    const GuiHotKey hotKey{.key = keyboard->FindButton("P"), .modifiers = MOD_ALT};
    button->SetHotKey(push, &hotKey);
  }
  b.CheckBox(window, "Check box", 200, 8, false);
  b.CheckBox(window, "Box on the right", 200, 38, true);
  b.SpriteButton(window, BUTTON_SPRITE_TOGGLE, "Toggle", "ARROW_UP", 8, 44);
  b.SpriteButton(window, BUTTON_SPRITE, "Done", "BTN_DONE", 48, 44);
  GuiObject* disabled = b.TextButton(window, "Disabled", At(8, 76, 170, b.Line()));
  gui->SetFlags(disabled, 0, GF_ENABLED);
  ButtonParams none{};
  none.mode = BUTTON_NONE;
  const GuiRect noneRect = At(200, 76, 170, b.Line());
  GuiObject* shade = b.Listened(gui->CreateObject(GUI_BUTTON, window, &noneRect, &none), "No mode", NoteKind::Button);
  gui->SetFlags(shade, 0, GF_ENABLED);  // shows the disabled shade, all a button without a mode draws
  AddLabel(demo, window, "Disabled, and a button without a mode: only its shade.", ALIGN_LEFT, At(8, 108, 372, 18), "");
}

// A multi-line edit sizes itself to its text but draws none of it: the
// label beside it says so, or a person would see an empty place.
void BuildTexts(Builder& b, DemoDesktop& demo, GuiObject* window) {
  const float h = b.Line(), step = h + 6;
  b.Edit(window, "Name", "Type here", At(8, 8, 316, h), ALIGN_LEFT, false, false);
  b.Edit(window, "Centred", "centred text", At(8, 8 + step, 316, h), ALIGN_CENTRE, false, false);
  b.Edit(window, "Read-only", "This text cannot be changed", At(8, 8 + 2 * step, 316, h), ALIGN_LEFT, false, true);
  b.Edit(window, "Notes", "Several lines\nof notes", At(8, 8 + 3 * step, 120, 2 * h), ALIGN_LEFT, true, false);
  AddLabel(demo, window, "A multi-line edit (left)\ndraws no text of its own.", ALIGN_LEFT,
           At(140, 8 + 3 * step, 184, 2 * h), "");
}

constexpr const char* kFruits[] = {"Pear",  "Apple", "Cherry",  "Plum",   "Banana", "Quince", "Fig",    "Lemon",
                                   "Mango", "Grape", "Apricot", "Orange", "Peach",  "Lime",   "Damson", "Kiwi"};
constexpr const char* kRowSprites[] = {"CHECKBOX_CHECKED", "ARROW_RIGHT_UP", nullptr, "CHECKBOX_UNCHECKED"};

void FillList(DemoDesktop& demo, GuiObject* list) {
  const IListBox* rows = OwnTable<IListBox>(demo.Services().gui, list);
  if (!rows) return;
  for (size_t i = 0; i < std::size(kFruits); ++i) {
    const char* sprite = kRowSprites[i % std::size(kRowSprites)];
    rows->AddItem(list, kFruits[i], sprite ? demo.Sprite(sprite) : int16_t(-1));
  }
}

void BuildList(Builder& b, DemoDesktop& demo, GuiObject* window) {
  IGui* gui = demo.Services().gui;
  const ScrollPaneParams paneParams{
      .bars = SCROLL_AUTOMATIC, .content = nullptr, .repeatDelay = 125, .arrowSpeed = 200};
  const GuiRect paneRect = At(8, 8, 200, 232);
  GuiObject* pane = gui->CreateObject(GUI_SCROLL_PANE, window, &paneRect, &paneParams);
  const ListParams listParams{.sortMode = LIST_ASCENDING, .capacity = 16, .multiSelect = 0, .opaque = 1};
  const GuiRect listRect = At(0, 0, 180, 20);
  GuiObject* list = gui->CreateObject(GUI_LIST, pane ? pane : window, &listRect, &listParams);
  b.Listened(list, "Fruit", NoteKind::List);
  FillList(demo, list);
  const IScrollPane* scroll = OwnTable<IScrollPane>(gui, pane);
  if (scroll && list) scroll->SetContent(pane, list);
  demo.Name(pane, "Scroll pane");
}

// The combo's rect holds its drop-down list below the field; the first
// colour is chosen before the demo listens, so it is not reported.
void BuildCombo(Builder& b, DemoDesktop& demo, GuiObject* window) {
  IGui* gui = demo.Services().gui;
  const ComboParams params{.sortMode = LIST_UNSORTED, .capacity = 8, .readOnly = 1, .opaque = 1};
  const GuiRect rect = At(220, 136, 160, 104);
  GuiObject* combo = gui->CreateObject(GUI_COMBO, window, &rect, &params);
  const IComboBox* items = OwnTable<IComboBox>(gui, combo);
  if (!items) return;
  for (const char* colour : {"Red", "Green", "Blue", "Yellow", "Violet"}) items->AddComboItem(combo, colour);
  items->SetComboSelection(combo, 0);
  b.Listened(combo, "Colour", NoteKind::Combo);
}

void BuildMessageButtons(Builder& b, GuiObject* window) {
  const char* captions[] = {"OK box", "OK / Cancel box", "Retry / Cancel box", "Yes / No box"};
  for (size_t i = 0; i < std::size(kBoxes); ++i)
    b.TextButton(window, captions[i], At(220, 8 + float(i) * 30, 160, b.Line()), NoteKind::MessageButton,
                 kBoxes[i].buttons);
}

void BuildRanges(Builder& b, DemoDesktop& demo, GuiObject* window) {
  b.Range(window, "Horizontal", At(8, 8, 200, 18), RANGE_HORIZONTAL, 100, 30);
  b.Range(window, "Vertical", At(250, 8, 18, 120), 0, 10, 3);
  b.Range(window, "Mirrored", At(290, 8, 18, 120), RANGE_MIRRORED, 10, 3);
  const PictureParams picture{.sprite = demo.Sprite("BTN_OK_UP")};
  const GuiRect rect = At(8, 50, 1, 1);  // takes the size of its sprite
  if (picture.sprite >= 0)
    demo.Name(demo.Services().gui->CreateObject(GUI_PICTURE, window, &rect, &picture), "Picture");
  AddLabel(demo, window, "Drag the picture.", ALIGN_LEFT, At(8, 100, 220, 18), "");
}

}  // namespace

GuiObject* AddLabel(DemoDesktop& demo, GuiObject* parent, const char* text, int32_t alignment, const GuiRect& rect,
                    const std::string& name, bool fill) {
  const LabelParams params{
      .text = text, .alignment = alignment, .autoSize = 0, .lineSpacing = 1.0f, .fill = int16_t(fill)};
  GuiObject* label = demo.Services().gui->CreateObject(GUI_LABEL, parent, &rect, &params);
  if (!name.empty()) demo.Name(label, name);
  return label;
}

std::string WidgetLine(const WidgetNote& note, GuiObject* object, int32_t code, int32_t value) {
  switch (note.kind) {
    case NoteKind::Button: return ButtonLine(note, code);
    case NoteKind::Range: return RangeLine(note, object, code);
    case NoteKind::Edit: return EditLine(note, object, code);
    case NoteKind::List: return ListLine(note, object, code, value);
    case NoteKind::Combo: return ComboLine(note, object, code, value);
    case NoteKind::MessageButton: return ShowBox(note, code);
  }
  return "";
}

void BuildWidgetWindows(DemoDesktop& demo) {
  Builder b(demo);
  GuiObject* windows[std::size(kWidgetWindows)] = {};
  for (size_t i = 0; i < std::size(kWidgetWindows); ++i) windows[i] = b.Window(kWidgetWindows[i]);
  if (windows[0]) BuildLabels(demo, windows[0]);
  if (windows[1]) BuildButtons(b, demo, windows[1]);
  if (windows[2]) BuildTexts(b, demo, windows[2]);
  if (windows[3]) BuildList(b, demo, windows[3]), BuildMessageButtons(b, windows[3]), BuildCombo(b, demo, windows[3]);
  if (windows[4]) BuildRanges(b, demo, windows[4]);
}

}  // namespace nvx::guidemo
