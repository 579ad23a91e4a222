#pragma once
// The setup component's pages and desktop on the GUI's real object model
// and classes, drawn through the recording engine (8 pixels a character,
// lines 16 high), outside the dialog's loop: the dialog's tables set as the
// dialog sets them.
#include <string>
#include <vector>

#include "Setup/SetupPage.h"
#include "Setup/SetupState.h"
#include "Setup/tests/FakeComponents.h"
#include "Setup/tests/SetupFixture.h"
#include "formats/scheme/SchemeSprites.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::setup::test {

// The index of a sprite of the scheme's table.
inline int SpriteIndex(const char* name) {
  for (int i = 0; i < scheme::kSpriteCount; ++i)
    if (std::string(scheme::kSpriteNames[i]) == name) return i;
  return -1;
}

class SetupOnGuiTest : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    Dialog().gui = gui;
    Dialog().dialogs = kvwindows::test::TestDialogs();
    ASSERT_NE(Dialog().dialogs, nullptr);
    Dialog().engine = kvwindows::test::RecordingEngine::Table();
  }
  void TearDown() override {
    FreePage(page);
    Dialog() = DialogState{};
    SetupFixture::TearDown();
  }

  SetupPage* Build(const std::vector<EntryText>& rows) {
    std::vector<EntryText> entries = Heading("System", "Test");
    entries.insert(entries.end(), rows.begin(), rows.end());
    FakeComponent::Get(0).SetEntries(entries);
    page = BuildPage(FakeComponent::Get(0).Table());
    return page;
  }
  GuiObject* Control(int row, int n) { return page->rows[row].controls[n]; }
  SetupEntry& EntryOfRow(int row) { return *page->rows[row].entry; }
  bool Checked(GuiObject* box) { return ButtonTable(box)->IsChecked(box) != 0; }
  void SetChecked(GuiObject* box, bool on) { ButtonTable(box)->SetChecked(box, on); }
  IRange* RangeTable(GuiObject* range) { return static_cast<IRange*>(gui->GetClassI(range)); }
  IComboBox* ComboTable(GuiObject* combo) { return static_cast<IComboBox*>(gui->GetClassI(combo)); }
  int32_t Pointer(GuiObject* object, int32_t event, float x, float y) {
    PointerEvent pointer{x, y, 0, 0};
    return kvwindows::test::SendTestEvent(object, event, &pointer);
  }

  SetupPage* page = nullptr;
};

}  // namespace nvx::setup::test
