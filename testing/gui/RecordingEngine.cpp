/*
 * Implements the engine table with free functions that share one script object, which holds both
 * the answers to give and the log of calls. A slot normally builds a temporary CallBuilder, which
 * appends the finished record when its statement ends, and then answers from the script; GetDevice
 * and GetWindow answer without logging. The static methods of RecordingEngine write the answers
 * and read the log of that same object, so Reset renews both together. Handles are plain numbers
 * chosen by the test, and freeing one is logged without changing any state.
 */
#include "testing/gui/RecordingEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/Clipboard.h"

namespace nvx::kvwindows::test {
namespace {

struct SpriteEntry {
  EngineHandle handle;
  float width, height;
};

// The member initialisers are the default script, because Reset assigns a fresh object; changing
// one changes the starting point of every test that resets.
struct EngineScript {
  float screenWidth = 800, screenHeight = 600;
  int bufferCount = 2;
  float charWidth = 8, fontHeight = 16;
  EngineHandle font = 1, picture = 1;
  std::set<std::string> failingArchives;
  // LoadSprite looks sprites up by name and the size queries look them up by handle. AddSprite
  // fills both maps, SetSpriteSize just the second.
  std::map<std::string, SpriteEntry> spritesByName;
  std::map<EngineHandle, SpriteEntry> spritesByHandle;
  EngineNotify notify = nullptr;
  // Stays all zeros until the first SetClip; the screen size is not applied to it beforehand.
  EngineRect clip{};
  std::vector<EngineCall> calls;
};

// A function-local static is built on first use, so the script is ready even when a static
// initialiser elsewhere asks for it.
EngineScript& Script() {
  static EngineScript script;
  return script;
}

// Builds one call: numbers and text in argument order, and its line.
class CallBuilder {
 public:
  explicit CallBuilder(const char* name) { call_.name = name; }
  // Logs the call on destruction. An unnamed builder dies at the end of its full expression, after
  // the chained arguments are in, so the record precedes whatever the slot does next; a named
  // local would log at the end of its scope instead. Numbers 38, 10 and 20 on "DrawSprite" give
  // "DrawSprite(38, 10, 20)".
  ~CallBuilder() {
    call_.line = call_.name + "(" + args_ + ")";
    // The record is moved from here, so the line above has to be built first.
    Script().calls.push_back(std::move(call_));
  }
  CallBuilder& Number(float value) {
    call_.numbers.push_back(value);
    return Arg(Format(value));
  }
  // Null and empty text both leave the text field empty; the line tells them apart, as null
  // against a pair of quotes.
  CallBuilder& Text(const char* text) {
    call_.text = text ? text : "";
    return Arg(text ? "\"" + call_.text + "\"" : "null");
  }
  // A null rect adds nothing to the numbers, so later arguments move forward: FillRect with a
  // colour and a null rect records five numbers instead of nine, with the mode at index 4.
  CallBuilder& Rect(const EngineRect* rect) {
    if (!rect) return Arg("null");
    return Group('[', ']', {rect->x1, rect->y1, rect->x2, rect->y2});
  }
  CallBuilder& Color(const EngineColor* color) {
    if (!color) return Arg("null");
    return Group('{', '}', {color->r, color->g, color->b, color->a});
  }

 private:
  static std::string Format(float value) {
    char buffer[32];
    // %g keeps six significant digits, so 4.5 prints as 4.5 but 1234567 as 1.23457e+06. Compare
    // the numbers field where more precision matters.
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
    return buffer;
  }
  CallBuilder& Arg(const std::string& text) {
    if (!args_.empty()) args_ += ", ";
    args_ += text;
    return *this;
  }
  CallBuilder& Group(char open, char close, std::initializer_list<float> values) {
    std::string text(1, open);
    for (float value : values) {
      // The text already holds the opening bracket, so a length above 1 means a value came before
      // and needs a space. The group is one argument in the line but adds its values to the
      // numbers one by one.
      if (text.size() > 1) text += ' ';
      text += Format(value);
      call_.numbers.push_back(value);
    }
    return Arg(text + close);
  }
  EngineCall call_;
  std::string args_;
};

// Answers null for a handle without a size, which the two size slots turn into 0.
const SpriteEntry* FindSprite(EngineHandle handle) {
  auto found = Script().spritesByHandle.find(handle);
  return found == Script().spritesByHandle.end() ? nullptr : &found->second;
}

IComponent* GetDevice() { return nullptr; }
uint32_t GetWindow() { return 0; }

void GetScreenSize(float* width, float* height) {
  CallBuilder("GetScreenSize");
  if (width) *width = Script().screenWidth;
  if (height) *height = Script().screenHeight;
}
int GetBufferCount() {
  CallBuilder("GetBufferCount");
  return Script().bufferCount;
}
NvxFlag AddNotify(EngineNotify notify) {
  CallBuilder("AddNotify");
  // One function is kept at a time; a second AddNotify replaces the first and still answers 1.
  Script().notify = notify;
  return 1;
}
void RemoveNotify(EngineNotify notify) {
  CallBuilder("RemoveNotify");
  // Removing a function other than the kept one is logged but leaves the kept one in place.
  if (Script().notify == notify) Script().notify = nullptr;
}
void BeginFrame() { CallBuilder("BeginFrame"); }
void EndFrame() { CallBuilder("EndFrame"); }
void Clear(const EngineColor* color) { CallBuilder("Clear").Color(color); }
void SetClip(const EngineRect* rect) {
  CallBuilder("SetClip").Rect(rect);
  // Clip edges are inclusive, so null on an 800 x 600 screen gives 0, 0, 799, 599. The size is
  // read at this moment; a later SetScreenSize does not alter the kept clip.
  Script().clip = rect ? *rect : EngineRect{0, 0, Script().screenWidth - 1, Script().screenHeight - 1};
}
void GetClip(EngineRect* rect) {
  CallBuilder("GetClip");
  if (rect) *rect = Script().clip;
}
void FillRect(const EngineColor* color, const EngineRect* rect, int mode) {
  CallBuilder("FillRect").Color(color).Rect(rect).Number(static_cast<float>(mode));
}
EngineHandle LoadFont(const char* name) {
  CallBuilder("LoadFont").Text(name);
  return Script().font;
}
void FreeFont(EngineHandle font) { CallBuilder("FreeFont").Number(static_cast<float>(font)); }
void DrawText(const char* text, EngineHandle font, float x, float y, const EngineColor* color) {
  CallBuilder("DrawText").Text(text).Number(static_cast<float>(font)).Number(x).Number(y).Color(color);
}
float GetTextWidth(const char* text, EngineHandle font) {
  CallBuilder("GetTextWidth").Text(text).Number(static_cast<float>(font));
  // Counts bytes and ignores the font: "abcd" at 5 per character is 20 wide, and a character of
  // two bytes counts twice.
  return text ? Script().charWidth * static_cast<float>(std::strlen(text)) : 0.0f;
}
float GetFontHeight(EngineHandle font) {
  CallBuilder("GetFontHeight").Number(static_cast<float>(font));
  return Script().fontHeight;
}
void DrawRectOutline(const EngineRect* rect, const EngineColor* color) {
  CallBuilder("DrawRectOutline").Rect(rect).Color(color);
}
EngineHandle OpenSpriteArchive(const char* name) {
  CallBuilder("OpenSpriteArchive").Text(name);
  // Any name that was not set to fail opens, null included, and they share the handle 1.
  return name && Script().failingArchives.count(name) ? kNoSpriteArchive : 1;
}
void CloseSpriteArchive(EngineHandle archive) { CallBuilder("CloseSpriteArchive").Number(static_cast<float>(archive)); }
EngineHandle LoadSprite(EngineHandle archive, const char* name) {
  CallBuilder("LoadSprite").Number(static_cast<float>(archive)).Text(name);
  // The null test comes first because the map lookup would build a std::string from the pointer.
  // The archive is logged but plays no part in the lookup.
  auto found = name ? Script().spritesByName.find(name) : Script().spritesByName.end();
  return found == Script().spritesByName.end() ? kNoEngineHandle : found->second.handle;
}
void FreeSprite(EngineHandle sprite) { CallBuilder("FreeSprite").Number(static_cast<float>(sprite)); }
void DrawSprite(EngineHandle sprite, float x, float y) {
  CallBuilder("DrawSprite").Number(static_cast<float>(sprite)).Number(x).Number(y);
}
void DrawSpriteStretched(EngineHandle sprite, float x, float y, float width, float height) {
  CallBuilder("DrawSpriteStretched")
      .Number(static_cast<float>(sprite))
      .Number(x)
      .Number(y)
      .Number(width)
      .Number(height);
}
float GetSpriteWidth(EngineHandle sprite) {
  CallBuilder("GetSpriteWidth").Number(static_cast<float>(sprite));
  const SpriteEntry* entry = FindSprite(sprite);
  return entry ? entry->width : 0.0f;
}
float GetSpriteHeight(EngineHandle sprite) {
  CallBuilder("GetSpriteHeight").Number(static_cast<float>(sprite));
  const SpriteEntry* entry = FindSprite(sprite);
  return entry ? entry->height : 0.0f;
}
void SetCursorSprite(EngineHandle sprite, float hotX, float hotY) {
  CallBuilder("SetCursorSprite").Number(static_cast<float>(sprite)).Number(hotX).Number(hotY);
}
void SetCursorPos(float x, float y) { CallBuilder("SetCursorPos").Number(x).Number(y); }
EngineHandle LoadPicture(const char* name) {
  CallBuilder("LoadPicture").Text(name);
  return Script().picture;
}
float GetPictureWidth(EngineHandle picture) {
  CallBuilder("GetPictureWidth").Number(static_cast<float>(picture));
  // Pictures have no scripted size, so width and height are 0 for any handle.
  return 0.0f;
}
float GetPictureHeight(EngineHandle picture) {
  CallBuilder("GetPictureHeight").Number(static_cast<float>(picture));
  return 0.0f;
}
void FreePicture(EngineHandle picture) { CallBuilder("FreePicture").Number(static_cast<float>(picture)); }
void DrawPicture(EngineHandle picture, const EngineRect* rect, int mode) {
  CallBuilder("DrawPicture").Number(static_cast<float>(picture)).Rect(rect).Number(static_cast<float>(mode));
}
// Answers 0 and leaves the caller's buffer untouched.
NvxFlag ReadFrame(uint32_t*, int) {
  CallBuilder("ReadFrame");
  return 0;
}
void SetFrameRate(int framesPerSecond) { CallBuilder("SetFrameRate").Number(static_cast<float>(framesPerSecond)); }
// The clipboard is the process's own, as the real engine's is headless.
NvxFlag SetClipboardText(const char* text) {
  CallBuilder("SetClipboardText").Text(text);
  // A null text is logged as a call but leaves the clipboard as it was.
  if (!text) return 0;
  platform::SetClipboardText(text);
  return 1;
}
int32_t GetClipboardText(char* text, int32_t capacity) {
  CallBuilder("GetClipboardText").Number(static_cast<float>(capacity));
  std::string held = platform::GetClipboardText();
  if (text && capacity > 0) {
    // The capacity includes the terminator, and the test for a positive capacity keeps this
    // subtraction from wrapping around. With "hello" held and a capacity of 4, "hel" and a zero
    // are written and 5 is returned.
    size_t copied = std::min(held.size(), size_t(capacity) - 1);
    std::memcpy(text, held.data(), copied);
    text[copied] = 0;
  }
  // Returns the full length, not the copied one, so a caller can measure with a null buffer first
  // and can tell that its text was cut.
  return int32_t(held.size());
}

// Designated initialisers have to follow the order of the struct's fields. Slots set to nullptr
// have no function behind them, so code under test that starts to use one needs an implementation
// here first.
IEngine table = {
    .GetDevice = GetDevice,
    .GetWindow = GetWindow,
    .GetScreenSize = GetScreenSize,
    .GetBufferCount = GetBufferCount,
    .AddNotify = AddNotify,
    .RemoveNotify = RemoveNotify,
    .BeginFrame = BeginFrame,
    .EndFrame = EndFrame,
    .Clear = Clear,
    .SetClip = SetClip,
    .GetClip = GetClip,
    .FillRect = FillRect,
    .LoadFont = LoadFont,
    .Slot13 = nullptr,
    .Slot14 = nullptr,
    .Slot15 = nullptr,
    .FreeFont = FreeFont,
    .DrawText = DrawText,
    .GetTextWidth = GetTextWidth,
    .GetFontHeight = GetFontHeight,
    .Slot20 = nullptr,
    .DrawRectOutline = DrawRectOutline,
    .OpenSpriteArchive = OpenSpriteArchive,
    .CloseSpriteArchive = CloseSpriteArchive,
    .Slot24 = nullptr,
    .LoadSprite = LoadSprite,
    .FreeSprite = FreeSprite,
    .Slot27 = nullptr,
    .DrawSprite = DrawSprite,
    .DrawSpriteStretched = DrawSpriteStretched,
    .GetSpriteWidth = GetSpriteWidth,
    .GetSpriteHeight = GetSpriteHeight,
    .SetCursorSprite = SetCursorSprite,
    .SetCursorPos = SetCursorPos,
    .LoadPicture = LoadPicture,
    .GetPictureWidth = GetPictureWidth,
    .GetPictureHeight = GetPictureHeight,
    .FreePicture = FreePicture,
    .Slot38 = nullptr,
    .Slot39 = nullptr,
    .DrawPicture = DrawPicture,
    .ReadFrame = ReadFrame,
    .SetFrameRate = SetFrameRate,
    .SetClipboardText = SetClipboardText,
    .GetClipboardText = GetClipboardText,
};

// An empty list selects all calls; otherwise the slot name has to match exactly, including case.
bool Wanted(const EngineCall& call, std::initializer_list<std::string_view> names) {
  return names.size() == 0 || std::find(names.begin(), names.end(), call.name) != names.end();
}

}  // namespace

IEngine* RecordingEngine::Table() { return &table; }

// Replaces the script, log, clip and notification function, but not the table, so engine pointers
// taken earlier remain usable. The process clipboard is outside the script and keeps its text.
void RecordingEngine::Reset() { Script() = EngineScript{}; }

std::vector<std::string> RecordingEngine::Lines(std::initializer_list<std::string_view> names) {
  std::vector<std::string> lines;
  for (const EngineCall& call : Script().calls) {
    if (Wanted(call, names)) lines.push_back(call.line);
  }
  return lines;
}

// Returns copies, which stay valid after ClearCalls or Reset.
std::vector<EngineCall> RecordingEngine::Calls(std::initializer_list<std::string_view> names) {
  std::vector<EngineCall> calls;
  for (const EngineCall& call : Script().calls) {
    if (Wanted(call, names)) calls.push_back(call);
  }
  return calls;
}

int RecordingEngine::Count(std::string_view name) {
  return static_cast<int>(std::count_if(Script().calls.begin(), Script().calls.end(),
                                        [name](const EngineCall& call) { return call.name == name; }));
}

// Empties the log alone; the scripted answers, the clip and the notification function stay, so a
// test can set up first and then record from here.
void RecordingEngine::ClearCalls() { Script().calls.clear(); }
void RecordingEngine::SetScreenSize(float width, float height) {
  Script().screenWidth = width;
  Script().screenHeight = height;
}
void RecordingEngine::SetBufferCount(int count) { Script().bufferCount = count; }
void RecordingEngine::SetTextWidthPerChar(float width) { Script().charWidth = width; }
void RecordingEngine::SetFontHeight(float height) { Script().fontHeight = height; }
void RecordingEngine::SetFont(EngineHandle font) { Script().font = font; }
void RecordingEngine::SetPicture(EngineHandle picture) { Script().picture = picture; }
void RecordingEngine::FailArchive(const std::string& name) { Script().failingArchives.insert(name); }

void RecordingEngine::AddSprite(const std::string& name, EngineHandle handle, float width, float height) {
  Script().spritesByName[name] = SpriteEntry{handle, width, height};
  // Registers the size under the handle too. Adding the same name again with a new handle
  // redirects the name, while the old handle keeps its size.
  SetSpriteSize(handle, width, height);
}

void RecordingEngine::SetSpriteSize(EngineHandle handle, float width, float height) {
  Script().spritesByHandle[handle] = SpriteEntry{handle, width, height};
}

EngineNotify RecordingEngine::Notify() { return Script().notify; }

// Passes on the function's own answer, so a function that returns -1 looks the same as having
// none.
int RecordingEngine::FireNotify(int code) { return Script().notify ? Script().notify(code) : -1; }

const EngineRect& RecordingEngine::Clip() { return Script().clip; }

}  // namespace nvx::kvwindows::test
