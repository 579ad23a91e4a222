/*
 * Checks how the focus moves, how flag, text and font changes are reported, and how Notify runs an
 * object's listeners. Two logs carry the evidence: RecordingClass notes the events an object's
 * class receives, and heard collects what the listener functions write. Several tests clear the
 * class log just before the step they examine, so setup events do not count. The later tests let
 * listeners change the focus, the listener list or the object itself while Notify is still walking
 * the list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> heard;  // what the listeners below heard

// Two siblings that do not overlap: a covers x 0 to 9 and b covers x 20 to 29. Destroying root
// takes the children still attached to it, so a test may destroy b itself.
class FocusAndListeners : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    root = Recorded("root", nullptr, 0, 0, 100, 100);
    a = Recorded("a", root, 0, 0, 10, 10);
    b = Recorded("b", root, 20, 0, 10, 10);
    heard.clear();
  }
  void TearDown() override {
    gui->DestroyObject(root);
    GuiFixture::TearDown();
  }
  GuiObject* root = nullptr;
  GuiObject* a = nullptr;
  GuiObject* b = nullptr;
};

TEST_F(FocusAndListeners, FocusMovesWithItsEventsAndFlags) {
  ASSERT_EQ(gui->SetFocus(a), 1);
  RecordingClass::ClearLog();
  EXPECT_EQ(gui->SetFocus(b), 1);
  const std::string focusedA = std::to_string(kNewObjectFlags);
  const std::string focusedB = std::to_string(kNewObjectFlags | GF_FOCUSED);
  // The new object is asked first and the old one told second; the flag events follow once both
  // have answered, each carrying the full flag word rather than the changed bit.
  EXPECT_THAT(RecordingClass::Log(),
              ElementsAre("b EvFocusGained(a)", "a EvFocusLost(b)", "a EvFlagsChanged(" + focusedA + ")",
                          "b EvFlagsChanged(" + focusedB + ")"));
  EXPECT_EQ(gui->GetFocus(), b);
  EXPECT_EQ(gui->GetFlags(a) & GF_FOCUSED, 0);
  EXPECT_EQ(gui->GetFlags(b) & GF_FOCUSED, GF_FOCUSED);
  RecordingClass::ClearLog();
  EXPECT_EQ(gui->SetFocus(b), 1);  // already the focus
  EXPECT_THAT(RecordingClass::Log(), IsEmpty());
}

TEST_F(FocusAndListeners, ARefusedFocusChangesNothing) {
  ASSERT_EQ(gui->SetFocus(a), 1);
  // A result of 0 from EvFocusGained refuses the focus. Since b is asked before a hears anything,
  // nothing has to be undone.
  RecordingClass::Of(b)->results[EvFocusGained] = 0;
  RecordingClass::ClearLog();
  EXPECT_EQ(gui->SetFocus(b), 0);
  EXPECT_THAT(RecordingClass::Log(), ElementsAre("b EvFocusGained(a)"));
  EXPECT_EQ(gui->GetFocus(), a);
  EXPECT_EQ(gui->GetFlags(a) & GF_FOCUSED, GF_FOCUSED);
  EXPECT_EQ(gui->GetFlags(b) & GF_FOCUSED, 0);
}

TEST_F(FocusAndListeners, MovingTheFocusRestartsTheDoubleClickTiming) {
  ASSERT_TRUE(UseTestControllers());
  gui->SetDesktop(root);
  MoveMouseTo(5, 5, 10);  // over a
  MouseButton(0, false, 20);
  MouseButton(0, true, 30);
  // The frame delivers the click, which gives a the focus. It must run before the program moves
  // the focus, or there is no first click to forget.
  RenderFrame(35);
  ASSERT_EQ(gui->GetFocus(), a);
  gui->SetFocus(b);  // the program moves the focus away and back
  gui->SetFocus(a);
  RecordingClass::ClearLog();
  MouseButton(0, false, 40);
  MouseButton(0, true, 50);  // well within the double-click delay of the first release
  RenderFrame(60);
  EXPECT_THAT(RecordingClass::LogOf("a EvDoubleClick"), IsEmpty());
  EXPECT_THAT(RecordingClass::LogOf("a EvMouseUp"), ElementsAre("a EvMouseUp(5 5 b0 m0)"));
  gui->SetDesktop(nullptr);
}

TEST_F(FocusAndListeners, SetFlagsChangesOnlyTheMaskedBitsAndRedraws) {
  a->redrawCount = 0;
  // GF_FRAME is outside the mask and is ignored, GF_BORDER is set, GF_VISIBLE is in the mask but
  // not in the value and so is cleared, and GF_ENABLED keeps its old state.
  gui->SetFlags(a, GF_BORDER | GF_FRAME, GF_BORDER | GF_VISIBLE);
  EXPECT_EQ(gui->GetFlags(a), GF_ENABLED | GF_BORDER);
  EXPECT_EQ(a->redrawCount, 2);
  EXPECT_EQ(RecordingClass::LogOf("a EvFlags").back(),
            "a EvFlagsChanged(" + std::to_string(GF_ENABLED | GF_BORDER) + ")");
}

TEST_F(FocusAndListeners, TextIsTheObjectsOwnCopy) {
  char buffer[] = "Hello";
  gui->SetText(a, buffer);
  buffer[0] = 'J';
  EXPECT_STREQ(gui->GetText(a), "Hello");
  EXPECT_NE(gui->GetText(a), buffer);
  // The argument points into the object's own storage, so the new copy has to be made before the
  // old text is released.
  gui->SetText(a, gui->GetText(a));  // its own text again
  EXPECT_STREQ(gui->GetText(a), "Hello");
  gui->SetText(a, nullptr);
  EXPECT_EQ(gui->GetText(a), nullptr);
  EXPECT_THAT(RecordingClass::LogOf("a EvText"),
              ElementsAre("a EvTextChanged(Hello)", "a EvTextChanged(Hello)", "a EvTextChanged(null)"));
}

TEST_F(FocusAndListeners, SetFontMinusOneSelectsTheSchemeFont) {
  gui->SetFont(a, 3);
  EXPECT_EQ(gui->GetFont(a), 3);
  gui->SetFont(a, -1);
  EXPECT_EQ(gui->GetFont(a), kTestFont);
  gui->SetFont(a, 0xFFFF);  // -1 as a 16-bit value
  EXPECT_EQ(gui->GetFont(a), kTestFont);
  // The event carries the font that results, 7 for the scheme font, not the -1 that was passed.
  EXPECT_THAT(RecordingClass::LogOf("a EvFont"),
              ElementsAre("a EvFontChanged(3)", "a EvFontChanged(7)", "a EvFontChanged(7)"));
}

int32_t First(GuiObject*, int32_t code, int32_t value, void* user) {
  heard.push_back("first " + std::to_string(code) + " " + std::to_string(value) + " " + static_cast<const char*>(user));
  return 0;
}
int32_t Second(GuiObject*, int32_t code, int32_t, void*) {
  heard.push_back("second " + std::to_string(code));
  return 0;
}
int32_t MovesFocus(GuiObject* object, int32_t, int32_t, void* user) {
  heard.push_back("mover");
  Gui()->SetFocus(static_cast<GuiObject*>(user));
  return 0;
}
int32_t Destroys(GuiObject* object, int32_t, int32_t, void*) {
  heard.push_back("destroyer");
  Gui()->DestroyObject(object);
  return 0;
}
int32_t RemovesSecond(GuiObject* object, int32_t, int32_t, void*) {
  heard.push_back("remover");
  Gui()->RemoveListener(object, Second);
  return 0;
}

TEST_F(FocusAndListeners, ListenersHearNotifyInTheOrderAdded) {
  char user[] = "u";
  int32_t firstId = gui->AddListener(a, First, user);
  int32_t secondId = gui->AddListener(a, Second, nullptr);
  EXPECT_NE(firstId, 0);
  EXPECT_NE(firstId, secondId);
  gui->Notify(a, 1000, 7);
  EXPECT_THAT(heard, ElementsAre("first 1000 7 u", "second 1000"));
}

TEST_F(FocusAndListeners, RemoveListenerTakesOnlyTheFirstWithThatFunction) {
  char one[] = "1", two[] = "2";
  gui->AddListener(a, First, one);
  gui->AddListener(a, Second, nullptr);
  gui->AddListener(a, First, two);
  gui->RemoveListener(a, Destroys);  // never added
  // Entries match by function alone, so the one holding "1" goes and the later one holding "2"
  // stays.
  gui->RemoveListener(a, First);
  gui->Notify(a, 1, 0);
  EXPECT_THAT(heard, ElementsAre("second 1", "first 1 0 2"));
}

TEST_F(FocusAndListeners, NotifyStopsWhenTheFocusLeavesTheObject) {
  ASSERT_EQ(gui->SetFocus(a), 1);
  char user[] = "u";
  gui->AddListener(a, MovesFocus, b);
  gui->AddListener(a, First, user);
  gui->Notify(a, 1000, 0);
  // a held the focus when Notify began and lost it to b in the first listener, so First is not
  // called.
  EXPECT_THAT(heard, ElementsAre("mover"));
  EXPECT_EQ(gui->GetFocus(), b);
}

TEST_F(FocusAndListeners, NotifyGoesOnWhenTheObjectDidNotHoldTheFocus) {
  char user[] = "u";
  gui->AddListener(a, MovesFocus, b);
  gui->AddListener(a, First, user);
  gui->Notify(a, 1000, 0);
  // The same focus move does not stop the list here, because a had no focus to lose.
  EXPECT_THAT(heard, ElementsAre("mover", "first 1000 0 u"));
}

TEST_F(FocusAndListeners, ListenersMayRemoveListenersOrDestroyTheObject) {
  gui->AddListener(a, RemovesSecond, nullptr);
  gui->AddListener(a, Second, nullptr);
  gui->Notify(a, 5, 0);
  EXPECT_THAT(heard, ElementsAre("remover"));
  heard.clear();
  gui->AddListener(b, Destroys, nullptr);
  gui->AddListener(b, Second, nullptr);
  gui->Notify(b, 5, 0);  // b is freed by its first listener
  // Notify must not read b or its list after this listener returns; Second staying silent shows
  // that it stopped.
  EXPECT_THAT(heard, ElementsAre("destroyer"));
  EXPECT_EQ(gui->GetChild(root, 0), a);
  EXPECT_EQ(gui->GetChild(root, 1), nullptr);
}

}  // namespace
}  // namespace nvx::kvwindows::test
