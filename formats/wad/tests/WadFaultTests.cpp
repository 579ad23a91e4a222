// Kills every operation after each of its writes in turn (later writes
// write nothing), then reopens: the archive must open without a message,
// keep every content the operation did not touch, and keep its chains and
// ranges sound; what a record points at reached the file before the record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "formats/wad/WadChecker.h"
#include "formats/wad/tests/WadScript.h"
#include "platform/Directory.h"
#include "testing/FailingFileSystem.h"
#include "testing/RealKernel.h"
#include "testing/TestKernel.h"
#include "testing/MemoryFileSystem.h"

namespace nvx::wad::testing {
namespace {

using namespace nvx::test;

// An appended content holds a prefix of its grown bytes, at least the old
// ones: a record never covers bytes that did not reach the file.
std::string VerifyAppend(const std::string& bytes, const std::string& old, const std::string& grown) {
  if (bytes.size() < old.size() || bytes != grown.substr(0, bytes.size())) {
    return "an appended content holds bytes that never reached the file";
  }
  return "";
}

// A content of a batch is missing or whole; added alone (the archive had
// free ranges) it may also show up empty.
std::string VerifyBatch(WadArchive* archive, const Op& op, std::set<std::string>& allowed) {
  for (const ModelContent& content : op.batch) {
    allowed.insert(Lower(content.name));
    bool found = false;
    std::string bytes = ReadWhole(archive, content.name.c_str(), &found);
    if (found && !bytes.empty() && bytes != content.bytes)
      return "a content of a batch holds bytes never written to it";
  }
  return "";
}

// What a crashed operation may have left of the contents it touched.
std::string VerifyCrashState(WadArchive* archive, const Model& before, const Op& op) {
  std::set<std::string> present;
  for (uint32_t i = 0; const char* name = ContentName(archive, i); ++i) present.insert(Lower(name));
  std::set<std::string> allowed;
  bool creates = op.kind == Op::Create || op.kind == Op::Add;
  std::string key = Lower(creates ? op.name.substr(0, kMaxNameLength) : op.name);
  for (const auto& [name, content] : before) {
    allowed.insert(name);
    bool touched = name == key && !creates;
    bool found = false;
    std::string bytes = ReadWhole(archive, content.name.c_str(), &found);
    if (!touched) {
      if (!found || bytes != content.bytes) return "untouched content '" + content.name + "' was damaged";
      continue;
    }
    if (op.kind == Op::Remove && found && bytes != content.bytes) return "a content being removed changed";
    if (op.kind == Op::Rename) {
      bool renamed = false;
      std::string after = ReadWhole(archive, op.newName.c_str(), &renamed);
      allowed.insert(Lower(op.newName));
      if (!found && !renamed) return "a content being renamed vanished";
      if ((found ? bytes : after) != content.bytes) return "a content being renamed changed";
      if (found && renamed && Lower(op.newName) != name) return "a renamed content appears twice";
    }
    if (op.kind == Op::Append) {
      if (!found) return "a content being appended to vanished";
      std::string problem = VerifyAppend(bytes, content.bytes, content.bytes + op.bytes);
      if (!problem.empty()) return problem;
    }
    if (op.kind == Op::Write) {
      if (!found) return "a content being written vanished";
      Model after = before;
      ApplyToModel(after, op);
      const std::string& old = content.bytes;
      const std::string& grown = after[name].bytes;
      if (bytes.size() != old.size() && bytes.size() != grown.size()) return "a written content has a third size";
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != grown[i] && (i >= old.size() || bytes[i] != old[i])) {
          return "a written content holds a byte that was never written at " + std::to_string(i);
        }
      }
    }
  }
  if (op.kind == Op::Batch) {
    std::string problem = VerifyBatch(archive, op, allowed);
    if (!problem.empty()) return problem;
  }
  if (creates) {
    allowed.insert(key);
    bool found = false;
    std::string bytes = ReadWhole(archive, op.name.substr(0, kMaxNameLength).c_str(), &found);
    // A content being made joins the chain once all of it is in the file:
    // it is missing or whole, never cut short.
    if (found && (op.kind == Op::Create ? !bytes.empty() : bytes != op.bytes)) {
      return "a content being created shows up with " + std::to_string(bytes.size()) + " of its " +
             std::to_string(op.kind == Op::Create ? 0 : op.bytes.size()) + " bytes";
    }
  }
  for (const std::string& name : present) {
    if (!allowed.count(name)) return "an unexpected content '" + name + "' appeared";
  }
  return "";
}

// The writes a crashed run may still make; -1 while nothing crashes.
long g_writesAllowed = -1;

// Cutting the file is a write of its own: a process killed before it never cuts.
bool CutUnlessCrashed(const std::function<bool(const char*, uint64_t)>& cut, const char* path, uint64_t size) {
  if (g_writesAllowed >= 0 && FailingFileSystem::WritesSeen() > g_writesAllowed) return true;
  return cut(path, size);
}

class WadFault : public ::testing::Test {
 protected:
  // The file's bytes, read and written behind the engine's back.
  virtual std::string Load() = 0;
  virtual void Store(const std::string& bytes) = 0;
  virtual IFileSystem* Base() = 0;
  virtual std::string ArchivePath() = 0;

  void RunScript(uint32_t seed, int steps);
  void CrashAt(long allowed, const Op& op, const std::string& snapshot, const Model& before);

  WadArchive* OpenForScript() {
    WadArchive* archive = OpenArchive(kernel, failing, ArchivePath().c_str());
    if (archive) archive->gatherAppends = gather;
    return archive;
  }

  IFileSystem* failing = nullptr;
  IKernel* kernel = nullptr;
  long crashesTried = 0;
  // Appends gathered, and the script makes appends in pieces and batches.
  bool gather = false;
};

void WadFault::CrashAt(long allowed, const Op& op, const std::string& snapshot, const Model& before) {
  Store(snapshot);
  FailingFileSystem::AllowWrites(-1);
  WadArchive* archive = OpenForScript();
  ASSERT_NE(archive, nullptr);
  FailingFileSystem::AllowWrites(allowed);
  g_writesAllowed = allowed;
  Apply(archive, op);
  CloseArchive(archive);
  g_writesAllowed = -1;
  FailingFileSystem::AllowWrites(-1);

  PrintRecorder::Clear();
  archive = OpenArchive(kernel, failing, ArchivePath().c_str());
  ASSERT_NE(archive, nullptr) << "crash after write " << allowed;
  EXPECT_EQ(PrintRecorder::Text(), "") << "crash after write " << allowed;
  CheckReport report = CheckArchive(failing, ArchivePath().c_str());
  EXPECT_NE(report.kind, CheckReport::Kind::Structure) << "crash after write " << allowed << ": " << report.problem;
  EXPECT_EQ(VerifyCrashState(archive, before, op), "") << "crash after write " << allowed << " of op " << op.kind;
  CloseArchive(archive);
  ++crashesTried;
}

void WadFault::RunScript(uint32_t seed, int steps) {
  FreeTable::crossCheck = true;
  failing = FailingFileSystem::Wrap(Base());
  kernel = TestKernel::Plain(failing);
  WadArchive* created = CreateArchive(kernel, failing, ArchivePath().c_str());
  ASSERT_NE(created, nullptr);
  CloseArchive(created);
  Model model;
  Script script(seed, gather);
  for (int step = 0; step < steps && !HasFailure(); ++step) {
    Op op = script.Next(model);
    if (op.kind == Op::Reopen) continue;
    Model after = model;
    bool expected = ApplyToModel(after, op);
    std::string snapshot = Load();

    FailingFileSystem::AllowWrites(-1);
    WadArchive* archive = OpenForScript();
    ASSERT_NE(archive, nullptr);
    FailingFileSystem::AllowWrites(-1);
    ASSERT_EQ(Apply(archive, op), expected) << "step " << step;
    long writes = FailingFileSystem::WritesSeen();
    CloseArchive(archive);
    std::string complete = Load();

    for (long allowed = 0; allowed < writes && !HasFailure(); ++allowed) {
      SCOPED_TRACE("step " + std::to_string(step));
      CrashAt(allowed, op, snapshot, model);
    }
    Store(complete);
    CheckReport report = CheckArchive(failing, ArchivePath().c_str());
    ASSERT_TRUE(report.Consistent()) << "step " << step << ": " << report.problem;
    model = after;
  }
  EXPECT_GT(crashesTried, steps);
}

class WadFaultInMemory : public WadFault {
 protected:
  void SetUp() override {
    MemoryFileSystem::Reset();
    ScriptCutter() = [](const char* path, uint64_t size) {
      return CutUnlessCrashed(
          [](const char* file, uint64_t length) {
            MemoryFileSystem::Bytes(file).resize(length);
            return true;
          },
          path, size);
    };
  }
  void TearDown() override { ScriptCutter() = nullptr; }
  std::string Load() override {
    const auto& bytes = MemoryFileSystem::Bytes("fault.wad");
    return std::string(bytes.begin(), bytes.end());
  }
  void Store(const std::string& bytes) override {
    MemoryFileSystem::Bytes("fault.wad").assign(bytes.begin(), bytes.end());
  }
  IFileSystem* Base() override { return MemoryFileSystem::Table(); }
  std::string ArchivePath() override { return "fault.wad"; }
};

TEST_F(WadFaultInMemory, EveryCrashPointOfEveryOperation) {
  RunScript(11, 500);
  RunScript(12, 500);
}

TEST_F(WadFaultInMemory, EveryCrashPointWithGatheredAppendsAndBatches) {
  gather = true;
  RunScript(13, 500);
  RunScript(14, 500);
}

// The same through the kernel's real file system on disk.
class WadFaultOnDisk : public WadFault {
 protected:
  void SetUp() override {
    StartRealKernel("/", "/", nullptr);
    ASSERT_TRUE(StartRealFileSystem());
    char pattern[] = "/tmp/wadfault-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ScriptCutter() = [](const char* path, uint64_t size) {
      return CutUnlessCrashed(platform::TruncateFile, path, size);
    };
  }
  void TearDown() override {
    ScriptCutter() = nullptr;
    StopRealFileSystem();
    std::filesystem::remove_all(folder_);
  }
  std::string Load() override {
    std::ifstream in(ArchivePath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  void Store(const std::string& bytes) override {
    std::ofstream out(ArchivePath(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  IFileSystem* Base() override { return RealFileSystem(); }
  std::string ArchivePath() override { return folder_ + "/fault.wad"; }

 private:
  std::string folder_;
};

TEST_F(WadFaultOnDisk, EveryCrashPointOfEveryOperation) { RunScript(21, 120); }

TEST_F(WadFaultOnDisk, EveryCrashPointWithGatheredAppendsAndBatches) {
  gather = true;
  RunScript(22, 120);
}

}  // namespace
}  // namespace nvx::wad::testing
