/*
 * Holds the editor window's layout as one constant table, built at compile time. Small builder
 * functions fill in what controls of a kind share, such as column, size and styles, so a table row
 * gives just what differs; controls that fit no builder are written out in full. EditorControls
 * hands the table out as a view, which the window passes on to have the controls made.
 */
#include "KVSCreator/EditorControls.h"

#include "platform/ui/Controls.h"

namespace nvx::kvs {

using namespace nvx::platform;

namespace {

constexpr uint32_t kTab = style::kTabStop;
constexpr uint32_t kSunken = exstyle::kClientEdge;

// The button column starts at 215, right of the archive group, which ends at 4 + 206 = 210. Quit
// is the one caller that passes its own height.
constexpr ControlSpec Button(const char* text, int id, int y, int height = 24) {
  return {.className = kButtonClass,
          .text = text,
          .id = id,
          .x = 215,
          .y = y,
          .width = 80,
          .height = height,
          .styles = kTab,
          .exStyles = 0};
}

// Right-aligned text ends at 9 + 48 = 57, 7 pixels before the fields at 64. The rows pass a y 5
// below their field's, such as 271 for the field at 266, to bring the text level with it.
constexpr ControlSpec Label(const char* text, int id, int y) {
  return {.className = kStaticClass,
          .text = text,
          .id = id,
          .x = 9,
          .y = y,
          .width = 48,
          .height = 19,
          .styles = ss::kRight,
          .exStyles = 0};
}

constexpr ControlSpec TextField(int id, int y) {
  return {.className = kEditClass,
          .text = "",
          .id = id,
          .x = 64,
          .y = y,
          .width = 228,
          .height = 24,
          .styles = es::kUpperCase | es::kAutoHScroll | kTab,
          .exStyles = kSunken};
}

// The four fields share one row and differ in x alone. The gap from 109 + 36 = 145 to 167 is the
// wide one, and the dash between the two corners stands in it.
constexpr ControlSpec RectField(int id, int x) {
  return {.className = kEditClass,
          .text = "",
          .id = id,
          .x = x,
          .y = 324,
          .width = 36,
          .height = 24,
          .styles = es::kNumber | es::kCenter | kTab,
          .exStyles = kSunken};
}

constexpr ControlSpec Separator(const char* text, int id, int x) {
  return {.className = kStaticClass,
          .text = text,
          .id = id,
          .x = x,
          .y = 330,
          .width = 12,
          .height = 24,
          .styles = ss::kCenter,
          .exStyles = 0};
}

// A group box is a button class control that draws a frame. It has no tab stop, and the controls
// inside are not tied to it: they are placed by window coordinates, so moving a group means moving
// them too.
constexpr ControlSpec Group(const char* text, int id, int y, int width, int height) {
  return {.className = kButtonClass,
          .text = text,
          .id = id,
          .x = 4,
          .y = y,
          .width = width,
          .height = height,
          .styles = bs::kGroupBox,
          .exStyles = 0};
}

// The sprite list sorts its own rows, so a row number must not be taken for a sprite index; the
// window stores the index with each row instead.
constexpr ControlSpec kControls[] = {
    Group("KVS Archive", kArchiveGroup, 5, 206, 242),
    Group("Sprite", kSpriteGroup, 252, 291, 127),
    {.className = kEditClass,
     .text = "",
     .id = kArchiveField,
     .x = 9,
     .y = 19,
     .width = 197,
     .height = 24,
     .styles = es::kReadOnly | es::kAutoHScroll,
     .exStyles = kSunken},
    {.className = kStaticClass,
     .text = "Contents:",
     .id = kContentsLabel,
     .x = 9,
     .y = 48,
     .width = 100,
     .height = 19,
     .styles = ss::kLeft,
     .exStyles = 0},
    {.className = kListBoxClass,
     .text = "",
     .id = kSpriteList,
     .x = 9,
     .y = 68,
     .width = 197,
     .height = 174,
     .styles = lbs::kSort | lbs::kNotify | style::kVScroll | lbs::kNoIntegralHeight | kTab,
     .exStyles = kSunken},
    Button("Load", kLoadButton, 10),
    Button("Save", kSaveButton, 39),
    Button("Close", kCloseButton, 68),
    Button("Create", kCreateButton, 97),
    Button("Add new...", kAddButton, 136),
    Button("Remove", kRemoveButton, 165),
    Button("Quit", kQuitButton, 213, 34),
    Label("Name:", kNameLabel, 271),
    Label("Texture:", kTextureLabel, 300),
    Label("Rect:", kRectLabel, 329),
    TextField(kNameField, 266),
    TextField(kTextureField, 295),
    RectField(kX1Field, 64),
    Separator(",", kFirstSeparator, 98),
    RectField(kY1Field, 109),
    Separator("-", kSecondSeparator, 150),
    RectField(kX2Field, 167),
    Separator(",", kThirdSeparator, 201),
    RectField(kY2Field, 212),
    {.className = kButtonClass,
     .text = "Alpha Blending",
     .id = kAlphaCheck,
     .x = 64,
     .y = 353,
     .width = 228,
     .height = 24,
     .styles = bs::kAutoCheckBox | kTab,
     .exStyles = 0},
};

}  // namespace

// The view owns nothing; it points into the static table and so stays valid for the whole run.
std::span<const ControlSpec> EditorControls() { return kControls; }

}  // namespace nvx::kvs
