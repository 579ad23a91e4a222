#pragma once
// Key codes of key messages and the modifier bits carried in their lparam.
#include <cstdint>

namespace nvx::platform {

namespace key {
constexpr int kBack = 0x08;
constexpr int kTab = 0x09;
constexpr int kReturn = 0x0D;
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kAlt = 0x12;
constexpr int kPause = 0x13;
constexpr int kCapsLock = 0x14;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPageUp = 0x21;
constexpr int kPageDown = 0x22;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kPrint = 0x2C;
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;
// '0'..'9' and 'A'..'Z' are their upper-case ASCII codes.
constexpr int kF1 = 0x70;  // kF1 + n - 1 for Fn, up to F12
constexpr int kF4 = 0x73;
constexpr int kF12 = 0x7B;
}  // namespace key

// Modifier bits in the lparam of key and character messages.
namespace keymod {
constexpr int kShift = 0x01;
constexpr int kControl = 0x02;
constexpr int kAlt = 0x04;
}  // namespace keymod

}  // namespace nvx::platform
