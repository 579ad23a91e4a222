#pragma once
// What a second start can tell about the running kernel's program entries
// before it hands one over: it reads the kernel's own "Programs.ini" (the
// configuration folder of the kernel's root, as NVX.ini names it).
#include <string>

namespace nvx {

class OfferedEntries {
 public:
  enum class Verdict { Offered, NotOffered, Unknown };

  // Whether folder Programs of the Programs.ini of the kernel whose root is
  // root holds the entry that text names (as the kernel reads a start
  // request: a leading double quote drops up to the next one, case does
  // not count). Unknown when the file cannot be read: the kernel decides.
  static Verdict Check(const std::string& root, const std::string& text, std::string* iniPath = nullptr);
  // The text the kernel looks up for a start request.
  static std::string EntryName(const std::string& text);
};

}  // namespace nvx
