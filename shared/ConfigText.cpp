/*
 * Loads a whole file into one zero-terminated buffer, judges whether it is text, and cuts it into
 * lines in place. Spans hold offsets into that buffer, so the line accessors copy nothing, and
 * their pointers last until the next Read or the destructor. Both blocks come from the kernel's
 * Alloc and go back through its Free.
 */
#include "shared/ConfigText.h"

#include <climits>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "shared/IFileSystem.h"
#include "shared/IKernel.h"
#include "shared/Say.h"

namespace {

// Alloc takes an int; the text keeps one byte for its final zero.
constexpr size_t kLargestFile = INT_MAX / 2;
constexpr size_t kFirstCapacity = 16 * 1024;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

bool ConfigText::Read(IFileSystem* fileSystem, const char* path) {
  Release();
  if (!kernel_ || !kernel_->Alloc || !fileSystem || !fileSystem->OpenRead || !fileSystem->Read) return false;
  if (!ReadBytes(fileSystem, path)) return false;
  JudgeText();  // Before SplitLines puts zero bytes in place of the line ends.
  return SplitLines();
}

void ConfigText::SayLeftUnchanged(IKernel* kernel, const char* path, const char* reason) {
  static std::mutex lock;
  static std::set<std::string> told;
  {
    std::lock_guard<std::mutex> guard(lock);
    // The insert reports false for a path told before. The lock ends with this block, so printing
    // happens outside it.
    if (!told.insert(path).second) return;
  }
  nvx::Say(kernel, "The INI-file '%s' is not a text file (%s); it is read as far as possible and left unchanged!\n",
           path, reason);
}

const char* ConfigText::End(int index) const {
  switch (lines_[index].end) {
    case kLf: return "\n";
    case kCrLf: return "\r\n";
    case kCr: return "\r";
    case kNoEnd: break;
  }
  return "";
}

const char* ConfigText::FileLineEnd() const {
  for (int i = 0; i < count_; ++i)
    if (lines_[i].end != kNoEnd) return End(i);
  return "\r\n";
}

void ConfigText::JudgeText() {
  notText_ = nullptr;
  auto* bytes = reinterpret_cast<const unsigned char*>(bytes_);
  // A little-endian UTF-32 mark, FF FE 00 00, starts with the same two bytes and is reported as
  // UTF-16 here.
  if (size_ >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    notText_ = "it begins with a UTF-16 byte-order mark";
    return;
  }
  if (size_ >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
    notText_ = "it begins with a UTF-32 byte-order mark";
    return;
  }
  if (std::memchr(bytes_, 0, size_)) {
    notText_ = "it holds zero bytes, as UTF-16 text and binary data do";
    return;
  }
  int controls = 0;
  for (size_t i = 0; i < size_; ++i) {
    unsigned char byte = bytes[i];
    if (byte >= 32 || byte == '\t' || byte == '\f' || byte == '\n' || byte == '\r') continue;
    if (byte == 0x1A && i + 1 == size_) continue;
    if (++controls > kControlBytesInText) {
      notText_ = "it holds control codes that text does not";
      return;
    }
  }
}

const char* ConfigText::Text(int index) const {
  const char* text = Bytes(index);
  size_t mark = sizeof kByteOrderMark - 1;
  // Only this view skips the mark; Bytes still begins with it, so a line written back keeps it.
  if (index == 0 && Length(0) >= mark && std::memcmp(text, kByteOrderMark, mark) == 0) text += mark;
  return text;
}

// The old block is freed only after the copy, so a failed Alloc leaves the bytes read so far in
// place.
bool ConfigText::Grow(size_t capacity) {
  if (capacity > kLargestFile) return false;
  auto* bytes = static_cast<char*>(kernel_->Alloc(static_cast<int>(capacity + 1)));
  if (!bytes) return false;
  if (size_) std::memcpy(bytes, bytes_, size_);
  if (bytes_) kernel_->Free(bytes_);
  bytes_ = bytes;
  capacity_ = capacity;
  return true;
}

bool ConfigText::ReadBytes(IFileSystem* fileSystem, const char* path) {
  FileHandle* file = fileSystem->OpenRead(path);
  if (!file) return false;
  int expected = fileSystem->GetFileSize ? fileSystem->GetFileSize(path) : 0;
  // The extra byte leaves room for the read that finds the end: a file of 100 bytes gets capacity
  // 101, and the last Read returns nothing without the buffer having doubled. A size reported too
  // small only means that the loop grows the buffer.
  bool fine = Grow(expected > 0 ? static_cast<size_t>(expected) + 1 : kFirstCapacity);
  while (fine) {
    if (size_ == capacity_ && !Grow(capacity_ * 2)) {
      fine = false;
      break;
    }
    size_t room = capacity_ - size_;
    int got = fileSystem->Read(file, bytes_ + size_, static_cast<int>(room));
    if (got <= 0) break;
    size_ += static_cast<size_t>(got);
  }
  if (fileSystem->Close) fileSystem->Close(file);
  if (fine) bytes_[size_] = '\0';
  return fine;
}

bool ConfigText::SplitLines() {
  // A line ends at LF, at CR LF, or at a CR alone.
  size_t ends = 0;
  for (size_t i = 0; i < size_; ++i)
    if (bytes_[i] == '\n' || (bytes_[i] == '\r' && (i + 1 == size_ || bytes_[i + 1] != '\n'))) ++ends;
  // Keeps the byte count of ends + 1 spans within Alloc's int; the extra span is for a last line
  // without a line end.
  if (ends >= INT_MAX / sizeof(Span)) return false;
  auto* lines = static_cast<Span*>(kernel_->Alloc(static_cast<int>((ends + 1) * sizeof(Span))));
  if (!lines) return false;
  lines_ = lines;
  size_t start = 0;
  while (start < size_) {
    size_t stop = start;
    while (stop < size_ && bytes_[stop] != '\n' && bytes_[stop] != '\r') ++stop;
    LineEnd kind = kNoEnd;
    size_t next = stop;
    if (stop < size_ && bytes_[stop] == '\n') {
      kind = kLf, next = stop + 1;
    } else if (stop < size_) {
      const bool pair = stop + 1 < size_ && bytes_[stop + 1] == '\n';
      kind = pair ? kCrLf : kCr, next = stop + (pair ? 2 : 1);
    }
    // Ends the line in place; for a last line without an end this is the spare byte at size_. For
    // "a\r\nb" the spans are start 0, length 1, kCrLf and start 3, length 1, kNoEnd; the LF stays
    // in the buffer between them.
    bytes_[stop] = '\0';
    lines_[count_++] = Span{start, stop - start, kind};
    start = next;
  }
  return true;
}

void ConfigText::Release() {
  if (bytes_) kernel_->Free(bytes_);
  if (lines_) kernel_->Free(lines_);
  bytes_ = nullptr;
  lines_ = nullptr;
  size_ = capacity_ = 0;
  count_ = 0;
  notText_ = nullptr;
}
