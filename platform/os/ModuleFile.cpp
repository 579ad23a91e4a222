// The check of a module file before the system's loader maps it: a file
// cut short would be mapped past its end, and the first touch of the
// missing pages ends the process with a bus error.
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Module.h"

namespace nvx::platform {
namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#elif defined(__arm__)
constexpr int kMachine = EM_ARM;
#elif defined(__riscv)
constexpr int kMachine = EM_RISCV;
#else
// A negative value makes HeaderFault skip the machine comparison.
constexpr int kMachine = -1;  // Left to the system's loader.
#endif
constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

using Header = ElfW(Ehdr);
using SegmentHeader = ElfW(Phdr);

// Owns the descriptor for its lifetime, so every early return of the checks closes it. Copying is
// disabled because two owners would close the same descriptor.
class File {
 public:
  explicit File(const char* path) : fd_(open(path, O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (fd_ >= 0) close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  int Fd() const { return fd_; }
  bool ReadAt(uint64_t offset, void* into, size_t length) const {
    // A short read counts as failure, so on success the whole range was filled.
    return pread(fd_, into, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
  }

 private:
  int fd_;
};

// Writes the reason of a refusal; always false.
template <typename... Values>
bool Refuse(char* reason, size_t capacity, const char* format, Values... values) {
  std::snprintf(reason, capacity, format, values...);
  return false;
}

// Whether [offset, offset + length) lies inside a file of that size.
bool Inside(uint64_t offset, uint64_t length, uint64_t size) { return length <= size && offset <= size - length; }

// Returns the reason for refusal, or null when the header suits this process.
const char* HeaderFault(const Header& header) {
  if (header.e_ident[EI_CLASS] != kClass || header.e_ident[EI_DATA] != kByteOrder ||
      (kMachine >= 0 && header.e_machine != kMachine))
    return "not a module: an ELF file of another machine";
  // Position-independent executables carry ET_DYN as well and pass this test.
  if (header.e_type != ET_DYN) return "not a module: an ELF file that is no shared object";
  // The table is read as an array of SegmentHeader, so its entry size must match exactly. PN_XNUM
  // means that the real count is stored elsewhere, and such files are refused.
  if (header.e_phentsize != sizeof(SegmentHeader) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
    return "not a module: an ELF file without usable program headers";
  return nullptr;
}

}  // namespace

// Goes from the outside in: file type, magic, header, program header table, then the loadable
// segments. Each step relies on the one before, as the table's place and length come from the
// checked header. The reason is written only on refusal.
bool IsCompleteModuleFile(const char* path, char* reason, size_t capacity) {
  File file(path);
  struct stat info;
  if (file.Fd() < 0 || fstat(file.Fd(), &info) != 0)
    return Refuse(reason, capacity, "cannot be read: %s", std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Refuse(reason, capacity, "not a module: not a regular file");
  auto size = static_cast<unsigned long long>(info.st_size);
  Header header{};
  unsigned char magic[SELFMAG];
  // The magic is tested by itself so that the message fits: a 20-byte file that starts with it is
  // reported below as cut short, not as something other than ELF.
  if (size < SELFMAG || !file.ReadAt(0, magic, SELFMAG) || std::memcmp(magic, ELFMAG, SELFMAG) != 0)
    return Refuse(reason, capacity, "not a module: no ELF header");
  if (size < sizeof header || !file.ReadAt(0, &header, sizeof header))
    return Refuse(reason, capacity, "cut short: the file has %llu bytes, an ELF header needs %zu", size, sizeof header);
  if (const char* fault = HeaderFault(header)) return Refuse(reason, capacity, "%s", fault);
  uint64_t tableLength = uint64_t(header.e_phnum) * sizeof(SegmentHeader);
  // Inside compares by subtraction, so a huge offset cannot wrap round and pass. With the table at
  // 64, 11 entries of 56 bytes take 616 bytes and end at 680; in a file of 640 bytes, 64 exceeds
  // 640 - 616 = 24, and the file is refused.
  if (!Inside(header.e_phoff, tableLength, size))
    return Refuse(reason, capacity, "cut short: the file has %llu bytes, its program headers end at byte %llu", size,
                  static_cast<unsigned long long>(header.e_phoff + tableLength));
  // HeaderFault has ruled out a count of 0, so there is at least one entry to read into.
  std::vector<SegmentHeader> segments(header.e_phnum);
  if (!file.ReadAt(header.e_phoff, segments.data(), tableLength))
    return Refuse(reason, capacity, "cannot be read: its program headers");
  for (const SegmentHeader& segment : segments) {
    // Only the part stored in the file counts, so p_filesz is used and not p_memsz: the memory
    // beyond it is zero-filled and needs no bytes from the file. Other segment types are not
    // checked.
    if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, size))
      return Refuse(reason, capacity, "cut short: the file has %llu bytes, a loadable segment ends at byte %llu", size,
                    static_cast<unsigned long long>(segment.p_offset + segment.p_filesz));
  }
  return true;
}

// Stricter than IsCompleteModuleFile, as the section headers must lie in the file too. The loader
// maps segments and does without that table, which linkers usually put at the end, so a file can
// pass the first check and fail this one.
bool IsWholeModuleFile(const char* path, char* reason, size_t capacity) {
  if (!IsCompleteModuleFile(path, reason, capacity)) return false;
  // The first check keeps nothing open, so the file is opened and its header read a second time.
  File file(path);
  struct stat info;
  Header header{};
  if (file.Fd() < 0 || fstat(file.Fd(), &info) != 0 || !file.ReadAt(0, &header, sizeof header))
    return Refuse(reason, capacity, "cannot be read: %s", std::strerror(errno));
  auto size = static_cast<unsigned long long>(info.st_size);
  uint64_t tableLength = uint64_t(header.e_shnum) * header.e_shentsize;
  // An offset of 0 means that the file has no section header table, which is allowed. Otherwise 30
  // entries of 64 bytes, for example, need 1920 bytes from e_shoff on.
  if (header.e_shoff != 0 && !Inside(header.e_shoff, tableLength, size))
    return Refuse(reason, capacity, "cut short: the file has %llu bytes, its section headers end at byte %llu", size,
                  static_cast<unsigned long long>(header.e_shoff + tableLength));
  return true;
}

}  // namespace nvx::platform
