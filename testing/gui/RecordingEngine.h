#pragma once
// An IEngine for GUI tests: every slot logs one readable call line and one
// EngineCall record, and answers from a script the test sets. One engine per
// process (the table's slots take no context); Reset() before each test.
//
// Call lines: the slot name and its arguments, e.g.
//   "DrawSprite(38, 10, 20)"   "SetClip(null)"   "SetClip([0 0 799 599])"
//   "DrawText(\"OK\", 1, 4, 5, {1 1 1 1})"   "FillRect({0 0 0 1}, [0 0 9 9], 1)"
// Rects print as [x1 y1 x2 y2], colours as {r g b a}, numbers with %g.
// The clipboard slots use the process's clipboard (platform/Clipboard.h).
// EngineCall.numbers holds every numeric argument in order (rects and
// colours flattened), so tests can compare values without parsing lines.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "shared/IEngine.h"

namespace nvx::kvwindows::test {

struct EngineCall {
  std::string name;  // the slot name, "DrawSprite"
  std::vector<float> numbers;
  std::string text;  // the text or name argument, if any
  std::string line;  // the readable call line
};

class RecordingEngine {
 public:
  static IEngine* Table();
  // Forgets the calls and restores the default script: screen 800 x 600,
  // 2 buffers, no sprites, text 8 pixels per character, font height 16,
  // LoadFont 1, LoadPicture 1, OpenSpriteArchive 1 for every name.
  static void Reset();

  // The call lines, all of them or only those of the named slots.
  static std::vector<std::string> Lines(std::initializer_list<std::string_view> names = {});
  static std::vector<EngineCall> Calls(std::initializer_list<std::string_view> names = {});
  static int Count(std::string_view name);
  static void ClearCalls();

  // Script.
  static void SetScreenSize(float width, float height);
  static void SetBufferCount(int count);
  static void SetTextWidthPerChar(float width);
  static void SetFontHeight(float height);
  static void SetFont(EngineHandle font);            // LoadFont's answer
  static void SetPicture(EngineHandle picture);      // LoadPicture's answer
  static void FailArchive(const std::string& name);  // OpenSpriteArchive answers 0 for it
  // LoadSprite(any archive, name) answers the handle; unknown names -1.
  static void AddSprite(const std::string& name, EngineHandle handle, float width, float height);
  // Size answered for a handle without a name (sprites set up by hand).
  static void SetSpriteSize(EngineHandle handle, float width, float height);

  // The function handed to AddNotify (null when none or removed).
  static EngineNotify Notify();
  // Calls the kept notification function; -1 when there is none.
  static int FireNotify(int code);
  static const EngineRect& Clip();  // the last SetClip (the screen after null)
};

}  // namespace nvx::kvwindows::test
