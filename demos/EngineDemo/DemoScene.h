#pragma once
// What the engine demo draws, apart from its loop: the scheme background,
// a framed box of the scheme's frame sprites, lines of text, every scheme
// sprite in a grid and the predefined buttons in their three states.
#include <string>
#include <vector>

#include "shared/IEngine.h"

namespace nvx::demo {

struct DemoResources {
  EngineHandle background = -1;
  EngineHandle font = -1;
  std::vector<EngineHandle> sprites;       // the 48 scheme sprites, in table order
  std::vector<EngineHandle> buttons;       // per predefined button: normal, hover, pressed
  std::vector<EngineHandle> cursorFrames;  // the animated arrow's three frames, then the text cursor
};

// Loads the installed look ("Classic" font and sprites, "BACKGROUND");
// false with *error naming what is missing. Whatever loaded is kept, so
// a partly installed look still draws what it has.
bool LoadDemoResources(IEngine* engine, DemoResources& out, std::string* error);
void FreeDemoResources(IEngine* engine, DemoResources& resources);

// One whole frame between BeginFrame and EndFrame; the status line names
// the cursor position.
void DrawDemoScene(IEngine* engine, const DemoResources& r, float cursorX, float cursorY);

// The three-piece frame around rect, as the GUI draws its frames.
void DrawSpriteFrame(IEngine* engine, const DemoResources& r, const EngineRect& outer);

}  // namespace nvx::demo
