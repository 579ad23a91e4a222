/*
 * Draws static text of one or more lines, aligned left, right or centred, and can keep its
 * object's rect fitted to that text. Text, font and rect changes arrive in HandleEvent, which
 * refits through AutoSize and marks the label for redraw. FitText stores the measured size in
 * LabelData, and SizeDiffers later compares new rects with it. The text itself stays with the
 * object and is split into lines again for each measure and each draw.
 */
#include "KVWindows/classes/Label.h"

#include <cmath>
#include <string>
#include <string_view>

#include "KVWindows/classes/ClassData.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

struct LabelData {
  GuiObject* owner;
  int32_t alignment;
  int16_t redraw;
  float lineHeight;
  float lineSpacing;
  int16_t autoSize;
  float textWidth, textHeight;  // whole pixels, as last measured
  int16_t fill;
  bool sizing;  // inside the label's own SetRect
};

// Calls visit(line) for every line of the text, split at '\n'.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    // A text ending in '\n' gives one last empty line, so "a\n" counts as two lines in height.
    if (!visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start))) return;
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

float LineWidth(std::string_view line, int16_t font) {
  std::string copy(line);
  return TextWidth(copy.c_str(), font);
}

// The rect that fits the text: the widest line, the first line's height and
// one spaced line height for every further line.
GuiRect FitText(LabelData* data, const char* text) {
  if (!text || !*text) {
    data->textWidth = data->textHeight = 0.0f;
    return {0, 0, 0, 0};
  }
  int16_t font = gui->GetFont(data->owner);
  float width = 0.0f, height = 0.0f;
  bool first = true;
  ForEachLine(text, [&](std::string_view line) {
    width = std::fmax(width, LineWidth(line, font));
    // With lineHeight 12 and lineSpacing 2, three lines give 12 + 14 + 14 = 40.
    height += first ? data->lineHeight : data->lineHeight + data->lineSpacing;
    first = false;
    return true;
  });
  data->textWidth = std::trunc(width);
  data->textHeight = std::trunc(height);
  GuiRect rect;
  gui->GetRect(data->owner, &rect);
  return {rect.x1, rect.y1, rect.x1 + width, rect.y1 + height};
}

void AutoSize(LabelData* data) {
  // An EvRectChanged raised by the SetRect below comes back here; the sizing flag ends it instead
  // of letting it recurse.
  if (!data->autoSize || data->sizing) return;
  GuiRect rect = FitText(data, gui->GetText(data->owner));
  data->sizing = true;
  gui->SetRect(data->owner, &rect);
  data->sizing = false;
}

// Both sides are truncated because the fitted rect keeps its fractions: a width of 50.7 is stored
// as 50 and still matches.
bool SizeDiffers(const LabelData* data, const GuiRect* rect) {
  return std::trunc(rect->x2 - rect->x1) != data->textWidth || std::trunc(rect->y2 - rect->y1) != data->textHeight;
}

void Create(void* classData, GuiObject* object, const void* parameters) {
  static const LabelParams kNone = {nullptr, ALIGN_LEFT, 0, 0.0f, 0};
  const LabelParams* params = parameters ? static_cast<const LabelParams*>(parameters) : &kNone;
  LabelData* data = DataOf(classData);
  *data = {.owner = object,
           .alignment = params->alignment,
           .redraw = 1,
           .lineHeight = 0.0f,
           .lineSpacing = params->lineSpacing,
           .autoSize = params->autoSize,
           .textWidth = 0.0f,
           .textHeight = 0.0f,
           .fill = params->fill,
           .sizing = false};
  // Must precede SetText: a text change handled during that call measures with lineHeight.
  data->lineHeight = LineHeight(gui->GetFont(object));
  gui->SetText(object, params->text);
}

float LineX(const LabelData* data, const DrawInfo* d, float width) {
  switch (data->alignment) {
    case ALIGN_RIGHT: return std::trunc(d->screenRect.x2) - width;
    // For edges 10 and 110 and a width of 31, (120 - 31) * 0.5 = 44.5 gives 44. A line wider than
    // the rect starts left of it.
    case ALIGN_CENTRE: return std::trunc((d->screenRect.x1 + d->screenRect.x2 - width) * 0.5f);
    default: return d->screenRect.x1;
  }
}

void Draw(const DrawInfo* d, void* classData) {
  LabelData* data = DataOf(classData);
  if (data->fill) FillRect(*d->paneColor, d->screenRect);
  if (!d->text) return;
  float y = d->screenRect.y1;
  ForEachLine(d->text, [&](std::string_view line) {
    std::string copy(line);
    DrawText(copy.c_str(), d->font, LineX(data, d, TextWidth(copy.c_str(), d->font)), y, *d->textColor);
    y += data->lineHeight + data->lineSpacing;
    // Stops once the next line would start below the bottom edge; one starting inside is drawn
    // whole.
    return y <= d->screenRect.y2;
  });
}

int32_t HandleEvent(int32_t code, void* argument, void* classData) {
  LabelData* data = DataOf(classData);
  switch (code) {
    case EvRectChanged:
      // A pure move keeps the size and passes; a resize of an auto-sized label is fitted back to
      // its text.
      if (SizeDiffers(data, static_cast<const GuiRect*>(argument))) AutoSize(data);
      break;
    case EvFontChanged:
      data->lineHeight = LineHeight(gui->GetFont(data->owner));
      AutoSize(data);
      break;
    case EvTextChanged: AutoSize(data); break;
    default: return 0;
  }
  data->redraw = 1;
  return 1;
}

const GuiClass labelClass = MakeClass({
    .Query = QueryTypeAndRedraw<LabelData, GUI_LABEL>,
    .Create = Create,
    .Draw = Draw,
    .HandleEvent = HandleEvent,
});

}  // namespace

const BuiltInClass kLabelClass = {.table = &labelClass, .dataSize = sizeof(LabelData)};

}  // namespace nvx::kvwindows
