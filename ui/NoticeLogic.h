#pragma once
// Rules of the message pool's notices without their windows: where each one sits, when it
// hides and when it goes, and how new notices are told apart.
#include <cstdint>
#include <string>

#include "UiGeometry.h"

namespace notice {
inline constexpr int kWidth = 448;
inline constexpr int kHeight = 48;
inline constexpr int kGap = 4;             // between notices, and from the anchor
inline constexpr int kSpacing = 8;         // text inset on every side ...
inline constexpr int kExtraLeft = 12;      // ... and this much more at the left
inline constexpr int kHideAfterMs = 7000;  // a shown notice hides
inline constexpr int kRemoveAfterMs = 60000;
inline constexpr int kTickMs = 10;
}  // namespace notice

// Screen rectangle of notice index (0 = newest) for the anchor: its right edge 4 pixels left
// of the anchor, its bottom 4 pixels above it, each older notice one height and gap higher.
UiRect NoticeRect(int index, UiPoint anchor);

enum class NoticeFate { Keep, Hide, Remove };
// What the timing loop does with a notice of this age.
NoticeFate AgeNotice(std::int64_t ageMs, bool shown);

// A guid for a notice added without one: the tick count and a process-wide sequence number,
// so two notices added in the same millisecond still differ.
std::string MakeNoticeGuid(std::int64_t tickMs);
