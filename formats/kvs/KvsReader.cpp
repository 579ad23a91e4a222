#include "formats/kvs/KvsReader.h"

#include <climits>
#include <cstring>
#include <string>

#include "formats/LittleEndian.h"

namespace nvx::kvs {
namespace {

void Say(PrintFunction print, const std::string& text) {
  if (print) print(text.c_str());
}

using formats::Le32;

// Where the archive's bytes come from: an open file or bytes read before.
class Source {
 public:
  virtual ~Source() = default;
  virtual bool ReadExactly(void* buffer, int count) = 0;
  virtual bool SeekTo(uint32_t offset) = 0;
};

// Closes the file on every way out.
class OpenFile : public Source {
 public:
  OpenFile(IFileSystem& fs, FileHandle* file) : fs_(fs), file_(file) {}
  ~OpenFile() override {
    if (file_) fs_.Close(file_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  bool ReadExactly(void* buffer, int count) override { return fs_.Read(file_, buffer, count) == count; }
  bool SeekTo(uint32_t offset) override { return offset <= uint32_t(INT_MAX) && fs_.Seek(file_, int(offset)) != 0; }

 private:
  IFileSystem& fs_;
  FileHandle* file_;
};

// A read past the end takes nothing, as a file's short read counts as failed.
class HeldBytes : public Source {
 public:
  HeldBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool ReadExactly(void* buffer, int count) override {
    if (count < 0 || size_ - at_ < size_t(count)) return false;
    if (count > 0) std::memcpy(buffer, data_ + at_, size_t(count));
    at_ += size_t(count);
    return true;
  }
  bool SeekTo(uint32_t offset) override {
    if (offset > uint32_t(INT_MAX) || offset > size_) return false;
    at_ = offset;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// One entry at the offset: its next offset and its record. An entry that
// does not lie whole inside the file counts as a failed jump.
bool ReadEntry(Source& file, uint32_t offset, uint32_t& next, SpriteEntry& entry) {
  uint8_t nextBytes[4];
  SpriteEntry::Bytes record;
  if (!file.SeekTo(offset) || !file.ReadExactly(nextBytes, 4) || !file.ReadExactly(record.data(), kSpriteRecordSize))
    return false;
  next = Le32(nextBytes);
  entry = SpriteEntry(record);
  return true;
}

// Everything after the open: the head, then the chain.
bool ReadFrom(Source& file, PrintFunction print, std::vector<SpriteEntry>& out) {
  uint8_t magic[8];
  uint8_t head[12];
  if (!file.ReadExactly(magic, 8) || std::memcmp(magic, kKvsMagic, 8) != 0 || !file.ReadExactly(head, 12)) {
    Say(print, "KVS Creator: The file is no KVS Archive!\n");
    return false;
  }
  if (Le32(head) != kKvsVersion) Say(print, "KVS Creator: File-version is higher then 1.0, but trying to read...\n");
  const uint32_t count = Le32(head + 4);
  Say(print, "KVS Creator: File contains " + std::to_string(int(count)) + " sprites\n");
  if (count > kMaxSpriteCount) {
    Say(print, "KVS Creator: The file holds more than 65535 sprites, can't open it!\n");
    return false;
  }
  uint32_t offset = Le32(head + 8);
  for (uint32_t i = 0; i < count; ++i) {
    SpriteEntry entry;
    if (!ReadEntry(file, offset, offset, entry)) {
      Say(print, "KVS Creator: Could not jump to sprite-offset into file!\n");
      out.clear();
      return false;
    }
    out.push_back(entry);
  }
  Say(print, "KVS Creator: Successfully opened!\n");
  return true;
}

}  // namespace

bool ReadKvs(IFileSystem& fs, PrintFunction print, const char* path, std::vector<SpriteEntry>& out) {
  out.clear();
  Say(print, std::string("KVS Creator: Opening KVS Archive ") + path + "...\n");
  FileHandle* handle = fs.OpenRead(path);
  if (!handle) {
    Say(print, "KVS Creator: Could not open the file!\n");
    return false;
  }
  OpenFile file(fs, handle);
  return ReadFrom(file, print, out);
}

bool ParseKvs(const uint8_t* data, size_t size, std::vector<SpriteEntry>& out) {
  out.clear();
  HeldBytes bytes(data, size);
  return ReadFrom(bytes, nullptr, out);
}

}  // namespace nvx::kvs
