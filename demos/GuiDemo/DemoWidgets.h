#pragma once
// The widget windows of the demo desktop, one per group: labels, buttons,
// text edits, a list in a scroll pane with a combo box and the message box
// buttons, range controls with a draggable picture. Each widget's listener
// prints what the widget reports.
#include <string>

#include "demos/GuiDemo/DemoDesktop.h"

namespace nvx::guidemo {

// Places, parent-relative, of the widget windows on the 800 x 600 desktop.
struct WindowPlace {
  const char* name;
  GuiRect rect;
};
extern const WindowPlace kWidgetWindows[5];

void BuildWidgetWindows(DemoDesktop& demo);

// A label that does not size itself; name may be empty.
GuiObject* AddLabel(DemoDesktop& demo, GuiObject* parent, const char* text, int32_t alignment, const GuiRect& rect,
                    const std::string& name, bool fill = false);

// The console line of a widget's notification, empty for codes the demo
// does not report.
std::string WidgetLine(const WidgetNote& note, GuiObject* object, int32_t code, int32_t value);

}  // namespace nvx::guidemo
