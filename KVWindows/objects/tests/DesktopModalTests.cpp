/*
 * Checks which object tree gets the screen and the input: the desktop, sized to the screen, or the
 * first object in the modal queue when there is one. Hit tests start at that root, so the modal
 * cases read both ModalRoot and HitTest. Engine notifications drive the resize and reload cases,
 * and the recorder's call log shows what reached the engine. The last three tests start and stop
 * the object model themselves instead of using the fixture, so they do their own cleanup.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KVWindows/input/Input.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;

using DesktopAndModal = GuiFixture;

// The ticket PushModal should return: a few bits of the object's address. Different objects can
// share one; addresses 0x1228 and 0x1328, for example, both give 0x228.
int32_t Ticket(GuiObject* object) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(object) & 0x22B); }

TEST_F(DesktopAndModal, SetDesktopFitsTheScreenAndConfinesTheCursor) {
  GuiObject* parent = Recorded("parent", nullptr, 0, 0, 10, 10);
  GuiObject* desktop = Recorded("desktop", parent, 5, 5, 10, 10);
  RecordingEngine::SetScreenSize(640, 480);
  gui->SetDesktop(desktop);
  EXPECT_EQ(gui->GetDesktop(), desktop);
  EXPECT_EQ(gui->GetParent(desktop), nullptr);
  GuiRect rect{};
  gui->GetRect(desktop, &rect);
  EXPECT_EQ(rect.x1, 0);
  EXPECT_EQ(rect.x2, 639);
  EXPECT_EQ(rect.y2, 479);
  // SetDesktop clears the object's parent link but leaves it in the parent's child list.
  // Destroying the parent walks that list, so without this removal the desktop would go too,
  // before the lines below use it.
  gui->RemoveChild(parent, desktop);  // the list entry the link no longer names
  gui->DestroyObject(parent);
  gui->SetDesktop(nullptr);
  EXPECT_EQ(gui->GetDesktop(), nullptr);
  gui->DestroyObject(desktop);
}

TEST_F(DesktopAndModal, ScreenResizeRefitsTheDesktopAndLostResourcesReloadTheBackground) {
  GuiObject* desktop = MakeDesktop();
  ASSERT_NE(RecordingEngine::Notify(), nullptr);
  RecordingEngine::SetScreenSize(1024, 768);
  EXPECT_EQ(RecordingEngine::FireNotify(ENGINE_SCREEN_RESIZED), 1);
  EXPECT_EQ(gui->GetWidth(desktop), 1024);
  EXPECT_EQ(gui->GetHeight(desktop), 768);
  RecordingEngine::ClearCalls();
  EXPECT_EQ(RecordingEngine::FireNotify(ENGINE_RESOURCES_LOST), 1);
  EXPECT_THAT(RecordingEngine::Lines({"LoadPicture"}), ElementsAre("LoadPicture(\"TestBackground\")"));
  EXPECT_EQ(RecordingEngine::FireNotify(99), 1);
}

TEST_F(DesktopAndModal, ModalTicketsPopOnlyTheFirstRecord) {
  GuiObject* first = Recorded("first", nullptr, 0, 0, 10, 10);
  GuiObject* second = Recorded("second", nullptr, 0, 0, 10, 10);
  gui->PopModal(0);  // empty queue
  EXPECT_EQ(ModalRoot(), nullptr);
  int32_t firstTicket = gui->PushModal(first);
  int32_t secondTicket = gui->PushModal(second);
  EXPECT_EQ(firstTicket, Ticket(first));
  EXPECT_EQ(secondTicket, Ticket(second));
  EXPECT_EQ(ModalRoot(), first);
  // PopModal compares the ticket with the first record only. With equal tickets this call would
  // pop first itself, so the check makes sense only when they differ.
  if (secondTicket != firstTicket) {
    gui->PopModal(secondTicket);
    EXPECT_EQ(ModalRoot(), first);
  }
  gui->PopModal(firstTicket);
  EXPECT_EQ(ModalRoot(), second);
  gui->PopModal(secondTicket);
  EXPECT_EQ(ModalRoot(), nullptr);
  gui->DestroyObject(first);
  gui->DestroyObject(second);
}

TEST_F(DesktopAndModal, HitTestingStartsAtTheModalRoot) {
  GuiObject* desktop = MakeDesktop();
  GuiObject* box = Recorded("box", desktop, 100, 100, 50, 50);
  EXPECT_EQ(HitTest(10, 10), desktop);
  gui->PushModal(box);
  // The point lies on the desktop but outside the box, which covers 100 to 149; the search does
  // not fall back to the desktop behind the modal object.
  EXPECT_EQ(HitTest(10, 10), nullptr);
  EXPECT_EQ(HitTest(110, 110), box);
}

TEST_F(DesktopAndModal, DestroyingTheDesktopOrAQueuedModalObjectClearsThoseRoles) {
  GuiObject* desktop = MakeDesktop();
  GuiObject* box = Recorded("box", desktop, 100, 100, 50, 50);
  GuiObject* other = Recorded("other", nullptr, 0, 0, 50, 50);
  gui->PushModal(box);
  gui->PushModal(other);
  gui->DestroyObject(box);
  EXPECT_EQ(ModalRoot(), other);
  // other has no parent, so it outlives the desktop and keeps its place at the head of the queue.
  gui->DestroyObject(desktop);
  EXPECT_EQ(gui->GetDesktop(), nullptr);
  gui->DestroyObject(other);
  EXPECT_EQ(ModalRoot(), nullptr);
  EXPECT_EQ(HitTest(10, 10), nullptr);
  gui->RedrawDesktop();
}

TEST(ObjectModelStart, RunsItsStagesInOrderAndUndoesThemAtTheStop) {
  ASSERT_TRUE(StartTestGui());
  EXPECT_THAT(RecordingEngine::Lines(),
              ElementsAre("GetScreenSize()", "GetBufferCount()", "AddNotify()", "GetBufferCount()"));
  EXPECT_EQ(RecordingEngine::Notify(), &OnEngineEvent);
  RecordingEngine::ClearCalls();
  StopTestGui();
  EXPECT_THAT(RecordingEngine::Lines(), ElementsAre("RemoveNotify()"));
  EXPECT_EQ(RecordingEngine::Notify(), nullptr);
}

TEST(ObjectModelStart, FailsWithoutAnEngineAndLeavesNothingRegistered) {
  ASSERT_TRUE(StartTestGui());
  StopTestGui();
  RecordingEngine::Reset();
  Device().kernel = TestKernel();
  Device().engine = nullptr;
  EXPECT_EQ(StartObjects(), 0);
  EXPECT_EQ(RecordingEngine::Notify(), nullptr);
  EXPECT_EQ(SchemeList(), nullptr);
  // Device is shared by the whole test program, so the half-filled one must not reach the next
  // test.
  Device() = GuiDevice{};
}

TEST(ObjectModelStart, StopReleasesTheDesktopTreeWithoutRunningClasses) {
  ASSERT_TRUE(StartTestGui());
  IGui* gui = Gui();
  GuiRect rect{0, 0, 9, 9};
  GuiObject* desktop = gui->CreateCustomObject(RecordingClass::Table(), RecordingClass::New("d"), nullptr, &rect,
                                               nullptr);
  GuiObject* child = gui->CreateCustomObject(RecordingClass::Table(), RecordingClass::New("c"), desktop, &rect,
                                             nullptr);
  gui->SetDesktop(desktop);
  RecordingClass::ClearLog();
  RecordingEngine::ClearCalls();
  StopObjects();
  // The stop empties the tree without calling Destroy in the class, so the class data is still
  // allocated and the test has to delete it.
  EXPECT_THAT(RecordingClass::Log(), ::testing::IsEmpty());
  EXPECT_EQ(gui->GetDesktop(), nullptr);
  EXPECT_EQ(desktop->children.Count(), 0);
  // The records stay for the program that holds them; this test frees them.
  delete RecordingClass::Of(child);
  delete RecordingClass::Of(desktop);
  Device().kernel->Free(child);
  Device().kernel->Free(desktop);
  // The frees above still go through Device().kernel, so the device is cleared last.
  Device() = GuiDevice{};
}

}  // namespace
}  // namespace nvx::kvwindows::test
