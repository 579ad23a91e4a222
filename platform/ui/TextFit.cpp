#include "platform/ui/TextFit.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/TextLayout.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"

namespace nvx::platform {
namespace {

// Room the painting code leaves around a caption: a push button's text stays
// inside its focus rectangle (4 pixels in) with a pixel to spare; a check
// box's text starts 4 pixels right of its 13-pixel box and gets a focus frame
// of a pixel; a group box's label is 8 pixels in from each side with
// 2 pixels of face around it.
constexpr int kPushMargin = 6;
constexpr int kCheckBox = 13 + 4 + 2;
constexpr int kGroupMargin = 8 + 2;
constexpr int kPushEdges = 4;

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(uint8_t(c)));
  return out;
}

bool Fits(const TextOverflow& candidate, TextOverflow* overflow) {
  if (candidate.needed <= candidate.room) return true;
  if (overflow) *overflow = candidate;
  return false;
}

// The text's width against the room, then its height against the room below.
bool FitsAcrossAndDown(std::string_view cls, std::string_view text, int width, int room, int height, int heightRoom,
                       TextOverflow* overflow) {
  TextOverflow o{.window = "",
                 .className = std::string(cls),
                 .text = std::string(text),
                 .needed = width,
                 .room = room,
                 .down = false};
  if (!Fits(o, overflow)) return false;
  o.needed = height;
  o.room = heightRoom;
  o.down = true;
  return Fits(o, overflow);
}

// One line: the width against the room, the line height against the height.
bool SingleLineFits(std::string_view cls, std::string_view text, int room, int heightRoom, const Font& font,
                    unsigned flags, TextOverflow* overflow) {
  TextLayout layout(font, text, INT_MAX, flags | kTextSingleLine);
  return FitsAcrossAndDown(cls, text, layout.Width(), room, font.LineHeight(), heightRoom, overflow);
}

// Wrapped at blanks: no word wider than the room and all lines inside the height.
bool WrappedFits(std::string_view cls, std::string_view text, int room, int heightRoom, const Font& font,
                 unsigned flags, TextOverflow* overflow) {
  TextLayout layout(font, text, std::max(room, 1), flags | kTextWordBreak);
  return FitsAcrossAndDown(cls, text, layout.Width(), room, layout.Height(), heightRoom, overflow);
}

void Walk(WindowHandle w, const std::string& title, std::vector<TextOverflow>& out) {
  Rect client = GetClientRect(w);
  TextOverflow o;
  if (!CaptionFits(GetClassName(w), GetWindowStyle(w), GetWindowText(w), client.Width(), client.Height(),
                   GetWindowFont(w), &o)) {
    o.window = title;
    out.push_back(o);
  }
  for (WindowHandle child : GetChildWindows(w)) Walk(child, title, out);
}

}  // namespace

bool CaptionFits(std::string_view className, uint32_t styles, std::string_view text, int width, int height,
                 const Font& font, TextOverflow* overflow) {
  if (text.empty()) return true;
  std::string cls = Upper(className);
  if (cls == kButtonClass) {
    uint32_t type = styles & bs::kTypeMask;
    if (type == bs::kPushButton || type == bs::kDefPushButton) {
      int room = width - 2 * kPushMargin;
      if (styles & bs::kMultiLine)
        return WrappedFits(className, text, room, height - kPushEdges, font, kTextMnemonic, overflow);
      return SingleLineFits(className, text, room, height - kPushEdges, font, kTextMnemonic, overflow);
    }
    if (type == bs::kGroupBox)
      return SingleLineFits(className, text, width - 2 * kGroupMargin, height, font, kTextMnemonic, overflow);
    return SingleLineFits(className, text, width - kCheckBox, height, font, kTextMnemonic, overflow);
  }
  if (cls == Upper(kStaticClass)) {
    uint32_t type = styles & ss::kTypeMask;
    if (type != ss::kLeft && type != ss::kCenter && type != ss::kRight) return true;  // frames and lines
    int edge = (styles & ss::kSunken) ? 2 : 0;
    unsigned flags = (styles & ss::kNoPrefix) ? 0u : unsigned(kTextMnemonic);
    if (styles & ss::kCenterImage)
      return SingleLineFits(className, text, width - edge, height - edge, font, flags, overflow);
    return WrappedFits(className, text, width - edge, height - edge, font, flags, overflow);
  }
  return true;
}

std::vector<TextOverflow> FindTextOverflows(WindowHandle top) {
  std::vector<TextOverflow> out;
  if (top != kNoWindow && IsWindow(top)) Walk(top, GetWindowText(top), out);
  return out;
}

std::string DescribeOverflow(const TextOverflow& o) {
  return o.window + ": " + o.className + " \"" + o.text + "\" needs " + std::to_string(o.needed) + " pixels " +
         (o.down ? "down" : "across") + ", has " + std::to_string(o.room);
}

void LogTextOverflows(WindowHandle top) {
  static const char* path = std::getenv("NVX_TEXT_FIT_LOG");
  if (!path || !*path) return;
  std::vector<TextOverflow> found = FindTextOverflows(top);
  static std::mutex lock;  // windows of several threads append to one file
  std::lock_guard guard(lock);
  FILE* file = std::fopen(path, "a");
  if (!file) return;
  // Every shown window leaves a line, so a test can tell a checked window from one never shown.
  std::fprintf(file, "shown: %s\n", GetWindowText(top).c_str());
  for (const TextOverflow& o : found) std::fprintf(file, "overflow: %s\n", DescribeOverflow(o).c_str());
  std::fclose(file);
}

}  // namespace nvx::platform
