/*
 * Lays a KVS archive out in memory and then hands it to the file system in one write. SaveKvs and
 * CreateKvs differ in the bytes they encode and the lines they print. Both open the file, write
 * through WriteAndClose and report success only after the close has worked too.
 */
#include "formats/kvs/KvsWriter.h"

#include <string>

namespace nvx::kvs {
namespace {

void Say(PrintFunction print, const std::string& text) {
  if (print) print(text.c_str());
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

// 8 bytes of magic and three 32-bit numbers make 20 bytes, which is why the first entry lies at
// kFirstSpriteOffset.
std::vector<uint8_t> Head(uint32_t count, uint32_t firstSprite) {
  std::vector<uint8_t> out(kKvsMagic, kKvsMagic + 8);
  Put32(out, kKvsVersion);
  Put32(out, count);
  Put32(out, firstSprite);
  return out;
}

// Writes all bytes and closes; false when anything fell short.
bool WriteAndClose(IFileSystem& fs, FileHandle* file, const std::vector<uint8_t>& bytes) {
  const bool written = fs.Write(file, bytes.data(), int(bytes.size())) == int(bytes.size());
  // Closing does not depend on the write's result, so a failed write does not leave the handle
  // open.
  const bool closed = fs.Close(file) != 0;
  return written && closed;
}

}  // namespace

std::vector<uint8_t> EncodeKvs(const std::vector<SpriteEntry>& sprites) {
  std::vector<uint8_t> out = Head(uint32_t(sprites.size()), kFirstSpriteOffset);
  uint32_t offset = kFirstSpriteOffset;
  for (const SpriteEntry& sprite : sprites) {
    // Advanced before it is written, since an entry stores where the next one starts: the entry at
    // 20 stores 98, the one at 98 stores 176. The last offset points to the end of the file; the
    // reader stops by the count and does not follow it.
    offset += kSpriteEntrySize;
    Put32(out, offset);
    out.insert(out.end(), sprite.Raw().begin(), sprite.Raw().end());
  }
  return out;
}

std::vector<uint8_t> EncodeEmptyKvs() { return Head(0, kEmptyFirstSprite); }

bool SaveKvs(IFileSystem& fs, PrintFunction print, const char* path, const std::vector<SpriteEntry>& sprites) {
  Say(print, std::string("KVS Creator: Saving data to KVS Archive ") + path + "...\n");
  if (sprites.size() > kMaxSpriteCount) {
    Say(print, "KVS Creator: More than 65535 sprites can't be saved!\n");
    return false;
  }
  FileHandle* file = fs.OpenWrite(path);
  if (!file) {
    Say(print, "KVS Creator: Could not create the file!\n");
    return false;
  }
  if (!WriteAndClose(fs, file, EncodeKvs(sprites))) {
    Say(print, "KVS Creator: Could not write the file!\n");
    return false;
  }
  Say(print, "KVS Creator: Successfully saved!\n");
  return true;
}

bool CreateKvs(IFileSystem& fs, PrintFunction print, const char* path) {
  FileHandle* file = fs.OpenWrite(path);
  if (!file) {
    Say(print, std::string("KVS Creator: Could not create the file ") + path + "!\n");
    return false;
  }
  if (!WriteAndClose(fs, file, EncodeEmptyKvs())) {
    Say(print, "KVS Creator: Could not write the file!\n");
    return false;
  }
  Say(print, std::string("KVS Creator: Create KVS Archive ") + path + "!\n");
  return true;
}

}  // namespace nvx::kvs
