// The archive browser program: browse, create and fill archives of any
// loaded archiver in a window of its own.
#include "ArcBrowser/BrowserWindow.h"
#include "shared/program/ToolProgram.h"

NVX_TOOL_PROGRAM("ArcBrowser", "1.0", nvx::arcbrowser::BrowserWindow)
