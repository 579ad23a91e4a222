/*
 * Lays out the main window as a constant table: a column of buttons on the right, and on the left
 * two framed groups, one for choosing an archiver and one for the open archive's path and
 * contents. Small constexpr builders fill in what the buttons, frames and captions share, so a row
 * states just its text, id and position. The browser window hands the table to the platform layer
 * and afterwards finds its controls by id.
 */
#include "ArcBrowser/BrowserControls.h"

#include "platform/ui/Controls.h"

namespace nvx::arcbrowser {

using namespace nvx::platform;

namespace {

constexpr uint32_t kButton = style::kTabStop | bs::kVCenter;

// The column starts at 390, ten units right of the frames, which end at 5 + 375 = 380. The extra
// bits are added to the common button styles; Quit uses them to become the default button.
constexpr ControlSpec Button(const char* text, int id, int y, uint32_t extra = 0) {
  return {.className = kButtonClass,
          .text = text,
          .id = id,
          .x = 390,
          .y = y,
          .width = kButtonWidth,
          .height = 40,
          .styles = kButton | extra};
}

// An etched frame round a group; it keeps the system font, the frames of
// this window drawing no text.
constexpr ControlSpec Frame(int id, int y, int height) {
  return {.className = kStaticClass,
          .text = "",
          .id = id,
          .x = 5,
          .y = y,
          .width = 375,
          .height = height,
          .styles = ss::kEtchedFrame,
          .takesFont = false};
}

// The caption standing on a frame's top edge.
constexpr ControlSpec Caption(const char* text, int id, int y, int width) {
  // A caption 16 high at y 5 covers 5 to 21, so the archiver frame's top edge at 12 runs behind
  // it.
  return {.className = kStaticClass,
          .text = text,
          .id = id,
          .x = 10,
          .y = y,
          .width = width,
          .height = 16,
          .styles = ss::kCenter};
}

// Positions are absolute, so a moved frame needs its contents moved too: the contents list ends at
// 110 + 355 = 465, just inside its frame's end at 67 + 400 = 467.
constexpr ControlSpec kControls[] = {
    Button("Open Archive", kOpenButton, 15),
    Button("Close Archive", kCloseButton, 65),
    Button("Extract", kExtractButton, 115),
    Button("Create Archive", kCreateButton, 165),
    Button("Add Files", kAddButton, 215),
    Button("Rem Files", kRemoveButton, 265),
    Button("Defrag", kDefragButton, 315),
    Button("Select all", kSelectAllButton, 365),
    Button("Quit", kQuitButton, 425, bs::kDefPushButton),
    Frame(kArchiverFrame, 12, 42),
    Caption("Archivers", kArchiverLabel, 5, 65),
    {.className = kComboBoxClass,
     .text = "ArchiverList",
     .id = kArchiverList,
     .x = 10,
     .y = 21,
     .width = 365,
     .height = 75,
     .styles = cbs::kDropDownList | cbs::kSort | style::kTabStop},
    Frame(kContentsFrame, 67, 400),
    Caption("Archive Contents", kContentsLabel, 60, 122),
    {.className = kEditClass,
     .text = "",
     .id = kArchiveField,
     .x = 10,
     .y = 80,
     .width = 365,
     .height = 25,
     .styles = es::kReadOnly | es::kAutoHScroll,
     .exStyles = exstyle::kClientEdge},
    {.className = kListBoxClass,
     .text = "Contents",
     .id = kContentsList,
     .x = 10,
     .y = 110,
     .width = 365,
     .height = 355,
     .styles = style::kVScroll | lbs::kSort | lbs::kExtendedSel | lbs::kMultipleSel | lbs::kNotify |
               lbs::kNoIntegralHeight | style::kTabStop,
     .exStyles = exstyle::kClientEdge},
};

}  // namespace

// The span points at a constant with static storage, so callers may keep it.
std::span<const ControlSpec> BrowserControls() { return kControls; }

}  // namespace nvx::arcbrowser
