// RunSetup: its failures, the groups and the registration of components,
// the desktop's layout, choosing groups and components, and leaving.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Setup/SetupGroups.h"
#include "Setup/SetupPage.h"
#include "Setup/tests/SetupFixture.h"

namespace nvx::setup::test {
namespace {

using SetupDialogTest = SetupFixture;

// Tells where the dialog filed fake component n: the first listed record whose setup table is that
// component's own. "(none)" means it is listed without a group, "(not listed)" that the dialog
// dropped it, so a test can tell the two apart. Call it from a step while the dialog runs, because
// the component list is empty again once RunSetup returns.
std::string GroupOf(int n) {
  for (void* item = Components().First(); item; item = Components().Next()) {
    auto* c = static_cast<SetupComponent*>(item);
    if (c->setup == FakeComponent::Get(n).Table()) return c->group ? c->group->name : "(none)";
  }
  return "(not listed)";
}

// Reads the rows back through the list box's own class table, so the order is the one the list
// shows, not the order of registration. The titles are copied into strings and can be compared
// after the dialog has gone.
std::vector<std::string> ListedTitles() {
  std::vector<std::string> titles;
  GuiObject* list = Dialog().componentList;
  auto* table = static_cast<IListBox*>(Dialog().gui->GetClassI(list));
  for (int32_t i = 0; i < table->GetItemCount(list); ++i) titles.push_back(table->GetItemText(list, i));
  return titles;
}

std::vector<std::string> GroupButtons() {
  std::vector<std::string> names;
  for (void* item = Dialog().groups.First(); item; item = Dialog().groups.Next())
    names.push_back(static_cast<SetupGroup*>(item)->name);
  return names;
}

// One way for RunSetup to fail before its first frame. The script switches the fault on, message
// is the whole line expected in the print record, and releases is the expected count of both opens
// and releases of the GUI device: 0 where no device was obtained, 1 where the failure came after
// the open.
struct FailureCase {
  const char* what;
  std::function<void()> script;
  const char* message;
  int releases;
};

TEST_F(SetupDialogTest, EveryFailureBeforeTheLoopIsUndoneWithItsLine) {
  const FailureCase cases[] = {
      {"no GUI", [] { GuiFaults::SetGuiRunning(false); }, "Setup: No GUI is running!\n", 0},
      {"no interface", [] { GuiFaults::SetOpenFails(true); },
       "Setup: Can't use running GUI! No interface available!!\n", 0},
      {"no special interface", [] { GuiFaults::SetNoSpecialInterface(true); },
       "Setup: Can't use running GUI! No special-interface available!!\n", 1},
      {"a GUI without the slots the dialog needs", [] { GuiFaults::SetIncompleteGui(true); },
       "Setup: Can't use running GUI! No special-interface available!!\n", 1},
      {"no sprites", [] { GuiFaults::SetArchiveMissing(true); }, "Setup: Can't load sprites!\n", 1},
      {"no desktop", [] { GuiFaults::SetFailType(GUI_PANEL); }, "Setup: Error while initializing setup desktop!\n", 1},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's fault and counters. It has to come before the script, which would
    // otherwise lose the fault it sets.
    GuiFaults::Reset();
    PrintRecorder::Clear();
    c.script();
    EXPECT_EQ(Run({}, nullptr), 0);
    // Compares the whole record, so a second message printed on the way out fails the case too.
    EXPECT_EQ(PrintRecorder::Lines(), std::vector<std::string>{c.message});
    EXPECT_EQ(GuiFaults::Opens(), c.releases);
    EXPECT_EQ(GuiFaults::Releases(), c.releases);
    EXPECT_EQ(GuiFaults::Frames(), 0);
    EXPECT_EQ(GuiFaults::OpenArchives(), 0);
    EXPECT_EQ(leftBlocks, 0);
    // The desktop shown before the dialog must still be the current one, also in the last case,
    // where the failure comes while the setup desktop is being made.
    EXPECT_EQ(gui->GetDesktop(), initialDesktop);
  }
}

// "graphic" and "SOUND" find their groups despite the case, and the group's own spelling comes
// back. "Weather" names no group, so that component falls to "System", the default when the ini
// names none.
TEST_F(SetupDialogTest, ComponentsLandInTheirGroupIgnoringCaseElseInTheDefaultGroup) {
  FakeComponent::Get(0).SetEntries(Heading("graphic", "Engine"));
  FakeComponent::Get(1).SetEntries(Heading("Weather", "Clouds"));
  FakeComponent::Get(2).SetEntries(Heading("SOUND", "Mixer"));
  std::vector<std::string> groups;
  // The groups are read inside the step, while the records exist. This step never presses "Done",
  // so it repeats until Run's frame limit does: frames count from 0 and frame 51 is the first
  // above 50.
  ASSERT_EQ(Run({0, 1, 2}, [&](int) { groups = {GroupOf(0), GroupOf(1), GroupOf(2)}; }), 1);
  EXPECT_EQ(groups, (std::vector<std::string>{"Graphic", "System", "Sound"}));
}

TEST_F(SetupDialogTest, GeneralGroupOfTheIniIsTheDefaultGroup) {
  // SetUp has already started the module with an ini that lacks GeneralGroup, so it is unloaded
  // and loaded again with the new text. Load also resets the fake components, which is why their
  // entries are set after it.
  Unload();
  Load("[General]\r\nGeneralGroup = \"sound\"\r\n");
  FakeComponent::Get(0).SetEntries(Heading("Weather", "Clouds"));
  std::string group;
  ASSERT_EQ(Run({0}, [&](int) { group = GroupOf(0); }), 1);
  EXPECT_EQ(group, "Sound");
}

// With one of its sprites gone, "Graphic" drops out of the button row and the other seven keep
// their order. A component asking for it is treated like one with an unknown group and lands in
// "System".
TEST_F(SetupDialogTest, AGroupMissingASpriteHasNoButtonAndItsComponentsGoToTheDefaultGroup) {
  GuiFaults::RemoveSprite("Graphic_OVER");
  FakeComponent::Get(0).SetEntries(Heading("Graphic", "Engine"));
  std::vector<std::string> buttons;
  std::string group;
  ASSERT_EQ(Run({0}, [&](int) { buttons = GroupButtons(), group = GroupOf(0); }), 1);
  EXPECT_EQ(buttons, (std::vector<std::string>{"System", "Sound", "Controls", "Programs", "Network", "Other", "Game"}));
  EXPECT_EQ(group, "System");
  EXPECT_EQ(PrintRecorder::Count("Setup: Can't load sprite for group button: Graphic!\n"), 1);
  EXPECT_EQ(GuiFaults::LoadedSprites(), 0);  // the two loaded ones were freed, the others at the end
}

// Component 0 has a group and a title but no description, component 1 has null entries, and only
// component 2 is complete. The others are left out silently: the print record stays empty.
TEST_F(SetupDialogTest, ComponentsWithoutGroupTitleOrDescriptionAreNotListed) {
  FakeComponent::Get(0).SetEntries({{nullptr, "System", SE_GROUP}, {nullptr, "No description", SE_TITLE}});
  FakeComponent::Get(1).SetNullEntries();
  FakeComponent::Get(2).SetEntries(Heading("System", "Kept"));
  std::vector<std::string> titles;
  ASSERT_EQ(Run({0, 1, 2}, [&](int) { titles = ListedTitles(); }), 1);
  EXPECT_EQ(titles, std::vector<std::string>{"Kept"});
  EXPECT_EQ(PrintRecorder::Lines().size(), 0u);
}

TEST_F(SetupDialogTest, LaysTheDesktopOutFromItsScreenRect) {
  std::vector<GuiRect> rects;
  float doneWidth = 0, doneHeight = 0, groupWidth = 0, headingBottom = 0, frameAbove = 0;
  ASSERT_EQ(Run({},
                [&](int) {
                  DialogState& d = Dialog();
                  // This order fixes the indices used below: 0 "Done", 1 page, 2 components, 3
                  // description, 4 the components heading.
                  for (GuiObject* o : {d.done, d.pagePane, d.componentPane, d.descriptionPane, d.componentsLabel})
                    rects.push_back(Rect(o));
                  doneWidth = gui->GetWidth(d.done);
                  doneHeight = gui->GetHeight(d.done);
                  for (void* item = d.groups.First(); item; item = d.groups.Next())
                    groupWidth = std::max(groupWidth, gui->GetWidth(static_cast<SetupGroup*>(item)->button));
                  headingBottom = std::max(Rect(d.componentsLabel).y2, Rect(d.infoLabel).y2);
                  GuiRect screen{};
                  gui->GetScreenRect(d.componentPane, &screen);
                  // The frame is drawn outside the pane's own rectangle, so its top lies above the
                  // pane's. The difference is the frame's thickness there, which the expected top
                  // of the upper panes has to include.
                  frameAbove = screen.y1 - d.componentPane->decorationRect.y1;
                  PressDone();
                }),
            1);
  // Five, because the step presses "Done" in the first frame; each further frame would append five
  // more.
  ASSERT_EQ(rects.size(), 5u);
  EXPECT_EQ(groupWidth, 64) << "the group buttons take their sprites' size";
  EXPECT_GT(frameAbove, 0) << "the panes are framed";
  // The left column is the wider of "Done" and the group buttons, 5 in and
  // 10 apart; the page starts at 0.4 of the height, the panes above split
  // the rest in the middle; they begin 3 under the headings' frame.
  const float left = std::max(doneWidth, groupWidth) + 5 + 10;
  // The desktop runs from 0,0 to 799,599 with inclusive ends, so split is trunc(0.4 x 599) =
  // trunc(239.6) = 239, and the upper panes end 10 above it at 229. If "Done" is no wider than the
  // 64 of the group buttons, left is 64 + 15 = 79 and middle is trunc(0.5 x 878) = 439, so the
  // info pane starts at 454.
  const float split = 239, middle = std::trunc(0.5f * (left + 799));
  EXPECT_EQ(rects[0].x1, 5);
  EXPECT_EQ(rects[0].y1, 599 - 5 - doneHeight);
  const float top = headingBottom + 3 + frameAbove;
  const GuiRect page{left, split, 793, 593}, list{left, top, middle, 229}, info{middle + 15, top, 793, 229};
  for (auto [got, want] : {std::pair{rects[1], page}, {rects[2], list}, {rects[3], info}}) {
    EXPECT_EQ(got.x1, want.x1);
    EXPECT_EQ(got.y1, want.y1);
    EXPECT_EQ(got.x2, want.x2);
    EXPECT_EQ(got.y2, want.y2);
  }
  EXPECT_EQ(rects[4].x1, left + 15);
  EXPECT_EQ(rects[4].y1, 3);
}

TEST_F(SetupDialogTest, AChangedDesktopRectLaysTheDesktopOutAgain) {
  GuiRect page{};
  ASSERT_EQ(Run({},
                [&](int) {
                  kvwindows::test::RecordingEngine::SetScreenSize(1024, 768);
                  const GuiRect screen{0, 0, 1023, 767};
                  // The page's rectangle is read right after this call, in the same step, so the
                  // new layout must be done within SetRect and not in a later frame.
                  gui->SetRect(Dialog().desktop, &screen);
                  page = Rect(Dialog().pagePane);
                  PressDone();
                }),
            1);
  EXPECT_EQ(page.x2, 1023 - 6);
  EXPECT_EQ(page.y2, 767 - 6);
  EXPECT_EQ(page.y1, 306);  // trunc(0.4 x 767)
}

// The first list is taken before any button is touched, which shows that "System" is selected from
// the start. Its two "Graphic" components are registered as "Windows", "Engine" and must come out
// sorted.
TEST_F(SetupDialogTest, GroupButtonsSelectTheirGroupAndTheSelectedOneStaysOn) {
  FakeComponent::Get(0).SetEntries(Heading("System", "Kernel"));
  FakeComponent::Get(1).SetEntries(Heading("Graphic", "Windows"));
  FakeComponent::Get(2).SetEntries(Heading("Graphic", "Engine"));
  std::vector<std::string> first, second;
  bool systemOff = false, graphicOn = false;
  ASSERT_EQ(Run({0, 1, 2},
                [&](int) {
                  first = ListedTitles();
                  SetupGroup* system = &GroupRecords()[0];
                  SetupGroup* graphic = &GroupRecords()[1];
                  // Imitates a click in two parts, first the button's state and then the
                  // notification the dialog reacts to. The dialog itself has to switch the
                  // "System" button off.
                  ButtonTable(graphic->button)->SetChecked(graphic->button, 1);
                  gui->Notify(graphic->button, BUTTON_ON, 0);
                  second = ListedTitles();
                  systemOff = !ButtonTable(system->button)->IsChecked(system->button);
                  // A second click on the selected button would turn it off. The dialog must
                  // answer BUTTON_OFF by checking it again, so that one group stays selected.
                  ButtonTable(graphic->button)->SetChecked(graphic->button, 0);
                  gui->Notify(graphic->button, BUTTON_OFF, 0);
                  graphicOn = ButtonTable(graphic->button)->IsChecked(graphic->button) &&
                              Dialog().selectedGroup == graphic;
                  PressDone();
                }),
            1);
  EXPECT_EQ(first, std::vector<std::string>{"Kernel"});
  EXPECT_EQ(second, (std::vector<std::string>{"Engine", "Windows"}));
  EXPECT_TRUE(systemOff);
  EXPECT_TRUE(graphicOn);
}

TEST_F(SetupDialogTest, ChoosingAComponentShowsItsDescriptionAndPage) {
  auto entries = Heading("System", "Kernel");
  entries.push_back({"Fast", "1", SE_CHECK});
  FakeComponent::Get(0).SetEntries(entries);
  FakeComponent::Get(1).SetEntries(Heading("System", "Archiver"));
  std::string description;
  bool pageShown = false;
  ASSERT_EQ(Run({0, 1},
                [&](int) {
                  // Sorted: "Archiver" is row 0 and was chosen with the group; pick "Kernel".
                  gui->Notify(Dialog().componentList, LIST_SELECTION_CHANGED, 1);
                  description = Text(Dialog().description);
                  SetupPage* shown = Dialog().page;
                  bool inPane = false;
                  // Climbs from the page's object through its parents, since the page need not be
                  // a direct child of the pane. With no page shown the loop does not run and
                  // inPane stays false.
                  for (GuiObject* o = shown ? shown->object : nullptr; o; o = gui->GetParent(o))
                    inPane = inPane || o == Dialog().pagePane;
                  // The component has four entries but one row: group, title and description make
                  // no rows, only the "Fast" check box does.
                  pageShown = inPane && (gui->GetFlags(Dialog().pagePane) & GF_VISIBLE) && shown->rowCount == 1 &&
                              gui->GetType(shown->rows[0].controls[0]) == GUI_BUTTON &&
                              Text(shown->rows[0].controls[0]) == "Fast";
                  PressDone();
                }),
            1);
  EXPECT_EQ(description, "About it");
  EXPECT_TRUE(pageShown);
}

TEST_F(SetupDialogTest, DoneHasEscapeAsHotKeyAndLeavingGivesTheGuiBackAsItWas) {
  FakeComponent::Get(0).SetEntries(Heading("System", "Kernel"));
  std::string doneName;
  ASSERT_EQ(Run({0},
                [&](int frame) {
                  // The key is queued once; later frames do nothing, so the dialog has to end
                  // through its own handling of the hot key.
                  if (frame != 0) return;
                  doneName = Text(Dialog().done);
                  const uint32_t now = kernel->GetTime();
                  kvwindows::test::TestKeyboard().QueueButton(kvwindows::test::TestKey("ESC"), false, now);
                  kvwindows::test::TestKeyboard().QueueButton(kvwindows::test::TestKey("ESC"), true, now);
                }),
            1);
  EXPECT_EQ(doneName, "Done");
  // Had the limit in Run pressed "Done" in frame 51, the count would be 52.
  EXPECT_LT(GuiFaults::Frames(), 50) << "ESC, not the frame limit, pressed Done";
  EXPECT_EQ(gui->GetDesktop(), initialDesktop);
  // Run takes both block counts while its own component list is alive, so the list's memory does
  // not enter the difference.
  EXPECT_EQ(leftBlocks, 0);
  EXPECT_EQ(GuiFaults::LoadedSprites(), 0);
  EXPECT_EQ(GuiFaults::OpenArchives(), 0);
  EXPECT_EQ(GuiFaults::Releases(), GuiFaults::Opens());
  EXPECT_EQ(Components().Count(), 0);
}

// Pressed in the first frame, "Done" ends the dialog after that frame.
TEST_F(SetupDialogTest, DoneEndsTheDialogAfterTheFrameItWasPressedIn) {
  ASSERT_EQ(Run({}, [](int) { PressDone(); }), 1);
  // The frame in which "Done" is pressed still runs to its end and is counted, but no second one
  // starts.
  EXPECT_EQ(GuiFaults::Frames(), 1);
  EXPECT_EQ(gui->GetDesktop(), initialDesktop);
}

TEST_F(SetupDialogTest, ALeaveRequestOnTheDesktopEndsTheDialogAsDoneDoes) {
  ASSERT_EQ(Run({},
                [&](int frame) {
                  // While the dialog runs the current desktop is the dialog's own, not the test's.
                  // Sent in frame 2, the third frame, the request gives a count of 3.
                  if (frame == 2) gui->Notify(gui->GetDesktop(), kSetupLeaveRequest, 0);
                }),
            1);
  EXPECT_EQ(GuiFaults::Frames(), 3);
  EXPECT_EQ(gui->GetDesktop(), initialDesktop);
}

TEST_F(SetupDialogTest, ASecondDialogWhileOneRunsIsRefused) {
  // Starts at -1, so that the 0 of a refused call differs from a step that never ran.
  NvxFlag inner = -1;
  ASSERT_EQ(Run({},
                [&](int) {
                  // The nested call must leave the running dialog intact: the outer one still
                  // reacts to "Done" and returns 1.
                  inner = RunSetup(nullptr, nullptr);
                  PressDone();
                }),
            1);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(PrintRecorder::Count("Setup: The setup dialog is already open!\n"), 1);
}

}  // namespace
}  // namespace nvx::setup::test
