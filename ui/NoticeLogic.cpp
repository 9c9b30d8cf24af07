/*
 * Pure notice rules: NoticeRect stacks rectangles upward from the anchor, AgeNotice turns age into
 * a fate, and MakeNoticeGuid numbers ids.
 */
#include "NoticeLogic.h"

#include <atomic>

UiRect NoticeRect(int index, UiPoint anchor) {
    const int right = anchor.x - notice::kGap;
    const int bottom = anchor.y - notice::kGap - index * (notice::kHeight + notice::kGap);
    return {right - notice::kWidth, bottom - notice::kHeight, right, bottom};
}

NoticeFate AgeNotice(std::int64_t ageMs, bool shown) {
    // Removal wins over hiding, so a hidden notice still goes after a minute.
    if (ageMs > notice::kRemoveAfterMs) return NoticeFate::Remove;
    if (shown && ageMs > notice::kHideAfterMs) return NoticeFate::Hide;
    return NoticeFate::Keep;
}

std::string MakeNoticeGuid(std::int64_t tickMs) {
    static std::atomic<std::uint64_t> sequence{0};
    return std::to_string(tickMs) + "." + std::to_string(++sequence);
}
