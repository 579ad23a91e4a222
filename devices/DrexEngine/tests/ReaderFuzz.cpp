// libFuzzer entry for the readers of the engine and the sound device. The
// first byte picks the reader: 0 KVPIC, 1 KVBF, 2 KVS (through a file
// system over the bytes), 3 WAV. Any bytes must give a result or a failure
// with its reason, never a read outside the input.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/kvs/KvsReader.h"
#include "formats/kvbf/KvbfDecoder.h"
#include "formats/kvpic/KvpicDecoder.h"
#include "formats/wav/WavDecoder.h"
#include "shared/IFileSystem.h"

namespace {

const uint8_t* gData = nullptr;
size_t gSize = 0;
size_t gPos = 0;
int gOpen = 0;

FileHandle* OpenRead(const char*) {
  gPos = 0;
  ++gOpen;
  return reinterpret_cast<FileHandle*>(&gPos);
}
NvxFlag Close(FileHandle*) { return NvxFlag(gOpen-- > 0); }
NvxFlag Seek(FileHandle*, int position) {
  if (position < 0 || size_t(position) > gSize) return 0;
  gPos = size_t(position);
  return 1;
}
int Read(FileHandle*, void* buffer, int count) {
  const size_t n = count < 0 ? 0 : std::min(size_t(count), gSize - gPos);
  std::memcpy(buffer, gData + gPos, n);
  gPos += n;
  return int(n);
}

IFileSystem MemoryFiles() {
  IFileSystem fs{};
  fs.OpenRead = OpenRead;
  fs.Close = Close;
  fs.Seek = Seek;
  fs.Read = Read;
  return fs;
}

void Check(bool ok, const std::string& error) {
  if (!ok && error.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t* body = data + 1;
  const size_t length = size - 1;
  std::string error;
  switch (data[0] % 4) {
    case 0: {
      nvx::kvpic::Texture texture;
      const bool ok = nvx::kvpic::DecodeKvpic(body, length, texture, &error);
      Check(ok, error);
      // Every level converts and its last pixel lies inside what was read.
      for (size_t i = 0; i < texture.LevelCount(); ++i) {
        const nvx::kvpic::TextureLevel& level = texture.Level(i);
        if (!level.pixels || level.Count() == 0) std::abort();
        volatile uint32_t last = level.At(level.width - 1, level.height - 1);
        (void)last;
      }
      break;
    }
    case 1: {
      nvx::kvbf::FontFile font;
      Check(nvx::kvbf::DecodeKvbf(body, length, font, &error), error);
      break;
    }
    case 2: {
      gData = body;
      gSize = length;
      IFileSystem fs = MemoryFiles();
      std::vector<nvx::kvs::SpriteEntry> sprites;
      nvx::kvs::ReadKvs(fs, nullptr, "fuzz.KVS", sprites);
      if (gOpen != 0) std::abort();  // the file is closed on every way out
      break;
    }
    default: {
      std::vector<int16_t> samples;
      Check(nvx::wav::DecodeWav(body, length, 22050, samples, &error), error);
      break;
    }
  }
  return 0;
}
