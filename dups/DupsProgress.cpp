/*
 * Builds the progress lines of a duplicate search and sends them to an optional display, with one
 * mutex around all shared state. Begin loads the language texts and the display, Stage and Count
 * send lines while no cancel is pending, Cancelling sends the wind-down line and silences the
 * rest, and End drops the display so later calls send nothing. Count lines are throttled against
 * the TickMs clock that Begin starts.
 */
#include "dups/DupsProgress.h"

#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/Lock.h"
#include "core/Settings.h"

namespace {

constexpr const char* kStageList =
    "{ \"Scanning disk...\", \"Analyzing files parameters...\", \"Checking content of the files...\", "
    "\"Building lists...\", \"Cancelling processing...\" };";
constexpr const char* kProgressDefault = "Processed %ld files...";
constexpr int kStageCount = 5;

}  // namespace

void DupsProgress::Begin(DPropsCommand* display) {
    std::vector<std::string> stages = ParseList(LangText("dialog.dups", "run.task", kStageList));
    // A translation with fewer stages falls back to the built-in names of the rest.
    const std::vector<std::string> builtIn = ParseList(kStageList);
    for (std::size_t i = stages.size(); i < builtIn.size(); ++i) stages.push_back(builtIn[i]);

    // The texts are prepared before the lock is taken; only the handover into shared state happens
    // under it.
    std::lock_guard guard(mutex_);
    display_ = display;
    cancelling_ = false;
    stages_ = std::move(stages);
    progressText_ = LangText("dialog.dups", "run.progress", kProgressDefault);
    readingText_ = LangMessages().GetString("job.reading", "Reading...");
    waitText_ = LangGlobals().GetString("wait", "Please wait...");
    lastCountMs_ = TickMs();
}

std::string DupsProgress::StageText(DupsStage stage) const {
    std::lock_guard guard(mutex_);
    const auto index = static_cast<std::size_t>(stage);
    // An index past the list gives an empty text, so Stage then sends an empty "status1".
    return index < stages_.size() ? stages_[index] : std::string{};
}

std::string DupsProgress::CountText(std::int64_t processed) const {
    std::lock_guard guard(mutex_);
    return CountTextLocked(processed);
}

std::string DupsProgress::CountTextLocked(std::int64_t processed) const {
    // A count of 0 gives the reading text instead of a "Processed 0 files..." line.
    if (processed == 0) return readingText_;
    return FormatLang(progressText_, kProgressDefault, {processed});
}

void DupsProgress::Stage(DupsStage stage) {
    // StageText takes the lock itself, so it runs before this function's guard; std::mutex is not
    // recursive, and locking twice would deadlock.
    const std::string text = StageText(stage);
    std::lock_guard guard(mutex_);
    if (cancelling_) return;
    // An empty "status2" replaces the last count shown; nullptr leaves "status2" out of the line.
    Send(text.c_str(), stage == DupsStage::BuildingLists ? "" : nullptr);
}

void DupsProgress::Count(std::int64_t processed, bool force) {
    std::lock_guard guard(mutex_);
    if (!display_ || cancelling_) return;
    const std::int64_t now = TickMs();
    // If the clock was set at 1000 ms, a call at 1250 ms is dropped, and one at 1300 ms goes out
    // and moves the clock to 1300.
    if (!force && now - lastCountMs_ < kIntervalMs) return;
    lastCountMs_ = now;
    Send(nullptr, CountTextLocked(processed).c_str());
}

void DupsProgress::Cancelling() {
    std::lock_guard guard(mutex_);
    // Begin pads stages_ up to the built-in list and stages_ starts empty, so a short list means
    // Begin has not run.
    if (!display_ || stages_.size() < kStageCount) return;
    cancelling_ = true;
    Send(stages_[static_cast<std::size_t>(DupsStage::Cancelling)].c_str(), waitText_.c_str());
}

void DupsProgress::End() {
    std::lock_guard guard(mutex_);
    display_ = nullptr;
}

void DupsProgress::Send(const char* status1, const char* status2) {
    if (!display_) return;
    DProps line;
    if (status1) line.Put(progress::kStatus1, status1);
    if (status2) line.Put(progress::kStatus2, status2);
    display_->OnCommand(cmd::kUpdate, &line);
}
