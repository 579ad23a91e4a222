#pragma once
// The running GUI as the setup dialog finds it, for the setup component's
// tests: the GUI's real object model and classes on the recording engine
// (testing/gui/GuiFixture), offered as the running device of kind 3 by a
// device manager that also holds the recording controllers. What the real
// GUI never does is switched on here: no GUI running, a refused open, no
// special interface, a GUI table without CreateObject, a missing "Setup"
// archive or group sprite, objects of one type refused. The group sprites
// are 64 x 32. Each frame runs the test's step, then the GUI's own frame,
// and moves the kernel's time on by 10. Reset() after the GUI has started.
#include <functional>
#include <string>

#include "shared/IKernel.h"

namespace nvx::setup::test {

class GuiFaults {
 public:
  static void Reset();
  // The test kernel with this device manager and the config folder "".
  static IKernel* Kernel();

  static void SetGuiRunning(bool running);        // no device of kind 3 when false
  static void SetOpenFails(bool fails);           // OpenDevice answers null
  static void SetNoSpecialInterface(bool none);   // GetSpecialInterface answers null
  static void SetIncompleteGui(bool incomplete);  // GetGui answers a table without CreateObject
  static void SetArchiveMissing(bool missing);    // OpenSpriteArchive answers 0
  static void SetFailType(int32_t type);          // CreateObject answers null for it
  static void RemoveSprite(const std::string& name);
  static void OnFrame(std::function<void(int frame)> step);

  static int Opens();
  static int Releases();
  static int Frames();
  static int OpenArchives();
  static int LoadedSprites();  // loaded through the dialog's engine and not freed
};

}  // namespace nvx::setup::test
