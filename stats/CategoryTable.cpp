/*
 * Holds the fixed table of built-in statistics categories and the small lookups over it. Every
 * non-empty parentLookup names an entry earlier in the table, so a builder can create the nodes in
 * table order. The extensions strings are lists separated by "|", and SplitExtensionList turns
 * them into single extensions. FindBuiltInCategory scans the table by node key, and
 * CategoryKindLabel gives the text for a kind.
 */
#include "CategoryTable.h"

#include "core/TextUtil.h"

namespace {

// Columns follow BuiltInCategory's field order. The trailing extendedOnly field is left at false
// except for the last three entries. Entries with hue -1 get no colour property. Size entries
// carry no extensions, because files are sorted into them by size ranges. Stray blanks inside
// extension lists, as in "odg  | dxf ", are removed when the list is split. Keep parents above
// their children, or the build that walks this table fails.
constexpr BuiltInCategory kCategories[] = {
    // lookup, title, key, parent, kind, extensions, description, hue, shade
    {"time", "Modification Time", "", "", kCategorySection, "", "", -1, 0},
    {"time.mo", "Modified Last Month", "md.lamo", "time", kCategoryLeaf, "", "", 4, 4},
    {"time.mo.lawe", "Last Week", "md.lawe", "time.mo", kCategoryLeaf, "", "", 5, 3},
    {"time.mo.cuwe", "This Week", "md.cuwe", "time.mo", kCategoryLeaf, "", "", 5, 2},
    {"time.mo.cuda", "Today", "md.cuda", "time.mo", kCategoryLeaf, "", "", 5, 1},
    {"time.year", "Modified last year", "md.year", "time", kCategoryLeaf, "", "", 4, 6},
    {"time.2years", "Modified last 2 years", "md.2years", "time", kCategoryLeaf, "", "", 4, 8},
    {"time.old", "Old files", "md.old", "time", kCategoryLeaf, "", "", 3, 6},

    {"type", "File Types", "section.types", "", kCategorySection, "", "", -1, 0},
    {"type.img", "Images", "images", "type", kCategoryGroup, "", "", 9, 1},
    {"type.img.ras", "Raster images", "img.ras", "type.img", kCategoryGroup, "",
     "*.bmp, *.jpg, *.tif, *.gif, *.wmf ...", 9, 2},
    {"type.img.uncom", "Uncompressed images", "img.uncom", "type.img.ras", kCategoryLeaf, "bmp | dib",
     "*.bmp, *.dib", 8, 3},
    {"type.img.lossy", "JPG images", "img.lossy", "type.img.ras", kCategoryLeaf, "jpg | jpeg", "*.jpg, *.jpeg",
     9, 3},
    {"type.img.lless", "Lossless images", "img.lless", "type.img.ras", kCategoryLeaf, "png | tif | tiff | gif",
     "*.png, *.tif, *.tiff, *.gif", 10, 3},
    {"type.img.raw", "RAW images", "img.raw", "type.img.ras", kCategoryLeaf, "raw | ciff | dng",
     "*.raw, *.ciff, *.dng", 11, 3},
    {"type.img.other", "Other images", "img.other", "type.img.ras", kCategoryLeaf, "ico", "*.ico", 10, 2},
    {"type.img.vec", "Vector images", "img.vec", "type.img", kCategoryLeaf,
     "dwg | wmf | emf | svg | cgm | cdr | eps | ai | odg  | dxf ",
     "*.dwg, *.wmf, *.emf, *.svg, *.cgm, *.cdr, *.eps, *.ai, *.odg, *.dxf", 8, 2},
    {"type.arc", "Archives", "archives", "type", kCategoryGroup, "", "*.zip, *.jar, *.war, *.7z, *.arc, *.rar ...",
     1, 3},
    {"type.arc.zip", "Zip archives", "arc.zip", "type.arc", kCategoryLeaf, "zip | zipx", "*.zip, *.zipx", 0, 3},
    {"type.arc.jar", "Java archives", "arc.jar", "type.arc", kCategoryLeaf, "jar | war", "*.jar, *.war", 1, 4},
    {"type.arc.unix", "Unix archives", "arc.unix", "type.arc", kCategoryLeaf, "tar | gz | xz | lz",
     "*.tar, *.gz, *.xz, *.lz", 2, 3},
    {"type.arc.other", "Other archives", "arc.other", "type.arc", kCategoryLeaf, "7z | arc | arj | cab | rar",
     "*.7z, *.arc, *.arj, *.cab, *.rar", 3, 3},
    {"type.doc", "Documents", "docs", "type", kCategoryGroup, "", "*.doc, *.txt, *.xls, *.mdb, *.odt, *.ppt ...",
     5, 1},
    {"type.doc.docs", "Text Documents", "doc.docs", "type.doc", kCategoryLeaf,
     "doc | docx | odt | rtf | txt | ppt | pdf | odp", "*.doc, *.docx, *.odt, *.rtf, *.pdf, *.txt", 5, 2},
    {"type.doc.inet", "Internet Files", "doc.inet", "type.doc", kCategoryLeaf, "htm | html | url",
     "*.htm, *.html, *.url", 4, 2},
    {"type.doc.book", "E-Books", "doc.book", "type.doc", kCategoryLeaf, "epub | fb2 | djvu | azw",
     "*.epub, *.fb2, *.djvu, *.azw ...", 4, 3},
    {"type.doc.dbs", "Databases", "doc.dbs", "type.doc", kCategoryLeaf,
     "xls | xlsx | mdb | sqlite | dbf | fp3 | odb | ods", "*.xls, *.xlsx, *.mdb, *.sqlite, *.dbf ...", 5, 3},
    {"type.doc.src", "Source Codes", "doc.src", "type", kCategoryLeaf,
     "c | cpp | cc | c++ | h | hpp | rc | java | bas | vb | cs | pas | js | vbs | py | perl ",
     "*.c, *.cpp, *.bas, *.vb, *.pas, *.java ...", 6, 3},
    {"type.doc.media", "Media files", "doc.media", "type", kCategoryLeaf,
     "mov | mp4 | avi | flv | wmv | mp3 | mpg | midi",
     "*.mov, *.mp4, *.avi, *.flv, *.wmv, *.mp3, *.midi, *.mpg", 6, 1},
    {"type.tmp", "Temporary & Intermediate files", "tmp", "type", kCategoryGroup, "",
     "*.tmp, *.cache, *.log, *.~*, ~*.* ...", 7, 1},
    {"type.tmp.temp", "Temporary files", "tmp.temp", "type.tmp", kCategoryLeaf, "tmp | log | cache | log",
     "*.tmp, *.cache, *.log, *.~*, ~*.*", 7, 3},
    {"type.tmp.inter", "Intermediate files", "tmp.inter", "type.tmp", kCategoryLeaf,
     "obj | ncb | opt | pdb | ilk | aps | part", "*.obj, *.ncb, *.opt, *.pdb, *.ilk, *.aps, *.part", 8, 6},
    {"type.sys", "System files", "sys", "type", kCategoryLeaf, "exe | dll | bat | sys | drv | lib | scr | cmd | com | msc",
     "*.exe, *.dll, *.bat, *.sys*, *.drv...", 7, 4},

    {"size", "File Size", "size", "", kCategorySection, "", "", -1, 0},
    {"size.empty", "Empty files", "sz.null", "size", kCategoryLeaf, "", "", -1, 0},
    {"size.small", "Small files", "sz.small", "size", kCategoryLeaf, "", "", -1, 0},
    {"size.medium", "Medium files", "sz.medium", "size", kCategoryLeaf, "", "", -1, 0},
    {"size.large", "Large files", "sz.large", "size", kCategoryLeaf, "", "", -1, 0},
    {"size.extra", "Extra Large files", "sz.extra", "size", kCategoryLeaf, "", "", -1, 0},

    {"extended", "Extended Statistics", "extended", "", kCategorySection, "", "", -1, 0, true},
    {"assoc", "Associations", "assoc", "extended", kCategoryBranch, "", "", -1, 0, true},
    {"exten", "Extensions", "exten", "extended", kCategoryBranch, "", "", -1, 0, true},
};

}  // namespace

// Leaf falls to the default and gives "". The builder only asks for a label when the kind is not a
// leaf.
const char* CategoryKindLabel(int kind) {
    switch (kind) {
    case kCategoryGroup: return "group";
    case kCategoryList: return "list";
    case kCategoryBranch: return "branch";
    case kCategorySection: return "section";
    default: return "";
    }
}

// The span refers to a static array, so it stays valid for the whole life of the program.
std::span<const BuiltInCategory> BuiltInCategories() {
    return kCategories;
}

const BuiltInCategory* FindBuiltInCategory(std::string_view key) {
    // An empty key never matches, so the "time" section, whose key is empty, cannot be found here.
    if (key.empty()) return nullptr;
    // Linear scan that returns the first entry whose key matches.
    for (const BuiltInCategory& category : kCategories)
        if (category.key == key) return &category;
    return nullptr;
}

// Example: "bmp | dib" gives "bmp" and "dib". "a||b" gives "a" and "b", because the empty middle
// piece is dropped.
std::vector<std::string> SplitExtensionList(std::string_view list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        const size_t bar = list.find('|');
        std::string_view piece = list.substr(0, bar);
        // With no bar left, the whole remainder is the last piece and the view is emptied, which
        // ends the loop. A trailing "|" therefore adds no piece.
        list = bar == std::string_view::npos ? std::string_view{} : list.substr(bar + 1);
        piece = TrimBlanks(piece);
        if (!piece.empty()) out.emplace_back(piece);
    }
    return out;
}
