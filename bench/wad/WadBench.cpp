// Measures nvx-wad and the engine beside tar, cp and themselves, in one run:
// 1,000 files of 4 KiB added to a new archive and extracted, vs tar -cf and
// tar -xf; one 256 MiB content written in 32 KiB pieces and read back, vs cp
// of a 256 MiB file; opening archives of 10,000 and 100,000 contents, and
// removing half of their contents and filling the free ranges again.
// Usage: wad_bench [--help] [SCRATCH_DIR]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/Timing.h"
#include "formats/wad/WadEngine.h"
#include "testing/RealKernel.h"

namespace {

namespace fsys = std::filesystem;

using nvx::bench::Median;
using nvx::bench::Seconds;
using nvx::bench::Shell;

// Nine rounds, each timing nvx-wad and then tar as whole commands, so both sides carry the cost of
// a shell and a process start.
void ManySmallFiles(const std::string& scratch) {
  std::string files = scratch + "/files";
  fsys::create_directories(files);
  std::string names;
  std::vector<char> block(4096);
  for (int i = 0; i < 1000; ++i) {
    std::string name = "file" + std::to_string(i);
    // The cast keeps the low byte, so file 9 starts with 23 (279 mod 256). Contents vary from file
    // to file but repeat after 256 files.
    for (size_t j = 0; j < block.size(); ++j) block[j] = static_cast<char>(i * 31 + j);
    std::ofstream(files + "/" + name, std::ios::binary).write(block.data(), block.size());
    names += " " + name;
  }
  std::vector<double> wad, tar, adds, extracts, creates, unpacks;
  for (int round = 0; round < 9; ++round) {
    fsys::remove_all(scratch + "/out");
    fsys::create_directories(scratch + "/out");
    fsys::remove(scratch + "/a.wad");
    // The cd lets the names go without a folder, and ../a.wad then lies in the scratch directory.
    adds.push_back(Seconds([&] { Shell("cd " + files + " && " NVX_WAD_BINARY " add ../a.wad" + names); }));
    extracts.push_back(Seconds([&] { Shell(NVX_WAD_BINARY " extract " + scratch + "/a.wad " + scratch + "/out"); }));
    // Add and extract are summed per round and the median is taken of the sums, so the separate
    // medians printed below need not add up to it exactly.
    wad.push_back(adds.back() + extracts.back());
    // The output folder is emptied again so that tar, too, creates its files instead of replacing
    // those just extracted.
    fsys::remove_all(scratch + "/out");
    fsys::create_directories(scratch + "/out");
    creates.push_back(Seconds([&] { Shell("cd " + files + " && tar -cf ../a.tar" + names); }));
    unpacks.push_back(Seconds([&] { Shell("tar -xf " + scratch + "/a.tar -C " + scratch + "/out"); }));
    tar.push_back(creates.back() + unpacks.back());
  }
  Shell("cmp " + files + "/file999 " + scratch + "/out/file999");
  double w = Median(wad), t = Median(tar);
  std::printf("1,000 x 4 KiB add+extract:  nvx-wad %.3f s   tar %.3f s   nvx-wad/tar = %.2f (target <= 1)\n", w, t,
              w / t);
  std::printf("  (add %.3f s, extract %.3f s; tar -c %.3f s, tar -x %.3f s)\n", Median(adds), Median(extracts),
              Median(creates), Median(unpacks));
}

// Gives the seconds to write the content and to read it back.
std::pair<double, double> WriteAndRead(const std::string& path, IKernel* kernel, IFileSystem* fs, bool gather) {
  // 256 MiB in pieces of 32768 bytes makes 8192 writes; RawWriteAndRead uses the same numbers so
  // that the results can be compared.
  constexpr uint32_t kPiece = 32768;
  constexpr uint32_t kPieces = 256u * 1024 * 1024 / kPiece;
  std::vector<char> piece(kPiece, 'w');
  nvx::wad::WadArchive* archive = nvx::wad::CreateArchive(kernel, fs, path.c_str());
  // Set before the first write, so that one mode holds for the whole content. BigContent runs both
  // modes in each round.
  archive->gatherAppends = gather;
  nvx::wad::WadContent* content = nvx::wad::CreateContent(archive, "big");
  // Creating and closing the content and archive lie outside both timings.
  double write = Seconds([&] {
    for (uint32_t i = 0; i < kPieces; ++i) nvx::wad::WriteContent(content, piece.data(), kPiece);
  });
  uint64_t total = 0;
  double read = Seconds([&] {
    // Reading goes back to the first byte through the still open content and reuses the write
    // buffer, until a read returns 0.
    nvx::wad::SeekContent(content, 0);
    while (uint32_t got = nvx::wad::ReadContent(content, piece.data(), kPiece)) total += got;
  });
  nvx::wad::CloseContent(content);
  nvx::wad::CloseArchive(archive);
  // A short read is reported but does not stop the run; the total counts what came back and is not
  // a comparison of the bytes.
  if (total != uint64_t{kPiece} * kPieces)
    std::fprintf(stderr, "wad_bench: read back only %llu bytes\n", (unsigned long long)total);
  // Removing the file lets the next call, which uses the same path, start without one.
  fsys::remove(path);
  return {write, read};
}

// The same pieces written and read with plain system calls, as the floor
// any engine on this disk works against.
double RawWriteAndRead(const std::string& path) {
  // Unlike WriteAndRead, this gives one time for both directions, with opening and closing the
  // file included.
  constexpr size_t kPiece = 32768;
  std::vector<char> piece(kPiece, 'r');
  double seconds = Seconds([&] {
    int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_RDWR, 0644);
    // 8192 pieces of 32 KiB are 256 MiB. A short or failed write ends the loop early.
    for (int i = 0; i < 8192; ++i) {
      if (::write(fd, piece.data(), kPiece) != static_cast<ssize_t>(kPiece)) break;
    }
    ::lseek(fd, 0, SEEK_SET);
    // The body is empty because only the transfer counts; read gives 0 at the end of the file,
    // which ends the loop.
    while (::read(fd, piece.data(), kPiece) > 0) {
    }
    ::close(fd);
  });
  fsys::remove(path);
  return seconds;
}

// Each round runs the gathered mode, the written-through mode, cp and the plain system calls in
// turn, so that all four meet similar disk conditions.
void BigContent(const std::string& scratch, IKernel* kernel, IFileSystem* fs) {
  std::vector<double> writes, reads, totals, copies, raws, throughs;
  std::string source = scratch + "/source.bin";
  {
    // 256 blocks of 1 MiB make the source. The enclosing braces close the stream, and so flush it,
    // before cp first reads the file.
    std::vector<char> piece(1 << 20, 'c');
    std::ofstream out(source, std::ios::binary);
    for (int i = 0; i < 256; ++i) out.write(piece.data(), piece.size());
  }
  for (int round = 0; round < 3; ++round) {
    auto [write, read] = WriteAndRead(scratch + "/big.wad", kernel, fs, true);
    auto [throughWrite, throughRead] = WriteAndRead(scratch + "/big.wad", kernel, fs, false);
    throughs.push_back(throughWrite + throughRead);
    writes.push_back(write);
    reads.push_back(read);
    totals.push_back(write + read);
    copies.push_back(Seconds([&] { Shell("cp " + source + " " + scratch + "/copy.bin"); }));
    // Removed within the round but outside the timing, so each cp creates its target anew.
    fsys::remove(scratch + "/copy.bin");
    raws.push_back(RawWriteAndRead(scratch + "/raw.bin"));
  }
  fsys::remove(source);
  double wad = Median(totals), cp = Median(copies);
  // Both sides move 512 MiB, 256 in and 256 out, hence 512 over the time. The ratio is cp's time
  // over the engine's, so here higher is better: 0.4 s for cp against 0.8 s gives 0.50 and just
  // meets the target.
  std::printf(
      "256 MiB in 32 KiB pieces:   write %.3f s + read %.3f s = %.3f s (%.0f MiB/s)   cp %.3f s (%.0f MiB/s)   "
      "throughput ratio = %.2f (target >= 0.5)\n",
      Median(writes), Median(reads), wad, 512 / wad, cp, 512 / cp, cp / wad);
  std::printf(
      "  (appends gathered, as nvx-wad writes; every piece written through, as the archiver module writes: "
      "%.3f s, ratio %.2f)\n",
      Median(throughs), cp / Median(throughs));
  std::printf("  (plain write(2)/read(2) of the same pieces: %.3f s, ratio to cp %.2f)\n", Median(raws),
              cp / Median(raws));
}

// Each content holds its own name as its bytes. Fragment relies on the names, content0 upwards,
// and FragmentScales on the many<count>.wad path, so a change here must be made there too.
std::string BuildArchive(const std::string& scratch, IKernel* kernel, IFileSystem* fs, int count) {
  std::string path = scratch + "/many" + std::to_string(count) + ".wad";
  nvx::wad::WadArchive* archive = nvx::wad::CreateArchive(kernel, fs, path.c_str());
  for (int i = 0; i < count; ++i) {
    std::string name = "content" + std::to_string(i);
    nvx::wad::WadContent* content = nvx::wad::CreateContent(archive, name.c_str());
    nvx::wad::WriteContent(content, name.data(), static_cast<uint32_t>(name.size()));
    nvx::wad::CloseContent(content);
  }
  nvx::wad::CloseArchive(archive);
  return path;
}

// The archive is closed after each round, outside the timing, so that the next one opens it from
// the file again.
double OpenTime(const std::string& path, IKernel* kernel, IFileSystem* fs) {
  std::vector<double> times;
  for (int round = 0; round < 7; ++round) {
    nvx::wad::WadArchive* archive = nullptr;
    times.push_back(Seconds([&] { archive = nvx::wad::OpenArchive(kernel, fs, path.c_str()); }));
    nvx::wad::CloseArchive(archive);
  }
  return Median(times);
}

// Leaves both archives in the scratch directory, where FragmentScales picks them up; it must
// therefore run first.
void OpeningScales(const std::string& scratch, IKernel* kernel, IFileSystem* fs) {
  std::string small = BuildArchive(scratch, kernel, fs, 10000);
  std::string large = BuildArchive(scratch, kernel, fs, 100000);
  double s = OpenTime(small, kernel, fs), l = OpenTime(large, kernel, fs);
  // Linear growth shows as a ratio near 10 and equal costs per content: 0.002 s and 0.020 s give
  // 10.0 and 200 ns for both.
  std::printf(
      "open 10,000 / 100,000:      %.4f s / %.4f s   ratio = %.1f (linear: about 10); %.0f / %.0f ns per content\n", s,
      l, l / s, s * 1e9 / 10000, l * 1e9 / 100000);
}

// Removing every other content leaves as many free ranges as contents
// remain; new contents then fill them again.
double Fragment(const std::string& path, IKernel* kernel, IFileSystem* fs, int count) {
  // Changes the archive for good, so it is timed once and not as a median: a second run would find
  // the even-numbered contents already gone.
  nvx::wad::WadArchive* archive = nvx::wad::OpenArchive(kernel, fs, path.c_str());
  double seconds = Seconds([&] {
    // For 10,000 contents this removes the 5,000 even numbers, and the loop below adds as many
    // back.
    for (int i = 0; i < count; i += 2) nvx::wad::RemoveContent(archive, ("content" + std::to_string(i)).c_str());
    for (int i = 0; i < count / 2; ++i) {
      // Each refill is shorter than the content removed at the same step: refill4999 has 10 bytes
      // where content9998 had 11.
      std::string name = "refill" + std::to_string(i);
      nvx::wad::WadContent* content = nvx::wad::CreateContent(archive, name.c_str());
      nvx::wad::WriteContent(content, name.data(), static_cast<uint32_t>(name.size()));
      nvx::wad::CloseContent(content);
    }
  });
  nvx::wad::CloseArchive(archive);
  return seconds;
}

void FragmentScales(const std::string& scratch, IKernel* kernel, IFileSystem* fs) {
  // The count must match the one the archive was built with, as the names to remove are derived
  // from it.
  double s = Fragment(scratch + "/many10000.wad", kernel, fs, 10000);
  double l = Fragment(scratch + "/many100000.wad", kernel, fs, 100000);
  std::printf("remove half, refill 10,000 / 100,000: %.3f s / %.3f s   ratio = %.1f (linear: about 10)\n", s, l, l / s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "Usage: wad_bench [SCRATCH_DIR]\nRuns the WAD benchmarks side by side; SCRATCH_DIR is removed afterwards.\n");
    return 0;
  }
  // Whatever this directory holds is deleted before and after the run, so it must be one that can
  // be lost.
  std::string scratch = argc > 1 ? argv[1] : WAD_BENCH_SCRATCH;
  fsys::remove_all(scratch);
  fsys::create_directories(scratch);
  // The kernel comes up before the file system, and the file system before its table is asked for;
  // all benchmarks then share the two pointers.
  nvx::test::StartRealKernel(scratch.c_str(), scratch.c_str(), nullptr);
  if (!nvx::test::StartRealFileSystem()) return 1;
  IKernel* kernel = nvx::test::RealKernelTable();
  IFileSystem* fs = kernel->GetFileSystem();
  ManySmallFiles(scratch);
  BigContent(scratch, kernel, fs);
  OpeningScales(scratch, kernel, fs);
  FragmentScales(scratch, kernel, fs);
  nvx::test::StopRealFileSystem();
  fsys::remove_all(scratch);
  return 0;
}
