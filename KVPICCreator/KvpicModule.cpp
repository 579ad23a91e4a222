// The KVPIC picture converter program: bitmaps dropped on its window become
// KVPIC pictures with mip-map levels.
#include "KVPICCreator/ConverterWindow.h"
#include "shared/program/ToolProgram.h"

NVX_TOOL_PROGRAM("KVPIC Creator", "1.0", nvx::kvpic::ConverterWindow)
