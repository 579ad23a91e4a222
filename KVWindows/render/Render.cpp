// Placeholder until the frame drawing lands.
#include "KVWindows/render/Render.h"

namespace nvx::kvwindows {

void StartCursorAnimation(uint32_t) {}
void RenderFrame(uint32_t) {}
void DrawTree(GuiObject*, GuiRect, const GuiRect*) {}
void DrawFrame(const GuiRect&, bool) {}
void DrawBarH(int, float, float, float) {}
void DrawBarV(int, float, float, float) {}

}  // namespace nvx::kvwindows
