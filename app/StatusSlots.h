#pragma once
// The timing of the status panel's text slots: a text is shown after its delay and removed
// after its duration (never, for a duration below one second). Plain state over a clock in
// milliseconds, so the rules are tested without waiting.
#include <cstdint>
#include <string>
#include <vector>

class StatusSlots {
public:
    explicit StatusSlots(int count) : slots_(static_cast<size_t>(count)) {}

    // A slot outside the panel is ignored.
    void Set(int slot, const std::string& text, int durationSeconds, int delaySeconds, std::int64_t nowMs);
    // Applies the times; answers whether a shown text changed.
    bool Tick(std::int64_t nowMs);
    // What the slot shows now.
    std::string Shown(int slot) const;
    // A text is still waiting to be shown or removed.
    bool HasPending() const;

private:
    struct Slot {
        std::string text;      // the text set last
        std::string shown;     // what the slot shows
        std::int64_t showAt = 0;
        std::int64_t removeAt = -1;  // -1: stays
        bool waiting = false;  // the text is not shown yet
    };
    std::vector<Slot> slots_;
};
