#pragma once
// Text format flags of the one-line texts (statics, DCDrawText). The values are those that
// settings and callers already store, so they are kept as numbers.
namespace textflags {
inline constexpr int kLeft = 0x0;
inline constexpr int kCenter = 0x1;
inline constexpr int kRight = 0x2;
inline constexpr int kVCenter = 0x4;
inline constexpr int kBottom = 0x8;
inline constexpr int kWordBreak = 0x10;  // statics: drop leading words until the text fits
inline constexpr int kSingleLine = 0x20;
inline constexpr int kNoClip = 0x100;
inline constexpr int kNoPrefix = 0x800;
inline constexpr int kEndEllipsis = 0x8000;
}  // namespace textflags
