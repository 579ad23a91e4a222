/*
 * Asks the archiver's table for extensions by index until it answers null and joins them into one
 * pattern list: "wad" and "pak" would give "NVX-Archive|*.wad;*.pak".
 */
#include "ArcBrowser/logic/ArchiverFilter.h"

#include "shared/IArchiver.h"

namespace nvx::arcbrowser {

namespace {
constexpr int kMostExtensions = 64;  // a table that never answers null stops here
}

std::string ArchiverFilter(const IArchiver& archiver) {
  std::string patterns;
  for (int i = 0; archiver.GetExtension && i < kMostExtensions; ++i) {
    const char* extension = archiver.GetExtension(i);
    if (!extension) break;
    if (!patterns.empty()) patterns += ";";
    patterns += std::string("*.") + extension;
  }
  return "NVX-Archive|" + (patterns.empty() ? std::string("*.*") : patterns);
}

}  // namespace nvx::arcbrowser
