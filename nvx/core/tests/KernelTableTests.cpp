/*
 * Checks the kernel table, a struct of function pointers that later stages of the kernel fill in.
 * InitKernelTable sets the first slots and both directories in a master table; NextTableCopy hands
 * out its copies from a ring of ten, and a refresh carries later changes to copies already taken.
 * The plain TEST cases build the table themselves, while the TEST_F cases call a started kernel
 * through the fixture's copy. The table, the print service and the shutdown flag are process-wide,
 * so a case sets up the state it relies on.
 */
#include <atomic>
#include <cstring>
#include <set>
#include <string>

#include "nvx/core/tests/TestKernel.h"
#include "platform/Thread.h"
#include "shared/ISetup.h"
#include "shared/ItemList.h"

namespace nvx::core::test {
namespace {

using KernelTableTest = KernelFixture;

TEST(KernelTable, InitFillsStartSlotsAndLeavesLaterStagesNull) {
  InitKernelTable("/root", "/root/System/Config");
  IKernel* table = NextTableCopy();
  EXPECT_STREQ(table->GetName(), "Nurvex Operating System");
  EXPECT_STREQ(table->GetVersion(), "1.1mt");
  EXPECT_NE(table->GetAuthor(), nullptr);
  for (auto slot : {reinterpret_cast<void*>(table->Alloc), reinterpret_cast<void*>(table->StartThread),
                    reinterpret_cast<void*>(table->LoadModule), reinterpret_cast<void*>(table->GetModuleProc),
                    reinterpret_cast<void*>(table->UnloadModule), reinterpret_cast<void*>(table->Shutdown),
                    reinterpret_cast<void*>(table->GetTime), reinterpret_cast<void*>(table->TickCountToTime),
                    reinterpret_cast<void*>(table->GetKernelSetup)}) {
    EXPECT_NE(slot, nullptr);
  }
  // A null slot is how a caller tells that a service has not started, so it has to test the slot
  // before the call.
  EXPECT_EQ(table->GetFileSystem, nullptr);
  EXPECT_EQ(table->GetDeviceManager, nullptr);
  EXPECT_EQ(table->GetProgramHandler, nullptr);
  EXPECT_EQ(table->Print, nullptr);
  EXPECT_EQ(table->ExecuteCommand, nullptr);
  EXPECT_EQ(table->ProcessCommands, nullptr);
  EXPECT_EQ(table->AddCommandHandler, nullptr);
  EXPECT_EQ(table->RemoveCommandHandler, nullptr);
  EXPECT_STREQ(table->GetRootDir(), "/root");
  EXPECT_STREQ(table->GetConfigDir(), "/root/System/Config");
}

TEST(KernelTable, RingHandsOutTenCopiesInTurn) {
  InitKernelTable("/r", "/c");
  std::set<IKernel*> copies;
  IKernel* first = NextTableCopy();
  copies.insert(first);
  // With the call above this makes ten; the eleventh call, at the end, wraps to the first copy.
  for (int i = 1; i < 10; ++i) copies.insert(NextTableCopy());
  EXPECT_EQ(copies.size(), 10u);
  EXPECT_EQ(copies.count(MasterTable()), 0u);
  EXPECT_EQ(NextTableCopy(), first);
}

TEST(KernelTable, RefreshReachesCopiesTakenBefore) {
  InitKernelTable("/r", "/c");
  StopFileSystem();
  // The pointer is taken before the start and kept, so the checks below can pass only if this very
  // copy is changed in place.
  IKernel* early = NextTableCopy();
  ASSERT_EQ(early->GetFileSystem, nullptr);
  SetPrintService(PrintRecorder::Record);
  PrintRecorder::Clear();
  ASSERT_TRUE(StartFileSystem());
  ASSERT_NE(early->GetFileSystem, nullptr);
  EXPECT_EQ(early->GetFileSystem(), FileSystemTable());
  EXPECT_EQ(early->Print, &PrintRecorder::Record);
  EXPECT_EQ(PrintRecorder::Count("<kernel> File System started...\n"), 1);

  StopFileSystem();
  EXPECT_EQ(early->GetFileSystem, nullptr);
}

TEST(KernelTable, LaterStagesFillTheMasterAndRefresh) {
  InitKernelTable("/r", "/c");
  IKernel* early = NextTableCopy();
  // Static, because a plain function pointer needs a lambda without captures, which cannot reach
  // an ordinary local.
  static std::atomic<int> processed{0};
  MasterTable()->ProcessCommands = [] { ++processed; };
  RefreshRing();
  ASSERT_NE(early->ProcessCommands, nullptr);
  early->ProcessCommands();
  EXPECT_EQ(processed.load(), 1);
}

TEST(KernelTable, DirectoriesAreCutToTheirFields) {
  std::string longRoot(3000, 'r');
  InitKernelTable(longRoot.c_str(), "/c");
  // The 3000 characters are cut to 1023, which with the terminator fills 1024 bytes.
  EXPECT_EQ(std::strlen(NextTableCopy()->GetRootDir()), 1023u);
  SetConfigDir("/elsewhere");
  EXPECT_STREQ(NextTableCopy()->GetConfigDir(), "/elsewhere");
}

TEST_F(KernelTableTest, AllocGivesWritableBlocksAndRefusesNegativeSizes) {
  auto* block = static_cast<char*>(kernel->Alloc(64));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0x5A, 64);
  kernel->Free(block);
  EXPECT_EQ(kernel->Alloc(-1), nullptr);
  // The test leaves open whether zero bytes give null or a block; Free has to accept either.
  void* empty = kernel->Alloc(0);
  kernel->Free(empty);
  kernel->Free(nullptr);
}

struct ThreadProbe {
  std::atomic<uint32_t> seenId{0};
  std::atomic<bool> done{false};
};

unsigned ProbeThread(void* argument) {
  auto* probe = static_cast<ThreadProbe*>(argument);
  probe->seenId = platform::CurrentThreadId();
  // Set last, so a waiting test that sees it true also finds seenId stored.
  probe->done = true;
  return 0;
}

TEST_F(KernelTableTest, StartThreadReturnsTheIdTheThreadSees) {
  ThreadProbe probe;
  uint32_t id = kernel->StartThread(ProbeThread, &probe);
  // Stops before the wait loop, which would not end if no thread had started.
  ASSERT_NE(id, 0u);
  while (!probe.done) kernel->Sleep(1);
  EXPECT_EQ(probe.seenId.load(), id);
  EXPECT_NE(id, platform::CurrentThreadId());
}

TEST_F(KernelTableTest, ShutdownRaisesTheFlagUntilCleared) {
  EXPECT_FALSE(ShutdownRequested());
  kernel->Shutdown();
  EXPECT_TRUE(ShutdownRequested());
  ClearShutdown();
  EXPECT_FALSE(ShutdownRequested());
}

TEST_F(KernelTableTest, KernelSetupListsGroupTitleAndDescription) {
  ISetup* setup = kernel->GetKernelSetup();
  ASSERT_NE(setup, nullptr);
  ItemList* entries = setup->GetEntries();
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->Count(), 3);
  auto* group = static_cast<SetupEntry*>(entries->First());
  auto* title = static_cast<SetupEntry*>(entries->Next());
  auto* description = static_cast<SetupEntry*>(entries->Next());
  EXPECT_EQ(SetupEntryKindOf(*group), SE_GROUP);
  EXPECT_STREQ(group->value, "System");
  EXPECT_EQ(SetupEntryKindOf(*title), SE_TITLE);
  EXPECT_STREQ(title->value, "NVX Kernel");
  EXPECT_EQ(SetupEntryKindOf(*description), SE_DESCRIPTION);
  // rfind with position 0 tries only the start of the text, so this is a prefix test.
  EXPECT_EQ(std::string(description->value).rfind("This is the central module of the Nurvex Operating System!\n", 0),
            0u);
  for (auto* entry : {group, title, description}) {
    EXPECT_EQ(entry->name, nullptr);
    EXPECT_EQ(entry->hidden, 0);
  }
  EXPECT_EQ(setup->ApplyEntries(entries), nullptr);
  EXPECT_EQ(setup->ApplyEntries(nullptr), nullptr);

  // The setup table stays callable after the release and then gives null instead of its old list.
  ReleaseKernelSetup();
  EXPECT_EQ(setup->GetEntries(), nullptr);
}

}  // namespace
}  // namespace nvx::core::test
