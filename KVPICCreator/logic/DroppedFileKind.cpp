/*
 * Sorts a dropped path by its extension alone, without opening the file.
 */
#include "KVPICCreator/logic/DroppedFileKind.h"

#include <cstring>

#include "shared/TextCompare.h"

namespace nvx::kvpic {

DroppedFileKind ClassifyDroppedFile(const char* path) {
  // A null path is treated like one without a dot.
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  if (!dot) return DroppedFileKind::Unknown;
  if (SameIgnoringCase(dot + 1, "BMP")) return DroppedFileKind::Bitmap;
  if (SameIgnoringCase(dot + 1, "KVP")) return DroppedFileKind::Kvpic;
  return DroppedFileKind::Unknown;
}

}  // namespace nvx::kvpic
