/*
 * Holds the usage texts as string literals and assembles them. GeneralHelp and CommandHelp each
 * end a text with the shared note on JSON escapes and the note on exit statuses, with a blank line
 * between them, so every help screen carries both. VersionText builds the --version line from the
 * product's version text. The per-command texts are only data here: Help.h declares them for use
 * as the body of CommandHelp. The options, keys and columns they list have to be kept in step by
 * hand with the code that reads or writes them.
 */
#include "Help.h"

#include "core/Product.h"

namespace {

constexpr std::string_view kJsonNote =
    "JSON output is one UTF-8 object. Names are raw bytes on Linux: a byte that is not part\n"
    "of valid UTF-8 is written as the escape \\udcXX (XX its value, the \"surrogate escape\"\n"
    "convention), so every name round-trips and the output stays valid UTF-8 text.\n";

// Must state the same numbers as exitcode::kDone, kFailed and kBadUsage in ExitCodes.h, that is 0,
// 1 and 2.
constexpr std::string_view kExitNote =
    "Exit status: 0 done; 1 the work failed (one line on standard error says why);\n"
    "2 bad usage.\n";

}  // namespace

// Help.h declares these constants extern, and this file includes it. That declaration is what
// gives these namespace-scope const objects external linkage, so other files can link to them;
// without it each would be internal to this file. The level meanings listed under --level are the
// same as those SnapshotInfo gives its level field.
const std::string_view kScanHelp =
    "Usage: folvane-cli scan FOLDER [OPTIONS]\n"
    "\n"
    "Builds the report of FOLDER as the desktop program does and prints it.\n"
    "\n"
    "  --mode=full|background  processing mode (default full: all cores)\n"
    "  --stats=0|1|2           statistics: none, basic (default), extended\n"
    "  --format=text|json|html|svg\n"
    "                          output format (default text); svg draws a treemap\n"
    "  --output=FILE           write the result to FILE instead of standard output\n"
    "  --depth=N               folder levels to print below FOLDER (default 1 for text\n"
    "                          and html, every level for json and svg); 0 prints FOLDER\n"
    "                          alone\n"
    "  --size=WxH              the treemap's size in pixels (svg; default 1280x800)\n"
    "  --save[=temporary|permanent]\n"
    "                          also save the report as a snapshot into the folder's\n"
    "                          history (default temporary: the newest three temporary\n"
    "                          snapshots are kept, as the desktop program keeps them)\n"
    "  --level=0|1|2           level of the saved snapshot: all folders, the first level,\n"
    "                          two levels (default: the program's setting, normally 2)\n"
    "  --quiet                 no progress line (it is shown only on a terminal anyway)\n"
    "\n"
    "Text lists every folder with its size, size on disk, files, newest modification\n"
    "and share of its parent, largest first, then the statistics categories.\n"
    "\n"
    "Size is the bytes the files hold (\"du -b\"); size on disk is what they take on disk,\n"
    "their allocated blocks (\"du -B1\"): sparse files count what they hold, symbolic\n"
    "links their own blocks (often none), folders themselves nothing. A file with several\n"
    "names (hard links) counts its bytes once in every folder that holds two or more of\n"
    "them and once in the total; the file count counts names. Folders on other file\n"
    "systems and symbolic links are not entered; folders of any depth are.\n"
    "\n"
    "JSON: {\"path\", \"time\", \"status\", \"root\": NODE, \"stats\": [{\"key\", \"title\",\n"
    "\"level\", \"files\", \"size\", \"modified\"}]}; NODE is {\"name\", \"path\", \"size\",\n"
    "\"size_on_disk\", \"files\" (in its subtree), \"folders\" (direct subfolders),\n"
    "\"modified\", \"error\" (when it could not be read), \"pseudo\": true (the folder's own\n"
    "files), \"truncated\": true (where --depth cut), \"children\": [NODE...]}. Times are\n"
    "ISO 8601 local times, null when unknown.\n"
    "\n"
    "SVG: a squarified treemap, one self-contained document. Every folder is a framed\n"
    "rectangle with its name, split among its subfolders and one tile for its own files;\n"
    "with statistics the own files are split by file type group in the statistics'\n"
    "colours. Every tile has a title (its path, size and share) that viewers show on\n"
    "hover. Tiles smaller than a pixel stay part of their folder; at most 50000 tiles.\n";

// The JSON keys and table columns named here are the ones HistoryJson and HistoryText in
// HistoryCommand.cpp write. Index 0 is the first snapshot in the store's list, because ListHistory
// numbers snapshots by position. A renamed key or column must change in both places.
const std::string_view kHistoryHelp =
    "Usage: folvane-cli history FOLDER [--format=text|json]\n"
    "\n"
    "Lists the snapshots in FOLDER's history, newest first: index (0 the newest), time,\n"
    "type (temporary or permanent), level, folder size and container file size.\n"
    "\n"
    "JSON: {\"path\", \"history_folder\", \"snapshots\": [{\"index\", \"time\", \"type\",\n"
    "\"level\", \"size\", \"container_size\", \"file\"}]}.\n";

// Plain data like the other command texts: nothing in this file derives it from the compare code,
// so a new compare option or status code must be added to this text by hand.
const std::string_view kCompareHelp =
    "Usage: folvane-cli compare FOLDER (--latest | --snapshot=N | --folder=OTHER) [OPTIONS]\n"
    "\n"
    "Scans FOLDER and compares it: with its newest snapshot (--latest), with snapshot N of\n"
    "its history (see 'folvane-cli history'), or with another folder (FOLDER is then the\n"
    "base). Prints the changed folders with their status and differences (compared minus\n"
    "base): total size, files and subfolders, and the size and number of their own files.\n"
    "\n"
    "  --format=text|json  output format (default text)\n"
    "  --output=FILE       write the result to FILE instead of standard output\n"
    "  --quiet             no progress line\n"
    "\n"
    "JSON: {\"base\": {\"path\", \"time\", \"snapshot\"}, \"compared\": {\"path\", \"time\"},\n"
    "\"items\": [{\"path\", \"base_path\", \"compared_path\", \"status\", \"status_code\",\n"
    "\"sumsize\", \"sumfile\", \"sumfold\", \"fldsize\", \"fldfile\", \"fldfold\"}]}.\n"
    "Status codes: 1 changed, 2 subfolders changed, 3 created, 4 deleted.\n";

// As with the other bodies, the option names and JSON keys here are not checked against the dups
// command by anything in this file.
const std::string_view kDupsHelp =
    "Usage: folvane-cli dups FOLDER... [OPTIONS]\n"
    "\n"
    "Finds groups of similar or duplicate files in the folders and all their subfolders.\n"
    "Files are always compared by size.\n"
    "\n"
    "  --by=LIST           also compare by these, comma-separated: ext, time, name,\n"
    "                      content (default: ext,time, the program's defaults);\n"
    "                      content compares the whole content by hash\n"
    "  --keep-empty        include empty files (left out by default)\n"
    "  --include-system    include system folders (/proc, /usr, /etc ...; left out by default)\n"
    "  --format=text|json  output format (default text)\n"
    "  --output=FILE       write the result to FILE instead of standard output\n"
    "  --quiet             no progress line\n"
    "\n"
    "Two names of one file (hard links) are never duplicates of each other: the file is\n"
    "listed once, with its other names. A file with other names is marked, since\n"
    "deleting one of its names frees no space.\n"
    "\n"
    "JSON: {\"type\", \"files_processed\", \"files_found\", \"groups\": [{\"id\", \"name\",\n"
    "\"size\" (of each file), \"count\", \"checksum\" (with content), \"files\": [path...],\n"
    "\"linked\" (when a file has other names): [{\"file\", \"links\", \"other_names\"}]}]}.\n";

const std::string_view kPropsHelp =
    "Usage: folvane-cli props FILE [--format=text|json]\n"
    "\n"
    "Prints what the property readers find in FILE: document properties (office\n"
    "documents, programs), picture tags, the song tag and the catalogue of a zip archive.\n"
    "\n"
    "JSON: {\"path\", \"size\", \"modified\", \"document\": {NAME: VALUE}, \"picture\": {...},\n"
    "\"song\": {...}, \"archive\": [{\"name\", \"size\", \"compressed_size\"}]}; \"archive\"\n"
    "is null when FILE is no zip archive.\n";

// The adjacent literals below join at compile time into one text. Its final "\n\n" leaves a blank
// line before the JSON note, the same gap CommandHelp makes with its own "\n".
std::string GeneralHelp() {
    std::string text =
        "Usage: folvane-cli COMMAND [ARGUMENTS]\n"
        "\n"
        "The command-line companion of Folvane, the disk space analyzer.\n"
        "\n"
        "Commands:\n"
        "  scan FOLDER      build the folder's report (sizes, files, statistics)\n"
        "  history FOLDER   list the snapshots saved for the folder\n"
        "  compare FOLDER   compare the folder with a snapshot or another folder\n"
        "  dups FOLDER...   find similar and duplicate files\n"
        "  props FILE       show a file's properties\n"
        "\n"
        "  folvane-cli COMMAND --help   options of a command\n"
        "  folvane-cli --version\n"
        "\n"
        "Snapshots and folder options are shared with the desktop program; they live in\n"
        "$XDG_DATA_HOME/Marlith/Folvane (default ~/.local/share/Marlith/Folvane).\n"
        "A progress line is shown on standard error while work runs on a terminal.\n"
        "\n";
    text += kJsonNote;
    text += "\n";
    text += kExitNote;
    return text;
}

// A body that ends in its own line end, as every command text here does, gets one blank line
// before each note. The pieces are body "...\n", then "\n", kJsonNote, "\n", kExitNote. A body
// without a final line end would run straight into the JSON note's first line.
std::string CommandHelp(std::string_view body) {
    std::string text(body);
    text += "\n";
    text += kJsonNote;
    text += "\n";
    text += kExitNote;
    return text;
}

// Strips only trailing spaces from product::kVersionText before joining. A version text "X  "
// gives "folvane-cli X\n"; leading spaces and other trailing whitespace such as tabs stay.
std::string VersionText() {
    std::string version = product::kVersionText;
    while (!version.empty() && version.back() == ' ') version.pop_back();
    return "folvane-cli " + version + "\n";
}
