// A 1024 x 1024 24-bit BMP to a 5-level KVPIC with the filter on, beside
// ImageMagick's convert writing the same four reduced levels. The
// ImageMagick runs are left out when convert is not installed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/kvpic/KvpicWriter.h"
#include "formats/kvpic/MipmapBuilder.h"
#include "platform/canvas/Bitmap.h"
#include "testing/RealKernel.h"

namespace {

constexpr int kSide = 1024;

// The process id keeps two runs at the same time out of each other's files. The folder is made on
// the first call, and main removes it at the end.
std::filesystem::path WorkDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("nvx-content-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  // The low byte goes first, as BMP requires: 54 becomes 36 00 00 00 in hexadecimal.
  for (int s = 0; s < 32; s += 8) out.push_back(uint8_t(v >> s));
}

// A 24-bit bottom-up BMP with a busy pattern, so nothing compresses away.
std::string PictureFile() {
  // The file is written once, on the first call, and the benchmarks share it.
  static const std::string path = [] {
    std::vector<uint8_t> b = {'B', 'M'};
    // A BMP row is padded to a multiple of four bytes. 1024 * 3 = 3072 already is one, so the
    // pixels can follow each other without padding; another side length might need it.
    const uint32_t pixelBytes = kSide * kSide * 3;
    // In order: the file size, a reserved field, the offset of the pixels, the size of the info
    // header, the width and the height. A positive height means that the bottom row comes first.
    for (uint32_t v : {54 + pixelBytes, 0u, 54u, 40u, uint32_t(kSide), uint32_t(kSide)}) Put32(b, v);
    // Two 16-bit fields, low byte first: one plane and 24 bits per pixel.
    b.push_back(1), b.push_back(0), b.push_back(24), b.push_back(0);
    // The remaining header fields stay zero, which also means no compression. They bring the
    // header to 2 + 24 + 4 + 24 = 54 bytes, the offset given above.
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < pixelBytes; ++i) {
      // The seed is fixed and unsigned arithmetic wraps, so each run works on the same picture.
      seed = seed * 1103515245u + 12345u;
      // Bits 16 to 23 of the seed are mixed with the pixel's column, i / 3 % kSide.
      b.push_back(uint8_t((seed >> 16) ^ (i / 3 % kSide)));
    }
    std::string p = (WorkDir() / "picture.bmp").string();
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return p;
  }();
  return path;
}

IFileSystem& FileSystem() {
  // The kernel has to be started before the file system; the static makes this happen once,
  // however often the benchmark is entered.
  static IFileSystem* fs = [] {
    nvx::test::StartRealKernel("/tmp", "/tmp", nullptr);
    nvx::test::StartRealFileSystem();
    return nvx::test::RealFileSystem();
  }();
  return *fs;
}

void BM_KvpicLibraryFiveLevels(benchmark::State& state) {
  const std::string in = PictureFile();
  const std::string out = (WorkDir() / "lib.kvp").string();
  for (auto _ : state) {
    // Both objects are new in each pass, so loading, converting and writing are all measured and
    // no pass builds on the last one's levels.
    nvx::platform::Bitmap picture;
    nvx::kvpic::PictureLevels levels;
    bool ok = nvx::platform::LoadBmpFile(in.c_str(), picture, nullptr) &&
              nvx::kvpic::ConvertPicture(picture, nullptr, nvx::kvpic::ConvertOptions{5, {true, true, 5}}, levels,
                                         nullptr) &&
              nvx::kvpic::WriteKvpic(FileSystem(), nullptr, out.c_str(), levels);
    if (!ok) state.SkipWithError("conversion failed");
  }
}
BENCHMARK(BM_KvpicLibraryFiveLevels)->Unit(benchmark::kMillisecond);

void RunCommand(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    // The command goes through the shell, so the time includes starting the shell and the process.
    // Any exit status but 0 counts as a failure.
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  }
}

// The tool as a whole process, as convert runs.
void BM_KvpicToolFiveLevels(benchmark::State& state) {
  // The command is put together before RunCommand starts its loop, so writing the source picture
  // is not part of the measured time.
  RunCommand(state,
             std::string(NVX_KVPIC_TOOL) + " --levels 5 " + PictureFile() + " " + (WorkDir() / "tool.kvp").string());
}
BENCHMARK(BM_KvpicToolFiveLevels)->Unit(benchmark::kMillisecond);

// 512, 256, 128 and 64 pixels square, each from the full-size picture.
std::string ConvertCommand(const char* how) {
  std::string command = "convert " + PictureFile();
  for (int side = 512; side >= 64; side /= 2) {
    std::string s = std::to_string(side);
    // The parentheses are escaped because a shell reads the command. Inside them +clone copies the
    // loaded picture, and +delete drops the copy once it is written, so the next level starts from
    // the full size again.
    command += " \\( +clone " + std::string(how) + " " + s + "x" + s + " -write " +
               (WorkDir() / ("level" + s + ".bmp")).string() + " +delete \\)";
  }
  // The full-size picture is still loaded at the end; null: discards it instead of writing a fifth
  // file.
  return command + " null:";
}

void BM_ImageMagickResizeFourLevels(benchmark::State& state) { RunCommand(state, ConvertCommand("-resize")); }
void BM_ImageMagickSampleFourLevels(benchmark::State& state) { RunCommand(state, ConvertCommand("-sample")); }

bool HaveConvert() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (HaveConvert()) {
    // Registered at run time instead of with the macro, because only now is it known whether
    // convert exists. This has to come before the benchmarks are run.
    benchmark::RegisterBenchmark("BM_ImageMagickResizeFourLevels", BM_ImageMagickResizeFourLevels)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ImageMagickSampleFourLevels", BM_ImageMagickSampleFourLevels)
        ->Unit(benchmark::kMillisecond);
  } else {
    std::fprintf(stderr, "ImageMagick's convert is not installed: its runs are skipped\n");
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The benchmarks share the folder and the picture in it, so it can go only after the last of
  // them.
  std::filesystem::remove_all(WorkDir());
  return 0;
}
