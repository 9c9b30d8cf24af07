/*
 * Keeps each slot's last text apart from the text it shows. Set records the show and remove times,
 * and Tick moves a text from waiting to shown, and later from shown to cleared, once the clock
 * reaches those times. Callers keep calling Tick while HasPending is true.
 */
#include "StatusSlots.h"

void StatusSlots::Set(int slot, const std::string& text, int durationSeconds, int delaySeconds, std::int64_t nowMs) {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    s.text = text;
    // A delay of zero or less gives showAt = nowMs, and the Tick below shows the text at once. For
    // example, a delay of 2 at nowMs 1000 gives showAt 3000.
    s.showAt = delaySeconds > 0 ? nowMs + std::int64_t{delaySeconds} * 1000 : nowMs;
    // The duration counts from nowMs, not from showAt. A duration of 3 with a delay of 2 at 1000
    // gives removeAt 4000, so the text is shown for one second.
    s.removeAt = durationSeconds >= 1 ? nowMs + std::int64_t{durationSeconds} * 1000 : -1;
    s.waiting = true;
    Tick(nowMs);
}

bool StatusSlots::Tick(std::int64_t nowMs) {
    bool changed = false;
    for (Slot& s : slots_) {
        if (s.waiting && nowMs >= s.showAt) {
            s.waiting = false;
            changed |= s.shown != s.text;
            s.shown = s.text;
        }
        // Removal waits until the text is shown. A duration no longer than the delay shows and
        // clears the text in the same Tick.
        if (!s.waiting && s.removeAt >= 0 && nowMs >= s.removeAt) {
            s.removeAt = -1;
            changed |= !s.shown.empty();
            s.shown.clear();
            s.text.clear();
        }
    }
    return changed;
}

std::string StatusSlots::Shown(int slot) const {
    return slot >= 0 && slot < static_cast<int>(slots_.size()) ? slots_[static_cast<size_t>(slot)].shown : std::string();
}

bool StatusSlots::HasPending() const {
    for (const Slot& s : slots_)
        if (s.waiting || s.removeAt >= 0) return true;
    return false;
}
