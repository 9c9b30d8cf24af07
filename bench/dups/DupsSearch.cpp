// folvane-dups-search: runs the duplicate search engine on folders, for side-by-side
// comparisons with other duplicate finders.
//
//   folvane-dups-search [--criteria size,ext,time,name,content] [--empty] [--print] FOLDER...
//
// Criteria default to "size,content" (what jdupes, fdupes and rmlint compare). Empty files
// are left out unless --empty is given; system folders are never left out. --print writes
// the groups as jdupes does: one path per line, a blank line after each group. The time of
// the search and of each of its stages goes to standard error.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/Language.h"
#include "dups/KVRDuplicates.h"

namespace {

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: folvane-dups-search [--criteria size,ext,time,name,content] [--empty] [--print] FOLDER...\n");
    std::exit(2);
}

// Takes the time of every stage line the search sends.
class StageClock : public DPropsCommand {
public:
    std::intptr_t OnCommand(std::string_view command, DProps* props) override {
        if (command == cmd::kUpdate && props && props->Has(progress::kStatus1)) {
            stages_.emplace_back(props->GetString(progress::kStatus1), std::chrono::steady_clock::now());
        }
        return 1;
    }
    void Print(std::chrono::steady_clock::time_point end) const {
        for (std::size_t i = 0; i < stages_.size(); ++i) {
            const auto until = i + 1 < stages_.size() ? stages_[i + 1].second : end;
            std::fprintf(stderr, "  %-34s %.3f s\n", stages_[i].first.c_str(),
                         std::chrono::duration<double>(until - stages_[i].second).count());
        }
    }

private:
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> stages_;
};

void SetCriteria(const std::string& list) {
    DProps& settings = GlobalSettings();
    for (const char* criterion : {"size", "ext", "time", "name", "content"}) {
        const bool chosen = ("," + list + ",").find("," + std::string(criterion) + ",") != std::string::npos;
        settings.PutLong(std::string("dups.opt.") + criterion, chosen ? 1 : 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string criteria = "size,content";
    bool empty = false;
    bool print = false;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--criteria" && i + 1 < argc) criteria = argv[++i];
        else if (arg == "--empty") empty = true;
        else if (arg == "--print") print = true;
        else if (!arg.empty() && arg[0] != '-') folders.push_back(arg);
        else Usage();
    }
    if (folders.empty()) Usage();

    SetCriteria(criteria);
    GlobalSettings().PutLong("dups.exc.empty", empty ? 0 : 1);
    GlobalSettings().PutLong("dups.exc.system", 0);

    KVRDuplicates engine;
    StageClock clock;
    engine.SetSearchFolders(folders);
    engine.State().PutPointer("progress", &clock);
    const auto start = std::chrono::steady_clock::now();
    if (!engine.Search()) return 1;
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();

    if (print) {
        for (int i = 0; i < engine.GroupCount(); ++i) {
            for (const T4REC* file : engine.GroupAt(i)->files) std::printf("%s\n", RecordPath(*file).c_str());
            std::printf("\n");
        }
    }
    std::fprintf(stderr, "%lld files processed, %d groups, %lld files in groups, %.3f s\n",
                 static_cast<long long>(engine.State().GetInt64("files.processed")), engine.GroupCount(),
                 static_cast<long long>(engine.State().GetInt64("files.found")), seconds);
    clock.Print(end);
    return 0;
}
