// What a program made goes when it ends: the objects made on its thread
// (subtrees too), the listeners it added to others' objects; the desktop it
// replaced comes back; a thread unloaded by force is served nothing.
#include <gtest/gtest.h>

#include <thread>

#include "KVWindows/module/GuiLock.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/objects/ObjectState.h"
#include "KVWindows/testing/GuiFixture.h"
#include "platform/Thread.h"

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
