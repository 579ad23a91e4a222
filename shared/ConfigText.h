#pragma once
// The lines of a configuration file, read whole through the file system.
// Each line is kept exactly as it stands in the file, with the line end it
// had (LF, CR LF, a CR alone, or none for a last line without one), so
// lines of any length and of any bytes, a zero byte among them, can be
// written back unchanged.
//
// A file is taken for text unless one of these holds:
//   - it begins with a UTF-16 or UTF-32 byte-order mark;
//   - it holds a zero byte (UTF-16 text and binary data do);
//   - it holds more than kControlBytesInText control codes, counting every
//     byte below 32 except tab, form feed, LF, CR, and a DOS end-of-file
//     mark as the very last byte.
// Bytes of 128 and above are never counted: text in an 8-bit code page is
// as much text as UTF-8 is. A file that is not text is read as far as its
// lines parse and is never written back.
#include <cstddef>

struct IKernel;
struct IFileSystem;

class ConfigText {
 public:
  static constexpr int kControlBytesInText = 3;

  explicit ConfigText(IKernel* kernel) : kernel_(kernel) {}
  ~ConfigText() { Release(); }
  ConfigText(const ConfigText&) = delete;
  ConfigText& operator=(const ConfigText&) = delete;

  // False when the file cannot be opened or memory runs short.
  bool Read(IFileSystem* fileSystem, const char* path);

  int Count() const { return count_; }
  // The bytes of a line (0-based) without its line end, followed by a zero byte.
  const char* Bytes(int index) const { return bytes_ + lines_[index].start; }
  size_t Length(int index) const { return lines_[index].length; }
  // The line end the line had in the file: "\n", "\r\n", "\r" or "".
  const char* End(int index) const;
  // The line end of the file's first line that has one; CR LF without any.
  const char* FileLineEnd() const;
  // What the line says: the first line without a UTF-8 byte-order mark.
  const char* Text(int index) const;
  // Null for text; else why the file is not text, as a phrase ("it holds zero bytes").
  const char* NotTextReason() const { return notText_; }
  // Prints the one line that says the file is left unchanged, once per path
  // while this module is loaded (a file is often opened again and again).
  static void SayLeftUnchanged(IKernel* kernel, const char* path, const char* reason);

 private:
  enum LineEnd : unsigned char { kNoEnd, kLf, kCrLf, kCr };
  struct Span {
    size_t start;
    size_t length;
    LineEnd end;
  };

  bool ReadBytes(IFileSystem* fileSystem, const char* path);
  bool Grow(size_t capacity);
  void JudgeText();
  bool SplitLines();
  void Release();

  IKernel* kernel_;
  char* bytes_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  Span* lines_ = nullptr;
  int count_ = 0;
  const char* notText_ = nullptr;
};
