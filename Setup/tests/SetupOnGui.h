#pragma once
// The setup component's pages and desktop on the GUI's real object model
// and classes, drawn through the recording engine (8 pixels a character,
// lines 16 high): the module opened on the test kernel, "Setup.ini" in
// memory, and the dialog's tables set as the dialog sets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Setup/SetupModule.h"
#include "Setup/SetupPage.h"
#include "Setup/SetupState.h"
#include "Setup/tests/FakeComponents.h"
#include "formats/scheme/SchemeSprites.h"
#include "shared/gui/GuiWidgets.h"
#include "testing/MemoryFileSystem.h"
#include "testing/TestKernel.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::setup::test {

// The index of a sprite of the scheme's table.
inline int SpriteIndex(const char* name) {
  for (int i = 0; i < scheme::kSpriteCount; ++i)
    if (std::string(scheme::kSpriteNames[i]) == name) return i;
  return -1;
}

class SetupOnGuiTest : public kvwindows::test::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    kvwindows::test::TestKernel();
    nvx::test::TestKernel::SetConfigDir("");
    kernel = nvx::test::TestKernel::Table();
    const std::string ini = "[General]\r\n";
    nvx::test::MemoryFileSystem::Bytes("/Setup.ini").assign(ini.begin(), ini.end());
    ASSERT_TRUE(OpenModule(kernel));
    Dialog().gui = gui;
    Dialog().dialogs = kvwindows::test::TestDialogs();
    ASSERT_NE(Dialog().dialogs, nullptr);
    Dialog().engine = kvwindows::test::RecordingEngine::Table();
    FakeComponent::ResetAll(kernel);
  }
  void TearDown() override {
    FreePage(page);
    Dialog() = DialogState{};
    FakeComponent::ResetAll(kernel);
    CloseModule();
    GuiFixture::TearDown();
  }

  SetupPage* Build(const std::vector<EntryText>& rows) {
    std::vector<EntryText> entries = {
        {nullptr, "System", SE_GROUP}, {nullptr, "Test", SE_TITLE}, {nullptr, "About it", SE_DESCRIPTION}};
    entries.insert(entries.end(), rows.begin(), rows.end());
    FakeComponent::Get(0).SetEntries(entries);
    page = BuildPage(FakeComponent::Get(0).Table());
    return page;
  }
  GuiObject* Control(int row, int n) { return page->rows[row].controls[n]; }
  SetupEntry& EntryOfRow(int row) { return *page->rows[row].entry; }
  GuiRect Rect(GuiObject* object) {
    GuiRect rect{};
    gui->GetRect(object, &rect);
    return rect;
  }
  std::string Text(GuiObject* object) {
    const char* text = gui->GetText(object);
    return text ? text : "";
  }
  bool Checked(GuiObject* box) { return static_cast<IButton*>(gui->GetClassI(box))->IsChecked(box) != 0; }
  void SetChecked(GuiObject* box, bool on) { static_cast<IButton*>(gui->GetClassI(box))->SetChecked(box, on); }
  IRange* RangeTable(GuiObject* range) { return static_cast<IRange*>(gui->GetClassI(range)); }
  IComboBox* ComboTable(GuiObject* combo) { return static_cast<IComboBox*>(gui->GetClassI(combo)); }
  // The blocks taken from the kernel and not given back: the objects and
  // their class data, among others.
  static int HeldBlocks() { return nvx::test::TestKernel::allocs - nvx::test::TestKernel::frees; }
  int32_t Pointer(GuiObject* object, int32_t event, float x, float y) {
    PointerEvent pointer{x, y, 0, 0};
    return kvwindows::test::SendTestEvent(object, event, &pointer);
  }

  IKernel* kernel = nullptr;
  SetupPage* page = nullptr;
};

}  // namespace nvx::setup::test
