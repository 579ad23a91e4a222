#pragma once
// The demo desktop: a panel with the scheme background, two draggable
// windows (one inside the other) and one window per widget group, built
// through IGui and IDialogs exactly as a program builds its desktop. The
// widgets report what they do as console lines; after a drag the demo
// prints where its windows are and in which order they lie.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shared/IController.h"
#include "shared/IEngine.h"
#include "shared/gui/GuiWidgets.h"
#include "shared/gui/IGui.h"

namespace nvx::guidemo {

// One console line, without its tag and line feed.
using PrintLine = std::function<void(const std::string&)>;

struct DemoServices {
  IGui* gui = nullptr;
  IDialogs* dialogs = nullptr;
  IEngine* engine = nullptr;
  IController* keyboard = nullptr;  // for the hot key; may be null
  PrintLine print;
};

// What a widget's listener needs to tell its line.
enum class NoteKind { Button, Range, Edit, List, Combo, MessageButton };
class DemoDesktop;
struct WidgetNote {
  DemoDesktop* demo;
  std::string name;
  NoteKind kind;
  int32_t detail;  // the message box button set of a MessageButton
};

// What Build makes: the whole demo, or only the desktop with its two
// windows (which the widget classes do not draw into).
enum class DemoParts { Everything, FrameWindows };

class DemoDesktop {
 public:
  explicit DemoDesktop(DemoServices services);
  ~DemoDesktop();
  DemoDesktop(const DemoDesktop&) = delete;
  DemoDesktop& operator=(const DemoDesktop&) = delete;

  // False (with a printed line) when the desktop or the two windows could
  // not be made; a widget the GUI cannot make yet is left out.
  bool Build(DemoParts parts = DemoParts::Everything);
  // Makes it the GUI's desktop (keeping the one before) and prints the layout.
  void Show();
  // Gives the GUI its previous desktop back and destroys this one.
  void Destroy();

  // After every frame: gives a lost focus to the key watcher and prints the
  // layout lines once a drag has ended.
  void AfterFrame(bool pointerHeld);
  // "Desktop front to back: ...", "Outer front to back: ..." and the picture's place.
  std::vector<std::string> LayoutLines() const;
  void PrintLayout();

  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  GuiObject* Desktop() const { return desktop_; }
  GuiObject* Named(const std::string& name) const;
  GuiObject* KeyWatcher() const { return keys_; }
  const DemoServices& Services() const { return services_; }
  void Print(const std::string& line) const;

  // Used by the widget builders.
  void Name(GuiObject* object, const std::string& name);
  WidgetNote* Note(const std::string& name, NoteKind kind, int32_t detail = 0);
  void LoadSprites();
  int16_t Sprite(const char* name) const;

 private:
  struct NamedObject {
    GuiObject* object;
    std::string name;
  };
  struct LoadedSprite {
    std::string name;
    int16_t handle;
  };
  bool BuildFrameWindows(bool labels);
  std::string ChildrenLine(GuiObject* parent, const std::string& label) const;
  void FreeSprites();

  DemoServices services_;
  GuiObject* desktop_ = nullptr;
  GuiObject* previous_ = nullptr;
  GuiObject* keys_ = nullptr;
  bool shown_ = false;
  bool quit_ = false;
  std::vector<NamedObject> names_;
  std::deque<WidgetNote> notes_;  // stable addresses: listeners keep pointers
  std::vector<LoadedSprite> sprites_;
  std::vector<std::string> printedLayout_;
};

// The demo shown while a message box answers: its listener has no user value.
DemoDesktop* AnsweringDemo();

}  // namespace nvx::guidemo
