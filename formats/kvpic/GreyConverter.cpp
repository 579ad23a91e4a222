/*
 * Overwrites each pixel in place: the average rounds down, and the top byte is cleared.
 */
#include "formats/kvpic/GreyConverter.h"

namespace nvx::kvpic {

void MakeGrey(platform::Bitmap& bitmap) {
  for (uint32_t& pixel : bitmap.pixels) {
    uint32_t grey = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
    pixel = (grey << 16) | (grey << 8) | grey;
  }
}

}  // namespace nvx::kvpic
