// Objects a listener destroys while a frame runs: the input pass may still
// hold them between two events of one click, so their records outlive the
// event and go when the frame ends.
#include <gtest/gtest.h>

#include "KVWindows/input/Input.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "testing/gui/GuiFixture.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

using test::GuiFixture;

struct Closer {
  IGui* gui;
  GuiObject* window;
  int clicksBeforeClosing;
  int clicks = 0;
};

int32_t CloseOnClick(GuiObject*, int32_t code, int32_t, void* user) {
  auto* closer = static_cast<Closer*>(user);
  if (code == BUTTON_CLICKED && ++closer->clicks == closer->clicksBeforeClosing) {
    closer->gui->DestroyObject(closer->window);
    closer->window = nullptr;
  }
  return 0;
}

class DestroyDuringFrame : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    ASSERT_TRUE(test::UseTestControllers());
    desktop = MakeDesktop();
    window = Create(GUI_WINDOW, desktop, 100, 100, 200, 150);
    ButtonParams params{.mode = BUTTON_TEXT, .text = {.caption = "Close", .boxOnRight = 0}};
    button = Create(GUI_BUTTON, window, 20, 20, 80, 20, &params);
  }
  // A press and release on the button at the two times.
  void Click(uint32_t press, uint32_t release) {
    GuiRect rect{};
    gui->GetScreenRect(button, &rect);
    MoveMouseTo((rect.x1 + rect.x2) / 2, (rect.y1 + rect.y2) / 2, press);
    MouseButton(0, false, press);
    MouseButton(0, true, release);
  }

  GuiObject* desktop = nullptr;
  GuiObject* window = nullptr;
  GuiObject* button = nullptr;
};

// The second release of a double click sends EvMouseUp and then
// EvDoubleClick to the same object; the first closes the window.
TEST_F(DestroyDuringFrame, AWindowClosedByTheReleaseOfADoubleClickIsNotTouchedAfterwards) {
  Closer closer{gui, window, 2};
  gui->AddListener(button, CloseOnClick, &closer);
  Click(10, 12);
  Click(14, 16);
  RenderFrame(20);
  EXPECT_EQ(closer.clicks, 2);
  EXPECT_EQ(gui->GetChild(desktop, 0), nullptr);
  RenderFrame(30);  // the records are gone and nothing refers to them
  EXPECT_EQ(gui->GetFocus(), nullptr);
}

TEST_F(DestroyDuringFrame, AnObjectDestroyedInAFrameTakesNoFurtherEvents) {
  Closer closer{gui, window, 1};
  gui->AddListener(button, CloseOnClick, &closer);
  HoldDestroyedObjects();
  Click(10, 12);
  InputPass(20);
  EXPECT_EQ(closer.clicks, 1);
  PointerEvent pointer{0, 0, 0, 0};
  EXPECT_EQ(SendEvent(button, EvMouseUp, &pointer), 0);  // the record is still there, without its class
  EXPECT_EQ(gui->GetType(button), 0);
  EXPECT_EQ(gui->GetClassData(button), nullptr);
  ReleaseHeldObjects();
}

TEST_F(DestroyDuringFrame, OutsideAFrameTheRecordGoesAtOnce) {
  gui->DestroyObject(window);
  EXPECT_EQ(gui->GetChild(desktop, 0), nullptr);
  HoldDestroyedObjects();
  HoldDestroyedObjects();  // a frame drawn from inside a listener
  GuiObject* other = Create(GUI_WINDOW, desktop, 0, 0, 50, 50);
  gui->DestroyObject(other);
  ReleaseHeldObjects();
  EXPECT_EQ(gui->GetType(other), 0);  // still held: the outer frame runs
  ReleaseHeldObjects();
}

// A class whose objects destroy themselves when they get or lose the focus.
struct SelfDestroying {
  IGui* gui;
  GuiObject* object;
  int32_t onEvent;
};

int32_t DestroyOnEvent(int32_t code, void*, void* classData) {
  auto* data = static_cast<SelfDestroying*>(classData);
  if (code == data->onEvent) data->gui->DestroyObject(data->object);
  return 1;
}

void RememberObject(void* classData, GuiObject* object, const void*) {
  static_cast<SelfDestroying*>(classData)->object = object;
}
void FreeData(void* classData) { delete static_cast<SelfDestroying*>(classData); }

constexpr GuiClass kSelfDestroying = {.Query = nullptr,
                                      .GetMargins = nullptr,
                                      .Create = RememberObject,
                                      .Destroy = FreeData,
                                      .Draw = nullptr,
                                      .HandleEvent = DestroyOnEvent,
                                      .GetClassI = nullptr};

TEST_F(DestroyDuringFrame, AnObjectDestroyedByItsOwnFocusEventIsNotFocusedOrTouchedAfterwards) {
  for (int32_t event : {EvFocusLost, EvFocusGained}) {
    SCOPED_TRACE(event);
    const GuiRect rect{0, 0, 9, 9};
    GuiObject* dying = gui->CreateCustomObject(&kSelfDestroying, new SelfDestroying{gui, nullptr, event}, desktop,
                                               &rect, nullptr);
    if (event == EvFocusLost) {
      ASSERT_EQ(gui->SetFocus(dying), 1);
      EXPECT_EQ(gui->SetFocus(window), 1);  // the old focus goes while it hears of the move
      EXPECT_EQ(gui->GetFocus(), window);
    } else {
      EXPECT_EQ(gui->SetFocus(dying), 0);
      EXPECT_EQ(gui->GetFocus(), window);
      EXPECT_TRUE(gui->GetFlags(window) & GF_FOCUSED);
    }
    EXPECT_EQ(gui->GetChild(desktop, 0), window);
  }
}

}  // namespace
}  // namespace nvx::kvwindows
