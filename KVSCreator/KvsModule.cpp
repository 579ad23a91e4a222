// The KVS sprite archive editor program.
#include "KVSCreator/EditorWindow.h"
#include "shared/program/ToolProgram.h"

NVX_TOOL_PROGRAM("KVS Creator", "1.0", nvx::kvs::EditorWindow)
