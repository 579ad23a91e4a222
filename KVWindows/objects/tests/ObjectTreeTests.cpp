/*
 * Checks the life of objects in the tree: creation, parent and child links, sibling order,
 * destruction, and the answers for null objects or lack of memory. Child 0 is the front-most and a
 * new child goes in front, so index order is the reverse of creation order. Several tests build a
 * small tree from RecordingClass objects and compare its log, which fixes the order of events as
 * well as their content. Top-level objects have no parent to take them down, so the tests destroy
 * their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "testing/gui/GuiFixture.h"
#include "testing/TestKernel.h"

namespace nvx::kvwindows::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ObjectTree = GuiFixture;

TEST_F(ObjectTree, EverySlotIsFilledExceptTheThreeEmptyOnes) {
  // Reads the interface as a plain array of function pointers, so the check goes by position: a
  // slot added or removed in the middle shifts the later ones and moves the empty slots 20, 21 and
  // 41.
  auto* slots = reinterpret_cast<void (**)()>(gui);
  for (int slot = 0; slot < 45; ++slot) {
    const bool empty = slot == 20 || slot == 21 || slot == 41;
    EXPECT_EQ(slots[slot] == nullptr, empty) << "slot " << slot;
  }
}

TEST_F(ObjectTree, NullObjectsGetTheNullAnswersAndChangeNothing) {
  // Known values, so the checks below can show that the getters leave the caller's rect and
  // margins as they were.
  GuiRect rect{1, 2, 3, 4};
  GuiMargins margins{5, 6, 7, 8};
  EXPECT_EQ(gui->GetWidth(nullptr), -1);
  EXPECT_EQ(gui->GetHeight(nullptr), -1);
  EXPECT_EQ(gui->GetX(nullptr), -1);
  EXPECT_EQ(gui->GetY(nullptr), -1);
  EXPECT_EQ(gui->GetType(nullptr), -1);
  EXPECT_EQ(gui->GetFlags(nullptr), 0);
  EXPECT_EQ(gui->GetFont(nullptr), kTestFont);
  EXPECT_EQ(gui->GetText(nullptr), nullptr);
  EXPECT_EQ(gui->GetParent(nullptr), nullptr);
  EXPECT_EQ(gui->GetChild(nullptr, 0), nullptr);
  EXPECT_EQ(gui->GetClassI(nullptr), nullptr);
  EXPECT_EQ(gui->GetClassData(nullptr), nullptr);
  EXPECT_EQ(gui->SetFocus(nullptr), 0);
  EXPECT_EQ(gui->PushModal(nullptr), -1);
  EXPECT_EQ(gui->AddListener(nullptr, nullptr, nullptr), 0);
  gui->GetRect(nullptr, &rect);
  gui->GetScreenRect(nullptr, &rect);
  gui->GetClientScreenRect(nullptr, &rect);
  gui->GetMargins(nullptr, &margins);
  EXPECT_EQ(rect.x1, 1);
  EXPECT_EQ(margins.left, 5);
  // These setters give no answer to check; what counts is that the calls return and leave the
  // focus, the desktop and the modal queue empty.
  gui->SetWidth(nullptr, 1);
  gui->SetHeight(nullptr, 1);
  gui->SetX(nullptr, 1);
  gui->SetY(nullptr, 1);
  gui->SetRect(nullptr, &rect);
  gui->SetText(nullptr, "x");
  gui->SetFlags(nullptr, -1, -1);
  gui->SetFont(nullptr, 3);
  gui->AddChild(nullptr, nullptr);
  gui->RemoveChild(nullptr, nullptr);
  gui->BringToFront(nullptr);
  gui->SendToBack(nullptr);
  gui->RemoveListener(nullptr, nullptr);
  gui->Notify(nullptr, 1000, 0);
  gui->DestroyObject(nullptr);
  gui->PopModal(-1);
  gui->RedrawDesktop();
  EXPECT_EQ(gui->GetFocus(), nullptr);
  EXPECT_EQ(gui->GetDesktop(), nullptr);
  EXPECT_EQ(ModalRoot(), nullptr);
}

TEST_F(ObjectTree, TypesWithoutAClassGiveNoObject) {
  GuiRect rect{0, 0, 9, 9};
  for (int32_t type : {8, -1, 11, 99}) EXPECT_EQ(gui->CreateObject(type, nullptr, &rect, nullptr), nullptr) << type;
  EXPECT_EQ(gui->CreateCustomObject(nullptr, nullptr, nullptr, &rect, nullptr), nullptr);
}

TEST_F(ObjectTree, RunningOutOfMemoryGivesNoObjectAndKeepsNothing) {
  Device().kernel = TestKernel();  // counts its allocations
  GuiRect rect{0, 0, 9, 9};
  // The class data, the record, then the two node pools (lists work without them).
  for (int allowed : {0, 1, 2, 3}) {
    nvx::test::TestKernel::ResetCounts();
    nvx::test::TestKernel::failAfter = allowed;
    GuiObject* panel = gui->CreateObject(GUI_PANEL, nullptr, &rect, nullptr);
    // With 0 the class data fails, and with 1 the record does, after the class data was allocated.
    // From 2 on the object exists, because the list pools are optional.
    EXPECT_EQ(panel != nullptr, allowed >= 2) << allowed;
    // The limit comes off before the destroy. For 0 and 1 panel is null, and DestroyObject does
    // nothing then.
    nvx::test::TestKernel::failAfter = -1;
    gui->DestroyObject(panel);
    // Equal counts show that a failed creation gave back what it had already taken, such as the
    // class data when allowed is 1.
    EXPECT_EQ(nvx::test::TestKernel::allocs, nvx::test::TestKernel::frees) << allowed;
  }
  Device().kernel = TestKernel();
}

TEST_F(ObjectTree, ANewObjectStartsVisibleEnabledInTheSchemeFontWithItsRect) {
  RecordingEngine::SetBufferCount(3);  // read at start: the fixture's count stays 2
  GuiObject* object = Recorded("a", nullptr, 10, 20, 30, 40);
  EXPECT_EQ(gui->GetFlags(object), GF_ENABLED | GF_VISIBLE);
  EXPECT_EQ(gui->GetFont(object), kTestFont);
  EXPECT_EQ(gui->GetX(object), 10);
  EXPECT_EQ(gui->GetY(object), 20);
  EXPECT_EQ(gui->GetWidth(object), 30);
  EXPECT_EQ(gui->GetHeight(object), 40);
  GuiRect rect{};
  gui->GetRect(object, &rect);
  EXPECT_EQ(rect.x2, 39);
  EXPECT_EQ(rect.y2, 59);
  // One redraw for each screen buffer, 2 in the fixture, though the engine now reports 3.
  EXPECT_EQ(object->redrawCount, 2);
  EXPECT_EQ(object->layoutDirty, 1);
  EXPECT_EQ(gui->GetClassData(object), RecordingClass::Of(object));
  EXPECT_EQ(gui->GetParent(object), nullptr);
  gui->DestroyObject(object);
}

TEST_F(ObjectTree, ANewChildIsTheFrontMostAndBothSidesAreTold) {
  GuiObject* parent = Recorded("parent", nullptr, 0, 0, 100, 100);
  GuiObject* older = Recorded("older", parent, 0, 0, 10, 10);
  RecordingClass::ClearLog();
  GuiObject* newer = Recorded("newer", parent, 0, 0, 10, 10);
  // The parent hears of the child before the child hears of the parent.
  EXPECT_THAT(RecordingClass::Log(),
              ElementsAre("newer Create", "parent EvChildAdded(newer)", "newer EvParentSet(parent)"));
  EXPECT_EQ(gui->GetChild(parent, 0), newer);
  EXPECT_EQ(gui->GetChild(parent, 1), older);
  EXPECT_EQ(gui->GetChild(parent, 2), nullptr);
  EXPECT_EQ(gui->GetChild(parent, -1), nullptr);
  EXPECT_EQ(gui->GetParent(newer), parent);
  gui->DestroyObject(parent);
}

TEST_F(ObjectTree, AddChildMovesAnObjectBetweenParents) {
  GuiObject* first = Recorded("first", nullptr, 0, 0, 100, 100);
  GuiObject* second = Recorded("second", nullptr, 0, 0, 100, 100);
  GuiObject* child = Recorded("child", first, 0, 0, 10, 10);
  GuiObject* sibling = Recorded("sibling", second, 0, 0, 10, 10);
  RecordingClass::ClearLog();
  gui->AddChild(second, child);
  // The old parent lets go before the new one takes the child in, so the child does not sit in two
  // lists at once.
  EXPECT_THAT(RecordingClass::Log(),
              ElementsAre("first EvChildRemoved(child)", "second EvChildAdded(child)", "child EvParentSet(second)"));
  EXPECT_EQ(gui->GetChild(first, 0), nullptr);
  EXPECT_EQ(gui->GetChild(second, 0), child);
  EXPECT_EQ(gui->GetChild(second, 1), sibling);
  gui->DestroyObject(first);
  gui->DestroyObject(second);
}

TEST_F(ObjectTree, RemoveChildOfAnotherParentsChildLeavesTheListAlone) {
  GuiObject* first = Recorded("first", nullptr, 0, 0, 100, 100);
  GuiObject* second = Recorded("second", nullptr, 0, 0, 100, 100);
  GuiObject* a = Recorded("a", first, 0, 0, 10, 10);
  GuiObject* b = Recorded("b", second, 0, 0, 10, 10);  // the same list id in another list
  ASSERT_EQ(a->listId, b->listId);
  // List ids are unique only within one list. A removal that trusted b's id alone would take a out
  // of first.
  gui->RemoveChild(first, b);
  EXPECT_EQ(gui->GetChild(first, 0), a);
  gui->RemoveChild(first, a);
  EXPECT_EQ(gui->GetChild(first, 0), nullptr);
  EXPECT_EQ(a->listId, -1);
  EXPECT_EQ(gui->GetParent(a), nullptr);
  // a has no parent any more, so destroying first would not free it.
  gui->DestroyObject(a);
  gui->DestroyObject(first);
  gui->DestroyObject(second);
}

TEST_F(ObjectTree, BringToFrontAndSendToBackReorderSiblingsAndRedraw) {
  GuiObject* parent = Recorded("parent", nullptr, 0, 0, 100, 100);
  GuiObject* c = Recorded("c", parent, 0, 0, 10, 10);
  GuiObject* b = Recorded("b", parent, 0, 0, 10, 10);
  GuiObject* a = Recorded("a", parent, 0, 0, 10, 10);
  c->redrawCount = 0;
  // By creation the order from front to back is a, b, c; this makes it c, a, b, and sending a to
  // the back then gives c, b, a.
  gui->BringToFront(c);
  EXPECT_EQ(c->redrawCount, 2);
  EXPECT_EQ(gui->GetChild(parent, 0), c);
  EXPECT_EQ(gui->GetChild(parent, 1), a);
  EXPECT_EQ(gui->GetChild(parent, 2), b);
  gui->SendToBack(a);
  EXPECT_EQ(gui->GetChild(parent, 1), b);
  EXPECT_EQ(gui->GetChild(parent, 2), a);
  parent->redrawCount = 0;
  gui->BringToFront(parent);  // no parent: nothing changes
  EXPECT_EQ(parent->redrawCount, 0);
  gui->DestroyObject(parent);
}

TEST_F(ObjectTree, DestroyRunsTheParentsDestroyFirstAndChildrenDoNotReportToIt) {
  GuiObject* root = Recorded("root", nullptr, 0, 0, 100, 100);
  GuiObject* parent = Recorded("parent", root, 0, 0, 50, 50);
  Recorded("back", parent, 0, 0, 10, 10);
  GuiObject* front = Recorded("front", parent, 0, 0, 10, 10);
  Recorded("grandchild", front, 0, 0, 5, 5);
  RecordingClass::ClearLog();
  gui->DestroyObject(parent);
  // root hears only of parent, the object that was destroyed. Below it the walk goes depth first
  // from front to back, so grandchild goes before back, and no EvChildRemoved reaches the dying
  // parents.
  EXPECT_THAT(RecordingClass::Log(), ElementsAre("root EvChildRemoved(parent)", "parent Destroy", "front Destroy",
                                                 "grandchild Destroy", "back Destroy"));
  EXPECT_EQ(gui->GetChild(root, 0), nullptr);
  gui->DestroyObject(root);
}

TEST_F(ObjectTree, DestroyingTheFocusAndTheHoverObjectClearsThemSilently) {
  GuiObject* root = Recorded("root", nullptr, 0, 0, 100, 100);
  GuiObject* child = Recorded("child", root, 0, 0, 10, 10);
  ASSERT_EQ(gui->SetFocus(child), 1);
  SetHoverObject(child);
  RecordingClass::ClearLog();
  gui->DestroyObject(root);
  EXPECT_EQ(gui->GetFocus(), nullptr);
  EXPECT_EQ(HoverObject(), nullptr);
  // The filter covers events only: child may still run its Destroy, but it hears no EvFocusLost.
  EXPECT_THAT(RecordingClass::LogOf("child Ev"), IsEmpty());
}

TEST_F(ObjectTree, TypeAndOwnTableComeFromTheClass) {
  GuiObject* object = Recorded("a", nullptr, 0, 0, 10, 10);
  // GetType passes on what the class answers to QueryType, so an arbitrary value serves as the
  // type here.
  RecordingClass::Of(object)->queries[QueryType] = 42;
  EXPECT_EQ(gui->GetType(object), 42);
  EXPECT_EQ(gui->GetClassI(object), nullptr);
  gui->DestroyObject(object);
}

}  // namespace
}  // namespace nvx::kvwindows::test
