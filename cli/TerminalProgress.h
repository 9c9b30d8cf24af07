#pragma once
// The progress line of a running scan, search or comparison: one line on standard error,
// redrawn in place, with the stage (which names the folder), the counts the engine reports
// and, when it knows what to expect, the share done. It is drawn only on a terminal and never with --quiet, so scripts and pipes see
// nothing but the result.
//
// It is the engine's progress display: jobs send it "update" records from their threads
// (report/ProgressDisplay.h); "hide" clears the line.
#include <cstdint>
#include <mutex>
#include <string>

#include "core/Command.h"

class TerminalProgress : public DPropsCommand {
public:
    // enabled false: a silent display.
    explicit TerminalProgress(bool enabled);
    ~TerminalProgress() override;

    // Whether progress should be shown: not quiet and standard error is a terminal.
    static bool Wanted(bool quiet);

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;
    // Removes the line (before the result or an error is printed).
    void Clear();

    // The line as drawn: control bytes shown as "?", cut to width columns (UTF-8 aware).
    static std::string FitLine(std::string_view text, int width);

private:
    void DrawLocked(bool force);

    const bool enabled_;
    std::mutex mutex_;
    std::string stage_;
    std::string counts_;
    int percent_ = -1;  // -1: no expectation
    std::int64_t lastDrawMs_ = 0;
    bool drawn_ = false;
};
