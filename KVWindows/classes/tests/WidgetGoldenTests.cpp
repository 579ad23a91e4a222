// Golden frames of the built-in widgets: the real engine, input devices and
// GUI device in this process draw the widgets with the installed look, and
// the part of the screen that holds them must equal, pixel for pixel, a
// reviewed picture in golden/. Run with NVX_UPDATE_GOLDEN=1 to write the
// pictures again from what is drawn now, then look at every one before
// committing it.
//
// The table of widget states: each case builds its widgets on a desktop
// filled with the scheme's pane colour, puts them in one state (through
// their own tables, the focus, or raw input given to the engine's window as
// a person gives it) and compares its part of the screen with
// golden/NAME.png; the table says what each picture shows.
//
// Scenes of several widgets on the scheme background:
//   buttons.png (400 x 160): a push button; the same disabled (its face
//     under the half-transparent shade); check boxes unticked and ticked,
//     the second with its box on the right; the predefined "OK" button and
//     a text button named "Apply" (no such predefined button); a button
//     without a mode, disabled: only the shade.
//   ranges.png (400 x 160): horizontal controls at 0, 50 and 100 of 0..100;
//     vertical ones at 75: plain (thumb low), mirrored (thumb high), and one
//     with equal bounds (thumb at the top).
//   labels.png (400 x 160): left, centred and right lines; a filled label;
//     a two-line label of its own size; the "OK" sprite as a picture, and
//     again disabled.
//   messagebox.png (800 x 600): a Yes / No box with a message wrapped at
//     three quarters of the screen and a line feed, centred on the screen.
//
// Sections (each opens with a "// ---" line): the fixture; builders shared by several cases; the cases; scenes
// of several widgets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/gui/InstalledGui.h"
#include "testing/GoldenFrame.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

// The text cursor of a focused edit stays shown for the whole test.
constexpr int kSteadyTextCursor = 1 << 30;

// What a case builds on: the installed GUI and a desktop of the screen's size.
class Stage {
 public:
  Stage(InstalledGui& installed, GuiObject* desktop) : installed_(installed), desktop_(desktop) {}

  IGui* Gui() const { return installed_.gui; }
  GuiObject* Desktop() const { return desktop_; }
  // Builds the rect from a position and a size, and puts the object on the desktop when no parent
  // is given. A failed creation is recorded together with the engine's printed output, but the
  // null is still returned, because a gtest ASSERT cannot be used in a function that returns a
  // value.
  GuiObject* Create(int32_t type, float x, float y, float width, float height, const void* params,
                    GuiObject* parent = nullptr) {
    // The far edges of a GuiRect belong to the object, hence the minus one: x 40 with width 120
    // covers columns 40 to 159.
    const GuiRect rect{x, y, x + width - 1, y + height - 1};
    GuiObject* object = Gui()->CreateObject(type, parent ? parent : desktop_, &rect, params);
    EXPECT_NE(object, nullptr) << "type " << type << ": " << installed_.Printed();
    return object;
  }
  // The cast is unchecked, so the caller must name the table that fits the type the object was
  // created with, such as IButton for a GUI_BUTTON.
  template <typename Table>
  const Table* Own(GuiObject* object) const {
    return static_cast<const Table*>(Gui()->GetClassI(object));
  }
  // A sprite of the scheme's archive "Classic", loaded once per case.
  int16_t Sprite(const char* name) {
    const EngineHandle archive = installed_.engine->OpenSpriteArchive("Classic");
    const EngineHandle sprite = archive ? installed_.engine->LoadSprite(archive, name) : -1;
    // The archive is needed only while loading; the sprite handle is used after it is closed. An
    // archive handle of 0 means failure and skips both the load and the close, whereas a sprite
    // handle of 0 is a valid one.
    if (archive) installed_.engine->CloseSpriteArchive(archive);
    EXPECT_GE(sprite, 0) << name << ": " << installed_.Printed();
    // Widget parameters hold a sprite as a 16-bit number, with -1 for none, so the handle is
    // narrowed here.
    return int16_t(sprite);
  }
  // One step a frame, so that each is taken in its own input pass: a move
  // and a press of the same kernel time would be taken move first.
  void Input(const std::string& steps) {
    // Steps are separated by line feeds. A line feed after the last step adds no empty step, so
    // callers may build their text with or without one.
    std::istringstream lines(steps);
    std::string line, error;
    while (std::getline(lines, line)) {
      // A step that is refused is reported with its own text, and the steps after it are still
      // given.
      EXPECT_TRUE(installed_.Input(line, &error)) << line << ": " << error;
      installed_.FrameAfterInput();
    }
  }
  IDialogs* Dialogs() const { return installed_.dialogs; }
  // The scheme background picture behind what the case makes next, so
  // that fields filled with the pane colour stand out.
  void Backdrop() {
    const PanelParams picture{.fill = 0, .background = 1, .sprite = -1};
    Create(GUI_PANEL, 0, 0, Gui()->GetWidth(desktop_), Gui()->GetHeight(desktop_), &picture);
  }

 private:
  // Both are borrowed from the fixture, which owns them and outlives the Stage made in the test
  // body.
  InstalledGui& installed_;
  GuiObject* desktop_;
};

// One row of the table. The builder is a plain function pointer, so the lambdas in kCases cannot
// capture anything and must reach everything through the Stage. The name serves both as file name
// and as test name, so it must be unique and made of letters, digits and underscores.
struct GoldenCase {
  const char* name;  // golden/NAME.png
  const char* shows;
  int x, y, width, height;  // the part of the screen compared
  void (*build)(Stage& stage);
};
// gtest finds this by its name and argument type. Without it, a case would be printed as the raw
// bytes of the struct, pointers included.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

// --- builders shared by several cases --------------------------------------

GuiObject* TextButton(Stage& s, const char* caption, float x, float y) {
  ButtonParams params{.mode = BUTTON_TEXT, .text = {.caption = caption, .boxOnRight = 0}};
  return s.Create(GUI_BUTTON, x, y, 120, 24, &params);
}

GuiObject* CheckBox(Stage& s, const char* caption, bool boxOnRight, bool checked, float y) {
  ButtonParams params{.mode = BUTTON_CHECK, .text = {.caption = caption, .boxOnRight = int16_t(boxOnRight)}};
  GuiObject* box = s.Create(GUI_BUTTON, 40, y, 150, 20, &params);
  // The tick is set after creation, through the button's own table.
  if (checked) s.Own<IButton>(box)->SetChecked(box, 1);
  return box;
}

// The three looks come from one base name: "BTN_DONE" loads BTN_DONE_UP, BTN_DONE_OVER and
// BTN_DONE_DOWN. A base that itself ends in _UP still gets the suffix, so "ARROW_UP" loads
// ARROW_UP_UP first.
GuiObject* SpriteButton(Stage& s, int32_t mode, const std::string& base, float x, float y) {
  ButtonParams params{};
  params.mode = mode;
  params.sprites = {s.Sprite((base + "_UP").c_str()), s.Sprite((base + "_OVER").c_str()),
                    s.Sprite((base + "_DOWN").c_str())};
  return s.Create(GUI_BUTTON, x, y, 1, 1, &params);  // takes the size of its sprite
}

// Automatic size is off and the field is a fixed 200 by 18, which leaves room beside a short text
// for its alignment to show.
GuiObject* Label(Stage& s, const char* text, int32_t alignment, float y, int16_t fill) {
  const LabelParams params{.text = text, .alignment = alignment, .autoSize = 0, .lineSpacing = 1.0f, .fill = fill};
  return s.Create(GUI_LABEL, 40, y, 200, 18, &params);
}

GuiObject* Edit(Stage& s, const char* text, int32_t alignment, bool readOnly, float y) {
  const EditParams params{.text = text,
                          .alignment = alignment,
                          .multiLine = 0,
                          .reserved1 = 0,
                          .reserved2 = 0,
                          .readOnly = int16_t(readOnly),
                          .lineSpacing = 1.0f};
  return s.Create(GUI_EDIT, 40, y, 200, 20, &params);
}

// The bounds are fixed at 0 and 10, so a value of 3 stands three tenths of the way along. Flags of
// 0 give a plain vertical control.
GuiObject* Range(Stage& s, int32_t flags, float x, float y, float width, float height, int32_t value) {
  const RangeParams params{.flags = flags, .a = 0, .b = 10, .value = value};
  return s.Create(GUI_RANGE, x, y, width, height, &params);
}

// The names are out of order while FruitList asks for ascending rows, so the pictures also prove
// the sorting: Apple, Banana, Cherry, Fig, Lemon, Pear, Plum, Quince.
constexpr const char* kFruits[] = {"Pear", "Apple", "Cherry", "Plum", "Banana", "Quince", "Fig", "Lemon"};
// Dealt out in turn in the order of adding, not of display; the null entry stands for a row
// without a sprite. Pear and Banana get the first, Apple and Quince the second, Cherry and Fig
// none, Plum and Lemon the last.
constexpr const char* kRowSprites[] = {"CHECKBOX_CHECKED", "ARROW_RIGHT_UP", nullptr, "CHECKBOX_UNCHECKED"};

// A null parent puts the list on the desktop. The capacity of 8 equals the number of names in
// kFruits, so the two should be changed together.
GuiObject* FruitList(Stage& s, GuiObject* parent, float x, float y, int16_t multiSelect) {
  const ListParams params{.sortMode = LIST_ASCENDING, .capacity = 8, .multiSelect = multiSelect, .opaque = 1};
  GuiObject* list = s.Create(GUI_LIST, x, y, 160, 20, &params, parent);
  const IListBox* rows = s.Own<IListBox>(list);
  for (size_t i = 0; i < std::size(kFruits); ++i) {
    const char* sprite = kRowSprites[i % std::size(kRowSprites)];
    rows->AddItem(list, kFruits[i], sprite ? s.Sprite(sprite) : int16_t(-1));
  }
  return list;
}

// A pane of 200 x 150 over a panel of twice its size showing the scheme
// background, with both bars.
GuiObject* PaneOverPicture(Stage& s) {
  const ScrollPaneParams params{
      .bars = SCROLL_HORIZONTAL | SCROLL_VERTICAL, .content = nullptr, .repeatDelay = 125, .arrowSpeed = 200};
  GuiObject* pane = s.Create(GUI_SCROLL_PANE, 40, 40, 200, 150, &params);
  const PanelParams picture{.fill = 0, .background = 1, .sprite = -1};
  GuiObject* content = s.Create(GUI_PANEL, 0, 0, 400, 300, &picture, pane);
  // The content can only be handed over now: it is created as a child of the pane, so the pane had
  // to exist first, with null as its content.
  s.Own<IScrollPane>(pane)->SetContent(pane, content);
  return pane;
}

// The list is unsorted, so the rows keep the order of adding and index 0 is "Red", the colour the
// closed combo shows.
GuiObject* ColourCombo(Stage& s) {
  const ComboParams params{.sortMode = LIST_UNSORTED, .capacity = 8, .readOnly = 1, .opaque = 1};
  GuiObject* combo = s.Create(GUI_COMBO, 40, 40, 160, 104, &params);
  const IComboBox* items = s.Own<IComboBox>(combo);
  for (const char* colour : {"Red", "Green", "Blue", "Yellow", "Violet"}) items->AddComboItem(combo, colour);
  items->SetComboSelection(combo, 0);
  return combo;
}

void MessageBox(Stage& s, int32_t buttons, const char* text) {
  s.Dialogs()->ShowMessageBox(text, "Question", buttons, 0, nullptr);
}

// --- the cases ---------------------------------------------------------------

const GoldenCase kCases[] = {
    {"window_background", "a framed window whose client area shows the scheme background picture", 30, 30, 240, 180,
     [](Stage& s) {
       const WindowParams params{.style = kWindowDraggable, .background = 1};
       s.Create(GUI_WINDOW, 40, 40, 220, 160, &params);
     }},
    {"window_pane_colour", "a framed window filled with the pane colour, a smaller one inside it", 30, 30, 240, 180,
     [](Stage& s) {
       const WindowParams params{.style = kWindowDraggable, .background = 0};
       GuiObject* outer = s.Create(GUI_WINDOW, 40, 40, 220, 160, &params);
       // A child's position counts from its parent, so 20, 20 lies inside the outer window and not
       // at the corner of the screen.
       s.Create(GUI_WINDOW, 20, 20, 120, 80, &params, outer);
     }},
    {"panel_states",
     "three panels in a row: filled with the pane colour in the scheme frame, the scheme background, the "
     "sprite BTN_OK_UP stretched over it in the mirrored scheme frame",
     30, 30, 340, 100,
     [](Stage& s) {
       const PanelParams fill{.fill = 1, .background = 0, .sprite = -1};
       // The last argument of SetFlags picks the flags to change and the one before it gives their
       // new values. The same flag twice therefore switches it on, while 0 with GF_ENABLED, as
       // used further down, switches it off.
       s.Gui()->SetFlags(s.Create(GUI_PANEL, 40, 40, 100, 80, &fill), GF_FRAME2, GF_FRAME2);
       const PanelParams background{.fill = 0, .background = 1, .sprite = -1};
       s.Create(GUI_PANEL, 150, 40, 100, 80, &background);
       const PanelParams sprite{.fill = 0, .background = 0, .sprite = s.Sprite("BTN_OK_UP")};
       s.Gui()->SetFlags(s.Create(GUI_PANEL, 260, 40, 100, 80, &sprite), GF_FRAME, GF_FRAME);
     }},
    {"label_alignments",
     "filled labels aligned left, centred and right; below, an unfilled label of its own size over two lines", 30, 30,
     220, 120,
     [](Stage& s) {
       s.Backdrop();
       Label(s, "Left", ALIGN_LEFT, 40, 1);
       Label(s, "Centred", ALIGN_CENTRE, 62, 1);
       Label(s, "Right", ALIGN_RIGHT, 84, 1);
       const LabelParams sized{
           .text = "Its own size,\nline by line.", .alignment = ALIGN_LEFT, .autoSize = 1, .lineSpacing = 1, .fill = 0};
       // The 10 by 10 given here does not last, since automatic size fits the label to its two
       // lines.
       s.Create(GUI_LABEL, 40, 108, 10, 10, &sized);
     }},
    {"picture", "the picture of the sprite BTN_OK_UP at its own size", 30, 30, 120, 60,
     [](Stage& s) {
       const PictureParams params{.sprite = s.Sprite("BTN_OK_UP")};
       s.Create(GUI_PICTURE, 40, 40, 1, 1, &params);
     }},
    {"range_orientations",
     "a horizontal range at 3 of 0..10, a mirrored horizontal one at 3, a vertical one at 3 and a mirrored "
     "vertical one at 3",
     30, 30, 300, 150,
     [](Stage& s) {
       Range(s, RANGE_HORIZONTAL, 40, 40, 200, 18, 3);
       Range(s, RANGE_HORIZONTAL | RANGE_MIRRORED, 40, 70, 200, 18, 3);
       // A plain vertical range counts from the top and a mirrored one from the bottom, so at 3 of
       // 10 this thumb sits in the upper part and the next one in the lower part.
       Range(s, 0, 260, 40, 18, 120, 3);
       Range(s, RANGE_MIRRORED, 290, 40, 18, 120, 3);
     }},
    {"range_dragged", "a horizontal range whose thumb is held down by the pointer and dragged to the right", 30, 30,
     220, 40,
     [](Stage& s) {
       GuiObject* range = Range(s, RANGE_HORIZONTAL, 40, 40, 200, 18, 0);
       // At value 0 the thumb rests at the left end, which starts at x 40, so a press at 48, 49
       // lands on it. The drag then goes 72 pixels to the right. No release follows, so the thumb
       // is still held when the frame is read.
       s.Input("mouse-move 48 49\nmouse-down 48 49\nmouse-move 120 49");
       // Tells a press that missed the thumb from a mere difference in drawing, and still does so
       // when the pictures are being written again.
       EXPECT_GT(s.Own<IRange>(range)->GetValue(range), 0);
     }},
    {"button_normal", "a push button with its caption", 30, 30, 140, 44,
     [](Stage& s) { TextButton(s, "Push", 40, 40); }},
    {"button_hover", "the push button with the pointer over it", 30, 30, 140, 44,
     [](Stage& s) {
       TextButton(s, "Push", 40, 40);
       // The button covers 40 to 159 across and 40 to 63 down, so 100, 50 is well inside it.
       s.Input("mouse-move 100 50");
     }},
    {"button_pressed", "the push button held down by the pointer", 30, 30, 140, 44,
     [](Stage& s) {
       TextButton(s, "Push", 40, 40);
       // The button is not released, because a mouse-up would end the pressed state before the
       // picture is taken.
       s.Input("mouse-move 100 50\nmouse-down 100 50");
     }},
    {"button_disabled", "the push button disabled: its shade over it", 30, 30, 140, 44,
     [](Stage& s) { s.Gui()->SetFlags(TextButton(s, "Push", 40, 40), 0, GF_ENABLED); }},
    {"button_no_mode", "a disabled button without a mode: only the shade", 30, 30, 140, 44,
     [](Stage& s) {
       ButtonParams none{};
       none.mode = BUTTON_NONE;
       s.Gui()->SetFlags(s.Create(GUI_BUTTON, 40, 40, 120, 24, &none), 0, GF_ENABLED);
     }},
    {"check_boxes", "check boxes: unticked, ticked, ticked with the box on the right, and a disabled ticked one", 30,
     30, 180, 110,
     [](Stage& s) {
       CheckBox(s, "Unticked", false, false, 40);
       CheckBox(s, "Ticked", false, true, 64);
       CheckBox(s, "Box on the right", true, true, 88);
       s.Gui()->SetFlags(CheckBox(s, "Disabled", false, true, 112), 0, GF_ENABLED);
     }},
    {"sprite_buttons",
     "sprite toggles ARROW_UP off and on, then the sprite button BTN_DONE as it rests and with the pointer over it", 30,
     30, 260, 40,
     [](Stage& s) {
       SpriteButton(s, BUTTON_SPRITE_TOGGLE, "ARROW_UP", 40, 40);
       GuiObject* on = SpriteButton(s, BUTTON_SPRITE_TOGGLE, "ARROW_UP", 70, 40);
       s.Own<IButton>(on)->SetChecked(on, 1);
       SpriteButton(s, BUTTON_SPRITE, "BTN_DONE", 100, 40);
       GuiObject* hovered = SpriteButton(s, BUTTON_SPRITE, "BTN_DONE", 190, 40);
       // There is one pointer, so the resting and the hovered look need two buttons. The desktop
       // starts at 0, 0, so the button's x can be used as a screen position: 190 plus 4 gives 194.
       s.Input("mouse-move " + std::to_string(int(s.Gui()->GetX(hovered)) + 4) + " 44");
     }},
    {"sprite_button_pressed", "the sprite button BTN_DONE held down by the pointer", 30, 30, 100, 60,
     [](Stage& s) {
       SpriteButton(s, BUTTON_SPRITE, "BTN_DONE", 40, 40);
       s.Input("mouse-move 44 44\nmouse-down 44 44");
     }},
    {"edits", "one-line edits: empty, with text, centred, read-only, each unfocused", 30, 30, 220, 110,
     [](Stage& s) {
       s.Backdrop();
       Edit(s, "", ALIGN_LEFT, false, 40);
       Edit(s, "Some text", ALIGN_LEFT, false, 64);
       Edit(s, "Centred", ALIGN_CENTRE, false, 88);
       Edit(s, "Read-only", ALIGN_LEFT, true, 112);
     }},
    {"edit_focused", "a focused edit with its text cursor shown after the text", 30, 30, 220, 40,
     [](Stage& s) {
       s.Backdrop();
       GuiObject* edit = Edit(s, "Some text", ALIGN_LEFT, false, 40);
       // The focus must be set before the keys are sent, as they go to the focused object. Setting
       // it directly keeps the pointer out of the picture.
       EXPECT_TRUE(s.Gui()->SetFocus(edit));
       s.Input("key-down END\nkey-up END");
     }},
    {"edit_focused_empty", "a focused empty edit: only the text cursor", 30, 30, 220, 40,
     [](Stage& s) {
       s.Backdrop();
       EXPECT_TRUE(s.Gui()->SetFocus(Edit(s, "", ALIGN_LEFT, false, 40)));
     }},
    {"edit_selection", "a focused edit whose last four characters are selected with Shift and the left arrow", 30, 30,
     220, 40,
     [](Stage& s) {
       s.Backdrop();
       GuiObject* edit = Edit(s, "Some text", ALIGN_LEFT, false, 40);
       EXPECT_TRUE(s.Gui()->SetFocus(edit));
       // End puts the cursor behind the last letter. Shift then stays down across four presses of
       // the left arrow, which selects "text" out of "Some text". That makes twelve steps, each in
       // a frame of its own.
       std::string keys = "key-down END\nkey-up END\nkey-down LSHIFT\n";
       for (int i = 0; i < 4; ++i) keys += "key-down LEFT\nkey-up LEFT\n";
       s.Input(keys + "key-up LSHIFT");
     }},
    {"edit_scrolled",
     "a focused edit holding more text than it shows, its cursor at the end: the text scrolled left, the cursor in "
     "view",
     30, 30, 220, 40,
     [](Stage& s) {
       s.Backdrop();
       GuiObject* edit = Edit(s, "A line of text much longer than the field that shows it", ALIGN_LEFT, false, 40);
       EXPECT_TRUE(s.Gui()->SetFocus(edit));
       // End is what moves the view: bringing the cursor to the end of the text scrolls the field
       // to the left.
       s.Input("key-down END\nkey-up END");
     }},
    {"list_single", "a sorted list of fruit with row sprites, \"Banana\" selected and \"Fig\" disabled", 30, 30, 100,
     150,
     [](Stage& s) {
       s.Backdrop();
       GuiObject* list = FruitList(s, nullptr, 40, 40, 0);
       const IListBox* rows = s.Own<IListBox>(list);
       // Rows are looked up by their text because sorting moves them: "Banana" is added fifth but
       // stands second.
       rows->SetSelection(list, rows->FindItemText(list, "Banana", 0));
       rows->SetItemEnabled(list, rows->FindItemText(list, "Fig", 0), 0);
     }},
    {"list_multiple", "a multiple-selection list with \"Apple\" and \"Lemon\" selected", 30, 30, 100, 150,
     [](Stage& s) {
       s.Backdrop();
       GuiObject* list = FruitList(s, nullptr, 40, 40, 1);
       const IListBox* rows = s.Own<IListBox>(list);
       // SelectItem is called once for each row, and both rows stay selected.
       rows->SelectItem(list, rows->FindItemText(list, "Apple", 0));
       rows->SelectItem(list, rows->FindItemText(list, "Lemon", 0));
     }},
    {"list_in_scroll_pane", "the list in a scroll pane of automatic bars, too low for its rows: the vertical bar only",
     30, 30, 200, 120,
     [](Stage& s) {
       s.Backdrop();
       const ScrollPaneParams params{
           .bars = SCROLL_AUTOMATIC, .content = nullptr, .repeatDelay = 125, .arrowSpeed = 200};
       GuiObject* pane = s.Create(GUI_SCROLL_PANE, 40, 40, 180, 100, &params);
       GuiObject* list = FruitList(s, pane, 0, 0, 0);
       // The list is 160 wide in a pane of 180, which leaves 20 for the vertical bar, so no
       // horizontal bar is needed.
       s.Own<IScrollPane>(pane)->SetContent(pane, list);
     }},
    {"list_scrolled", "the list in its pane scrolled down by 40 pixels, \"Lemon\" selected: the thumb lower", 30, 30,
     200, 120,
     [](Stage& s) {
       s.Backdrop();
       const ScrollPaneParams params{
           .bars = SCROLL_AUTOMATIC, .content = nullptr, .repeatDelay = 125, .arrowSpeed = 200};
       GuiObject* pane = s.Create(GUI_SCROLL_PANE, 40, 40, 180, 100, &params);
       GuiObject* list = FruitList(s, pane, 0, 0, 0);
       s.Own<IScrollPane>(pane)->SetContent(pane, list);
       const IListBox* rows = s.Own<IListBox>(list);
       rows->SetSelection(list, rows->FindItemText(list, "Lemon", 0));
       // Scrolling comes last, when the pane has its content and the rows are filled in; an empty
       // pane would have nothing to scroll.
       s.Own<IScrollPane>(pane)->ScrollToY(pane, 40);
     }},
    {"scroll_pane_bars", "a scroll pane with both bars over a picture twice its size, at its start", 30, 30, 220, 170,
     [](Stage& s) { PaneOverPicture(s); }},
    {"scroll_pane_dragged",
     "the same pane with its vertical thumb held down by the pointer and dragged down: the picture scrolled up", 30, 30,
     220, 170,
     [](Stage& s) {
       GuiObject* pane = PaneOverPicture(s);
       GuiRect r{};
       s.Gui()->GetScreenRect(pane, &r);
       // Aims at the vertical bar, 6 pixels in from the right edge, and at its thumb, 30 below the
       // top. For the pane at 40, 40 with width 200, x2 is 239, so the press falls at 233, 70 and
       // the drag ends at 233, 110.
       const int x = int(r.x2) - 6, y = int(r.y1) + 30;
       s.Input("mouse-move " + std::to_string(x) + " " + std::to_string(y) + "\nmouse-down " + std::to_string(x) + " " +
               std::to_string(y) + "\nmouse-move " + std::to_string(x) + " " + std::to_string(y + 40));
       // Shows that the press caught the thumb and the content really moved, before any pixels are
       // compared.
       EXPECT_GT(s.Own<IScrollPane>(pane)->GetScrollY(pane), 0);
     }},
    {"combo_closed", "a read-only combo box showing \"Red\"", 30, 30, 180, 40,
     [](Stage& s) {
       s.Backdrop();
       ColourCombo(s);
     }},
    {"combo_open", "the combo box opened by a click on its arrow: its list of colours below the field", 30, 30, 180,
     130,
     [](Stage& s) {
       s.Backdrop();
       GuiObject* combo = ColourCombo(s);
       GuiRect r{};
       s.Gui()->GetScreenRect(combo, &r);
       // The arrow is at the right end of the field. The combo spans 40 to 199, so the click falls
       // at 193, 46.
       const std::string at = std::to_string(int(r.x2) - 6) + " " + std::to_string(int(r.y1) + 6);
       s.Input("mouse-move " + at + "\nclick-at " + at);
     }},
    {"combo_typed",
     "a writable combo box clicked in its field, the pointer moved away, \"blue\" typed: the field shows it with "
     "its cursor after it",
     30, 30, 180, 40,
     [](Stage& s) {
       s.Backdrop();
       const ComboParams params{.sortMode = LIST_UNSORTED, .capacity = 8, .readOnly = 0, .opaque = 1};
       GuiObject* combo = s.Create(GUI_COMBO, 40, 40, 160, 104, &params);
       const IComboBox* items = s.Own<IComboBox>(combo);
       for (const char* colour : {"Red", "Green", "Blue"}) items->AddComboItem(combo, colour);
       // The click gives the field the focus for the keys that follow. The pointer then goes to
       // 400, 300, outside the compared part, so that no hover look gets into the picture.
       std::string steps = "mouse-move 60 48\nclick-at 60 48\nmouse-move 400 300\n";
       for (const char* key : {"B", "L", "U", "E"}) steps += std::string("key-down ") + key + "\nkey-up " + key + "\n";
       s.Input(steps);
       // Typing in lower case must still pick the item "Blue", which is at index 2 in this
       // unsorted list.
       EXPECT_EQ(items->GetComboSelection(combo), items->FindComboItem(combo, "Blue", 0));
     }},
    {"message_ok", "a message box with OK alone, centred on the screen", 250, 200, 300, 200,
     [](Stage& s) { MessageBox(s, MB_OK, "The work is saved."); }},
    {"message_ok_cancel", "a message box with OK and Cancel", 250, 200, 300, 200,
     [](Stage& s) { MessageBox(s, MB_OK_CANCEL, "Save the changes?"); }},
    {"message_retry_cancel", "a message box with Retry and Cancel over two lines", 250, 200, 300, 200,
     [](Stage& s) { MessageBox(s, MB_RETRY_CANCEL, "The disk is not ready.\nTry again?"); }},
    {"message_yes_no", "a message box with Yes and No", 250, 200, 300, 200,
     [](Stage& s) { MessageBox(s, MB_YES_NO, "Do you like this desktop?"); }},
};

// gtest makes a new fixture for each case, so each one starts its own InstalledGui. Focus, pointer
// position and held buttons left by one case therefore cannot show up in the picture of the next.
class WidgetStateGolden : public ::testing::TestWithParam<GoldenCase> {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // the desktop for null.
    ASSERT_TRUE(installed.Ready()) << installed.Printed();
    float width = 0, height = 0;
    installed.engine->GetScreenSize(&width, &height);
    const PanelParams fill{.fill = 1, .background = 0, .sprite = -1};
    const GuiRect screen{0, 0, width - 1, height - 1};
    desktop = installed.gui->CreateObject(GUI_PANEL, nullptr, &screen, &fill);
    ASSERT_NE(desktop, nullptr) << installed.Printed();
    installed.gui->SetDesktop(desktop);
  }
  void TearDown() override {
    if (desktop) installed.gui->DestroyObject(desktop);
  }

  // Drawn as often as the display has buffers, so that every object has been
  // drawn into the frame that is read.
  platform::Bitmap Draw() {
    // The loop runs once more than the count it asks for: with a count of 2, three frames are
    // drawn.
    for (int i = 0; i <= installed.engine->GetBufferCount(); ++i) installed.Frame();
    return installed.Shown();
  }

  // A blinking cursor would make the pictures of focused edits depend on the moment the frame is
  // read.
  InstalledGui installed{InstalledGuiOptions{.textCursorDelay = kSteadyTextCursor}};
  GuiObject* desktop = nullptr;
};

// The state is built first and drawn afterwards. Expectations that fail inside a builder do not
// end the test, so the picture is still compared and both results are reported.
TEST_P(WidgetStateGolden, DrawsAsReviewed) {
  const GoldenCase& c = GetParam();
  Stage stage(installed, desktop);
  c.build(stage);
  const platform::Bitmap shown = devices::testing::Crop(Draw(), c.x, c.y, c.width, c.height);
  EXPECT_TRUE(devices::testing::MatchesGolden(shown, WIDGET_GOLDEN_DIR, std::string(c.name) + ".png")) << c.shows;
}

// The generator puts the case's name in place of a number, giving test names such as
// Widgets/WidgetStateGolden.DrawsAsReviewed/button_hover, which can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetStateGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// --- scenes of several widgets -------------------------------------------

using devices::testing::Crop;

// Takes the whole file name, with its ending, unlike the names in kCases.
void ExpectScene(const platform::Bitmap& part, const char* name) {
  EXPECT_TRUE(devices::testing::MatchesGolden(part, WIDGET_GOLDEN_DIR, name));
}

// These scenes share one InstalledGui for the whole suite, and each test swaps in a desktop of its
// own. What a test leaves in the engine outlives it, so a test must give back what it loads.
class WidgetGolden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { harness = new InstalledGui; }
  static void TearDownTestSuite() { delete harness, harness = nullptr; }
  void SetUp() override {
    ASSERT_TRUE(harness->Ready()) << harness->Printed();
    gui = harness->gui;
    PanelParams background{0, 1, -1};
    GuiRect screen{0, 0, 0, 0};
    desktop = gui->CreateObject(GUI_PANEL, nullptr, &screen, &background);
    // Remembered before the swap, so that TearDown can put it back.
    previous = gui->GetDesktop();
    gui->SetDesktop(desktop);
  }
  void TearDown() override {
    // The earlier desktop goes back first, so that the GUI is never left with a destroyed object
    // as its desktop.
    gui->SetDesktop(previous);
    gui->DestroyObject(desktop);
  }

  GuiObject* Make(int32_t type, float x, float y, float width, float height, const void* parameters) {
    GuiRect rect{x, y, x + width - 1, y + height - 1};
    return gui->CreateObject(type, desktop, &rect, parameters);
  }
  // The parameters are taken by value, so a temporary from Text can be passed and still have an
  // address to hand to Make.
  GuiObject* Button(ButtonParams params, float x, float y) { return Make(GUI_BUTTON, x, y, 120, 20, &params); }
  void Disable(GuiObject* object) { gui->SetFlags(object, 0, GF_ENABLED); }

  // Drawn as often as the display has buffers, so that every object is in
  // the frame that is read.
  platform::Bitmap Shown() {
    for (int i = 0; i <= harness->engine->GetBufferCount(); ++i) harness->Frame();
    return harness->Shown();
  }

  // MessageBoxGolden uses this same pointer. That works because gtest finishes one suite before it
  // starts the next: the first deletes its harness and sets null, then the second makes a new one.
  static InstalledGui* harness;
  IGui* gui = nullptr;
  GuiObject* desktop = nullptr;
  GuiObject* previous = nullptr;
};
InstalledGui* WidgetGolden::harness = nullptr;

ButtonParams Text(int32_t mode, const char* caption, int16_t boxOnRight = 0) {
  ButtonParams params{};
  params.mode = mode;
  params.text = {caption, boxOnRight};
  return params;
}

TEST_F(WidgetGolden, ButtonsInTheirStates) {
  Button(Text(BUTTON_TEXT, "Push"), 10, 10);
  Disable(Button(Text(BUTTON_TEXT, "Disabled"), 10, 40));
  Button(Text(BUTTON_CHECK, "Unticked"), 150, 10);
  GuiObject* ticked = Button(Text(BUTTON_CHECK, "On the right", 1), 150, 40);
  static_cast<IButton*>(gui->GetClassI(ticked))->SetChecked(ticked, 1);
  // These are corners, not sizes: the second button runs from 150 to 260 across.
  GuiRect ok{10, 80, 100, 100}, apply{150, 80, 260, 100};
  // The name is given in lower case and still finds the predefined "OK" button.
  ASSERT_NE(harness->dialogs->CreateNamedButton("ok", &ok, desktop), nullptr);
  ASSERT_NE(harness->dialogs->CreateNamedButton("Apply", &apply, desktop), nullptr);
  Disable(Button(Text(9, nullptr), 290, 10));
  ExpectScene(Crop(Shown(), 0, 0, 400, 160), "buttons.png");
}

TEST_F(WidgetGolden, RangeControlsAlongTheirGrooves) {
  for (int32_t i = 0; i < 3; ++i) {
    // Gives the values 0, 50 and 100, on rows starting at 10, 40 and 70.
    RangeParams params{RANGE_HORIZONTAL, 0, 100, 50 * i};
    Make(GUI_RANGE, 10, 10 + 30 * i, 200, 20, &params);
  }
  // The third entry has both bounds at 5, so its span is 0, and its value of 9 lies outside them.
  // It shows that such a control is still drawn, with a defined place for its thumb.
  const RangeParams vertical[] = {{0, 0, 100, 75}, {RANGE_MIRRORED, 0, 100, 75}, {0, 5, 5, 9}};
  for (int i = 0; i < 3; ++i) Make(GUI_RANGE, 250 + 40 * i, 10, 20, 140, &vertical[i]);
  ExpectScene(Crop(Shown(), 0, 0, 400, 160), "ranges.png");
}

TEST_F(WidgetGolden, LabelsAndPictures) {
  const char* lines[] = {"Left", "Centred", "Right"};
  for (int32_t alignment = ALIGN_LEFT; alignment <= ALIGN_CENTRE; ++alignment) {
    LabelParams params{lines[alignment - 1], alignment, 0, 1.0f, 0};
    Make(GUI_LABEL, 10, 10 + 20 * (alignment - 1), 200, 18, &params);
  }
  LabelParams filled{"Filled", ALIGN_CENTRE, 0, 1.0f, 1};
  Make(GUI_LABEL, 10, 70, 200, 18, &filled);
  LabelParams sized{"Two lines\nof its own size", ALIGN_LEFT, 1, 2.0f, 1};
  Make(GUI_LABEL, 10, 100, 1, 1, &sized);
  int archive = harness->engine->OpenSpriteArchive("Classic");
  PictureParams picture{int16_t(harness->engine->LoadSprite(archive, "BTN_OK_UP"))};
  harness->engine->CloseSpriteArchive(archive);
  // Checked only after the archive is closed, because a failing ASSERT leaves the test at once and
  // would skip the close.
  ASSERT_GE(picture.sprite, 0);
  Make(GUI_PICTURE, 250, 10, 1, 1, &picture);
  Disable(Make(GUI_PICTURE, 250, 60, 1, 1, &picture));
  ExpectScene(Crop(Shown(), 0, 0, 400, 160), "labels.png");
  // Freed only once the scene has been drawn and compared, as both pictures draw from this one
  // sprite.
  harness->engine->FreeSprite(picture.sprite);
}

// A suite of its own: the box stays shown until its devices stop.
class MessageBoxGolden : public WidgetGolden {};

TEST_F(MessageBoxGolden, MessageBoxWithTwoButtons) {
  std::string text =
      "A message box wraps its text before the word that would cross three quarters of the "
      "screen's width, and a line feed\nstarts a new line.";
  harness->dialogs->ShowMessageBox(text.c_str(), "QUESTION", MB_YES_NO, 0, nullptr);
  // The whole screen is compared without a crop, so the place of the box is tested along with its
  // look.
  ExpectScene(Shown(), "messagebox.png");
}

}  // namespace
}  // namespace nvx::kvwindows::test
