#pragma once
// The lines of a configuration file, read whole through the file system.
// Each line is kept exactly as it stands in the file, without its line end
// (LF, or CR LF), so lines of any length and of any bytes, a zero byte
// among them, can be written back unchanged.
#include <cstddef>

struct IKernel;
struct IFileSystem;

class ConfigText {
 public:
  explicit ConfigText(IKernel* kernel) : kernel_(kernel) {}
  ~ConfigText() { Release(); }
  ConfigText(const ConfigText&) = delete;
  ConfigText& operator=(const ConfigText&) = delete;

  // False when the file cannot be opened or memory runs short.
  bool Read(IFileSystem* fileSystem, const char* path);

  int Count() const { return count_; }
  // The bytes of a line (0-based), followed by a zero byte.
  const char* Bytes(int index) const { return bytes_ + lines_[index].start; }
  size_t Length(int index) const { return lines_[index].length; }
  // What the line says: the first line without a UTF-8 byte-order mark.
  const char* Text(int index) const;

 private:
  struct Span {
    size_t start;
    size_t length;
  };

  bool ReadBytes(IFileSystem* fileSystem, const char* path);
  bool Grow(size_t capacity);
  bool SplitLines();
  void Release();

  IKernel* kernel_;
  char* bytes_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  Span* lines_ = nullptr;
  int count_ = 0;
};
