/*
 * Keeps the progress display's property list and turns it into what the window shows. PrepareStart
 * resets the status lines and enables Break for a new job. ApplyUpdate merges records sent by the
 * worker, and MarkStopping switches the marquee off. Compute reads the list into a View. Each
 * method holds the list's own lock for its whole body, so a reader never sees a record half
 * merged.
 */
#include "ui/dialogs/ProgressState.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Language.h"

namespace {

// These are the keys a record that turns the marquee on must not overwrite.
bool IsPositionKey(const char* name) {
    return NamesEqual(name, "range") || NamesEqual(name, "pos") || NamesEqual(name, "dpos");
}

}  // namespace

void ProgressState::PrepareStart() {
    DAutoLock guard(props_.LockObject());
    props_.Set("status1", "", {}, false);
    props_.Set("status2", "", {}, false);
    props_.Set("enabled", "1", {}, false);
}

void ProgressState::ApplyUpdate(const DProps& record) {
    DProps copy(record);  // the sender's list stays locked only while it is copied
    // The flag is taken from the record itself. A record that sets "marquee" therefore drops its
    // own "range", "pos" and "dpos", wherever they appear in it.
    const bool marqueeOn = copy.GetInt("marquee", 0) != 0;
    DAutoLock guard(props_.LockObject());
    for (int i = 0; i < copy.Count(); ++i) {
        const char* name = copy.NameAt(i);
        const char* value = copy.ValueAt(i);
        if (!name || !*name) continue;
        if (marqueeOn && IsPositionKey(name)) continue;
        // A record with "range" 0 and "pos" 5 keeps the old range and still stores pos 5.
        if (NamesEqual(name, "range") && LeadingInt64(value ? value : "") == 0) continue;
        props_.Put(name, value ? value : "");
    }
}

void ProgressState::MarkStopping() {
    DAutoLock guard(props_.LockObject());
    // Only the marquee key changes, so the next Compute leaves marquee mode and shows the stored
    // position again.
    props_.Put("marquee", "0");
}

ProgressState::View ProgressState::Compute() const {
    View view;
    DAutoLock guard(props_.LockObject());
    view.title = props_.GetString("title");
    if (view.title.empty())
        view.title = LangText("dialog.progress", "title", LangText("messages", "proj.title", "Current task"));
    view.status1 = props_.GetString("status1");
    view.status2 = props_.GetString("status2");
    view.marqueePeriodMs = props_.GetInt("marquee", 0);
    view.marquee = view.marqueePeriodMs != 0;
    // The range is at least 1, so a stored range of -5 gives 1 and the clamp below always has a
    // span.
    view.range = std::max<std::int64_t>(1, props_.GetInt64("range", kDefaultRange));
    view.breakEnabled = props_.GetInt("enabled", 1) != 0;
    view.modal = props_.GetInt("modal", 0) == 1;
    // In marquee mode the position stays at 0.
    if (!view.marquee) {
        std::int64_t position = props_.GetInt64("pos", 0);
        // "dpos" wins over "pos". With range 200, dpos 0.25 gives 50, and dpos 1.5 gives 300,
        // which the clamp cuts to 200.
        if (props_.Has("dpos")) position = RoundHalfAway(props_.GetDouble("dpos") * static_cast<double>(view.range));
        view.position = std::clamp<std::int64_t>(position, 0, view.range);
    }
    return view;
}
