#pragma once
// The progress lines of a duplicate search, sent to an optional progress display with the
// command "update": "status1" = the stage text, "status2" = how many files were processed.
// Count lines go out at most every 300 ms. The stage texts are the language list "run.task"
// of "dialog.dups".
//
// Stage and count lines come from the search's thread, the cancel line from whoever cancels;
// one lock keeps them apart.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/Command.h"

enum class DupsStage : int {
    Scanning = 0,
    Analyzing = 1,
    CheckingContent = 2,
    BuildingLists = 3,
    Cancelling = 4,
};

class DupsProgress {
public:
    static constexpr std::int64_t kIntervalMs = 300;

    // Reads the texts of the current language and remembers the display (may be null);
    // starts the 300 ms clock.
    void Begin(DPropsCommand* display);
    // "status1" = the stage's text; the lists stage also empties "status2".
    void Stage(DupsStage stage);
    // "status2" with the count when 300 ms have passed since the last one (or always with
    // force): "run.progress" filled with the count, or "job.reading" while it is 0.
    void Count(std::int64_t processed, bool force = false);
    // The cancel line: "status1" = the cancelling text, "status2" = the global "wait" text.
    // Nothing before Begin read the texts or without a display. Stage and count lines
    // that come later are not sent: the display keeps saying that the search winds down.
    void Cancelling();
    // Forgets the display (the search ended).
    void End();

    std::string StageText(DupsStage stage) const;
    std::string CountText(std::int64_t processed) const;

private:
    std::string CountTextLocked(std::int64_t processed) const;
    // Called with the lock held, so lines never cross and End waits for a line being sent.
    void Send(const char* status1, const char* status2);

    mutable std::mutex mutex_;
    DPropsCommand* display_ = nullptr;
    std::vector<std::string> stages_;
    std::string progressText_;
    std::string readingText_;
    std::string waitText_;
    std::int64_t lastCountMs_ = 0;
    bool cancelling_ = false;
};
