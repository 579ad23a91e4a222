/*
 * Loads small archiver modules through ArchiverManager and compares the printed text and the file
 * system table's lookups with what Archivers.ini lists. The fixture starts a kernel on a temporary
 * tree and puts the modules in place; a test then writes its ini file and calls StartAll. A
 * StartAll that succeeds is paired with StopAll, because the manager is one instance shared by the
 * tests.
 */
#include "nvx/archivers/ArchiverManager.h"

#include <gtest/gtest.h>

#include <string>

#include "nvx/core/KernelServices.h"
#include "shared/IArchiver.h"
#include "testing/PrintRecorder.h"
#include "testing/TestTree.h"

namespace nvx::test {
namespace {

class ArchiverManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.StartKernel());
    for (const char* name : {"ArcOne", "ArcTwo", "ArcNoExt", "ArcInitFails", "ArcDoneFails"})
      tree.AddModule(name, "System/Archivers");
    tree.Write("System/Archivers/ArcGarbage.so", "no module");
    fs = core::FileSystemTable();
  }
  void TearDown() override { TestTree::StopKernel(); }
  std::string ArchiverPath(const std::string& name) { return tree.Path("System/Archivers/" + name + ".so"); }

  TestTree tree;
  ArchiverManager& manager = ArchiverManager::Instance();
  IFileSystem* fs = nullptr;
};

TEST_F(ArchiverManagerTest, LoadsListedArchiversAndFindsThemByExtension) {
  // Of the seven entries, ArcOne, ArcTwo and ArcDoneFails load. The four failures take no slot, so
  // the indexes are 0, 1 and 2. No file exists for ArcMissing.
  tree.Write(
      "System/Config/Archivers.ini",
      "[ArcOne]\r\n[ArcNoExt]\r\n[ArcMissing]\r\n[ArcGarbage]\r\n[ArcInitFails]\r\n[ArcTwo]\r\n[ArcDoneFails]\r\n");
  ASSERT_TRUE(manager.StartAll(core::NextTableCopy()));
  std::string missing;
  EXPECT_TRUE(InOrder(
      PrintRecorder::Text(),
      {"<kernel> Starting NVX-Archivers...\n", "TestArchiver ArcOne: Init\n", "<kernel> Loaded archiver ArcOne!\n",
       "<kernel> DLL '" + ArchiverPath("ArcNoExt") +
           "' seems not to be an NVX-Archiver! (missing export SupportsExtension)\n",
       "<kernel> The NVX-Archiver-DLL '" + ArchiverPath("ArcMissing") +
           "' could not be loaded! (cannot be read: No such file or directory)\n",
       "<kernel> The NVX-Archiver-DLL '" + ArchiverPath("ArcGarbage") +
           "' could not be loaded! (not a module: no ELF header)\n",
       "<kernel> Cannot init NVX-Archiver 'ArcInitFails'! (Init returned 0)\n", "<kernel> Loaded archiver ArcTwo!\n",
       "<kernel> Loaded archiver ArcDoneFails!\n"},
      &missing))
      << missing << "\n"
      << PrintRecorder::Text();
  // InOrder proves that a text is there, so a wrong success message needs its own search.
  EXPECT_EQ(PrintRecorder::Text().find("Loaded archiver ArcNoExt"), std::string::npos);
  ASSERT_NE(fs->GetArchiverForFile("data.TST"), nullptr);
  EXPECT_STREQ(fs->GetArchiverForFile("data.TST")->GetName(), "ArcOne");
  EXPECT_STREQ(fs->GetArchiverForFile("a.b.y")->GetName(), "ArcDoneFails");
  // No dot, nothing after the dot and an unsupported extension all give null.
  EXPECT_EQ(fs->GetArchiverForFile("data"), nullptr);
  EXPECT_EQ(fs->GetArchiverForFile("data."), nullptr);
  EXPECT_EQ(fs->GetArchiverForFile("data.wad"), nullptr);
  ASSERT_NE(fs->GetArchiver(1), nullptr);
  EXPECT_STREQ(fs->GetArchiver(1)->GetName(), "ArcTwo");
  // One past the last of the three loaded archivers.
  EXPECT_EQ(fs->GetArchiver(3), nullptr);

  // Cuts off the start-up text, so that the order below is checked on StopAll's output alone.
  size_t before = PrintRecorder::Text().size();
  manager.StopAll();
  std::string stopping = PrintRecorder::Text().substr(before);
  // Archivers are unloaded in load order. A failing Done is reported, and DLLClose of that module
  // still follows.
  EXPECT_TRUE(
      InOrder(stopping,
              {"<kernel> Unloading NVX-Archivers...\n", "TestArchiver ArcOne: Done\n",
               "TestArchiver ArcOne: DLLClose\n", "TestArchiver ArcTwo: Done\n", "TestArchiver ArcDoneFails: Done\n",
               "Errors while closing NVX-Archiver 'ArcDoneFails'!", "TestArchiver ArcDoneFails: DLLClose\n"},
              &missing))
      << missing << "\n"
      << stopping;
  EXPECT_EQ(fs->GetArchiver(0), nullptr);
}

TEST_F(ArchiverManagerTest, EmptyOrMissingArchiversIni) {
  tree.Write("System/Config/Archivers.ini", "");
  // An empty list is a successful start without archivers; a file that is not there makes StartAll
  // fail, and then no StopAll is due.
  ASSERT_TRUE(manager.StartAll(core::NextTableCopy()));
  EXPECT_EQ(fs->GetArchiverForFile("x.tst"), nullptr);
  manager.StopAll();
  tree.Remove("System/Config/Archivers.ini");
  EXPECT_FALSE(manager.StartAll(core::NextTableCopy()));
  EXPECT_NE(PrintRecorder::Text().find("Could not open INI-File '" + tree.Config() + "/Archivers.ini'!\n"),
            std::string::npos);
}

}  // namespace
}  // namespace nvx::test
