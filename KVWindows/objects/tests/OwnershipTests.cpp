// What a program made goes when it ends: the objects made on its thread
// (subtrees too), the listeners it added to others' objects; the desktop it
// replaced comes back; a thread unloaded by force is served nothing.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/objects/ObjectState.h"
#include "testing/gui/GuiFixture.h"
#include "platform/Thread.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows::test {
namespace {

using Ownership = GuiFixture;

int heard = 0;
int32_t Count(GuiObject*, int32_t, int32_t, void*) { return ++heard; }

// Runs the body on a thread of its own, as a program's Run; its thread id.
template <typename Body>
uint32_t OnProgramThread(Body body) {
  uint32_t id = 0;
  std::thread([&] {
    id = platform::CurrentThreadId();
    body();
  }).join();
  return id;
}

TEST_F(Ownership, AnEndedProgramLeavesNothingAndItsDesktopGoesBack) {
  GuiObject* before = MakeDesktop();
  GuiObject* kept = Recorded("kept", before, 0, 0, 10, 10);
  GuiObject *desktop = nullptr, *window = nullptr, *child = nullptr, *onOurs = nullptr;
  const uint32_t program = OnProgramThread([&] {
    desktop = Recorded("theirs", nullptr, 0, 0, 10, 10);
    gui->SetDesktop(desktop);
    window = Recorded("window", nullptr, 5, 5, 10, 10);
    child = Recorded("child", window, 1, 1, 3, 3);
    onOurs = Recorded("on ours", kept, 1, 1, 3, 3);
    gui->AddListener(kept, Count, nullptr);
    gui->PushModal(window);
    gui->SetFocus(child);
  });
  ASSERT_EQ(gui->GetDesktop(), desktop);
  ASSERT_EQ(ModalRoot(), window);
  {
    GuiHold hold;
    ForgetProgram(program, nullptr);
  }
  for (GuiObject* gone : {desktop, window, child, onOurs}) EXPECT_FALSE(IsLive(gone));
  EXPECT_TRUE(IsLive(kept));
  EXPECT_EQ(gui->GetDesktop(), before);
  EXPECT_EQ(ModalRoot(), nullptr);
  EXPECT_EQ(gui->GetFocus(), nullptr);
  EXPECT_EQ(gui->GetChild(kept, 0), nullptr);
  heard = 0;
  gui->Notify(kept, 1000, 0);
  EXPECT_EQ(heard, 0) << "the ended program's listener was called";
}

// A class whose Destroy touches its part, as a combo removes its listener
// from its list: the part must still be there when it runs.
struct Whole {
  GuiObject* part = nullptr;
};
int partsGoneFirst = 0;
const GuiClass wholeClass = {
    .Query = [](void*, int32_t) -> int32_t { return 0; },
    .GetMargins =
        [](GuiMargins* margins, void*) {
          *margins = {0, 0, 0, 0};
        },
    .Create = [](void*, GuiObject*, const void*) {},
    .Destroy =
        [](void* data) {
          auto* whole = static_cast<Whole*>(data);
          if (!IsLive(whole->part)) ++partsGoneFirst;
          delete whole;
        },
    .Draw = [](const DrawInfo*, void*) {},
    .HandleEvent = [](int32_t, void*, void*) -> int32_t { return 0; },
    .GetClassI = [](void*) -> void* { return nullptr; },
};

TEST_F(Ownership, AWholeIsDestroyedBeforeItsPartsWhateverTheOrderInMemory) {
  GuiObject* desktop = MakeDesktop();
  std::vector<GuiObject*> made;
  const uint32_t program = OnProgramThread([&] {
    GuiRect rect{0, 0, 40, 40};
    // Enough wholes that an order by address or hash puts some part first.
    for (int i = 0; i < 24; ++i) {
      auto* whole = new Whole;
      GuiObject* object = gui->CreateCustomObject(&wholeClass, whole, desktop, &rect, nullptr);
      // The part sits deeper than a child, and is made without a parent
      // first, as a combo's list inside its scroll pane.
      GuiObject* pane = Recorded("pane", object, 0, 0, 10, 10);
      whole->part = Recorded("part", nullptr, 0, 0, 5, 5);
      gui->AddChild(pane, whole->part);
      made.insert(made.end(), {object, pane, whole->part});
    }
    ComboParams combo{};
    combo.capacity = 8;
    made.push_back(gui->CreateObject(GUI_COMBO, desktop, &rect, &combo));
  });
  partsGoneFirst = 0;
  {
    GuiHold hold;
    ForgetProgram(program, nullptr);
  }
  EXPECT_EQ(partsGoneFirst, 0) << "a part was destroyed before the object that owns it";
  for (GuiObject* gone : made) EXPECT_FALSE(IsLive(gone));
  EXPECT_TRUE(IsLive(desktop));
  EXPECT_EQ(gui->GetChild(desktop, 0), nullptr);
}

TEST_F(Ownership, AProgramThatSetItsDesktopBackLeavesThatOne) {
  GuiObject* before = MakeDesktop();
  const uint32_t program = OnProgramThread([&] {
    GuiObject* theirs = Recorded("theirs", nullptr, 0, 0, 10, 10);
    gui->SetDesktop(theirs);
    gui->SetDesktop(before);
    gui->DestroyObject(theirs);
  });
  GuiHold hold;
  ForgetProgram(program, nullptr);
  EXPECT_EQ(gui->GetDesktop(), before);
  EXPECT_TRUE(IsLive(before));
}

TEST_F(Ownership, AThreadUnloadedByForceIsServedNothing) {
  MakeDesktop();
  uint32_t program = OnProgramThread([] {});
  {
    GuiHold hold;
    RefuseThread(program);
  }
  // Thread ids are the system's: the refused one is simulated by this test's
  // own id, as the kernel would see a forcibly unloaded program's thread.
  const uint32_t self = platform::CurrentThreadId();
  {
    GuiHold hold;
    RefuseThread(self);
  }
  GuiRect rect{0, 0, 9, 9};
  EXPECT_EQ(gui->CreateObject(GUI_PANEL, nullptr, &rect, nullptr), nullptr);
  EXPECT_EQ(gui->GetDesktop(), nullptr);
  {
    GuiHold hold;
    ServeThreadAgain(self);
    ServeThreadAgain(program);
  }
  EXPECT_NE(gui->GetDesktop(), nullptr);
}

}  // namespace
}  // namespace nvx::kvwindows::test
