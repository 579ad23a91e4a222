#pragma once
// The look of the GUI: the scheme files of the data folder and the one
// loaded scheme (sprites, cursors, font, background, colours, predefined
// buttons). Widgets and the frame drawing read the loaded scheme.
#include "formats/scheme/SchemeSprites.h"
#include "shared/EngineTypes.h"
#include "shared/Types.h"

class ConfigFile;
struct ItemList;

namespace nvx::kvwindows {

// Indexes of the scheme sprite table; three consecutive entries from a
// *_START make a start/middle/end bar.
enum SchemeSprite : int {
  ARROW_DOWN_UP,
  ARROW_DOWN_OVER,
  ARROW_DOWN_DOWN,
  ARROW_UP_UP,
  ARROW_UP_OVER,
  ARROW_UP_DOWN,
  ARROW_LEFT_UP,
  ARROW_LEFT_OVER,
  ARROW_LEFT_DOWN,
  ARROW_RIGHT_UP,
  ARROW_RIGHT_OVER,
  ARROW_RIGHT_DOWN,
  CHECKBOX_CHECKED,
  CHECKBOX_UNCHECKED,
  SCROLLBARHOR_START,
  SCROLLBARHOR_MID,
  SCROLLBARHOR_END,
  SCROLLBARVER_START,
  SCROLLBARVER_MID,
  SCROLLBARVER_END,
  SLIDERHOR_UP_START,
  SLIDERHOR_UP_MID,
  SLIDERHOR_UP_END,
  SLIDERVER_UP_START,
  SLIDERVER_UP_MID,
  SLIDERVER_UP_END,
  SLIDERHOR_DOWN_START,
  SLIDERHOR_DOWN_MID,
  SLIDERHOR_DOWN_END,
  SLIDERVER_DOWN_START,
  SLIDERVER_DOWN_MID,
  SLIDERVER_DOWN_END,
  BUTTON_UP_START,
  BUTTON_UP_MID,
  BUTTON_UP_END,
  BUTTON_DOWN_START,
  BUTTON_DOWN_MID,
  BUTTON_DOWN_END,
  FRAME_LEFT_TOP,
  FRAME_TOP,
  FRAME_RIGHT_TOP,
  FRAME_RIGHT,
  FRAME_RIGHT_BOTTOM,
  FRAME_BOTTOM,
  FRAME_LEFT_BOTTOM,
  FRAME_LEFT,
  SLIDER_HOR,
  SLIDER_VER,
  kSchemeSpriteCount
};
static_assert(kSchemeSpriteCount == scheme::kSpriteCount);

// The sprite names, by index.
inline constexpr const auto& kSchemeSpriteNames = scheme::kSpriteNames;

constexpr int kSchemeCursorCount = 16;
constexpr int kCursorFrameCount = 16;
constexpr int kSchemeNameSize = 64;
constexpr int kSchemeFileNameSize = 256;
constexpr int kBackgroundNameSize = 32;
constexpr int kButtonNameSize = 32;

// One scheme file found in the data folder.
struct SchemeEntry {
  char name[kSchemeNameSize];          // its [General] Name
  char fileName[kSchemeFileNameSize];  // relative to the data folder
};
static_assert(sizeof(SchemeEntry) == 320);

struct SchemeSpriteInfo {
  int16_t handle;  // -1: not loaded
  float width, height;
};

struct SchemeCursor {
  int16_t frames[kCursorFrameCount];
  int32_t delay;  // kernel time units between frames
  float hotX, hotY;
  float width, height;  // of the last frame that loaded
  uint16_t frameCount;
  uint16_t currentFrame;
};

struct PredefButton {
  int16_t normal, pressed, hover;
  char name[kButtonNameSize];
};

struct Scheme {
  char name[kSchemeNameSize];  // empty: no scheme loaded
  SchemeCursor cursors[kSchemeCursorCount];
  char backgroundName[kBackgroundNameSize];
  int16_t background;  // picture handle, -1 none
  int16_t font;        // -1 none
  SchemeSpriteInfo sprites[kSchemeSpriteCount];
  EngineColor textColor;
  EngineColor paneColor;
  ConfigFile* file;  // the scheme file, open while the scheme is loaded
  int32_t buttonCount;
  PredefButton* buttons;  // Alloc'ed
  // The outline of a focus moved by keys: [Colors] Focus when the scheme
  // names one, else the text colour.
  EngineColor focusColor;
  int16_t focusColorSet;
};

// Whether the file is a scheme candidate: its text after the last '.' is
// "INI" in any case.
bool IsSchemeFileName(const char* fileName);
// The first listed scheme of that name (ignoring case), or null.
SchemeEntry* FindSchemeEntry(const char* name);

// Lists the scheme files of the data folder; no scheme is loaded after it.
NvxFlag ListSchemes();
// The list of SchemeEntry records, in the file system's order.
ItemList* SchemeList();
// Unloads the scheme and frees the list.
void FreeSchemes();
// Loads the scheme of that name (ignoring case); 1 on success. A failed
// load leaves no scheme loaded.
NvxFlag LoadScheme(const char* name);
// Frees every engine resource of the loaded scheme; harmless without one.
void UnloadScheme();
// Loads the background picture again by its name.
void ReloadBackground();
// Cursor n when it has a frame, else cursor 0.
void SelectCursor(int n);
// The current cursor, or null before a cursor with a frame was loaded.
SchemeCursor* CurrentCursor();

// The loaded scheme. Mutable for the parts that animate cursors and for
// tests that set a look up without files.
Scheme& LoadedScheme();
inline const SchemeSpriteInfo& Sprite(int index) { return LoadedScheme().sprites[index]; }

// The loaded scheme's predefined button of that name (ignoring case), or null.
const PredefButton* FindPredefButton(const char* name);

// "0|name|name|...|" with the index of the loaded scheme, for the setup page.
const char* SchemeChoiceText();

}  // namespace nvx::kvwindows
