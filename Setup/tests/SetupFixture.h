#pragma once
// The setup component loaded and started on a fake kernel whose device
// manager offers the fake GUI; "Setup.ini" in memory.
#include <gtest/gtest.h>

#include <string>

#include "Setup/SetupModule.h"
#include "Setup/SetupState.h"
#include "Setup/tests/FakeComponents.h"
#include "Setup/tests/FakeGui.h"
#include "testing/MemoryFileSystem.h"
#include "testing/PrintRecorder.h"

namespace nvx::setup::test {

using nvx::test::PrintRecorder;

class SetupFixture : public ::testing::Test {
 protected:
  void SetUp() override { Load("[General]\r\n"); }
  void TearDown() override { Unload(); }

  void Load(const std::string& ini) {
    nvx::test::MemoryFileSystem::Reset();
    if (!ini.empty()) {
      auto& bytes = nvx::test::MemoryFileSystem::Bytes("/cfg/Setup.ini");
      bytes.assign(ini.begin(), ini.end());
    }
    FakeGui::Reset();
    PrintRecorder::Clear();
    kernel = FakeGui::Kernel(nvx::test::MemoryFileSystem::Table(), "/cfg");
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
    FakeGui::Reset();
  }

  // Runs the dialog with these components; step runs in each frame until it
  // presses "Done" (or the frame limit does).
  NvxFlag Run(std::initializer_list<int> components, std::function<void(int)> step) {
    ItemList list{};
    list.Init(kernel, 0);
    for (int n : components) list.Add(FakeComponent::Get(n).Table());
    FakeGui::OnFrame([step](int frame) {
      if (step) step(frame);
      if (frame > 50) PressDone();
    });
    const NvxFlag result = RunSetup(&list, nullptr);
    list.Destroy();
    return result;
  }

  static void PressDone() {
    if (Dialog().done) FakeGui::Notify(FakeGui::Of(Dialog().done), BUTTON_CLICKED, 0);
  }

  // Group, title and description entries for a component of that group.
  static std::vector<EntryText> Heading(const char* group, const char* title) {
    return {{nullptr, group, SE_GROUP}, {nullptr, title, SE_TITLE}, {nullptr, "About it", SE_DESCRIPTION}};
  }

  IKernel* kernel = nullptr;
  bool loaded = false;
};

}  // namespace nvx::setup::test
