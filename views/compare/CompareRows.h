#pragma once
// What the compare dialog shows of a comparison's result items (compare/CompareResult.h),
// without any window: the cells of the tree and the list, their colours, the changes text of
// the information strip, which folders the list shows and in what order, the entries of the
// context menu and the column widths.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/Props.h"
#include "model/DItem.h"
#include "ui/ColourTable.h"

// A difference of 0 in the tree and in the changes text, and the blank of HTML cells.
inline constexpr const char* kEmDash = "\xE2\x80\x94";
inline constexpr const char* kNoBreakSpace = "\xC2\xA0";

// The texts the rows need, read from the language once per dialog.
struct CompareTexts {
    std::vector<std::string> statusNames;  // indexed by CompareStatus
    std::string changesSize = "size";
    std::string changesFiles = "files";
    std::string changesFolders = "folders";
    std::string browse = "Browse";
    std::string browseBoth = "Browse both folders";

    // From the dialog's language section ("dialog.compare").
    static CompareTexts From(const DProps& section);
    const std::string& StatusName(int status) const;
};

// Which view a cell is for: the list writes a difference of 0 as "-", the tree as an em dash.
enum class CompareView { Tree, List };

// "+ 1.2 MB" / "- 300", or the zero text of the view for 0 and absent values. With html every
// blank becomes a no-break space.
std::string SizeDifferenceText(std::int64_t value, bool present, CompareView view, bool html);
std::string CountDifferenceText(std::int64_t value, bool present, CompareView view, bool html);

// The cells "1".. of a row ("0" of the list too: the folder's short relative path; the tree
// shows its own label). Tree: status, total size, own size, own files. List: status, total
// size, own files. An item that could not be read shows its error text across the status
// and the next column; an item without a record shows "-" in every status and difference cell.
void CompareTreeCells(const DItem* item, const CompareTexts& texts, bool html, DProps& out);
void CompareListCells(const DItem* item, const CompareTexts& texts, bool html, DProps& out);

// The text colour of a row: by status, or red for an item that could not be read.
Colour CompareStatusColour(const DItem* item);
// The list paints its unselected rows in faint stripes.
Colour CompareListRowBack(int row);
// "columns.color" of the list: the status column dark grey, the size column darker.
std::string CompareListColumnColours();

// The changes text of the information strip: the status name, or for a folder whose own files
// or direct subfolders changed, what changed with the signed amounts ("size (+1.2 MB), number
// of files (+2)"); a 0 there reads as an em dash.
std::string CompareChangesText(const DItem* item, const CompareTexts& texts);

// The folders the list shows, each before its subfolders, starting below the root (which is
// never listed): those whose own files or subfolder count changed, and those created or
// deleted. The walk goes down every folder with any flag set.
std::vector<const DItem*> ChangedFolderRows(const DItem* resultRoot);

// The list's sort key: a signed 1-based column, -1 at first. A click on the sorted column
// flips the direction; on another one the path and status columns sort ascending and the
// two difference columns descending.
inline constexpr int kInitialCompareSort = -1;
int NextCompareSortKey(int current, int column);
// Negative when a sorts before b under the key: path (locale collation), status, total size
// or own files; equal values fall back to the path.
int CompareListRows(const DItem* a, const DItem* b, int sortKey);
// Sorts rows in place (stable).
void SortCompareRows(std::vector<const DItem*>& rows, int sortKey);

// The context menu of a row: the base and the compared folder, each only when it is an
// existing folder, and both when they differ.
struct CompareBrowseEntries {
    std::string baseFolder;      // empty: no entry
    std::string comparedFolder;  // empty: no entry (also when it is the base folder)
    bool both = false;
};
CompareBrowseEntries CompareBrowseEntriesOf(const DItem* item);

// Column widths, from text widths measured in the list font (samples, names) and in the
// header font (titles). titles: the view's column titles.
std::string CompareTreeWidths(const std::vector<std::string>& titles, const CompareTexts& texts,
                              const ITextMeasure& listFont, const ITextMeasure& titleFont);
std::string CompareListWidths(const std::vector<std::string>& titles, const CompareTexts& texts,
                              const ITextMeasure& listFont, const ITextMeasure& titleFont);

// Column titles and hints of a view from a comma list, blanks trimmed, padded from the
// built-in list when a language file gives fewer.
std::vector<std::string> CompareColumnTexts(const std::string& text, const std::string& builtIn);
