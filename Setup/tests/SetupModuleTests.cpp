// The setup component's module frame: its tables, its own entries and its
// configuration file.
#include "Setup/tests/SetupFixture.h"

#include <set>

namespace nvx::setup::test {
namespace {

IDeviceComponent* Component() { return reinterpret_cast<IDeviceComponent*>(ComponentTable()); }

using SetupModuleTest = SetupFixture;

TEST_F(SetupModuleTest, DescribesItselfAsTheSetupComponentOfLevelFour) {
  // SetUp does not check that the module loaded, so this stops the test before the tables are
  // used.
  ASSERT_TRUE(loaded);
  IDeviceComponent* c = Component();
  EXPECT_STREQ(c->GetName(), "NVX Setup");
  EXPECT_STREQ(c->GetVersion(), "1.0");
  EXPECT_EQ(c->GetLevel(), 4);
  EXPECT_EQ(c->GetKind(), 7);
}

// Ten calls give ten different addresses and the eleventh wraps round to the first. The next two
// calls give copies two and three, which are separate tables with the same RunSetup.
TEST_F(SetupModuleTest, EachSpecialInterfaceCallGivesTheNextOfTenCopies) {
  std::set<void*> seen;
  void* first = Component()->GetSpecialInterface();
  seen.insert(first);
  for (int i = 1; i < 10; ++i) seen.insert(Component()->GetSpecialInterface());
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(Component()->GetSpecialInterface(), first);  // the eleventh is the first again
  auto* a = static_cast<ISetupDialog*>(Component()->GetSpecialInterface());
  auto* b = static_cast<ISetupDialog*>(Component()->GetSpecialInterface());
  ASSERT_NE(a, b);
  EXPECT_EQ(a->RunSetup, b->RunSetup);
  EXPECT_EQ(a->Slot0(), 1);
  EXPECT_EQ(b->Slot1(), 1);
  // Without this restart the next call would give the fourth copy.
  StartComponent();  // Init starts the ring again
  EXPECT_EQ(Component()->GetSpecialInterface(), first);
}

// The entries are read with First and Next, so their order, group, title, description, is checked
// as well.
TEST_F(SetupModuleTest, PublishesItsOwnThreeEntriesAndAcceptsNothing) {
  ISetup* own = Component()->GetSetupInterface();
  ItemList* entries = own->GetEntries();
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->Count(), 3);
  auto* group = static_cast<SetupEntry*>(entries->First());
  auto* title = static_cast<SetupEntry*>(entries->Next());
  auto* description = static_cast<SetupEntry*>(entries->Next());
  EXPECT_EQ(group->type, SE_GROUP);
  EXPECT_STREQ(group->value, "System");
  EXPECT_EQ(title->type, SE_TITLE);
  EXPECT_STREQ(title->value, "NVX Setup Component");
  EXPECT_EQ(description->type, SE_DESCRIPTION);
  EXPECT_STREQ(description->name, "Information");
  // Searching backwards from position 0 can only match at the start, so this tests the opening
  // line and leaves the rest of the text free.
  EXPECT_EQ(std::string(description->value).rfind("With this you can setup all other components!\n", 0), 0u);
  EXPECT_EQ(own->ApplyEntries(entries), nullptr);
  EXPECT_EQ(own->ApplyEntries(nullptr), nullptr);
}

TEST_F(SetupModuleTest, DoesNotLoadWithoutItsIniFile) {
  // SetUp has loaded the module with an ini, so it goes first. Load("") then erases the file and
  // writes none, and since loaded stays false, TearDown neither stops nor closes the module.
  Unload();
  Load("");
  EXPECT_FALSE(loaded);
}

}  // namespace
}  // namespace nvx::setup::test
