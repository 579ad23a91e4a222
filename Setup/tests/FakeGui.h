#pragma once
// A recording stand-in for the running GUI device, for the setup
// component's tests: an object tree with the built-in classes' own tables
// (buttons, list, combo, scroll pane, edit, range), a small engine with a
// scripted sprite archive, a keyboard, and a device manager that offers the
// GUI as the running device of kind 3. One per process; Reset() before each
// test.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shared/IDeviceManager.h"
#include "shared/IEngine.h"
#include "shared/IKernel.h"
#include "shared/gui/GuiWidgets.h"
#include "shared/gui/IGui.h"

namespace nvx::setup::test {

struct FakeItem {
  std::string text;
  int32_t data = 0;
};

struct FakeObject {
  GuiObject header{};  // what a caller may read of an object: no class
  int32_t type = 0;
  GuiRect rect{0, 0, 0, 0};  // parent-relative
  int32_t flags = kNewObjectFlags;
  std::string text;
  FakeObject* parent = nullptr;
  std::vector<FakeObject*> children;
  std::vector<GuiListener> listeners;
  bool autoSize = false;
  int32_t buttonMode = 0;
  ButtonSprites sprites{};
  bool checked = false;
  GuiHotKey hotKey{-1, 0};
  std::vector<FakeItem> items;
  int32_t selection = -1;
  FakeObject* content = nullptr;
  int updates = 0;
  int32_t a = 0, b = 0, value = 0;
  std::string namedButton;  // the name CreateNamedButton was given
};

class FakeGui {
 public:
  static void Reset();
  // The kernel table to hand the component: the test kernel on this file
  // system with this device manager, a clock and the config folder.
  static IKernel* Kernel(IFileSystem* fs, const char* configDir);

  // Script.
  static void SetGuiRunning(bool running);        // no device of kind 3 when false
  static void SetOpenFails(bool fails);           // OpenDevice answers null
  static void SetNoSpecialInterface(bool none);   // GetSpecialInterface answers null
  static void SetIncompleteGui(bool incomplete);  // GetGui answers a table without CreateObject
  static void SetArchiveMissing(bool missing);    // OpenSpriteArchive answers 0
  static void SetFailType(int32_t type);          // CreateObject answers null for it
  static void RemoveSprite(const std::string& name);
  static void SetScreen(float width, float height);
  // Called in each RenderFrame; the test drives the dialog from here.
  static void OnFrame(std::function<void(int frame)> step);

  // What happened.
  static int Releases();
  static int Opens();
  static int Frames();
  static int LiveObjects();
  static int OpenArchives();
  static int LoadedSprites();  // loaded and not freed
  static GuiObject* Desktop();
  static GuiObject* InitialDesktop();  // the desktop before the dialog
  static FakeObject* Of(GuiObject* object) { return reinterpret_cast<FakeObject*>(object); }
  static GuiObject* Handle(FakeObject* object) { return reinterpret_cast<GuiObject*>(object); }
  // Every live object of that type below the object, depth first.
  static std::vector<FakeObject*> Find(GuiObject* root, int32_t type);
  // The first object below root of that type and text; null if none.
  static FakeObject* FindText(GuiObject* root, int32_t type, const std::string& text);
  static IGui* Gui();
  static IDialogs* Dialogs();
  static IEngine* Engine();
  static void Notify(FakeObject* object, int32_t code, int32_t value);
};

}  // namespace nvx::setup::test
