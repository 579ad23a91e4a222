#include "KVPICCreator/logic/DroppedFileKind.h"

#include <strings.h>

#include <cstring>

namespace nvx::kvpic {

DroppedFileKind ClassifyDroppedFile(const char* path) {
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  if (!dot) return DroppedFileKind::Unknown;
  if (strcasecmp(dot + 1, "BMP") == 0) return DroppedFileKind::Bitmap;
  if (strcasecmp(dot + 1, "KVP") == 0) return DroppedFileKind::Kvpic;
  return DroppedFileKind::Unknown;
}

}  // namespace nvx::kvpic
