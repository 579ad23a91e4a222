// The text edit through IGui. Sections: the keyboard and the fixture; scrolling and drawing long text
// (TypingPastTheRightEdge... to CentredText...); selection and typing (ShiftArrows... to
// KeysOfferedByAKeyGroup...); the cursor, the buffer and blinking (AClickPutsTheCursor... to
// ReplacedTextKeeps...); geometry, multi-line edits and the own table; through the real input pass
// (EditInputTest).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "KVWindows/classes/Edit.h"
#include "KVWindows/classes/tests/BoundInput.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "platform/Clipboard.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;

// The keyboard of these tests: named keys, then the letters a to z.
enum Key : int32_t {
  // The value of a key is its button index on the recording controller, so this order has to match
  // KeyNames() and KeyCharacters() entry for entry. A key added in the middle shifts the ones
  // after it in both tables.
  kLeft,
  kRight,
  kHome,
  kEnd,
  kDel,
  kReturn,
  kBackspace,
  kF1,
  kSpace,
  kEAcute,
  kLetterA,
};
// The letters take the indices 10 to 35, which leaves 36 for INS, the last entry of both tables.
constexpr int32_t kIns = kLetterA + 26;
// Lies past the 37 buttons that SetUp() registers, so it stands for a key the controller cannot
// look up.
constexpr int32_t kNoSuchKey = 500;
constexpr float kCharWidth = 8;    // the recording engine's text width per character
constexpr float kLineHeight = 16;  // its font height
constexpr float kEditX = 10, kEditY = 20, kEditHeight = 20;
// The 19 is the distance from the top row to the bottom row of a field 20 high, and 1.5 is cut to
// 1.
constexpr float kTextY = 1;  // trunc((19 - 16) / 2): the line centred in the field

// One name per button, in the order of Key. The edit gets the index and the controller's table
// with each key event, so a name in the wrong place would make a stroke mean another key.
std::vector<std::string> KeyNames() {
  std::vector<std::string> names = {"LEFT", "RIGHT", "HOME", "END", "DEL", "RETURN", "BACKSPACE", "F1", "SPACE", "E"};
  for (char c = 'A'; c <= 'Z'; ++c) names.push_back(std::string(1, c));
  names.push_back("INS");
  return names;
}

// One byte per button, parallel to KeyNames(), with a zero byte for a key that types nothing. The
// first five zeros stand for LEFT to DEL.
std::string KeyCharacters() {
  std::string characters(5, '\0');
  characters += "\x0d\x09";
  // Appended as a single char, because a string literal holding just a zero byte would append
  // nothing and move the following characters down by one button.
  characters += '\0';
  characters += " \xe9";
  for (char c = 'a'; c <= 'z'; ++c) characters += c;
  characters += '\0';  // INS
  return characters;
}

// Code and value of the notifications in the order they came. Hear() is a plain function without
// access to the fixture, so the list is shared by the tests in this file; SetUp() empties it, and
// many tests empty it again after their preparation so that they count the step under test alone.
std::vector<std::pair<int32_t, int32_t>> heard;
// Every geometry change reaches the listeners too; these tests
// listen for the class's own notifications.
int32_t Hear(GuiObject*, int32_t code, int32_t value, void*) {
  if (code != kNotifyRectChanged) heard.emplace_back(code, value);
  return 0;
}

// Without modifiers given, a stroke is the bare key, which lets the tables below write {kHome} for
// it.
struct Stroke {
  int32_t key;
  int32_t modifiers = 0;
};

class EditTest : public GuiFixture {
 protected:
  // The base fixture has to be set up before the desktop is made. The buttons are registered
  // before a test can press one, since Press() hands out the controller's table.
  void SetUp() override {
    GuiFixture::SetUp();
    desktop = MakeDesktop();
    Keyboard().SetButtons(KeyNames(), KeyCharacters());
    heard.clear();
  }

  static RecordingController& Keyboard() { return RecordingController::Get(0); }

  // The last parameter, 2.0f, is the line spacing that the multi-line test counts on. The listener
  // is added after the creation, so whatever the edit notifies while it is being made is not in
  // `heard`.
  GuiObject* MakeEdit(const char* text, int32_t alignment = ALIGN_LEFT, int16_t readOnly = 0, int16_t multiLine = 0,
                      float width = 100) {
    EditParams params{text, alignment, multiLine, 0, 0, readOnly, 2.0f};
    GuiObject* edit = Create(GUI_EDIT, desktop, kEditX, kEditY, width, kEditHeight, &params);
    EXPECT_NE(edit, nullptr);
    gui->AddListener(edit, Hear, nullptr);
    return edit;
  }

  // Refers to the edit's live data, not a copy, so values read through it change with the next
  // event. It must not be used after the edit is destroyed, nor for an object of another class, as
  // the cast checks nothing.
  EditData& Data(GuiObject* edit) { return *static_cast<EditData*>(gui->GetClassData(edit)); }
  IEdit* Table(GuiObject* object) { return static_cast<IEdit*>(gui->GetClassI(object)); }
  std::string Text(GuiObject* edit) { return Data(edit).buffer; }

  // Sends the key straight to the edit, so it needs no focus and no input pass. The result is the
  // edit's answer: 1 for a key it handled, 0 for one it left. `offered` set to 1 plays a key group
  // that passes the key around.
  int32_t Press(GuiObject* edit, Stroke stroke, int32_t offered = 0) {
    KeyEvent event{Keyboard().Table(), stroke.key, stroke.modifiers, offered};
    return SendEvent(edit, EvKeyDown, &event);
  }
  // Drops the answers; a test that needs the last one presses the strokes itself.
  void Press(GuiObject* edit, const std::vector<Stroke>& strokes) {
    for (Stroke stroke : strokes) Press(edit, stroke);
  }
  // Works for a to z alone, since the key index is counted from 'a': "c" gives kLetterA + 2.
  void Type(GuiObject* edit, const std::string& letters) {
    for (char c : letters) Press(edit, Stroke{kLetterA + (c - 'a')});
  }
  // Cursor after the first n characters, selection collapsed there.
  void PutCursor(GuiObject* edit, int n) {
    // Bare HOME and RIGHT are used because they collapse a selection, while with shift RIGHT would
    // extend it.
    Press(edit, Stroke{kHome});
    for (int i = 0; i < n; ++i) Press(edit, Stroke{kRight});
  }

  // A pointer over the point px pixels into the text (scrolled as the edit is).
  PointerEvent At(GuiObject* edit, float px) {
    // The text starts one pixel inside the field and is moved left by the scroll. With a scroll of
    // 70, pixel 104 of the text is at x = 10 + 1 + 104 - 70 = 45. The event is fixed once made, so
    // it has to be made anew after the scroll changes.
    return PointerEvent{kEditX + 1 + px - Data(edit).scroll, kEditY + 5, 0, 0};
  }
  // Presses at the boundary `from`, moves to the boundary `to` and releases there. With `from`
  // greater than `to` the drag runs backwards and the cursor ends at the start of the selection.
  void Drag(GuiObject* edit, int from, int to) {
    PointerEvent down = At(edit, kCharWidth * float(from)), move = At(edit, kCharWidth * float(to));
    SendEvent(edit, EvMouseDown, &down);
    SendEvent(edit, EvMouseMove, &move);
    SendEvent(edit, EvMouseUp, &move);
  }

  // Draws the edit as the frame would, and answers the engine calls.
  std::vector<EngineCall> DrawEdit(GuiObject* edit, std::initializer_list<std::string_view> names) {
    // Calls left from earlier drawing would be counted too, so the record is emptied before the
    // class draws.
    RecordingEngine::ClearCalls();
    DrawInfo info{gui->GetFlags(edit),  gui->GetText(edit), gui->GetWidth(edit),
                  gui->GetHeight(edit), gui->GetFont(edit), {},
                  &kTestTextColor,      &kTestPaneColor};
    // The rectangle in `info` starts out as zeros and must be filled before Draw(), as the tests
    // compare positions on the screen and not within the edit.
    gui->GetScreenRect(edit, &info.screenRect);
    edit->guiClass->Draw(&info, gui->GetClassData(edit));
    return RecordingEngine::Calls(names);
  }

  GuiObject* desktop = nullptr;
};

TEST_F(EditTest, TypingPastTheRightEdgeScrollsBySeventyPercentAtOnce) {
  GuiObject* edit = MakeEdit("");
  Type(edit, std::string(12, 'a'));
  EXPECT_EQ(Data(edit).scroll, 0);  // 96 pixels still fit into 100
  // The 13th character ends at 13 * 8 = 104, past the width of 100, and the scroll jumps by 70 at
  // once instead of by the 4 pixels that are missing.
  Type(edit, "a");
  EXPECT_EQ(Data(edit).scroll, 70);
  EXPECT_EQ(Data(edit).cursorX, 13 * kCharWidth);
  std::vector<EngineCall> texts = DrawEdit(edit, {"DrawText"});
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].numbers[1], kEditX + 1 - 70);

  // Both jumps start from the other end: HOME puts the cursor at pixel 0, left of the scroll of
  // 70, so the text goes back to 0; END puts it at 104 again, which brings the same 70 as typing
  // did.
  Press(edit, Stroke{kHome});
  EXPECT_EQ(Data(edit).scroll, 0);
  Press(edit, Stroke{kEnd});
  EXPECT_EQ(Data(edit).scroll, 70);
  // With 21 characters the cursor is at 168 - 70 = 98 and still fits; the 22nd makes it 106 and
  // adds a second step of 70.
  Type(edit, std::string(9, 'a'));  // 22 characters: 176 - 70 passes 100 again
  EXPECT_EQ(Data(edit).scroll, 140);
}

// The text has 500 characters, 4000 pixels, in a field of 100. The cursor is put at 500, 350 and
// 80, so the view is checked at the end, in the middle and near the start of the text. The
// expected run is not fixed in the test but worked out from where the text was drawn.
TEST_F(EditTest, ALongTextDrawsTheRunTheFieldShowsWhereTheWholeTextWouldPutIt) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "0123456789";
  GuiObject* edit = MakeEdit(text.c_str());
  for (int left : {0, 150, 420}) {
    SCOPED_TRACE(left);
    Press(edit, Stroke{kEnd});
    for (int i = 0; i < left; ++i) Press(edit, Stroke{kLeft});
    std::vector<EngineCall> texts = DrawEdit(edit, {"DrawText"});
    ASSERT_EQ(texts.size(), 1u);
    const float scroll = Data(edit).scroll;
    const size_t drawn = texts[0].text.size();
    const float x = texts[0].numbers[1];
    // The run starts on a character boundary of the whole text, at or left of the field's start...
    const float start = (x - (kEditX + 1 - scroll)) / kCharWidth;
    // A start that is no whole number would mean that the cut run sits some pixels away from where
    // the same characters lie in the whole text, and the text would jitter while scrolling.
    EXPECT_EQ(start, std::trunc(start));
    EXPECT_LE(start * kCharWidth, scroll);
    EXPECT_EQ(texts[0].text, text.substr(size_t(start), drawn));
    // ...and goes on to the text's end or past the field's end.
    const float end = start + float(drawn);
    EXPECT_TRUE(end == float(text.size()) || end * kCharWidth >= scroll + 100);
    // Drawing the full text would satisfy the checks above as well; this one demands that a part
    // was left out.
    EXPECT_LT(drawn, text.size());
  }
}

TEST_F(EditTest, CentredTextSitsInTheMiddleOfTheField) {
  struct Case {
    std::string text;
    float scroll;
  };
  // The scroll of centred text is half of what the text is wider than the field, and negative when
  // it is narrower: "abcd" gives (32 - 100) / 2 = -34, the empty text -50 and 15 characters (120 -
  // 100) / 2 = 10.
  for (const Case& c : {Case{"abcd", -34}, Case{"", -50}, Case{std::string(15, 'a'), 10}}) {
    SCOPED_TRACE(c.text);
    GuiObject* edit = MakeEdit(c.text.c_str(), ALIGN_CENTRE);
    EXPECT_EQ(Data(edit).scroll, c.scroll);
    // In the longest case the cursor goes to pixel 120, which is 110 into the field and past its
    // width, yet the scroll stays. Left-aligned text would have jumped here.
    Press(edit, Stroke{kEnd});
    EXPECT_EQ(Data(edit).scroll, c.scroll);
    gui->DestroyObject(edit);
  }
  EditParams odd{"ab", 7, 0, 0, 0, 0, 0};  // alignments other than centred are left
  GuiObject* edit = Create(GUI_EDIT, desktop, 0, 0, 100, 20, &odd);
  EXPECT_EQ(Data(edit).alignment, ALIGN_LEFT);
  EXPECT_EQ(Data(edit).scroll, 0);
}

TEST_F(EditTest, ShiftArrowsMoveTheSelectionEndThatSitsAtTheCursor) {
  struct Case {
    const char* name;
    std::vector<Stroke> strokes;
    int32_t start, end, cursor;
  };
  // Each case starts with the cursor at 5 of 7 characters and nothing selected. Crossing the start
  // goes 5..6, then 5..5, then 4..5 with the cursor at 4: the end away from the cursor stays at 5.
  // A bare arrow moves the cursor by one from where it is and collapses there, so 3..5 with the
  // cursor at 3 becomes 4..4. HOME collapses even while shift is held.
  const Case cases[] = {
      {"shift left", {{kLeft, MOD_SHIFT}}, 4, 5, 4},
      {"shift left, shift right", {{kLeft, MOD_SHIFT}, {kRight, MOD_SHIFT}}, 5, 5, 5},
      {"shift right twice", {{kRight, MOD_SHIFT}, {kRight, MOD_SHIFT}}, 5, 7, 7},
      {"shift right stops at the end", {{kRight, MOD_SHIFT}, {kRight, MOD_SHIFT}, {kRight, MOD_SHIFT}}, 5, 7, 7},
      {"shift left twice, then right", {{kLeft, MOD_SHIFT}, {kLeft, MOD_SHIFT}, {kRight}}, 4, 4, 4},
      {"shift right, then shift left over the start",
       {{kRight, MOD_SHIFT}, {kLeft, MOD_SHIFT}, {kLeft, MOD_SHIFT}},
       4,
       5,
       4},
      {"home collapses", {{kLeft, MOD_SHIFT}, {kHome, MOD_SHIFT}}, 0, 0, 0},
      {"end collapses", {{kLeft, MOD_SHIFT}, {kEnd}}, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuiObject* edit = MakeEdit("abcdefg");
    PutCursor(edit, 5);
    Press(edit, c.strokes);
    EXPECT_EQ(Data(edit).selectionStart, c.start);
    EXPECT_EQ(Data(edit).selectionEnd, c.end);
    EXPECT_EQ(Data(edit).cursor, c.cursor);
    gui->DestroyObject(edit);
  }
}

TEST_F(EditTest, DraggingTheMouseSelectsFromWhereThePressBegan) {
  GuiObject* edit = MakeEdit("abcdefg");
  // The press at 5 fixes the anchor and the cursor follows the move to 2. The selection is kept in
  // ascending order, so its start is 2 although the drag began at 5.
  Drag(edit, 5, 2);
  EXPECT_EQ(Data(edit).selectionStart, 2);
  EXPECT_EQ(Data(edit).selectionEnd, 5);
  EXPECT_EQ(Data(edit).cursor, 2);
  EXPECT_EQ(Data(edit).dragging, 0);
  PointerEvent further = At(edit, 7 * kCharWidth);
  SendEvent(edit, EvMouseMove, &further);  // released: the selection stays
  EXPECT_EQ(Data(edit).selectionEnd, 5);

  std::vector<EngineCall> calls = DrawEdit(edit, {"DrawText", "FillRect"});
  ASSERT_EQ(calls.size(), 5u);  // background, "ab", the selection's box, "cde", "fg"
  EXPECT_EQ(calls[1].text, "ab");
  // The first four numbers are the colour, the next four the box. It runs from the boundary 2 (2 *
  // 8 = 16 pixels) to the boundary 5 (40 pixels), and down over the line height less one, as the
  // bottom row counts as part of the box.
  EXPECT_THAT(calls[2].numbers, ElementsAre(1, 0.5f, 0.25f, 1, kEditX + 1 + 16, kEditY + 1 + kTextY, kEditX + 1 + 40,
                                            kEditY + 1 + kTextY + kLineHeight - 1, 1));
  EXPECT_EQ(calls[3].text, "cde");
  // The skipped numbers include the position, x at index 1 and y at index 2; the colour follows
  // them.
  EXPECT_THAT(std::vector<float>(calls[3].numbers.begin() + 3, calls[3].numbers.end()),
              ElementsAre(0.25f, 0.5f, 0.75f, 1));  // in the pane colour
  EXPECT_EQ(calls[4].text, "fg");
  EXPECT_EQ(calls[4].numbers[1], kEditX + 1 + 40);
}

TEST_F(EditTest, TypingOverASelectionReplacesItAndReportsBothChanges) {
  // Three ways to the same selection, "cde". The cursor sits at its end after the forward drag and
  // at its start after the other two, and the replacement must come out the same.
  enum How { kDraggedForward, kDraggedBack, kShiftKeys };
  for (How how : {kDraggedForward, kDraggedBack, kShiftKeys}) {
    SCOPED_TRACE(how);
    GuiObject* edit = MakeEdit("abcdefg");
    if (how == kDraggedForward) Drag(edit, 2, 5);
    if (how == kDraggedBack) Drag(edit, 5, 2);
    if (how == kShiftKeys) {
      PutCursor(edit, 5);
      Press(edit, {{kLeft, MOD_SHIFT}, {kLeft, MOD_SHIFT}, {kLeft, MOD_SHIFT}});
    }
    heard.clear();
    Type(edit, "x");
    EXPECT_EQ(Text(edit), "abxfg");
    EXPECT_STREQ(Table(edit)->GetEditText(edit), "abxfg");
    EXPECT_EQ(Data(edit).cursor, 3);
    EXPECT_EQ(Data(edit).selectionStart, Data(edit).selectionEnd);
    // One notification is for removing "cde", the other for inserting "x". A listener therefore
    // hears the first change of a replacement before the edit is done with it.
    EXPECT_THAT(heard, ElementsAre(std::pair(EDIT_CHANGED, 0), std::pair(EDIT_CHANGED, 0)));
    EXPECT_STREQ(gui->GetText(edit), "abcdefg");  // the object's own text is what was set
    gui->DestroyObject(edit);
  }
}

TEST_F(EditTest, BackspaceAndDeleteRemoveTheSelectionOrOneCharacter) {
  struct Case {
    const char* name;
    std::vector<Stroke> before;
    int32_t key;
    const char* text;
    int32_t cursor;
    size_t changes;
  };
  const Stroke toThree[] = {{kHome}, {kRight}, {kRight}, {kRight}};
  std::vector<Stroke> atThree(std::begin(toThree), std::end(toThree));
  // END puts the cursor at 7, two bare steps take it to 5, and three with shift select 2..5,
  // "cde", with the cursor at the start of the selection.
  std::vector<Stroke> selected = {{kEnd}, {kLeft}, {kLeft}, {kLeft, MOD_SHIFT}, {kLeft, MOD_SHIFT}, {kLeft, MOD_SHIFT}};
  const Case cases[] = {
      {"backspace at the start", {{kHome}}, kBackspace, "abcdefg", 0, 0},
      {"delete at the end", {{kEnd}}, kDel, "abcdefg", 7, 0},
      {"backspace inside", atThree, kBackspace, "abdefg", 2, 1},
      {"delete inside", atThree, kDel, "abcefg", 3, 1},
      {"backspace over a selection", selected, kBackspace, "abfg", 2, 1},
      {"delete over a selection", selected, kDel, "abfg", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuiObject* edit = MakeEdit("abcdefg");
    Press(edit, c.before);
    heard.clear();
    // The edit answers 1 even where nothing can be removed, such as backspace at the start; then
    // the text stays and no change is notified.
    EXPECT_EQ(Press(edit, Stroke{c.key}), 1);
    EXPECT_EQ(Text(edit), c.text);
    EXPECT_EQ(Data(edit).cursor, c.cursor);
    // After a removal, and also when nothing was removed, the selection is collapsed at the cursor
    // and not left as it was.
    EXPECT_EQ(Data(edit).selectionStart, c.cursor);
    EXPECT_EQ(Data(edit).selectionEnd, c.cursor);
    EXPECT_EQ(heard.size(), c.changes);
    gui->DestroyObject(edit);
  }
}

TEST_F(EditTest, KeysAnswerByTheKindOfEdit) {
  enum Kind { kWritable, kReadOnly, kMultiLine };
  struct Case {
    const char* name;
    Kind kind;
    int32_t key;
    int32_t handled;
    const char* text;
    std::vector<std::pair<int32_t, int32_t>> notes;
  };
  const std::pair<int32_t, int32_t> changed{EDIT_CHANGED, 0}, enter{EDIT_ENTER, 0};
  // An answer of 0 leaves the key for others, so the cases fix both the effect and the answer,
  // which do not follow from each other: backspace in a read-only edit is answered with 1 but
  // changes nothing, while DEL there is answered with 0. ENTER belongs to a writable single-line
  // edit alone; the other kinds leave it and notify nothing.
  const Case cases[] = {
      {"enter notifies", kWritable, kReturn, 1, "ab", {enter}},
      {"enter read-only", kReadOnly, kReturn, 0, "ab", {}},
      {"enter multi-line", kMultiLine, kReturn, 0, "ab", {}},
      {"letter", kWritable, kLetterA + 2, 1, "abc", {changed}},
      {"space", kWritable, kSpace, 1, "ab ", {changed}},
      {"byte above 127", kWritable, kEAcute, 1, "ab\xe9", {changed}},
      {"letter multi-line", kMultiLine, kLetterA + 2, 1, "abc", {changed}},
      {"letter read-only", kReadOnly, kLetterA + 2, 0, "ab", {}},
      {"backspace read-only", kReadOnly, kBackspace, 1, "ab", {}},
      {"backspace multi-line", kMultiLine, kBackspace, 1, "ab", {}},
      {"delete read-only", kReadOnly, kDel, 0, "ab", {}},
      {"left read-only", kReadOnly, kLeft, 1, "ab", {}},
      {"a named key without a meaning", kWritable, kF1, 0, "ab", {}},
      {"a key the controller does not have", kWritable, kNoSuchKey, 0, "ab", {}},
      {"a negative key", kWritable, -3, 0, "ab", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuiObject* edit = MakeEdit("ab", ALIGN_LEFT, c.kind == kReadOnly, c.kind == kMultiLine);
    // With the cursor at the end a typed character lands behind "ab", as the expected texts
    // assume.
    Press(edit, Stroke{kEnd});
    heard.clear();
    EXPECT_EQ(Press(edit, Stroke{c.key}), c.handled);
    EXPECT_EQ(Text(edit), c.text);
    EXPECT_EQ(heard, c.notes);
    gui->DestroyObject(edit);
  }
}

// On the process's clipboard (the recording engine's slots use it). Each
// case selects `from`..`to` of "abcdef" (from == to: the cursor there) with
// the clipboard holding `held`, then presses the strokes.
TEST_F(EditTest, ClipboardKeysCopyCutPasteAndSelectAll) {
  enum Kind { kWritable, kReadOnly, kMultiLine };
  struct Case {
    const char* name;
    Kind kind;
    int from, to;
    const char* held;
    std::vector<Stroke> strokes;
    int32_t handled;  // by the last stroke
    const char* text;
    const char* heldAfter;
    int32_t cursor;
    size_t changes;
  };
  // Counted from 'a', like in Type(): c is the third letter, so its offset is 2.
  const int32_t kC = kLetterA + 2, kV = kLetterA + 21, kX = kLetterA + 23, kA = kLetterA;
  // Pasting over a selection counts two changes, the removal and the insertion. A paste with
  // nothing to insert must not remove the selection either, which is why the empty clipboard and
  // the text that starts with a break leave "abcdef" with no change. In a multi-line edit CR LF
  // and a lone CR each become one line feed: the 8 bytes "1\r\n2\r3\n" insert 6, and the cursor
  // goes from 6 to 12. A single-line edit stops at the first CR or LF.
  const Case cases[] = {
      {"Ctrl+C copies the selection", kWritable, 1, 4, "old", {{kC, MOD_CTRL}}, 1, "abcdef", "bcd", 4, 0},
      {"Ctrl+INS copies", kWritable, 0, 2, "old", {{kIns, MOD_CTRL}}, 1, "abcdef", "ab", 2, 0},
      {"copying nothing keeps the clipboard", kWritable, 3, 3, "old", {{kC, MOD_CTRL}}, 1, "abcdef", "old", 3, 0},
      {"Ctrl+X cuts", kWritable, 1, 4, "old", {{kX, MOD_CTRL}}, 1, "aef", "bcd", 1, 1},
      {"Shift+DEL cuts", kWritable, 4, 6, "old", {{kDel, MOD_SHIFT}}, 1, "abcd", "ef", 4, 1},
      {"Shift+DEL without a selection deletes", kWritable, 2, 2, "old", {{kDel, MOD_SHIFT}}, 1, "abdef", "old", 2, 1},
      {"Ctrl+X without a selection does nothing", kWritable, 2, 2, "old", {{kX, MOD_CTRL}}, 1, "abcdef", "old", 2, 0},
      {"Ctrl+V pastes at the cursor", kWritable, 2, 2, "XY", {{kV, MOD_CTRL}}, 1, "abXYcdef", "XY", 4, 1},
      {"Shift+INS pastes over the selection", kWritable, 1, 4, "XY", {{kIns, MOD_SHIFT}}, 1, "aXYef", "XY", 3, 2},
      {"Ctrl+A and Ctrl+C copy everything",
       kWritable,
       2,
       2,
       "",
       {{kA, MOD_CTRL}, {kC, MOD_CTRL}},
       1,
       "abcdef",
       "abcdef",
       6,
       0},
      {"Ctrl+A and Ctrl+V replace everything",
       kWritable,
       2,
       2,
       "new",
       {{kA, MOD_CTRL}, {kV, MOD_CTRL}},
       1,
       "new",
       "new",
       3,
       2},
      {"an empty clipboard pastes nothing", kWritable, 1, 4, "", {{kV, MOD_CTRL}}, 1, "abcdef", "", 4, 0},
      {"read-only selects all and copies",
       kReadOnly,
       2,
       2,
       "",
       {{kA, MOD_CTRL}, {kC, MOD_CTRL}},
       1,
       "abcdef",
       "abcdef",
       6,
       0},
      {"read-only Ctrl+X copies only", kReadOnly, 0, 2, "old", {{kX, MOD_CTRL}}, 1, "abcdef", "ab", 2, 0},
      {"read-only Shift+DEL copies only", kReadOnly, 0, 2, "old", {{kDel, MOD_SHIFT}}, 1, "abcdef", "ab", 2, 0},
      {"read-only Ctrl+V is not handled", kReadOnly, 0, 2, "XY", {{kV, MOD_CTRL}}, 0, "abcdef", "XY", 2, 0},
      {"read-only Shift+INS is not handled", kReadOnly, 0, 0, "XY", {{kIns, MOD_SHIFT}}, 0, "abcdef", "XY", 0, 0},
      {"one line takes the first line",
       kWritable,
       6,
       6,
       "/tmp/x\nsecond",
       {{kV, MOD_CTRL}},
       1,
       "abcdef/tmp/x",
       "/tmp/x\nsecond",
       12,
       1},
      {"a CR ends the line too", kWritable, 0, 0, "x\r\ny", {{kV, MOD_CTRL}}, 1, "xabcdef", "x\r\ny", 1, 1},
      {"a text that starts with a break pastes nothing",
       kWritable,
       1,
       3,
       "\nrest",
       {{kV, MOD_CTRL}},
       1,
       "abcdef",
       "\nrest",
       3,
       0},
      {"multi-line keeps the lines with line feeds",
       kMultiLine,
       6,
       6,
       "1\r\n2\r3\n",
       {{kV, MOD_CTRL}},
       1,
       "abcdef1\n2\n3\n",
       "1\r\n2\r3\n",
       12,
       1},
      {"bytes that are no UTF-8 are kept",
       kWritable,
       0,
       0,
       "\xe9\xff\x80",
       {{kV, MOD_CTRL}},
       1,
       "\xe9\xff\x80"
       "abcdef",
       "\xe9\xff\x80",
       3,
       1},
      {"control bytes are left out", kWritable, 0, 0, "1\t2\x01", {{kV, MOD_CTRL}}, 1, "12abcdef", "1\t2\x01", 2, 1},
      {"Alt+Ctrl+V is no paste", kWritable, 0, 0, "XY", {{kV, MOD_CTRL | MOD_ALT}}, 1, "vabcdef", "XY", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuiObject* edit = MakeEdit("abcdef", ALIGN_LEFT, c.kind == kReadOnly, c.kind == kMultiLine);
    PutCursor(edit, c.from);
    // The selection is made from left to right, so the cursor stands at `to` when the strokes
    // begin; cases that change nothing expect it to stay there.
    for (int i = c.from; i < c.to; ++i) Press(edit, Stroke{kRight, MOD_SHIFT});
    // The clipboard outlives an edit and a case, so each case sets its own content, even an empty
    // one.
    platform::SetClipboardText(c.held);
    heard.clear();
    int32_t handled = 0;
    for (Stroke stroke : c.strokes) handled = Press(edit, stroke);
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(Text(edit), c.text);
    EXPECT_EQ(platform::GetClipboardText(), c.heldAfter);
    EXPECT_EQ(Data(edit).cursor, c.cursor);
    EXPECT_EQ(heard.size(), c.changes);
    gui->DestroyObject(edit);
  }
}

TEST_F(EditTest, APasteReplacesTheSelectionAndLeavesNone) {
  GuiObject* edit = MakeEdit("abcdef");
  PutCursor(edit, 1);
  // Selects 1..3, "bc". The three pasted characters go in at 1, which puts the cursor at 4, and
  // the 7 characters take 56 pixels, so nothing has to scroll.
  Press(edit, {{kRight, MOD_SHIFT}, {kRight, MOD_SHIFT}});
  platform::SetClipboardText("XYZ");
  Press(edit, Stroke{kLetterA + 21, MOD_CTRL});
  EXPECT_EQ(Text(edit), "aXYZdef");
  EXPECT_EQ(Data(edit).selectionStart, Data(edit).selectionEnd);
  EXPECT_EQ(Data(edit).cursor, 4);
  EXPECT_EQ(Data(edit).scroll, 0);
}

TEST_F(EditTest, AListenerMayDestroyTheEditOnEnter) {
  GuiObject* edit = MakeEdit("ab");
  // The listener runs while the edit is still handling the key. Once it returns, the edit's data
  // are gone, so the class may not read them after the notification and still has to answer 1. The
  // lambda is passed as a plain function pointer and can capture nothing, hence Gui() in place of
  // the fixture's member.
  gui->AddListener(
      edit,
      [](GuiObject* object, int32_t code, int32_t, void*) {
        if (code == EDIT_ENTER) Gui()->DestroyObject(object);
        return 0;
      },
      nullptr);
  EXPECT_EQ(Press(edit, Stroke{kReturn}), 1);
  // The edit pointer is dangling by now, so the test asks the desktop for its first child instead.
  EXPECT_EQ(gui->GetChild(desktop, 0), nullptr);
}

TEST_F(EditTest, KeysOfferedByAKeyGroupOrWithoutAControllerAreLeftAlone) {
  GuiObject* edit = MakeEdit("ab");
  // The same letter would be typed and answered with 1 if it were not marked as offered.
  EXPECT_EQ(Press(edit, Stroke{kLetterA}, 1), 0);
  KeyEvent orphan{nullptr, kLetterA, 0, 0};
  EXPECT_EQ(SendEvent(edit, EvKeyDown, &orphan), 0);
  EXPECT_EQ(SendEvent(edit, EvKeyDown, nullptr), 0);
  KeyEvent release{Keyboard().Table(), kLetterA, 0, 1};
  EXPECT_EQ(SendEvent(edit, EvKeyUp, &release), 0);  // a key group's hot key may take it
  release.offered = 0;
  // A release types nothing but is answered with 1 when it comes directly, so that it does not go
  // on to others after the press was taken here.
  EXPECT_EQ(SendEvent(edit, EvKeyUp, &release), 1);
  EXPECT_EQ(Text(edit), "ab");
  EXPECT_TRUE(heard.empty());
}

TEST_F(EditTest, AClickPutsTheCursorAtTheNearestBoundary) {
  struct Case {
    const char* name;
    const char* text;
    float px;
    int32_t cursor;
  };
  // Pixels are counted from the start of the text. The character at index 2 covers 16 to 24 with
  // its middle at 20: a click at 21 goes to the boundary 3, one at 19 to the boundary 2. Positions
  // outside the text are held to its ends, 0 and 7.
  const Case cases[] = {
      {"right of the text end", "abcdefg", 200, 7},
      {"right half of a character", "abcdefg", 2 * kCharWidth + 5, 3},
      {"left half of a character", "abcdefg", 2 * kCharWidth + 3, 2},
      {"on a boundary", "abcdefg", 4 * kCharWidth, 4},
      {"right half of the last character", "abcdefg", 6 * kCharWidth + 6, 6},
      {"left of the text", "abcdefg", -4, 0},
      {"empty text", "", 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuiObject* edit = MakeEdit(c.text);
    PointerEvent click = At(edit, c.px);
    EXPECT_EQ(SendEvent(edit, EvMouseDown, &click), 1);
    EXPECT_EQ(Data(edit).cursor, c.cursor);
    // The press also sets the anchor and starts dragging, as it may be the start of a selection;
    // no release is sent here, so `dragging` is still 1.
    EXPECT_EQ(Data(edit).anchor, c.cursor);
    EXPECT_EQ(Data(edit).dragging, 1);
    gui->DestroyObject(edit);
  }
}

TEST_F(EditTest, TheBufferGrowsToTwiceTheTextWhenTheTextAndItsEndDoNotFit) {
  struct Case {
    size_t length;
    int32_t capacity;
  };
  // The end of the text needs a byte of its own. 127 characters and the end fill the 128 bytes an
  // edit begins with; 128 characters need 129, so the capacity becomes 2 * 128 = 256, and 200
  // characters give 400.
  for (const Case& c : {Case{0, 128}, Case{127, 128}, Case{128, 256}, Case{200, 400}}) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'q');
    GuiObject* edit = MakeEdit(text.c_str());
    EXPECT_EQ(Data(edit).capacity, c.capacity);
    EXPECT_EQ(Text(edit), text);
    EXPECT_EQ(Data(edit).length, int32_t(c.length));
    gui->DestroyObject(edit);
  }
  GuiObject* edit = MakeEdit(std::string(127, 'q').c_str());
  Press(edit, Stroke{kEnd});
  // Growing while typing follows the same rule: the text becomes 128 characters long, and the 127
  // already there have to survive the move to the larger buffer.
  Type(edit, "z");
  EXPECT_EQ(Data(edit).capacity, 256);
  EXPECT_EQ(Text(edit), std::string(127, 'q') + "z");
}

TEST_F(EditTest, TheCursorBlinksWithTheTextCursorDelayWhileFocused) {
  const uint32_t delay = uint32_t(Device().settings.textCursorDelay);
  GuiObject* edit = MakeEdit("ab");
  // This counts on there being no selection, whose box is a FillRect as well. It also draws the
  // edit each time, at the test time set last.
  auto cursorShown = [&] { return DrawEdit(edit, {"FillRect"}).size() == 2; };  // background and cursor
  EXPECT_FALSE(cursorShown());                                                  // not focused
  SetTestTime(1000);
  ASSERT_EQ(gui->SetFocus(edit), 1);
  EXPECT_TRUE(cursorShown());
  EXPECT_EQ(DrawEdit(edit, {"FillRect"})[1].numbers[4], kEditX + 1);
  // The cursor changes when more than the delay has passed, not when exactly the delay has: still
  // shown at 1000 + delay, gone one later. Each change starts the next period, so the later steps
  // add delay + 1 each time.
  SetTestTime(1000 + delay);
  EXPECT_TRUE(cursorShown());
  edit->guiClass->Query(gui->GetClassData(edit), QueryRedraw);
  SetTestTime(1000 + delay + 1);
  EXPECT_FALSE(cursorShown());
  // Besides hiding the cursor the edit has to ask for a redraw, or a frame that draws on demand
  // would not show the blinking.
  EXPECT_EQ(edit->guiClass->Query(gui->GetClassData(edit), QueryRedraw), 1);
  SetTestTime(1000 + 2 * delay + 2);
  EXPECT_TRUE(cursorShown());
  SetTestTime(1000 + 3 * delay + 3);
  EXPECT_FALSE(cursorShown());
  // The cursor is hidden at this moment and the time does not move, so it is the key that brings
  // it back, one character further right.
  Press(edit, Stroke{kRight});  // a handled key shows it at once
  EXPECT_TRUE(cursorShown());
  EXPECT_EQ(DrawEdit(edit, {"FillRect"})[1].numbers[4], kEditX + 1 + kCharWidth);
}

TEST_F(EditTest, AReadOnlyEditShowsNoCursor) {
  GuiObject* edit = MakeEdit("ab", ALIGN_LEFT, 1);
  // The focus is granted, so the missing cursor comes from the edit being read-only; the one fill
  // is the background.
  ASSERT_EQ(gui->SetFocus(edit), 1);
  EXPECT_EQ(DrawEdit(edit, {"FillRect"}).size(), 1u);
}

TEST_F(EditTest, LosingTheFocusClearsTheSelectionAndShiftStartsANewOne) {
  GuiObject* edit = MakeEdit("abcdefg");
  GuiObject* other = MakeEdit("other");
  ASSERT_EQ(gui->SetFocus(edit), 1);
  Drag(edit, 1, 4);
  ASSERT_EQ(gui->SetFocus(other), 1);
  // -1 marks that there is no selection at all, unlike a collapsed one, which holds the cursor
  // position at both ends. The cursor itself stays at 4.
  EXPECT_EQ(Data(edit).selectionStart, -1);
  EXPECT_EQ(Data(edit).selectionEnd, -1);
  EXPECT_EQ(Data(edit).cursorShown, 0);
  // With no selection to extend, shift starts one from the cursor: moving from 4 to 3 selects
  // 3..4, "d", which the "z" then replaces.
  Press(edit, Stroke{kLeft, MOD_SHIFT});
  EXPECT_EQ(Data(edit).selectionStart, 3);
  EXPECT_EQ(Data(edit).selectionEnd, 4);
  Type(edit, "z");
  EXPECT_EQ(Text(edit), "abczefg");
}

TEST_F(EditTest, ReplacedTextKeepsTheCursorInsideIt) {
  GuiObject* edit = MakeEdit("abcdefg");
  // Selects 6..7 with the cursor at 6. Both ends and the cursor lie behind the end of the new text
  // "ab" and have to be pulled back to 2, or the next letter would be inserted outside it.
  Press(edit, {{kEnd}, {kLeft, MOD_SHIFT}});
  gui->SetText(edit, "ab");
  EXPECT_EQ(Data(edit).cursor, 2);
  EXPECT_LE(Data(edit).selectionEnd, 2);
  Type(edit, "x");
  EXPECT_EQ(Text(edit), "abx");
  EXPECT_THAT(heard, ElementsAre(std::pair(EDIT_CHANGED, 0)));  // setting the text is no change by typing
}

TEST_F(EditTest, TheLineIsCentredVerticallyWhenTheRectChanges) {
  GuiObject* edit = MakeEdit("ab");
  EXPECT_EQ(Data(edit).textY, 1);  // trunc((19 - 16) / 2)
  // The bottom is the last row that belongs to the field, so a height of 40 is kEditY + 39, and
  // the line goes to trunc((39 - 16) / 2) = 11.
  GuiRect taller{kEditX, kEditY, kEditX + 99, kEditY + 39};
  gui->SetRect(edit, &taller);
  EXPECT_EQ(Data(edit).textY, 11);
  EXPECT_EQ(DrawEdit(edit, {"DrawText"})[0].numbers[2], kEditY + 1 + 11);
}

TEST_F(EditTest, AMultiLineEditTakesTheSizeOfItsTextAndDrawsNoText) {
  GuiObject* edit = MakeEdit("ab\ncdef", ALIGN_LEFT, 0, 1);
  GuiRect rect{};
  gui->GetRect(edit, &rect);
  // The size passed on creation, 100 by 20, is replaced. The width is that of the longest line,
  // here "cdef" with 4 * 8 = 32, and not that of the text as a whole.
  EXPECT_EQ(rect.x2 - rect.x1, 4 * kCharWidth);
  EXPECT_EQ(rect.y2 - rect.y1, kLineHeight + 2 + kLineHeight);  // one line feed, spacing 2
  EXPECT_EQ(Table(edit)->GetEditText(edit), nullptr);
  EXPECT_EQ(Table(edit)->IsSingleLine(edit), 0);
  gui->SetText(edit, "a\nb\nabcdefgh");
  gui->GetRect(edit, &rect);
  EXPECT_EQ(rect.x2 - rect.x1, 8 * kCharWidth);
  // Three lines with two gaps: 16 + 2 * (2 + 16) = 52. Setting the text has to measure it again,
  // not just creating the edit.
  EXPECT_EQ(rect.y2 - rect.y1, kLineHeight + 2 * (2 + kLineHeight));
  ASSERT_EQ(gui->SetFocus(edit), 1);
  EXPECT_TRUE(DrawEdit(edit, {"DrawText"}).empty());
  EXPECT_EQ(DrawEdit(edit, {"FillRect"}).size(), 2u);  // background and cursor
}

TEST_F(EditTest, TheOwnTableAnswersOnlyForTextEdits) {
  GuiObject* edit = MakeEdit("ab");
  IEdit* table = Table(edit);
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table->GetEditText(edit), "ab");
  EXPECT_EQ(table->IsSingleLine(edit), 1);
  EXPECT_EQ(table->GetEditText(nullptr), nullptr);
  EXPECT_EQ(table->IsSingleLine(nullptr), 0);
  GuiObject* list = Create(GUI_LIST, desktop, 0, 0, 50, 50);
  GuiObject* recorded = Recorded("other", desktop, 0, 0, 5, 5);
  // The table can be handed an object of another class, whose class data are no EditData. It has
  // to find that out before reading them; one stranger is a built-in widget, the other a recorded
  // test object.
  for (GuiObject* stranger : {list, recorded}) {
    EXPECT_EQ(table->GetEditText(stranger), nullptr);
    EXPECT_EQ(table->IsSingleLine(stranger), 0);
  }
  EXPECT_EQ(gui->GetType(edit), GUI_EDIT);
  EXPECT_EQ(edit->guiClass->Query(gui->GetClassData(edit), QueryCursor), 7);
}

TEST_F(EditTest, ClassCallsWithoutClassDataDoNothing) {
  // Taken from the class itself and not from an object, so the functions can be called without an
  // edit behind them. Each has to bear the missing data, and Draw() must not even fill the
  // background.
  const GuiClass* table = BuiltInClassOf(GUI_EDIT)->table;
  KeyEvent key{Keyboard().Table(), kLetterA, 0, 0};
  EXPECT_EQ(table->HandleEvent(EvKeyDown, &key, nullptr), 0);
  EXPECT_EQ(table->Query(nullptr, QueryType), 0);
  DrawInfo info{};
  table->Draw(&info, nullptr);
  table->Create(nullptr, nullptr, nullptr);
  table->Destroy(nullptr);
  EXPECT_EQ(RecordingEngine::Count("FillRect"), 0);
}

TEST_F(EditTest, AMegabyteOfTextIsTakenWholeAndStaysUsable) {
  // At 8 pixels each the text is 8388608 pixels wide. A float still holds whole pixels exactly up
  // to 16777216, so the positions compared below are exact; a text twice as long would no longer
  // leave room for that.
  const std::string big(1 << 20, 'm');
  GuiObject* edit = MakeEdit("");
  gui->SetText(edit, big.c_str());
  RecordingEngine::ClearCalls();
  EXPECT_EQ(Data(edit).length, int32_t(big.size()));
  EXPECT_GE(Data(edit).capacity, int32_t(big.size()) + 1);
  Press(edit, Stroke{kEnd});
  Type(edit, "z");
  EXPECT_EQ(Data(edit).length, int32_t(big.size()) + 1);
  EXPECT_EQ(Text(edit).back(), 'z');
  EXPECT_GT(Data(edit).scroll, 0);
  // A click inside the field, on the boundary of a character.
  float scroll = Data(edit).scroll;
  // The first character boundary at or behind 20 pixels into the field. It lies less than 8 pixels
  // further, so the click falls inside the field wherever the scroll stands, which the two
  // assertions confirm.
  float boundary = std::ceil((scroll + 20) / kCharWidth) * kCharWidth;
  PointerEvent click = At(edit, boundary);
  ASSERT_GE(click.x, kEditX);
  ASSERT_LE(click.x, kEditX + 99);
  SendEvent(edit, EvMouseDown, &click);
  SendEvent(edit, EvMouseUp, &click);
  EXPECT_EQ(Data(edit).cursor, int32_t(boundary / kCharWidth));
  // The clicked character was already visible, so putting the cursor there must not move the text.
  EXPECT_EQ(Data(edit).scroll, scroll);
  RecordingEngine::ClearCalls();
}

// Through the real input pass.
class EditInputTest : public BoundInput {
 protected:
  // Button indices again, in the order of the names given to StartInput(). They are a separate,
  // smaller keyboard and must not be mixed with the values of Key.
  enum InputKey : int32_t { KEY_B, KEY_LEFT, KEY_RETURN };
  void SetUp() override {
    BoundInput::SetUp();
    // The length is given because LEFT has a zero byte as its character; without it the string
    // would end after "b" and RETURN would have no character.
    StartInput({"B", "LEFT", "RETURN"}, std::string("b\0\x0d", 3));
    heard.clear();
  }
};

TEST_F(EditInputTest, AClickFocusesTheEditAndTheKeyboardTypesSelectsAndEnters) {
  EditParams params{"abcdefg", ALIGN_LEFT, 0, 0, 0, 0, 0};
  GuiObject* edit = Create(GUI_EDIT, gui->GetDesktop(), kEditX, kEditY, 100, kEditHeight, &params);
  gui->AddListener(edit, Hear, nullptr);
  // The x is the boundary after three characters, so the "b" is inserted between "c" and "d". The
  // last argument is a time, and the times rise through the test, each InputPass() coming after
  // the events it is to process.
  MoveTo(kEditX + 1 + 3 * kCharWidth, kEditY + 5, 10);
  Click(20, 30);
  InputPass(40);
  ASSERT_EQ(gui->GetFocus(), edit);
  Key(KEY_B, 50, 60);
  InputPass(70);
  EXPECT_STREQ(static_cast<IEdit*>(gui->GetClassI(edit))->GetEditText(edit), "abcbdefg");
  // Shift goes down at 80 and up at 100, around the LEFT at 90 to 95, and is to reach the edit as
  // the modifier of that key. The cursor moves from 4 to 3 and selects the "b" just typed.
  Keys().QueueButton(KeyNamed("LSHIFT"), false, 80);
  Key(KEY_LEFT, 90, 95);
  Keys().QueueButton(KeyNamed("LSHIFT"), true, 100);
  InputPass(110);
  auto* data = static_cast<EditData*>(gui->GetClassData(edit));
  EXPECT_EQ(data->selectionStart, 3);
  EXPECT_EQ(data->selectionEnd, 4);
  Key(KEY_RETURN, 120, 130);
  InputPass(140);
  // Clicking, selecting and the shift key notify nothing, so the list holds just the typed letter
  // and ENTER.
  EXPECT_THAT(heard, ElementsAre(std::pair(EDIT_CHANGED, 0), std::pair(EDIT_ENTER, 0)));
}

TEST_F(EditInputTest, AKeyGroupOffersAReleaseOverAnEditToTheButtonWithThatHotKey) {
  GuiObject* group = Recorded("group", gui->GetDesktop(), 0, 0, 400, 300);
  gui->SetFlags(group, GF_KEYGROUP, GF_KEYGROUP);
  // The group and the focus object answer 0 to keys, that is, they leave them, so the key is not
  // used up before the group can offer it to its children.
  RecordingClass::Of(group)->results[EvKeyDown] = 0;
  RecordingClass::Of(group)->results[EvKeyUp] = 0;
  ButtonParams buttonParams{};
  buttonParams.mode = BUTTON_TEXT;
  buttonParams.text.caption = "OK";
  GuiObject* button = Create(GUI_BUTTON, group, 10, 100, 60, 20, &buttonParams);
  GuiHotKey hotKey{KEY_B, 0};
  static_cast<IButton*>(gui->GetClassI(button))->SetHotKey(button, &hotKey);
  gui->AddListener(button, Hear, nullptr);
  EditParams params{"ab", ALIGN_LEFT, 0, 0, 0, 0, 0};
  // Created after the button, so it is the child that would get in the way of the offered key if
  // it took it.
  GuiObject* edit = Create(GUI_EDIT, group, kEditX, kEditY, 100, kEditHeight, &params);  // in front of the button
  GuiObject* focus = Recorded("focus", group, 200, 200, 10, 10);
  RecordingClass::Of(focus)->results[EvKeyDown] = 0;
  RecordingClass::Of(focus)->results[EvKeyUp] = 0;
  ASSERT_EQ(gui->SetFocus(focus), 1);
  Key(KEY_B, 10, 20);
  InputPass(30);
  // The listener is on the button alone. One click after press and release shows that the edit let
  // the offered release pass, and its unchanged text that it did not type the letter.
  EXPECT_THAT(heard, ElementsAre(std::pair(BUTTON_CLICKED, 0)));
  EXPECT_STREQ(static_cast<IEdit*>(gui->GetClassI(edit))->GetEditText(edit), "ab");
}

}  // namespace
}  // namespace nvx::kvwindows::test
