#pragma once
// The completion report of a duplicate search: title, markup text and icon of the message
// the dialog shows when a search has ended normally. Texts come from "dialog.dups".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DupsCompletionReport {
    std::string title;
    std::string text;  // markup ("<br/>", "<b>"); folder names in it are escaped
    bool information = true;  // false: the warning icon (no file was processed)
};

// found: files of the duplicate list; processed: files met by the first pass; type: the
// label text ("duplicate" or "similar"); folders: the folders searched.
DupsCompletionReport MakeCompletionReport(std::int64_t found, std::int64_t processed, std::string_view type,
                                          const std::vector<std::string>& folders);
