// Open and Close of configuration files of 10,000 and 100,000 entries
// through the kernel's file system; the time should grow linearly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shared/ConfigFile.h"
#include "testing/RealKernel.h"

namespace {

namespace fs = std::filesystem;

IKernel* Kernel() {
  static IKernel* kernel = [] {
    std::string temp = fs::temp_directory_path().string();
    nvx::test::StartRealKernel(temp.c_str(), temp.c_str(), nullptr);
    nvx::test::StartRealFileSystem();
    return nvx::test::RealKernelTable();
  }();
  return kernel;
}

// 50 entries a folder with a comment every ten lines, already in the form
// the write-back gives, so every Close writes the same bytes.
std::string MakeFile(int entries) {
  std::string bytes;
  for (int i = 0; i < entries; ++i) {
    if (i % 50 == 0) bytes += "[Folder" + std::to_string(i / 50) + "]\r\n";
    if (i % 10 == 0) bytes += "// note " + std::to_string(i) + "\r\n";
    bytes += "Key" + std::to_string(i) + " = \"value " + std::to_string(i) + "\"\r\n";
  }
  return bytes + "\r\n";
}

void BM_ConfigOpenClose(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const bool withChanges = state.range(1) != 0;
  std::string path = (fs::temp_directory_path() / ("nvx-bench-" + std::to_string(entries) + ".ini")).string();
  const std::string bytes = MakeFile(entries);
  IKernel* kernel = Kernel();
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(path, std::ios::binary) << bytes;
    state.ResumeTiming();
    ConfigFile config;
    config.Open(kernel, path.c_str());
    if (withChanges) {
      // One change in a hundred: values set in place and keys added under
      // the folders' headers.
      for (int i = 0; i < entries; i += 100) {
        std::string folder = "Folder" + std::to_string(i / 50);
        config.Set(folder.c_str(), ("Key" + std::to_string(i)).c_str(), "changed");
        config.Add(folder.c_str(), ("New" + std::to_string(i)).c_str(), "added");
      }
    }
    config.Close();
  }
  fs::remove(path);
  state.SetItemsProcessed(state.iterations() * entries);
}

}  // namespace

BENCHMARK(BM_ConfigOpenClose)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
