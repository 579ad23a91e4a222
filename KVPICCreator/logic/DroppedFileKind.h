#pragma once
// What the converter does with a file dropped on its window.

namespace nvx::kvpic {

enum class DroppedFileKind { Bitmap, Kvpic, Unknown };

// The text after the last "." decides, ignoring case: "BMP" is converted,
// "KVP" is a KVPIC picture; anything else, or no ".", is unknown.
DroppedFileKind ClassifyDroppedFile(const char* path);

}  // namespace nvx::kvpic
