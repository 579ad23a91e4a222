// Thousands of random operations against an in-memory model, with the
// file checked against every invariant after each one.
#include "formats/wad/tests/WadScript.h"
#include "formats/wad/tests/WadTestSupport.h"

namespace nvx::wad::testing {
namespace {

// One fixture serves both the seeded TEST_P runs and a plain TEST_F. The TEST_F has no parameter,
// so it must not call GetParam.
class WadModel : public MemoryArchiveTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  // Gathered, appends are held back and contents also come in batches.
  void RunModel(uint32_t seed, bool gathered) {
    WadArchive* archive = Create("model");
    ASSERT_NE(archive, nullptr);
    archive->gatherAppends = gathered;
    Model model;
    Script script(seed, gathered);
    for (int step = 0; step < 1500; ++step) {
      Op op = script.Next(model);
      // The script picks the operation from the model as it stood before this step, and only then
      // does the model move on. For Reopen the result is ignored.
      bool expected = ApplyToModel(model, op);
      if (op.kind == Op::Reopen) {
        Close(archive);
        archive = Open("model.wad");
        ASSERT_NE(archive, nullptr) << "step " << step;
        // The setting is made on the archive object, so it has to be repeated on the one that Open
        // returns.
        archive->gatherAppends = gathered;
      } else {
        ASSERT_EQ(Apply(archive, op), expected) << "step " << step << " kind " << op.kind << " " << op.name;
      }
      // This reads the file while the archive is still open, so an operation must have its changes
      // in the file by the time Apply returns.
      CheckReport report = CheckArchive(fs, "model.wad");
      ASSERT_TRUE(report.Consistent()) << "step " << step << ": " << report.problem;
      std::string difference = CompareWithModel(archive, model);
      ASSERT_EQ(difference, "") << "step " << step;
    }
    EXPECT_EQ(PrintRecorder::Text(), "");
  }
};

TEST_P(WadModel, GatheredAppendsAndBatchesKeepContentsAndInvariants) { RunModel(GetParam() + 100, true); }

TEST_P(WadModel, RandomOperationsKeepContentsAndInvariants) { RunModel(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(Seeds, WadModel, ::testing::Values(1u, 2u, 3u, 4u));

// Several handles open at once while their contents grow and move.
TEST_F(WadModel, InterleavedHandlesKeepTheirBytes) {
  WadArchive* archive = Create("many");
  std::vector<WadContent*> handles;
  std::vector<std::string> expected(6);
  auto name = [](int i) { return std::string(1, 'c').append(std::to_string(i)); };
  for (int i = 0; i < 6; ++i) handles.push_back(CreateContent(archive, name(i).c_str()));
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    int i = static_cast<int>(random() % 6);
    std::string bytes(random() % 700, static_cast<char>('a' + i));
    // The round number keeps the write from being empty when the random length is 0.
    bytes += std::to_string(round);
    ASSERT_TRUE(SeekContent(handles[i], static_cast<uint32_t>(expected[i].size())));
    ASSERT_EQ(WriteContent(handles[i], bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    expected[i] += bytes;
    // Rounds 0, 97, 194, 291 and 388 replace one content while the other five handles stay open.
    if (round % 97 == 0) {
      CloseContent(handles[i]);
      ASSERT_TRUE(RemoveContent(archive, name(i).c_str()));
      handles[i] = CreateContent(archive, name(i).c_str());
      expected[i].clear();
    }
    // With handles open only structural damage fails the test; full consistency is demanded after
    // they are closed.
    ASSERT_TRUE(CheckArchive(fs, "many.wad").kind != CheckReport::Kind::Structure) << round;
  }
  for (WadContent* handle : handles) CloseContent(handle);
  for (int i = 0; i < 6; ++i) {
    bool found = false;
    EXPECT_EQ(ReadWhole(archive, name(i).c_str(), &found), expected[i]) << i;
  }
  EXPECT_TRUE(CheckArchive(fs, "many.wad").Consistent());
}

}  // namespace
}  // namespace nvx::wad::testing
