/*
 * Turns compare result items into what the compare views display: the cell texts of tree and list
 * rows, their colours, the changes text, the list's rows and their order, the context menu's
 * folders and the column widths. Differences are read only when both their flag bit and their key
 * are present, so a missing value shows the view's zero text rather than a number. The list rows
 * come from ChangedFolderRows, are ordered by SortCompareRows under a key kept by
 * NextCompareSortKey, and each row's cells come from CompareListCells.
 */
#include "views/compare/CompareRows.h"

#include <algorithm>
#include <cstring>

#include "compare/CompareResult.h"
#include "compare/KVRDataCompare.h"
#include "core/Settings.h"

namespace {

// The list's text for a zero or absent difference; the tree uses kEmDash.
constexpr const char* kDash = "-";

// Blanks as no-break spaces, so an HTML cell never breaks between sign and amount.
std::string ForHtml(std::string text, bool html) {
    if (!html) return text;
    std::string out;
    for (char c : text) {
        if (c == ' ')
            out += kNoBreakSpace;
        else
            out += c;
    }
    return out;
}

std::string Magnitude(std::int64_t value, bool isSize) {
    // |INT64_MIN| does not fit; no folder differs by that much, but the text must not lie.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (!isSize) return std::to_string(magnitude);
    // FormatValue takes a signed value, so only the magnitude of INT64_MIN is clamped; counts
    // print exactly.
    return FormatValue(valuekind::kSize, static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, INT64_MAX)), true);
}

std::string DifferenceText(std::int64_t value, bool present, CompareView view, bool html, bool isSize) {
    // The zero text has no blank, so it is returned without the HTML step.
    if (!present || value == 0) return view == CompareView::List ? kDash : kEmDash;
    // A count of -1500 gives "- 1500"; with html the blank after the sign becomes a no-break
    // space.
    return ForHtml(std::string(value > 0 ? "+ " : "- ") + Magnitude(value, isSize), html);
}

struct Difference {
    std::int64_t value = 0;
    bool present = false;
};

Difference DifferenceOf(const DItem& item, const char* key, int bit) {
    Difference difference;
    // Both the flag bit and the key must be there; otherwise value stays 0 and present false.
    difference.present = (CompareFlagsOf(item) & bit) != 0 && item.props.Has(key);
    if (difference.present) difference.value = item.props.GetInt64(key, 0);
    return difference;
}

bool HasError(const DItem& item) { return item.props.Has("error"); }

void PutError(const DItem& item, DProps& out) {
    // Only cell "1" gets text here; the callers return afterwards, so no other difference cell is
    // written for such a row.
    out.Put("1", item.props.GetString("error.text"));
    out.Put("1+", "2");
}

// Unlike DifferenceText, no blank between sign and amount, and 0 gives an em dash in every view.
std::string Signed(std::int64_t value, bool isSize) {
    if (value == 0) return kEmDash;
    return std::string(value > 0 ? "+" : "-") + Magnitude(value, isSize);
}

// Always gives at least one part: empty text gives one empty part, and "a,,b" gives three with an
// empty middle one.
std::vector<std::string> SplitTrimmed(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        parts.emplace_back(TrimSettingText(part));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Width is the larger of the sample (at least minimumSample) and the title, plus 12, plus a tenth
// of that or 40, whichever is more. Sample 60 and title 80 give 92; a tenth rounds to 9, so 40 is
// added: 132.
int DifferenceColumnWidth(const std::string& sample, const std::string& title, const ITextMeasure& listFont,
                          const ITextMeasure& titleFont, int minimumSample) {
    const int sampleWidth = std::max(listFont.TextWidth(sample), minimumSample);
    int width = std::max(sampleWidth, titleFont.TextWidth(title)) + 12;
    width += std::max(40, static_cast<int>(RoundHalfAway(width / 10.0)));
    return width;
}

// Wide enough for the title and the widest status name, plus the same 12 as the difference
// columns.
int StatusColumnWidth(const std::string& title, const CompareTexts& texts, const ITextMeasure& listFont,
                      const ITextMeasure& titleFont) {
    int width = titleFont.TextWidth(title);
    for (const std::string& name : texts.statusNames) width = std::max(width, listFont.TextWidth(name));
    return width + 12;
}

const std::string& TitleAt(const std::vector<std::string>& titles, std::size_t index) {
    static const std::string empty;
    // A missing title measures as the empty string, which is static so the returned reference
    // stays valid.
    return index < titles.size() ? titles[index] : empty;
}

// Sample texts for the widest expected difference; the count sample is never measured narrower
// than kCountSampleMinimum.
const char* kSizeSample = "+ 88.8 MB";
const char* kCountSample = "+9999999";
constexpr int kCountSampleMinimum = 40;

}  // namespace

// Each text keeps its built-in value when the section lacks the key; the status names come from
// CompareStatusNames, not from the section.
CompareTexts CompareTexts::From(const DProps& section) {
    CompareTexts texts;
    texts.statusNames = CompareStatusNames();
    texts.changesSize = section.GetString("changes.size", texts.changesSize);
    texts.changesFiles = section.GetString("changes.files", texts.changesFiles);
    texts.changesFolders = section.GetString("changes.folders", texts.changesFolders);
    texts.browse = section.GetString("menu.browse", texts.browse);
    texts.browseBoth = section.GetString("menu.both", texts.browseBoth);
    return texts;
}

const std::string& CompareTexts::StatusName(int status) const {
    static const std::string none;
    // An out-of-range status gives an empty name instead of failing.
    if (status < 0 || status >= static_cast<int>(statusNames.size())) return none;
    return statusNames[static_cast<std::size_t>(status)];
}

std::string SizeDifferenceText(std::int64_t value, bool present, CompareView view, bool html) {
    return DifferenceText(value, present, view, html, true);
}

std::string CountDifferenceText(std::int64_t value, bool present, CompareView view, bool html) {
    return DifferenceText(value, present, view, html, false);
}

void CompareTreeCells(const DItem* item, const CompareTexts& texts, bool html, DProps& out) {
    // A null item leaves out untouched. The error check comes first, so an unreadable item shows
    // its error even without a record.
    if (!item) return;
    if (HasError(*item)) {
        PutError(*item, out);
        return;
    }
    if (!item->HasRecord()) {
        // Plain "-" here even in the tree, not the tree's em dash.
        for (const char* cell : {"1", "2", "3", "4"}) out.Put(cell, kDash);
        return;
    }
    const Difference sumSize = DifferenceOf(*item, compare_key::kSumSize, compare_flag::kSumSize);
    const Difference ownSize = DifferenceOf(*item, compare_key::kFldSize, compare_flag::kFldSize);
    const Difference ownFiles = DifferenceOf(*item, compare_key::kFldFile, compare_flag::kFldFile);
    out.Put("1", texts.StatusName(KVRDataCompare::StatusOf(item)));
    out.Put("2", SizeDifferenceText(sumSize.value, sumSize.present, CompareView::Tree, html));
    out.Put("3", SizeDifferenceText(ownSize.value, ownSize.present, CompareView::Tree, html));
    out.Put("4", CountDifferenceText(ownFiles.value, ownFiles.present, CompareView::Tree, html));
}

void CompareListCells(const DItem* item, const CompareTexts& texts, bool html, DProps& out) {
    if (!item) return;
    // The path cell is written before the error and record checks, so every listed row has its
    // path.
    out.Put("0", KVRDataCompare::RelativePath(item, true));
    if (HasError(*item)) {
        PutError(*item, out);
        return;
    }
    if (!item->HasRecord()) {
        for (const char* cell : {"1", "2", "3"}) out.Put(cell, kDash);
        return;
    }
    const Difference sumSize = DifferenceOf(*item, compare_key::kSumSize, compare_flag::kSumSize);
    const Difference ownFiles = DifferenceOf(*item, compare_key::kFldFile, compare_flag::kFldFile);
    out.Put("1", texts.StatusName(KVRDataCompare::StatusOf(item)));
    out.Put("2", SizeDifferenceText(sumSize.value, sumSize.present, CompareView::List, html));
    out.Put("3", CountDifferenceText(ownFiles.value, ownFiles.present, CompareView::List, html));
}

Colour CompareStatusColour(const DItem* item) {
    // An error wins over any status; statuses without a case fall to the default colour.
    if (item && HasError(*item)) return MakeColour(0xC0, 0x00, 0x00);
    switch (KVRDataCompare::StatusOf(item)) {
        case kStatusChanged:
            return MakeColour(0x00, 0x00, 0x80);
        case kStatusSubfoldersChanged:
            return MakeColour(0x40, 0x40, 0x40);
        case kStatusCreated:
            return MakeColour(0x00, 0x80, 0x00);
        case kStatusDeleted:
            return MakeColour(0x80, 0x00, 0x00);
        default:
            return MakeColour(0x00, 0x00, 0x40);
    }
}

Colour CompareListRowBack(int row) {
    // Even rows white, odd rows one step off white.
    return row % 2 == 0 ? MakeColour(0xFF, 0xFF, 0xFF) : MakeColour(0xFE, 0xFE, 0xFE);
}

std::string CompareListColumnColours() {
    // Three colour numbers as decimal text, comma-separated, one per column.
    return std::to_string(MakeColour(0, 0, 0)) + "," + std::to_string(MakeColour(0x40, 0x40, 0x40)) + "," +
           std::to_string(MakeColour(0x20, 0x20, 0x20));
}

std::string CompareChangesText(const DItem* item, const CompareTexts& texts) {
    if (!item) return {};
    const int flags = CompareFlagsOf(*item);
    // Without own changes the strip shows just the status name; otherwise only flagged parts are
    // added, in the order size, files, folders. A files change of -3 gives "files (-3)".
    if (!(flags & compare_flag::kOwnChanges)) return texts.StatusName(KVRDataCompare::StatusOf(item));
    std::vector<std::string> parts;
    if (flags & compare_flag::kFldSize)
        parts.push_back(texts.changesSize + " (" + Signed(item->props.GetInt64(compare_key::kFldSize, 0), true) + ")");
    if (flags & compare_flag::kFldFile)
        parts.push_back(texts.changesFiles + " (" + Signed(item->props.GetInt64(compare_key::kFldFile, 0), false) + ")");
    if (flags & compare_flag::kFldFold)
        parts.push_back(texts.changesFolders + " (" + Signed(item->props.GetInt64(compare_key::kFldFold, 0), false) + ")");
    return JoinList(parts, ", ");
}

std::vector<const DItem*> ChangedFolderRows(const DItem* resultRoot) {
    std::vector<const DItem*> rows;
    if (!resultRoot) return rows;
    // Folders with any of these bits are listed; other set flags only make the walk go down.
    constexpr int kListed = compare_flag::kOwnChanges | compare_flag::kCreated | compare_flag::kDeleted;
    // Pre-order with an explicit stack: result trees can be thousands of levels deep.
    std::vector<const DItem*> stack;
    // Children are pushed last first, so the first child is popped first and the rows come in tree
    // order, each folder before its subfolders.
    for (const DItem* child = resultRoot->LastChild(); child; child = child->Previous()) stack.push_back(child);
    while (!stack.empty()) {
        const DItem* item = stack.back();
        stack.pop_back();
        const int flags = CompareFlagsOf(*item);
        if (flags & kListed) rows.push_back(item);
        // A folder with no flags at all is neither listed nor descended into.
        if (flags == 0) continue;
        for (const DItem* child = item->LastChild(); child; child = child->Previous()) stack.push_back(child);
    }
    return rows;
}

int NextCompareSortKey(int current, int column) {
    // From -1, a click on column 1 gives 1, on column 2 gives 2 and on column 3 gives -3; a second
    // click on column 3 gives 3.
    if (column == std::abs(current)) return -current;
    return column <= 2 ? column : -column;
}

int CompareListRows(const DItem* a, const DItem* b, int sortKey) {
    const std::string pathA = KVRDataCompare::RelativePath(a, true);
    const std::string pathB = KVRDataCompare::RelativePath(b, true);
    auto three = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    int result = 0;
    // Key 1 and any unknown key compare nothing here, leaving only the path order.
    switch (std::abs(sortKey)) {
        case 2:
            result = three(KVRDataCompare::StatusOf(a), KVRDataCompare::StatusOf(b));
            break;
        case 3:
            result = three(a->props.GetInt64(compare_key::kSumSize, 0), b->props.GetInt64(compare_key::kSumSize, 0));
            break;
        case 4:
            result = three(a->props.GetInt64(compare_key::kFldFile, 0), b->props.GetInt64(compare_key::kFldFile, 0));
            break;
        default:
            break;
    }
    // Ties and the path key both fall to locale collation of the relative paths.
    if (result == 0) result = three(std::strcoll(pathA.c_str(), pathB.c_str()), 0);
    // A negative key reverses the whole result, the path tie-break included.
    return sortKey < 0 ? -result : result;
}

void SortCompareRows(std::vector<const DItem*>& rows, int sortKey) {
    // Stable, so rows equal under the key and the path keep their walk order.
    std::stable_sort(rows.begin(), rows.end(),
                     [sortKey](const DItem* a, const DItem* b) { return CompareListRows(a, b, sortKey) < 0; });
}

CompareBrowseEntries CompareBrowseEntriesOf(const DItem* item) {
    CompareBrowseEntries entries;
    if (!item) return entries;
    entries.baseFolder = KVRDataCompare::FolderToOpen(item, false);
    const std::string compared = KVRDataCompare::FolderToOpen(item, true);
    // The compared folder is dropped when it equals the base folder, so the menu never offers one
    // folder twice.
    if (compared != entries.baseFolder) entries.comparedFolder = compared;
    entries.both = !entries.baseFolder.empty() && !entries.comparedFolder.empty();
    return entries;
}

std::string CompareTreeWidths(const std::vector<std::string>& titles, const CompareTexts& texts,
                              const ITextMeasure& listFont, const ITextMeasure& titleFont) {
    const int status = StatusColumnWidth(TitleAt(titles, 1), texts, listFont, titleFont);
    const int total = DifferenceColumnWidth(kSizeSample, TitleAt(titles, 2), listFont, titleFont, 0);
    const int own = DifferenceColumnWidth(kSizeSample, TitleAt(titles, 3), listFont, titleFont, 0);
    const int files = DifferenceColumnWidth(kCountSample, TitleAt(titles, 4), listFont, titleFont, kCountSampleMinimum);
    // The first column's entry is written without "px", unlike the measured ones.
    return "100," + std::to_string(status) + "px," + std::to_string(total) + "px," + std::to_string(own) + "px," +
           std::to_string(files) + "px";
}

std::string CompareListWidths(const std::vector<std::string>& titles, const CompareTexts& texts,
                              const ITextMeasure& listFont, const ITextMeasure& titleFont) {
    const int status = StatusColumnWidth(TitleAt(titles, 1), texts, listFont, titleFont);
    const int size = DifferenceColumnWidth(kSizeSample, TitleAt(titles, 2), listFont, titleFont, 0);
    const int files = DifferenceColumnWidth(kCountSample, TitleAt(titles, 3), listFont, titleFont, kCountSampleMinimum);
    return "1," + std::to_string(status) + "px," + std::to_string(size) + "px," + std::to_string(files) + "px";
}

// An empty text gives one empty part, cleared here, so every title comes from the built-in list.
// Given entries are kept, an empty middle entry included, and the list is padded by position:
// "Path,State" with built-in "A,B,C,D" gives Path, State, C, D.
std::vector<std::string> CompareColumnTexts(const std::string& text, const std::string& builtIn) {
    std::vector<std::string> texts = SplitTrimmed(text);
    const std::vector<std::string> defaults = SplitTrimmed(builtIn);
    if (texts.size() == 1 && texts[0].empty()) texts.clear();
    for (std::size_t i = texts.size(); i < defaults.size(); ++i) texts.push_back(defaults[i]);
    return texts;
}
