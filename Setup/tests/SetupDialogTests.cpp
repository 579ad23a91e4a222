// RunSetup: its failures, the groups and the registration of components,
// the desktop's layout, choosing groups and components, and leaving.
#include <functional>

#include "Setup/SetupGroups.h"
#include "Setup/tests/SetupFixture.h"

namespace nvx::setup::test {
namespace {

using SetupDialogTest = SetupFixture;

std::string GroupOf(int n) {
  for (void* item = Components().First(); item; item = Components().Next()) {
    auto* c = static_cast<SetupComponent*>(item);
    if (c->setup == FakeComponent::Get(n).Table()) return c->group ? c->group->name : "(none)";
  }
  return "(not listed)";
}

std::vector<std::string> ListedTitles() {
  std::vector<std::string> titles;
  for (const FakeItem& item : FakeGui::Of(Dialog().componentList)->items) titles.push_back(item.text);
  return titles;
}

std::vector<std::string> GroupButtons() {
  std::vector<std::string> names;
  for (void* item = Dialog().groups.First(); item; item = Dialog().groups.Next())
    names.push_back(static_cast<SetupGroup*>(item)->name);
  return names;
}

struct FailureCase {
  const char* what;
  std::function<void()> script;
  const char* message;
  int releases;
};

TEST_F(SetupDialogTest, EveryFailureBeforeTheLoopIsUndoneWithItsLine) {
  const FailureCase cases[] = {
      {"no GUI", [] { FakeGui::SetGuiRunning(false); }, "Setup: No GUI is running!\n", 0},
      {"no interface", [] { FakeGui::SetOpenFails(true); }, "Setup: Can't use running GUI! No interface available!!\n",
       0},
      {"no special interface", [] { FakeGui::SetNoSpecialInterface(true); },
       "Setup: Can't use running GUI! No special-interface available!!\n", 1},
      {"a GUI without the slots the dialog needs", [] { FakeGui::SetIncompleteGui(true); },
       "Setup: Can't use running GUI! No special-interface available!!\n", 1},
      {"no sprites", [] { FakeGui::SetArchiveMissing(true); }, "Setup: Can't load sprites!\n", 1},
      {"no desktop", [] { FakeGui::SetFailType(GUI_PANEL); }, "Setup: Error while initializing setup desktop!\n", 1},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeGui::Reset();
    PrintRecorder::Clear();
    c.script();
    EXPECT_EQ(Run({}, nullptr), 0);
    EXPECT_EQ(PrintRecorder::Lines(), std::vector<std::string>{c.message});
    EXPECT_EQ(FakeGui::Opens(), c.releases);
    EXPECT_EQ(FakeGui::Releases(), c.releases);
    EXPECT_EQ(FakeGui::Frames(), 0);
    EXPECT_EQ(FakeGui::OpenArchives(), 0);
    EXPECT_EQ(FakeGui::LiveObjects(), 0);
    EXPECT_EQ(FakeGui::Desktop(), FakeGui::InitialDesktop());
  }
}

TEST_F(SetupDialogTest, ComponentsLandInTheirGroupIgnoringCaseElseInTheDefaultGroup) {
  FakeComponent::Get(0).SetEntries(Heading("graphic", "Engine"));
  FakeComponent::Get(1).SetEntries(Heading("Weather", "Clouds"));
  FakeComponent::Get(2).SetEntries(Heading("SOUND", "Mixer"));
  std::vector<std::string> groups;
  ASSERT_EQ(Run({0, 1, 2}, [&](int) { groups = {GroupOf(0), GroupOf(1), GroupOf(2)}; }), 1);
  EXPECT_EQ(groups, (std::vector<std::string>{"Graphic", "System", "Sound"}));
}

TEST_F(SetupDialogTest, GeneralGroupOfTheIniIsTheDefaultGroup) {
  Unload();
  Load("[General]\r\nGeneralGroup = \"sound\"\r\n");
  FakeComponent::Get(0).SetEntries(Heading("Weather", "Clouds"));
  std::string group;
  ASSERT_EQ(Run({0}, [&](int) { group = GroupOf(0); }), 1);
  EXPECT_EQ(group, "Sound");
}

TEST_F(SetupDialogTest, AGroupMissingASpriteHasNoButtonAndItsComponentsGoToTheDefaultGroup) {
  FakeGui::RemoveSprite("Graphic_OVER");
  FakeComponent::Get(0).SetEntries(Heading("Graphic", "Engine"));
  std::vector<std::string> buttons;
  std::string group;
  ASSERT_EQ(Run({0}, [&](int) { buttons = GroupButtons(), group = GroupOf(0); }), 1);
  EXPECT_EQ(buttons, (std::vector<std::string>{"System", "Sound", "Controls", "Programs", "Network", "Other", "Game"}));
  EXPECT_EQ(group, "System");
  EXPECT_EQ(PrintRecorder::Count("Setup: Can't load sprite for group button: Graphic!\n"), 1);
  EXPECT_EQ(FakeGui::LoadedSprites(), 0);  // the two loaded ones were freed, the others at the end
}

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
  ASSERT_EQ(Run({},
                [&](int) {
                  DialogState& d = Dialog();
                  for (GuiObject* o : {d.done, d.pagePane, d.componentPane, d.descriptionPane, d.componentsLabel})
                    rects.push_back(FakeGui::Of(o)->rect);
                  PressDone();
                }),
            1);
  ASSERT_EQ(rects.size(), 5u);
  // "Done" is 90 x 24, group buttons 64 x 32: L = 95 + 10; split 239; middle 452.
  EXPECT_EQ(rects[0].x1, 5);
  EXPECT_EQ(rects[0].y1, 599 - 5 - 24);
  const float top = 3 + 16 + 3;  // under "Info:"
  const GuiRect page{105, 239, 793, 593}, list{105, top, 452, 229}, info{467, top, 793, 229};
  for (auto [got, want] : {std::pair{rects[1], page}, {rects[2], list}, {rects[3], info}}) {
    EXPECT_EQ(got.x1, want.x1);
    EXPECT_EQ(got.y1, want.y1);
    EXPECT_EQ(got.x2, want.x2);
    EXPECT_EQ(got.y2, want.y2);
  }
  EXPECT_EQ(rects[4].x1, 105 + 15);
}

TEST_F(SetupDialogTest, AChangedDesktopRectLaysTheDesktopOutAgain) {
  GuiRect page{};
  ASSERT_EQ(Run({},
                [&](int) {
                  FakeGui::SetScreen(1024, 768);
                  const GuiRect screen{0, 0, 1023, 767};
                  FakeGui::Gui()->SetRect(Dialog().desktop, &screen);
                  page = FakeGui::Of(Dialog().pagePane)->rect;
                  PressDone();
                }),
            1);
  EXPECT_EQ(page.x2, 1023 - 6);
  EXPECT_EQ(page.y2, 767 - 6);
  EXPECT_EQ(page.y1, 306);  // trunc(0.4 x 767)
}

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
                  FakeGui::Of(graphic->button)->checked = true;
                  FakeGui::Notify(FakeGui::Of(graphic->button), BUTTON_ON, 0);
                  second = ListedTitles();
                  systemOff = !FakeGui::Of(system->button)->checked;
                  FakeGui::Of(graphic->button)->checked = false;
                  FakeGui::Notify(FakeGui::Of(graphic->button), BUTTON_OFF, 0);
                  graphicOn = FakeGui::Of(graphic->button)->checked && Dialog().selectedGroup == graphic;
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
                  FakeGui::Notify(FakeGui::Of(Dialog().componentList), LIST_SELECTION_CHANGED, 1);
                  description = FakeGui::Of(Dialog().description)->text;
                  FakeObject* pane = FakeGui::Of(Dialog().pagePane);
                  pageShown = pane->content && (pane->flags & GF_VISIBLE) &&
                              FakeGui::FindText(FakeGui::Handle(pane->content), GUI_BUTTON, "Fast");
                  PressDone();
                }),
            1);
  EXPECT_EQ(description, "About it");
  EXPECT_TRUE(pageShown);
}

TEST_F(SetupDialogTest, DoneHasEscapeAsHotKeyAndLeavingGivesTheGuiBackAsItWas) {
  FakeComponent::Get(0).SetEntries(Heading("System", "Kernel"));
  GuiHotKey hotKey{};
  std::string doneName;
  ASSERT_EQ(Run({0},
                [&](int) {
                  hotKey = FakeGui::Of(Dialog().done)->hotKey;
                  doneName = FakeGui::Of(Dialog().done)->namedButton;
                  PressDone();
                }),
            1);
  EXPECT_EQ(hotKey.key, 27);
  EXPECT_EQ(hotKey.modifiers, 0);
  EXPECT_EQ(doneName, "Done");
  EXPECT_EQ(FakeGui::Frames(), 1);
  EXPECT_EQ(FakeGui::Desktop(), FakeGui::InitialDesktop());
  EXPECT_EQ(FakeGui::LiveObjects(), 0);
  EXPECT_EQ(FakeGui::LoadedSprites(), 0);
  EXPECT_EQ(FakeGui::OpenArchives(), 0);
  EXPECT_EQ(FakeGui::Releases(), FakeGui::Opens());
  EXPECT_EQ(Components().Count(), 0);
}

TEST_F(SetupDialogTest, ALeaveRequestOnTheDesktopEndsTheDialogAsDoneDoes) {
  ASSERT_EQ(Run({},
                [&](int frame) {
                  if (frame == 2) FakeGui::Notify(FakeGui::Of(FakeGui::Desktop()), kSetupLeaveRequest, 0);
                }),
            1);
  EXPECT_EQ(FakeGui::Frames(), 3);
  EXPECT_EQ(FakeGui::Desktop(), FakeGui::InitialDesktop());
}

TEST_F(SetupDialogTest, ASecondDialogWhileOneRunsIsRefused) {
  NvxFlag inner = -1;
  ASSERT_EQ(Run({},
                [&](int) {
                  inner = RunSetup(nullptr, nullptr);
                  PressDone();
                }),
            1);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(PrintRecorder::Count("Setup: The setup dialog is already open!\n"), 1);
}

}  // namespace
}  // namespace nvx::setup::test
