#pragma once
// The setup component loaded and started on the test kernel, whose device
// manager offers the GUI's real object model and classes as the running
// GUI (GuiFaults), with the recording controllers loaded; "Setup.ini" in
// memory; a desktop of the test's own shown before the dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Setup/SetupModule.h"
#include "Setup/SetupState.h"
#include "Setup/tests/FakeComponents.h"
#include "Setup/tests/GuiFaults.h"
#include "shared/gui/GuiWidgets.h"
#include "testing/MemoryFileSystem.h"
#include "testing/PrintRecorder.h"
#include "testing/TestKernel.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::setup::test {

using nvx::test::PrintRecorder;

class SetupFixture : public kvwindows::test::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    ASSERT_TRUE(kvwindows::test::UseTestControllers());
    initialDesktop = MakeDesktop();
    GuiFaults::Reset();
    Load("[General]\r\n");
  }
  void TearDown() override {
    Unload();
    GuiFixture::TearDown();
  }

  // The module opened and started with this "Setup.ini" (none when empty).
  void Load(const std::string& ini) {
    nvx::test::MemoryFileSystem::Files().erase("/Setup.ini");
    if (!ini.empty()) nvx::test::MemoryFileSystem::Bytes("/Setup.ini").assign(ini.begin(), ini.end());
    PrintRecorder::Clear();
    kernel = GuiFaults::Kernel();
    FakeComponent::ResetAll(kernel);
    loaded = OpenModule(kernel) != 0;
    if (loaded) StartComponent();
  }

  void Unload() {
    if (loaded) {
      StopComponent();
      CloseModule();
    }
    loaded = false;
    FakeComponent::ResetAll(kernel);
  }

  // Runs the dialog with these components; step runs in each frame until it
  // presses "Done" (or the frame limit does). leftBlocks: what the dialog
  // took from the kernel and did not give back.
  NvxFlag Run(std::initializer_list<int> components, std::function<void(int)> step) {
    ItemList list{};
    list.Init(kernel, 0);
    for (int n : components) list.Add(FakeComponent::Get(n).Table());
    GuiFaults::OnFrame([step](int frame) {
      if (step) step(frame);
      if (frame > 50) PressDone();
    });
    const int before = HeldBlocks();
    const NvxFlag result = RunSetup(&list, nullptr);
    leftBlocks = HeldBlocks() - before;
    list.Destroy();
    return result;
  }

  static void PressDone() {
    if (Dialog().done) Dialog().gui->Notify(Dialog().done, BUTTON_CLICKED, 0);
  }
  static int HeldBlocks() { return nvx::test::TestKernel::allocs - nvx::test::TestKernel::frees; }

  // Group, title and description entries for a component of that group.
  static std::vector<EntryText> Heading(const char* group, const char* title) {
    return {{nullptr, group, SE_GROUP}, {nullptr, title, SE_TITLE}, {nullptr, "About it", SE_DESCRIPTION}};
  }

  GuiRect Rect(GuiObject* object) {
    GuiRect rect{};
    gui->GetRect(object, &rect);
    return rect;
  }
  std::string Text(GuiObject* object) {
    const char* text = gui->GetText(object);
    return text ? text : "";
  }
  IButton* ButtonTable(GuiObject* button) { return static_cast<IButton*>(gui->GetClassI(button)); }

  IKernel* kernel = nullptr;
  bool loaded = false;
  GuiObject* initialDesktop = nullptr;
  int leftBlocks = 0;
};

}  // namespace nvx::setup::test
