/*
 * Pure functions and a small state machine for hint windows: trimming hint text by UTF-8 character
 * count, sizing, placing inside a work area, and deciding on each poll whether the hint shows.
 * HintSchedule remembers the last hint and its show and hide times, and each Poll compares the
 * hint under the pointer with that one.
 */
#include "HintLogic.h"

#include <algorithm>

std::string CutHintText(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes are counted and
    // cutAt always falls on a character start.
    auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    int characters = 0;
    size_t cutAt = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(text[i])) continue;
        // cutAt is the byte offset of the character with 0-based index kHintCut, so the kept
        // prefix holds exactly kHintCut characters; text of kHintMaxChars characters or fewer
        // stays whole.
        if (characters == kHintCut) cutAt = i;
        ++characters;
    }
    if (characters <= kHintMaxChars || cutAt == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, cutAt)) + "...";
}

UiSize HintWindowSize(UiSize head, UiSize text) {
    int width = std::max(head.width, text.width);
    int height = head.height + text.height;
    // E.g. a head of 100x15 over a text of 80x30 gives a window of 108x49.
    return {width + 8, height + 4};
}

UiPoint PlaceHint(UiPoint pointer, UiSize size, UiRect workArea) {
    UiPoint place{pointer.x + 15, pointer.y + 5};
    // A second pass is needed because moving left also moves the hint below the pointer, which can
    // cross the bottom again and must flip above.
    for (int pass = 0; pass < 2; ++pass) {
        if (place.y + size.height > workArea.bottom) place.y = pointer.y - 5 - size.height;
        if (place.x + size.width > workArea.right) {
            place.x = workArea.right - 5 - size.width;
            place.y = pointer.y + 15;
        }
    }
    // These clamps run last, so a hint larger than the area keeps its top-left inside and
    // overflows at the right or bottom.
    place.y = std::max(place.y, workArea.top + 5);
    place.x = std::max(place.x, workArea.left + 5);
    return place;
}

HintDecision HintSchedule::Poll(std::int64_t now, const Hint* hint) {
    HintDecision decision;
    // Nothing under the pointer clears current_, so the same hint coming back later counts as new
    // and waits out the delay again.
    if (!hint) {
        current_.head.clear();
        current_.text.clear();
        current_.source = nullptr;
        hasTimes_ = false;
        return decision;
    }
    if (!(*hint == current_)) {
        current_ = *hint;
        decision.changed = true;
        // E.g. at now 1000 with the default 700 ms delay and 5000 ms duration it shows from 1700
        // and hides from 6700; a duration of 0 or less never hides.
        showAt_ = immediate_ ? now : now + delayMs_;
        hideAt_ = durationMs_ > 0 ? showAt_ + durationMs_ : -1;
        hasTimes_ = true;
    }
    if (!hasTimes_) return decision;
    // Once past hideAt_ the times are dropped, so the hint stays hidden until a different hint, or
    // none, arrives.
    if (hideAt_ >= 0 && now >= hideAt_) {
        hasTimes_ = false;
        return decision;
    }
    decision.visible = now >= showAt_;
    return decision;
}
