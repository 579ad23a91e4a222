// The KV bitmap font creator program: a letter sheet becomes a KVBF font.
#include "KVBFCreator/FontWindow.h"
#include "shared/program/ToolProgram.h"

NVX_TOOL_PROGRAM("KVBF Creator", "1.0", nvx::kvbf::FontWindow)
