// Measures the archive browser's own work on real archives through the
// WadVault archiver, beside nvx-wad doing the same:
//   1. 1,000 files of 4 KiB added to a new archive and the sorted list
//      filled, then all of them extracted, vs nvx-wad add / extract;
//   2. opening an archive of 10,000 contents and filling the sorted list.
// The dialogs are left out: the browser gets the names the dialog returns.
// Usage: arcbrowser_bench [--help] [SCRATCH_DIR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ArcBrowser/logic/ArchiveSession.h"
#include "bench/support/Timing.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowSystem.h"
#include "testing/RealKernel.h"

namespace {

namespace fsys = std::filesystem;
using nvx::arcbrowser::ArchiveSession;

// An error goes to stderr and the run continues; stdout keeps just the figures.
class SilentReporter : public nvx::arcbrowser::SessionReporter {
 public:
  void ShowError(const std::string& text) override { std::fprintf(stderr, "arcbrowser_bench: %s\n", text.c_str()); }
};

// Handed to StartRealKernel in main; whatever text it receives is dropped.
void Quiet(const char*) {}

using nvx::bench::Median;
using nvx::bench::Seconds;
using nvx::bench::Shell;

// The browser's contents list: a sorted list box, filled while hidden.
void FillList(nvx::platform::WindowHandle list, const std::vector<std::string>& names) {
  using namespace nvx::platform;
  // Emptying the box first keeps the rounds independent, so the count read in OpenLarge is that of
  // its last round.
  SendMessage(list, lb::kResetContent);
  for (const std::string& name : names) SendMessage(list, lb::kAddString, 0, LParam(name.c_str()));
}

// What main sets up once and both benchmarks share. The struct owns none of the pointers or the
// list window; main destroys the window after the last benchmark.
struct Bench {
  std::string scratch;
  IKernel* kernel;
  IFileSystem* fs;
  IArchiver* archiver;
  nvx::platform::WindowHandle list;
};

// Returns bare names in index order, without the folder, since both the session and the tool's
// command line take the folder separately.
std::vector<std::string> MakeFiles(const std::string& folder, int count, size_t size) {
  fsys::create_directories(folder);
  std::vector<std::string> names;
  std::vector<char> block(size);
  for (int i = 0; i < count; ++i) {
    names.push_back("file" + std::to_string(i));
    // The pattern shifts by 31 from file to file and wraps at 256: file 1 starts with byte 31, and
    // file 999 with 249 (30969 mod 256). Neighbouring files therefore differ, and a mixed-up
    // extraction of them would show in a comparison.
    for (size_t j = 0; j < block.size(); ++j) block[j] = static_cast<char>(i * 31 + j);
    std::ofstream(folder + "/" + names.back(), std::ios::binary).write(block.data(), std::streamsize(block.size()));
  }
  return names;
}

// Browser and tool take turns within each of five rounds, so a slow spell of the machine tends to
// hit both, and the medians damp a single bad round.
void AddAndExtract(const Bench& b) {
  const std::string files = b.scratch + "/files";
  std::vector<std::string> names = MakeFiles(files, 1000, 4096);
  // Each name brings its own leading space, so the string can follow the archive's name in the
  // command directly. Bare names suffice because the command changes to the files' folder first.
  std::string joined;
  for (const std::string& name : names) joined += " " + name;
  std::vector<double> browserAdd, browserExtract, toolAdd, toolExtract;
  SilentReporter reporter;
  for (int round = 0; round < 5; ++round) {
    // Clearing the old archive and output stays outside the timings; each add starts without an
    // archive and each extract into an empty folder.
    fsys::remove(b.scratch + "/a.wad");
    fsys::remove_all(b.scratch + "/out");
    fsys::create_directories(b.scratch + "/out");
    ArchiveSession session(b.kernel, b.fs);
    session.SetArchiver(b.archiver);
    // The list filling counts as part of the browser's add, while the tool has no such step.
    browserAdd.push_back(Seconds([&] {
      session.Create(b.scratch + "/a.wad");
      session.AddFiles(files, names, reporter);
      FillList(b.list, session.ContentNames());
    }));
    browserExtract.push_back(Seconds([&] { session.Extract(names, b.scratch + "/out", reporter); }));
    session.Close();
    // A spot check on the last file after the session is closed. A difference makes cmp fail and
    // Shell end the program, so no figures are printed for a broken extraction.
    Shell("cmp -s " + files + "/file999 " + b.scratch + "/out/file999");

    fsys::remove(b.scratch + "/b.wad");
    fsys::remove_all(b.scratch + "/out");
    fsys::create_directories(b.scratch + "/out");
    // The tool's times include starting a shell and a process, which the browser's calls within
    // this process do not. After the cd, ../b.wad lies in the scratch directory.
    toolAdd.push_back(
        Seconds([&] { Shell("cd " + files + " && " NVX_WAD_BINARY " add ../b.wad" + joined + " > /dev/null"); }));
    toolExtract.push_back(
        Seconds([&] { Shell(NVX_WAD_BINARY " extract " + b.scratch + "/b.wad " + b.scratch + "/out > /dev/null"); }));
  }
  // Ratios are browser over tool, so lower is better: 0.30 s against 0.20 s gives 1.50 and just
  // meets the target.
  double ba = Median(browserAdd), be = Median(browserExtract), ta = Median(toolAdd), te = Median(toolExtract);
  std::printf("1,000 x 4 KiB add + list:   ArcBrowser %.3f s   nvx-wad add %.3f s       ratio %.2f (target <= 1.5)\n",
              ba, ta, ba / ta);
  std::printf("1,000 x 4 KiB extract:      ArcBrowser %.3f s   nvx-wad extract %.3f s   ratio %.2f (target <= 1.5)\n",
              be, te, be / te);
}

void OpenLarge(const Bench& b) {
  const std::string path = b.scratch + "/large.wad";
  {
    ArchiveHandle archive = b.archiver->CreateArchive(path.c_str());
    char name[32];
    for (int i = 0; i < 10000; ++i) {
      // 7919 shares no factor with 10000, so the numbers 0 to 9999 each come up once, in scattered
      // order: 0, 7919, 5838, 3757. The sorted list thus gets names that were not created in
      // order. The largest product, about 79 million, fits an int.
      std::snprintf(name, sizeof name, "content%05d.kvp", (i * 7919) % 10000);
      ContentHandle content = b.archiver->CreateContent(archive, name);
      // The name is its own payload: 7 letters, 5 digits and the 4 characters of .kvp make 16
      // bytes, without the terminating zero.
      b.archiver->WriteContent(content, name, 16);
      b.archiver->CloseContent(content);
    }
    b.archiver->CloseArchive(archive);
  }
  std::vector<double> times;
  size_t listed = 0;
  for (int round = 0; round < 7; ++round) {
    ArchiveSession session(b.kernel, b.fs);
    session.SetArchiver(b.archiver);
    // The session is made anew for each round outside the timing, so that opening and listing are
    // all that is measured.
    times.push_back(Seconds([&] {
      session.Open(path);
      FillList(b.list, session.ContentNames());
    }));
    // Counted after the clock stops and printed beside the time, to show that the list really held
    // the 10,000 names.
    listed = size_t(nvx::platform::SendMessage(b.list, nvx::platform::lb::kGetCount));
  }
  std::printf("open 10,000 contents + sorted list: %.1f ms for %zu names (target <= 200 ms)\n", Median(times) * 1000,
              listed);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "Usage: arcbrowser_bench [SCRATCH_DIR]\nRuns the archive browser benchmarks; SCRATCH_DIR is removed "
        "afterwards.\n");
    return 0;
  }
  Bench b;
  // The directory is wiped here and again at the end, so the argument must name one that holds
  // nothing worth keeping.
  b.scratch = argc > 1 ? argv[1] : ARCBROWSER_BENCH_SCRATCH;
  fsys::remove_all(b.scratch);
  fsys::create_directories(b.scratch);
  nvx::test::StartRealKernel(NVX_ROOT_DIR, NVX_ROOT_DIR "/System/Config", Quiet);
  if (!nvx::test::StartRealFileSystem()) return 1;
  b.kernel = nvx::test::RealKernelTable();
  b.fs = b.kernel->GetFileSystem();
  ModuleHandle module = b.kernel->LoadModule(NVX_ROOT_DIR "/System/Archivers/WadVault.so");
  // A module that did not load leaves both pointers null, which leads to the one error exit below.
  // There the || chain calls init only when both entry points were found, and get runs only after
  // init has succeeded.
  auto init = module ? reinterpret_cast<ArchiverInitProc>(b.kernel->GetModuleProc(module, "Init")) : nullptr;
  auto get = module ? reinterpret_cast<GetArchiverIProc>(b.kernel->GetModuleProc(module, "GetArchiverI")) : nullptr;
  if (!init || !get || !init(b.kernel)) {
    std::fprintf(stderr, "arcbrowser_bench: WadVault could not be loaded from " NVX_ROOT_DIR "\n");
    return 1;
  }
  b.archiver = get();
  using namespace nvx::platform;
  // kSort has the box put each added name in its place, so the cost of sorting falls within
  // FillList.
  b.list = CreateWindow(kListBoxClass, "Contents", lbs::kSort | lbs::kExtendedSel | lbs::kMultipleSel | style::kVScroll,
                        0, 0, 0, 365, 355, kNoWindow, 0, nullptr, nullptr);
  AddAndExtract(b);
  OpenLarge(b);
  DestroyWindow(b.list);
  nvx::test::StopRealFileSystem();
  fsys::remove_all(b.scratch);
  return 0;
}
