/*
 * Assembles the completion message of a duplicate search from "dialog.dups" texts: a processed
 * sentence, the word for one or several folders, the escaped folder list and a bold found
 * sentence. The count sentences are filled by FormatLang first, and then their "${type}" is
 * replaced by the label.
 */
#include "dups/DupsReport.h"

#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/Settings.h"

namespace {

constexpr const char* kSection = "dialog.dups";

// Folder names may hold "<" or "&"; the message is markup.
std::string EscapeMarkup(std::string_view text) {
    // Each of the four special characters becomes its entity; for example "A&B" gives "A&amp;B".
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string ReplaceType(std::string_view text, std::string_view type) {
    DProps variables;
    variables.Put("type", type);
    return DParser(variables).ExpandVariables(text);
}

}  // namespace

DupsCompletionReport MakeCompletionReport(std::int64_t found, std::int64_t processed, std::string_view type,
                                          const std::vector<std::string>& folders) {
    std::string foundText;
    if (found != 0) {
        constexpr const char* kFound = "%ld ${type} files found.";
        foundText = FormatLang(LangText(kSection, "result.found", kFound), kFound, {found});
    } else {
        foundText = LangText(kSection, "result.notfound", "No ${type} files found.");
    }
    // The type goes in after the count: "%ld ${type} files found." with 3 becomes "3 ${type} files
    // found." and then "3 duplicate files found.".
    foundText = ReplaceType(foundText, type);

    std::string processedText;
    if (processed != 0) {
        constexpr const char* kProcessed = "%ld files has been processed ";
        processedText = FormatLang(LangText(kSection, "result.processed", kProcessed), kProcessed, {processed});
    } else {
        processedText = LangText(kSection, "result.nofiles", "No files found ");
        // With no file processed, the found sentence is dropped, so the bold part is empty and the
        // warning icon is chosen below.
        foundText.clear();
    }

    const std::string places = LangText(kSection, "result.path", "in folder, in folders");
    // Field 0 is used for exactly one folder and field 1 otherwise, zero folders included: by
    // default "in folder" or " in folders".
    const std::string placeWord = GetField(places, folders.size() == 1 ? 0 : 1, ',', true);

    std::string folderList;
    for (const std::string& folder : folders) {
        if (!folderList.empty()) folderList += ", ";
        folderList += EscapeMarkup(folder);
    }

    // The found text ends with a full stop; a translation may already bring its own.
    const bool addStop = !foundText.empty() && foundText.back() != '.';

    DupsCompletionReport report;
    report.title = LangText(kSection, "result.title", "Duplicate Files");
    // With the default texts, 5 processed files, folders /a and /b and 2 found, this yields "5
    // files has been processed  in folders /a, /b.<br/><b>2 duplicate files found.</b>".
    report.text = processedText + " " + placeWord + " " + folderList + ".<br/><b>" + foundText +
                  (addStop ? "." : "") + "</b>";
    report.information = processed != 0;
    return report;
}
